#include "supervision/status/status_rules.h"

#include "core/project/card_stream_record.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using StatusRulesTest = Fixture;
constexpr SlotId kSlot{0, 0};

TEST_F(StatusRulesTest, SlotsAreJudgedByTheirCardType) {
    const struct {
        CardTypeCode type;
        SlotStatus status;
        bool inUse;  // channels, inputs and outputs
        bool faulty;
        const char* lines;
    } kCases[] = {
        {0, {}, true, false, "|"},
        {103, {.channelStatus = {0x90}}, true, false, "Hardware Error! - (E90)|"},
        {112, {.channelStatus = {0, 2}}, true, true, "OK!|No Input-Signal! - (E02)"},
        {112, {.channelStatus = {2, 2}}, false, true, "OK!|OK!"},
        {153, {.tsOutputState = {0x10}}, true, true, "Channel filter not installed! - (E01)|OK!"},
        {153, {.tsOutputState = {0x10}}, false, false, "OK!|OK!"},
        {150, {.channelStatus = {0, 2}}, true, true, "A1 = (E00)  -  A2 = (E02)|OK!"},
        {150, {.tsOutputState = {0, 0, 0, 1}}, true, true, "OK!|B1 = (E00)  -  B2 = (E80)"},
        {151, {.tsAuxState = {0, 0, 1}}, true, true, "OK!|A3 = (E80)  -  A4 = (E00)"},
        {151, {.tsAuxState = {0, 0, 1}}, false, false, "OK!|OK!"},
        {193, {.channelStatus = {0, 2}}, true, true, "Channel C: ASI-Error!|OK!"},
        {248, {.tsInputState = {0, 0, 0, 0x80}}, true, true, "OK!|Channel D: ASI-Error!"},
        {248, {.tsInputState = {0, 0, 0, 0x80}}, false, false, "OK!|OK!"},
        {250, {.tsInputState = {0, 0, 0x80}}, true, false, "OK!|OK!"},
    };
    for (const auto& [type, status, inUse, faulty, lines] : kCases) {
        project.Card(kSlot).cardType = type;
        project.Status(kSlot) = status;
        project.Status(kSlot).statusRead.fill(true);
        for (const Channel channel : kBothChannels)
            project.Card(kSlot)[channel].flags.Set(ChannelFlag::SwitchedOff, !inUse);
        for (int port = 0; port < kStreamOutputCount; ++port) {
            project.Stream(kSlot).inputFlags[port].Set(InputFlag::Active, inUse);
            project.Stream(kSlot).output[port].flags.Set(OutputFlag::Active, inUse);
        }
        const auto line = [&](Channel channel) { return DescribeSlotStatus(project, kSlot, channel).text; };
        EXPECT_EQ(QString(line(Channel::A) + '|' + line(Channel::B)), lines) << int{type};
        EXPECT_EQ(UnitHasFault(project, 0), faulty) << int{type} << ' ' << lines;
    }
}

TEST_F(StatusRulesTest, EachUnitTypeReportsItsOwnSupplies) {
    using enum BaseUnitType;
    for (const auto& [type, status, faulty, lines] : {std::tuple{Karst, 0x02, true, "OK!|"},
                                                      {Karst, 0x08, false, "OK!|"},
                                                      {Solis, 0x08, true, "Error!|"},
                                                      {Solis, 0x03, false, "OK!|"},
                                                      {Pikko, 0x0B, false, "no info|no info"}}) {
        project.baseUnits[0].unitType = type;
        project.unitStatus[0].baseUnitStatus = LowByte(status);
        const auto [first, second] = DescribeUnitSupplies(project, 0);
        EXPECT_EQ(QString(first.text + '|' + second.text), lines);
        EXPECT_EQ(UnitHasFault(project, 0), faulty);
    }
}

TEST_F(StatusRulesTest, TemperaturesChangeColourAbove50And55) {
    using enum StatusLook;
    for (const auto& [celsius, look] : {std::pair{50, Good}, {51, Warm}, {55, Warm}, {56, Hot}})
        EXPECT_EQ(DescribeTemperature(celsius).look, look);
}

}  // namespace
}  // namespace nexo
