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

TEST_F(TsrFile, TheNitInForceStaysAndOtherwiseFollowsOutputA) {
    SiConfigRecord& a = stream->siConfig[0];
    a.switches.Set(SiSwitch::NitBuffering);
    a.switches.Set(SiSwitch::NitProcessing);
    a.nit = {.source = {}, .pid = 0x10};
    a.nit.source.Set(TableSource::StaticNit);
    const Bytes file = EncodeTsrFile(*stream, 3);  // output D has no NIT of its own

    ASSERT_TRUE(DecodeTsrFile(file, *stream, 0));
    EXPECT_EQ(a.nit.source.Raw(), static_cast<std::uint16_t>(TableSource::StaticNit));
    EXPECT_TRUE(a.switches.Has(SiSwitch::NitProcessing));

    ASSERT_TRUE(DecodeTsrFile(EncodeTsrFile(*stream, 0), *stream, 3));
    EXPECT_EQ(stream->siConfig[3].nit.source.Raw(), a.nit.source.Raw());
    EXPECT_EQ(stream->siConfig[3].nit.pid, 0x10);
    EXPECT_TRUE(stream->siConfig[3].switches.Has(SiSwitch::NitBuffering));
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
