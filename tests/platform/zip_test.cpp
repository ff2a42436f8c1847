/*
 * Packs a fixed set of entries and checks that UnpackZip gives them back, keeps to its limits and
 * refuses damaged archives rather than returning wrong contents.
 */
#include "platform/zip.h"

#include <gtest/gtest.h>

#include "support/mutation.h"

namespace nexo {
namespace {

// The limits tested below follow from this set: 3 entries with 5000 + 0 + 2 = 5002 bytes.
const std::vector<ZipEntry> kEntries = {
    {"a/Straße.ksx", Bytes(5000, 7)}, {"empty", {}}, {"c:\\x\\b.sat", {1, 2}}};

TEST(Zip, KeepsNamesAndContents) {
    const auto entries = UnpackZip(PackZip(kEntries).value()).value();

    ASSERT_EQ(entries.size(), kEntries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].name == kEntries[i].name && entries[i].contents == kEntries[i].contents) << i;
    EXPECT_TRUE(entries[2].BaseName() == "b.sat");
}

TEST(Zip, RefusesWhatExceedsItsLimits) {
    const Bytes archive = PackZip(kEntries).value();

    // Both limits are inclusive; one entry or one byte less is refused.
    EXPECT_TRUE(UnpackZip(archive, {.entries = 3, .totalSize = 5002}));
    EXPECT_FALSE(UnpackZip(archive, {.entries = 2}));
    EXPECT_FALSE(UnpackZip(archive, {.totalSize = 5001}));
}

TEST(Zip, ADamagedArchiveNeverYieldsWrongContents) {
    const Bytes archive = PackZip(std::span(kEntries).first(1)).value();
    ForEachDamaged(AsChars(archive), 600, [](const std::string& damaged) {
        // A refused archive counts as no entries and passes. Damage that goes unnoticed is
        // accepted too, as long as the contents are right.
        for (const ZipEntry& entry : UnpackZip(AsBytes(damaged)).value_or(std::vector<ZipEntry>()))
            EXPECT_TRUE(entry.contents == kEntries[0].contents);
    });
    EXPECT_FALSE(UnpackZip(ByteView(archive).first(archive.size() / 2)));
    EXPECT_FALSE(UnpackZip({}));
}

}  // namespace
}  // namespace nexo
