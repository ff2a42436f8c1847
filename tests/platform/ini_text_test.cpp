/*
 * Checks that ParseIniText turns the bytes of an ini text into one hash with keys of the form
 * "section/key", first on a text that mixes many ways of writing a line, then on empty and damaged
 * input. Keys above the first section and keys under [General] have no prefix.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

namespace nexo {
namespace {

// nexo.ini is written by hand, so each way of writing a line that its readers know must give the same value.
TEST(IniText, ReadsSectionsCommentsQuotesAndEscapes) {
    const QHash<QString, QString> values =
        ParseIniText(AsBytes("\xEF\xBB\xBF; ports of this machine\r\n"
                             "top=1\r\n"
                             "[ports]\r\n"
                             "COM1 = /dev/pts/3 ; the simulator\r\n"
                             "  COM2=\"/dev/serial/by-id/a b;c\"  \n"
                             "COM3=a , b\n"
                             "COM4\n"
                             "COM5=\n"
                             "COM6=/dev/ttyS9\n"
                             " [ update ] \n"
                             "host=ftp=1\n"
                             "password=\"  p\\\"w\\\\;x  \"\n"
                             "user=t\\x41g\\tc\n"
                             "#note=1\n"
                             "[General]\n"
                             "below=2\n"
                             "[ports]\n"
                             "COM6=/dev/ttyUSB0\n"
                             "[x\n"
                             "k=\xC3\xA4\n"));

    // Spaces around an unquoted comma go, so "a , b" becomes "a,b", while quotes keep spaces and
    // semicolons. The later COM6 replaces the earlier one, # starts no comment, and [x counts as a
    // section without its closing bracket.
    const std::pair<const char*, QString> expected[] = {
        {"top", "1"},
        {"ports/COM1", "/dev/pts/3"},
        {"ports/COM2", "/dev/serial/by-id/a b;c"},
        {"ports/COM3", "a,b"},
        {"ports/COM5", ""},
        {"ports/COM6", "/dev/ttyUSB0"},
        {"update/host", "ftp=1"},
        {"update/password", "  p\"w\\;x  "},
        {"update/user", "tAg\tc"},
        {"update/#note", "1"},
        {"below", "2"},
        {"x/k", u"ä"_qs},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(values.value(key, "(missing)"), value) << key;
    // A line without an equals sign gives no key, unlike COM5=, which gives an empty value.
    EXPECT_FALSE(values.contains("ports/COM4"));
    EXPECT_EQ(values.size(), std::ssize(expected));
}

TEST(IniText, EmptyOrBinaryTextGivesNoValueAndNoCrash) {
    EXPECT_TRUE(ParseIniText({}).isEmpty());
    EXPECT_TRUE(ParseIniText(AsBytes("[a]\n=\n")).contains("a/"));
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const QHash<QString, QString> damaged =
        ParseIniText(AsBytes(std::string_view("[\0\xFF\n\\=\"\\\n\\x", 11)));
    EXPECT_LE(damaged.size(), 1);
}

}  // namespace
}  // namespace nexo
