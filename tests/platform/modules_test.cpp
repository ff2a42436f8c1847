/*
 * Checks that ResolveModuleEntry finds an entry by module and entry name, or returns null and
 * names what is missing, and that the line module tells host addresses from other text.
 */
#include "platform/modules.h"

#include <gtest/gtest.h>

#include "platform/line_module.h"

namespace nexo {
namespace {

// The tests find the modules where the program does, in lib/nexo beside their folder.
TEST(Modules, AreFoundBesideTheProgramAndSayWhyNot) {
    QString why;
    EXPECT_NE(ResolveModuleEntry(kLineModuleName, kLineModuleEntry, why), nullptr) << why.toStdString();
    EXPECT_NE(SystemLineModule(), nullptr);

    EXPECT_EQ(ResolveModuleEntry(kLineModuleName, "NoSuchEntry", why), nullptr);
    EXPECT_TRUE(why.contains("NoSuchEntry")) << why.toStdString();
    // Cleared so that the text of the previous failure cannot pass for this one's.
    why.clear();
    EXPECT_EQ(ResolveModuleEntry("nexo-missing", kLineModuleEntry, why), nullptr);
    EXPECT_TRUE(why.contains("nexo-missing")) << why.toStdString();
}

TEST(Modules, TheLinesReadHostAddressesAsTheNetworkLibraryDoes) {
    LineModule& lines = *SystemLineModule();
    for (const char* address : {"192.168.0.1", "10.0.0.255", "::ffff:1.2.3.4"})
        EXPECT_TRUE(lines.IsHostAddress(address)) << address;
    // 256 does not fit into one part of an address, and a host name is no address even if it could
    // be looked up.
    for (const char* text : {"", "192.168.0.256", "1.2.3.4.5", "host.example"})
        EXPECT_FALSE(lines.IsHostAddress(text)) << text;
}

}  // namespace
}  // namespace nexo
