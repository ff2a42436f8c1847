/*
 * Checks card rules by calling small functions with literal values and comparing the texts, slots
 * or indexes they return. The last test needs the project fixture: it puts a read flag and a
 * status code into the project and looks at the label filled from them. That label outlives the
 * cases, so a later call starts from what an earlier one left.
 */
#include "cards/common/analog_outputs.h"
#include "cards/quadtc/program_rules.h"
#include "cards/window/input_status_line.h"
#include "core/project/output_channels.h"
#include "support/fixture.h"

namespace nexo {
namespace {

TEST(AnalogOutputs, TheAdjacentOutputChannelFollowsTheRaster) {
    const ChannelPlan plan = ChannelPlan::BuiltIn();
    // A text without a leading number counts as 0 MHz, hence 7,0. The step is 7 MHz below 300 and
    // 8 from there, except that exactly 294,2 goes to 303,2. The exception is matched before
    // rounding: 294,16 steps by 7 to 301,16, shown as 301,2.
    const std::pair<const char*, const char*> kSteps[] = {
        {"48,2", "55,2"},    {"48.2", "55,2"},    {"294,2", "303,2"},  {"294,1", "301,1"},
        {"299,9", "306,9"},  {"300,0", "308,0"},  {"", "7,0"},         {"K 5", "7,0"},
        {"294,24", "301,2"}, {"294,20", "303,2"}, {"294,16", "301,2"},
    };
    for (const auto& [from, to] : kSteps)
        EXPECT_EQ(AdjacentOutputChannel(plan, from).frequencyText, to) << from;
    EXPECT_EQ(plan.channelTable[AdjacentOutputChannel(plan, "175,2").planIndex].name, "K 6");
    EXPECT_EQ(AdjacentOutputChannel(plan, "").planIndex, kFreeChannelIndex);

    ChannelPlan coarse = plan;
    coarse.channelSpacing = {75, 3000, 80};  // whole MHz only
    // A spacing of 75 tenths steps by 7 MHz; the full 7,5 would give 55,7.
    EXPECT_EQ(AdjacentOutputChannel(coarse, "48,2").frequencyText, "55,2");
}

TEST(AnalogOutputs, EachCardOffersItsTvNorms) {
    const std::pair<CardTypeCode, QStringList> kNorms[] = {
        {92, {"negative", "positive"}}, {211, {"PAL", "SECAM", "SECAM_L"}}, {203, {"PAL", "SECAM"}}};
    QComboBox combo;
    for (const auto& [type, norms] : kNorms) {
        FillTvNormCombo(&combo, type);
        // Filling twice shows that the old items are replaced, not added to.
        FillTvNormCombo(&combo, type);
        QStringList items;
        for (int item = 0; item < combo.count(); ++item)
            items << combo.itemText(item);
        EXPECT_EQ(items, norms) << int{type};
    }
}

TEST(ProgramRules, DecoderErrorsAreListedBitByBit) {
    EXPECT_EQ(DescribeDecoderErrors(0), "ok");
    EXPECT_EQ(DescribeDecoderErrors(0x10000), "ok");  // only 16 bits count
    EXPECT_EQ(DescribeDecoderErrors((1 << 1) | (1 << 13)), "- no stream\n- video decoder error");
    EXPECT_EQ(DescribeDecoderErrors(1 << 15), "- audio(b) decoder error");
}

TEST(ProgramRules, AudioTypesCamSlotsAndTheSilentInputQuestion) {
    EXPECT_EQ(AudioTypeOf("deu (ac3)"), "ac3");
    EXPECT_EQ(AudioTypeOf("deu"), std::nullopt);

    struct Cam {
        bool fromInputB;
        int other;
        int chosen;
    };
    // An input gets the slot of its own letter unless the other side holds it: B with B taken gets
    // A.
    for (const Cam& cam : {Cam{true, kNoCam, kCamSlotB}, Cam{true, kCamSlotB, kCamSlotA},
                           Cam{false, kCamSlotA, kCamSlotB}, Cam{false, kCamSlotB, kCamSlotA}})
        EXPECT_EQ(AutomaticCamSlot(cam.fromInputB, cam.other), cam.chosen);

    // Both entries must name the same slot for an answer to come back; an empty or mixed pair
    // gives none.
    EXPECT_EQ(FixedCamSlot(1, {kCamSlotA, kCamSlotA}, false), kCamSlotB);
    EXPECT_EQ(FixedCamSlot(0, {kCamSlotB, kCamSlotB}, false), kCamSlotA);
    EXPECT_EQ(FixedCamSlot(1, {kCamSlotA, kCamSlotA}, true), std::nullopt);
    EXPECT_EQ(FixedCamSlot(1, {kNoCam, kNoCam}, false), std::nullopt);
    EXPECT_EQ(FixedCamSlot(1, {kCamSlotA, kCamSlotB}, false), std::nullopt);

    EXPECT_EQ(NoSignalQuestion(1, false), "No Input signal!\n\nContinue?");
}

class ChannelStatusLine : public Fixture {};

TEST_F(ChannelStatusLine, ShowsWhatTheChannelLastReported) {
    const SlotId slot{0, 0};
    AddCard(slot, 198);
    const std::tuple<Byte, const char*, bool> kCodes[] = {
        {0x00, "OK", false}, {0x06, "Decoder error!", true}, {0x20, " (0x20) -> Hardware Error!", true}};
    CLabel label;
    for (const auto& [code, text, bold] : kCodes) {
        project.Status(slot).statusRead[1] = true;
        project.Status(slot).channelStatus[1] = code;
        ShowChannelStatusLine(label, project, slot, 1, 0xF5);  // an output: no signal bit
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(label.font().bold(), bold) << text;
    }
    // A channel that never reported keeps its line.
    project.Status(slot).statusRead[1] = false;
    // Status 0 would read "OK" if the flag were ignored, so the text left by the loop's last case
    // proves the call was skipped.
    project.Status(slot).channelStatus[1] = 0;
    ShowChannelStatusLine(label, project, slot, 1, 0xF5);
    EXPECT_EQ(label.text(), " (0x20) -> Hardware Error!");
}

}  // namespace
}  // namespace nexo
