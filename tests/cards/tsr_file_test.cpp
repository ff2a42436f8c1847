#include "cards/routing/tsr_file.h"

#include <gmock/gmock.h>

#include "support/mutation.h"

namespace nexo {
namespace {

class TsrFile : public testing::Test {
protected:
    // Something different in every record that the file carries, and in one that it doesn't.
    TsrFile() {
        for (int output = 0; output < kStreamOutputCount; ++output) {
            stream->siConfig[output].eitActualPf.pid = 0x100 + output;
            stream->repetitionRates[output].pat = 100 + output;
            stream->idOverride[output].tsId = 4000 + output;
            for (int input = 0; input < kStreamInputCount; ++input) {
                const int n = output * 4 + input + 1;
                stream->serviceFilter[output][input].count = LowByte(n);
                stream->pidFilter[output][input].count = LowByte(n);
                stream->serviceRemap[output][input].count = LowByte(n);
                stream->pidRemap[output][input].count = LowByte(n);
                stream->caSystemIds[output][input].count = LowByte(n);
                stream->operatorIds[output][input].count = LowByte(n);
            }
        }
    }

    std::unique_ptr<CardStreamRecord> stream = std::make_unique<CardStreamRecord>();
};

// A file of the layout that other programs write and read: the headings at their offsets, the rest zero.
Bytes EmptyFile(Byte output) {
    const std::pair<std::size_t, std::string_view> kHeadings[] = {
        {0, "[Header]\r\n"},
        {12, "\r\n[SI-Config]\r\n"},
        {71, "\r\n[Repetition]\r\n"},
        {111, "\r\n[Service-Filter]\r\n"},
        {67747, "\r\n[PID-Filter]\r\n"},
        {69811, "\r\n[Service-Remap]\r\n"},
        {71886, "\r\n[PID-Remap]\r\n"},
        {75989, "\r\n[CA_ID_Select]\r\n"},
        {76143, "\r\n[OP_ID_List]\r\n"},
        {76423, "\r\n[END]"},
    };
    Bytes file(76430);
    for (const auto& [at, heading] : kHeadings)
        std::ranges::copy(heading, file.begin() + static_cast<std::ptrdiff_t>(at));
    file[10] = output;
    file[11] = 0x55;
    return file;
}

// The count byte of each input's block in the routing sections, blocks in the file's order, for output B:
// its own input B first, then A, C and D.
struct CountAt {
    std::size_t offset;
    int input;
};
const CountAt kOutputBCounts[] = {
    {137, 1},   {17041, 0}, {33945, 2}, {50849, 3},  // service filters, count at byte 6 of 16904
    {67764, 1}, {68276, 0}, {68788, 2}, {69300, 3},  // PID filters, count at byte 1 of 512
    {69830, 1}, {70344, 0}, {70858, 2}, {71372, 3},  // service remaps, count at byte 0 of 514
    {71901, 1}, {72923, 0}, {73945, 2}, {74967, 3},  // PID remaps, count at byte 0 of 1022
    {76008, 1}, {76042, 0}, {76076, 2}, {76110, 3},  // CA system IDs, count at byte 1 of 34
    {76159, 1}, {76225, 0}, {76291, 2}, {76357, 3},  // operator IDs, count at byte 0 of 66
};

TEST_F(TsrFile, IsWrittenInItsLayout) {
    Bytes expected = EmptyFile(1);
    expected[27 + 28] = 0x01;  // the EIT PID of output B, 0x101
    expected[27 + 29] = 0x01;
    expected[87 + 2] = 101;  // its PAT repetition rate
    for (const auto& [offset, input] : kOutputBCounts)
        expected[offset] = LowByte(1 * 4 + input + 1);
    EXPECT_EQ(EncodeTsrFile(*stream, 1), expected);
}

TEST_F(TsrFile, IsReadFromItsLayout) {
    Bytes file = EmptyFile(3);
    file[27 + 2] = 0x01;   // PAT from the file's own input, A
    file[27 + 18] = 0x04;  // SDT other from input D
    file[27 + 28] = 0x12;  // EIT PID
    file[87 + 16] = 0xD0;  // EIT actual (pf) every 2000 ms
    file[87 + 17] = 0x07;
    for (const auto& [offset, input] : kOutputBCounts)
        file[offset] = LowByte(0x10 + input);
    ASSERT_TRUE(DecodeTsrFile(file, *stream, 1));

    const SiConfigRecord& si = stream->siConfig[1];
    EXPECT_EQ(si.pat.source.Raw(), 2);  // the file's own input is output B's own, B
    EXPECT_EQ(si.sdtOther.source.Raw(), 4);
    EXPECT_EQ(si.eitActualPf.pid, 0x12);
    EXPECT_EQ(stream->repetitionRates[1].eitActualPf, 2000);
    for (int input = 0; input < kStreamInputCount; ++input) {
        SCOPED_TRACE(input);
        EXPECT_EQ(stream->serviceFilter[1][input].count, 0x10 + input);
        EXPECT_EQ(stream->pidFilter[1][input].count, 0x10 + input);
        EXPECT_EQ(stream->serviceRemap[1][input].count, 0x10 + input);
        EXPECT_EQ(stream->pidRemap[1][input].count, 0x10 + input);
        EXPECT_EQ(stream->caSystemIds[1][input].count, 0x10 + input);
        EXPECT_EQ(stream->operatorIds[1][input].count, 0x10 + input);
    }
    EXPECT_EQ(stream->idOverride[1].tsId, 4001) << "not in the file";
}

TEST_F(TsrFile, AFileLoadedIntoItsOwnOutputPutsEverythingBack) {
    for (const int output : {0, 2}) {
        const Bytes file = EncodeTsrFile(*stream, output);
        ASSERT_EQ(file.size(), kTsrFileSize);
        EXPECT_TRUE(AsChars(file).starts_with("[Header]\r\n"));
        EXPECT_TRUE(AsChars(file).ends_with("\r\n[END]"));
        EXPECT_EQ(file[10], output);
        EXPECT_EQ(file[11], 0x55);

        const auto before = std::make_unique<CardStreamRecord>(*stream);
        Zero(stream->serviceFilter[output]);
        Zero(stream->caSystemIds[output]);
        stream->repetitionRates[output].pat = 0;
        ASSERT_TRUE(DecodeTsrFile(file, *stream, output));
        EXPECT_TRUE(SameBytes(*stream, *before));
    }
}

TEST_F(TsrFile, TheInputsOfAnotherOutputAreTakenAsThisOnesOwn) {
    stream->siConfig[0].pat.source.SetRaw(2);
    stream->siConfig[0].cat.source.SetRaw(0x0A);  // input B, from the input
    stream->siConfig[0].sdtActual.source.SetRaw(4);
    stream->siConfig[0].eitOtherPf.source.SetRaw(0x21);  // input A, priority input B
    const Bytes file = EncodeTsrFile(*stream, 0);

    ASSERT_TRUE(DecodeTsrFile(file, *stream, 0));
    EXPECT_EQ(stream->siConfig[0].pat.source.Raw(), 1);
    ASSERT_TRUE(DecodeTsrFile(file, *stream, 2));
    const SiConfigRecord& c = stream->siConfig[2];
    EXPECT_EQ(c.pat.source.Raw(), 3);
    EXPECT_EQ(c.cat.source.Raw(), 0x0B);
    EXPECT_EQ(c.sdtActual.source.Raw(), 4);
    EXPECT_EQ(c.eitOtherPf.source.Raw(), 0x33);
    EXPECT_EQ(stream->idOverride[2].tsId, 4002);

    ASSERT_TRUE(DecodeTsrFile(file, *stream, 1));
    EXPECT_EQ(stream->serviceFilter[1][1].count, 1);  // the file's input A
    EXPECT_EQ(stream->serviceFilter[1][0].count, 2);
    EXPECT_EQ(stream->operatorIds[1][3].count, 4);
}

// A file whose switch word has bits of its high byte set and whose NIT comes from input C on PID 0x0030.
Bytes FileWithNit() {
    Bytes file = EmptyFile(0);
    file[27 + 0] = 0x33;  // SI and EIT processing and buffering, no NIT
    file[27 + 1] = 0x12;
    file[27 + 10] = 0x03;
    file[27 + 12] = 0x30;
    return file;
}

// Output A's NIT is the card's: unless an output has a static (8) or dynamic (16) NIT in force, a file
// loaded into B, C or D takes A's NIT switches, source and PID. A source word with more bits set is neither.
// Taking them over clears the high byte of the switch word.
TEST_F(TsrFile, TheNitInForceStaysAndTheOtherOutputsFollowOutputA) {
    struct Case {
        int output;
        std::uint16_t switchesBefore, sourceBefore;
        std::uint16_t switches, source, pid;
    };
    const Case kCases[] = {
        {3, 0x0000, 0x0000, 0x0077, 0x0001, 0x0010},  // B, C and D take A's
        {2, 0x0000, 0x0000, 0x0077, 0x0001, 0x0010},
        {1, 0x0000, 0x0000, 0x0077, 0x0001, 0x0010},
        {3, 0x0155, 0x0008, 0x0077, 0x0008, 0x0020},  // in force: static or dynamic
        {1, 0x0155, 0x0010, 0x0077, 0x0010, 0x0020},
        {1, 0x0155, 0x0009, 0x0077, 0x0001, 0x0010},  // static with input A, or both: not in force
        {3, 0x0155, 0x0018, 0x0077, 0x0001, 0x0010},
        {2, 0x0155, 0x0011, 0x0077, 0x0001, 0x0010},
        {3, 0x0155, 0x0001, 0x0077, 0x0001, 0x0010},  // a NIT from an input is not in force
        {3, 0x0040, 0x0008, 0x0077, 0x0001, 0x0010},  // nor one without NIT processing
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "output " << c.output << ", before " << c.switchesBefore << "/" << c.sourceBefore);
        SiConfigRecord& a = stream->siConfig[0];
        a.switches.SetRaw(0x0044);
        a.nit.source.SetRaw(0x0001);
        a.nit.pid = 0x0010;
        SiConfigRecord& si = stream->siConfig[c.output];
        si.switches.SetRaw(c.switchesBefore);
        si.nit.source.SetRaw(c.sourceBefore);
        si.nit.pid = 0x0020;

        ASSERT_TRUE(DecodeTsrFile(FileWithNit(), *stream, c.output));
        EXPECT_EQ(si.switches.Raw(), c.switches);
        EXPECT_EQ(si.nit.source.Raw(), c.source);
        EXPECT_EQ(si.nit.pid, c.pid);
        EXPECT_EQ(a.nit.pid, 0x0010) << "output A is not changed";
    }
}

TEST_F(TsrFile, AFileLoadedIntoOutputAGivesItsNitToTheOtherOutputs) {
    stream->siConfig[0].switches.SetRaw(0x0044);  // NIT processing and buffering, but from an input
    stream->siConfig[0].nit.source.SetRaw(0x0001);
    stream->siConfig[2].switches.SetRaw(0x0145);
    stream->siConfig[3].switches.SetRaw(0x0040);
    stream->siConfig[3].nit.source.SetRaw(0x0008);

    ASSERT_TRUE(DecodeTsrFile(FileWithNit(), *stream, 0));
    const std::uint16_t kSwitches[] = {0x1233, 0x0000, 0x0001, 0x0000};
    for (int output = 0; output < kStreamOutputCount; ++output) {
        SCOPED_TRACE(output);
        EXPECT_EQ(stream->siConfig[output].switches.Raw(), kSwitches[output]);
        EXPECT_EQ(stream->siConfig[output].nit.source.Raw(), 0x0003);
        EXPECT_EQ(stream->siConfig[output].nit.pid, 0x0030);
    }
}

// A section that a file lacks keeps the output's records, and the sections after it are still read. The SI
// configuration that stays is not renumbered, as it was never the file's.
TEST_F(TsrFile, AMissingSectionKeepsItsRecordsAndTheLaterOnesAreRead) {
    const auto without = [](std::size_t at, std::size_t length) {
        Bytes file = EmptyFile(0);
        file[67763 + 1] = 7;  // the PID filter count of the file's input A
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(at),
                   file.begin() + static_cast<std::ptrdiff_t>(at + length));
        return file;
    };
    ASSERT_TRUE(DecodeTsrFile(without(71, 16 + 24), *stream, 0));
    EXPECT_EQ(stream->repetitionRates[0].pat, 100);
    EXPECT_EQ(stream->siConfig[0].eitActualPf.pid, 0);
    EXPECT_EQ(stream->pidFilter[0][0].count, 7);
    EXPECT_EQ(stream->operatorIds[0][3].count, 0);

    stream->siConfig[0].pat.source.SetRaw(2);
    stream->pidFilter[0][0].count = 1;
    ASSERT_TRUE(DecodeTsrFile(without(12, 15 + 44), *stream, 0));
    EXPECT_EQ(stream->siConfig[0].pat.source.Raw(), 2);
    EXPECT_EQ(stream->repetitionRates[0].pat, 0);
    EXPECT_EQ(stream->pidFilter[0][0].count, 7);
}

TEST_F(TsrFile, ADamagedFileIsTakenWholeOrNotAtAll) {
    for (const std::string_view text : {"", "[Header]\r\n", "no header at all"})
        EXPECT_FALSE(DecodeTsrFile(AsBytes(text), *stream, 0));
    const Bytes intact = EncodeTsrFile(*stream, 1);
    EXPECT_FALSE(DecodeTsrFile(ByteView(intact).first(intact.size() - 8), *stream, 1));

    const auto untouched = std::make_unique<CardStreamRecord>(*stream);
    ForEachDamaged(AsChars(intact), Mutator::Rounds(200), [&](const std::string& file) {
        *stream = *untouched;
        if (DecodeTsrFile(AsBytes(file), *stream, 1))
            EXPECT_TRUE(DecodeTsrFile(EncodeTsrFile(*stream, 1), *stream, 1));
        else
            EXPECT_TRUE(SameBytes(*stream, *untouched));
    });
}

}  // namespace
}  // namespace nexo
