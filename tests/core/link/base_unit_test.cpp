/*
 * Runs the base unit commands against a simulated head end and compares three sides: the project's
 * records, what the device stored and the frames in the log. Identification carries data from the
 * device to the project, while remote supply, multiswitch and splitter settings travel both ways.
 * The round trips write a record, spoil or empty the local copy and read it back, so that a match
 * can only come from the device. The last test cuts replies short and checks that a damaged one
 * changes nothing.
 */
#include "core/link/base_unit.h"

#include "core/link/controller_commands.h"
#include "core/link/unit_commands.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

using BaseUnit = Fixture;

TEST_F(BaseUnit, IdentificationTakesOverTypeAndVersion) {
    using enum BaseUnitType;
    for (const BaseUnitType type : {Pikko, Karst, Lisse, Solis, Duett}) {
        // The count before the unit is added is the index of the new unit, since the units of
        // earlier passes stay in the project.
        const int unit = project.UnitCount();
        AddUnit(type).firmware = {0x13, 0x37};
        // The planned type is made to differ from the device's in each pass, so that the match
        // below proves that the type was taken over.
        project.baseUnits[unit].unitType = type == Lisse ? Karst : Lisse;
        // Index 4 is the fifth slot, the last one that a Pikko has; the next test shows index 5
        // refused.
        EXPECT_TRUE(IdentifyBaseUnit(link, {unit, 4}));
        EXPECT_EQ(project.baseUnits[unit].unitType, type);
        EXPECT_EQ(project.baseUnitInfo[unit].version.second, 0x37);
    }
}

TEST_F(BaseUnit, IdentificationRefusesAMissingSlotAndAForeignDeviceAndSkipsAnExternalUnit) {
    sim::BaseUnit& unit = AddUnit(BaseUnitType::Pikko);
    EXPECT_FALSE(IdentifyBaseUnit(link, {0, 5}));
    unit.idCode = 0x6002;
    EXPECT_FALSE(IdentifyBaseUnit(link, {0, 0}));
    // The foreign device failed the identification, so the type found by the call before it must
    // still stand.
    EXPECT_EQ(project.baseUnits[0].unitType, BaseUnitType::Pikko);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Pikko Serie identified!\n\nThe cards 6-8 will be ignored!",
                                              "The connected device is incompatible!"));

    headEnd.log.Clear();
    project.baseUnits[0].unitType = BaseUnitType::External;
    project.baseUnitInfo[0].version.firmware = 0x21;
    link.shortReplyWaitOnce = false;
    EXPECT_TRUE(IdentifyBaseUnit(link, {0, 0}));
    // An external unit counts as identified without a single frame being sent.
    EXPECT_EQ(headEnd.log.Count(), 0);
    EXPECT_TRUE(link.shortReplyWaitOnce) << "a known firmware shortens the next wait all the same";
}

TEST_F(BaseUnit, InputsDescriptionAndSwitchesComeBackAsTheyWereWritten) {
    sim::BaseUnit& device = AddUnit();
    BaseUnitRecord& unit = project.baseUnits[0];
    // The last input and texts of full length are used, where a wrong bound or a lost last
    // character would show.
    unit.satInput[15].satelliteName.Set("Fifteen letters");
    unit.satInput[15].bandCode = BandCode::VerticalHigh;
    unit.satInput[15].lncFrequency.Set("10600");
    unit.description.Set("Sixteen letters!");
    unit.configBits.Set(UnitConfig::ExtendedSwitchMode);
    unit.optionBits.Set(UnitOption::SupplyRfOutput);
    unit.optionBits.Set(UnitOption::ConstantFanSpeed);
    const BaseUnitRecord written = unit;

    ASSERT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::Write));
    EXPECT_EQ(device.satInputs[15], (sim::SatInput{"Fifteen letters", 'V', "10600"}));
    EXPECT_EQ(device.settings, Hex("38 3D"));
    // Byte 2 is LEN, which is 4 plus the data: 17 bytes here, one more than the sixteen letters.
    EXPECT_EQ(headEnd.log.Last({.command = sim::command::kWriteDescription}).bytes[2], 21);

    unit = {.unitType = BaseUnitType::Lisse};
    // These two bits are not in the written record, so the read has to clear bits as well as set
    // them to give the same bytes.
    unit.configBits.Set(UnitConfig::NoSatInputSwitch);
    unit.optionBits.Set(UnitOption::SupplyLncInputs);
    ASSERT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::Read));
    EXPECT_TRUE(SameBytes(unit, written));
}

TEST_F(BaseUnit, WhatTheUnitWasNeverToldKeepsItsPlannedValue) {
    AddUnit();
    project.baseUnits[0].satInput[3].satelliteName.Set("Planned");
    project.baseUnits[0].description.Set("Attic");
    ASSERT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::Read));
    EXPECT_EQ(project.baseUnits[0].satInput[3].satelliteName.Text(), "Planned");
    EXPECT_EQ(project.baseUnits[0].description.Text(), "Attic");
}

TEST_F(BaseUnit, PendingSettingsAreSentUntilATransferHasSucceeded) {
    AddUnit(BaseUnitType::Solis);
    project.remoteSupplyPending = true;
    headEnd.Inject(sim::Fault::Refuse).On({.command = sim::command::kWriteSatInput});
    // The refused input fails the transfer, and the settings have to stay pending for the next
    // call to send them.
    EXPECT_FALSE(ProgramRemoteSupply(link, 0, SupplyTransfer::WriteIfPending));

    headEnd.log.Clear();
    EXPECT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::WriteIfPending));
    EXPECT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::WriteIfPending));
    // The four commands are those of both calls together: the first one sends everything and ends
    // the pending state, the second sends nothing and still succeeds.
    EXPECT_THAT(headEnd.log.Commands(), ElementsAre(0x42, 0x51, 0x51, 0x53));
}

TEST_F(BaseUnit, AnOldUnitHasJumpersForItsRemoteSupplyAndNoDescription) {
    sim::BaseUnit& device = AddUnit(BaseUnitType::Karst);
    device.firmware = {0x13, 0x30};
    project.baseUnits[0].optionBits.SetRaw(0x30);

    ASSERT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::Write));
    EXPECT_EQ(device.settings, Hex("28 15"));
    EXPECT_FALSE(device.description);
    // The write changes the project too: the planned option bits 0x30 are dropped, and the user is
    // told once to set jumpers instead.
    EXPECT_EQ(project.baseUnits[0].optionBits.Raw(), 0);
    EXPECT_EQ(prompter.Count("Please set the corresponding jumpers"), 1);
}

TEST_F(BaseUnit, MultiswitchAndSplitterSettingsTravelInTheParameterCommands) {
    AddUnit();
    AddSplitter();
    // Seven different bytes, so that swapped fields show up; bit_cast compiles only while the
    // settings are exactly seven bytes long.
    const auto box = std::bit_cast<MultiswitchBlock::Settings>(std::array<Byte, 7>{1, 2, 3, 4, 5, 6, 7});
    MultiswitchBlock::Settings readBox{};
    ASSERT_TRUE(WriteDiseqcSettings(link, BusDevice::Unit(project, 0), box).Ok());
    // The seven settings bytes follow a head of two bytes, and six zeros fill up the rest of the
    // data.
    EXPECT_EQ(headEnd.log.Last().data, Hex("01 30 01020304050607 000000000000"));
    ASSERT_TRUE(ReadDiseqcSettings(link, BusDevice::Unit(project, 0), readBox).Ok());
    EXPECT_TRUE(SameBytes(box, readBox));

    const SplitterSettings splitter{{{1, 2, 3, 4, 5, {6, 7}}, {8, 9, 10, 11, 12, {13, 14}}}};
    SplitterSettings readSplitter{};
    ASSERT_TRUE(WriteSplitterSettings(link, BusDevice::Splitter(project, 0), splitter).Ok());
    ASSERT_TRUE(ReadSplitterSettings(link, BusDevice::Splitter(project, 0), readSplitter).Ok());
    EXPECT_TRUE(SameBytes(splitter, readSplitter));
}

// A reply of a fixed size that ends early, with a sum to match, is damaged: asked about as a wrong sum is,
// and nothing of it is stored. LEN is 4 and the data: the controller's 20 bytes of settings, a splitter's 14,
// an identification's or a version's two, and the slot, 30 and 7 bytes of a multiswitch. Cut to one byte,
// the identification 0x6005 would read 0x6000.
TEST_F(BaseUnit, AFixedSizeReplyCutShortIsDamagedAndStoresNothing) {
    AddUnit(BaseUnitType::Lisse).firmware = {0x21, 0x37};
    AddSplitter();
    // The controller type matters: a Kobo3 takes 20 bytes of settings, on which the lengths 23 and
    // 24 below rest, while a Kobo1 takes fewer.
    sim::Controller& controller = AddController(BusControllerType::Kobo3);
    const auto box = std::bit_cast<MultiswitchBlock::Settings>(std::array<Byte, 7>{1, 2, 3, 4, 5, 6, 7});
    const SplitterSettings splitter{{{1, 2, 3, 4, 5, {6, 7}}, {8, 9, 10, 11, 12, {13, 14}}}};
    const auto fill = [](auto& record, Byte value) { CopyInto(record, Bytes(sizeof record, value)); };
    ControllerSettings controllerSettings;
    fill(controllerSettings, 0x31);
    // The devices get known contents once, before any fault is set, and each whole reply below is
    // compared with them.
    ASSERT_TRUE(WriteDiseqcSettings(link, BusDevice::Unit(project, 0), box).Ok() &&
                WriteSplitterSettings(link, BusDevice::Splitter(project, 0), splitter).Ok() &&
                WriteControllerSettings(link, controllerSettings).Ok());
    ASSERT_EQ(controller.setup.size(), 20u);

    struct Case {
        const char* read;
        sim::Match match;
        // LEN values that are too short for the reply; where there are two, the second lacks just
        // the last byte, e.g. 23 of 24.
        std::vector<int> cutLengths;
        int wholeLength;
        std::function<bool()> run;  // whether it succeeded and stored what the device holds
        std::function<bool()> untouched;
    };
    MultiswitchBlock::Settings readBox{};
    SplitterSettings readSplitter{};
    ControllerSettings readController{};
    DeviceVersion version{};
    // Each record is filled with 0xEE before a read, a value that none of the devices holds here,
    // so even one stored byte is noticed.
    const auto unchanged = [](const auto& record) {
        return std::ranges::all_of(BytesOf(record), [](Byte b) { return b == 0xEE; });
    };
    // The whole lengths are 4 plus the data: 4 + 20 = 24, 4 + 14 = 18, 4 + 9 = 13 and 4 + 2 = 6.
    // The lambdas capture the locals by reference and so see the records as refilled for each
    // pass.
    const Case cases[] = {
        {"controller settings",
         {.command = 0x00, .address = 242},
         {10, 23},
         24,
         [&] {
             return ReadControllerSettings(link, readController).Ok() &&
                    SameBytes(readController, controllerSettings);
         },
         [&] { return unchanged(readController); }},
        {"splitter settings",
         {.command = 0x00, .address = 31},
         {8, 17},
         18,
         [&] {
             return ReadSplitterSettings(link, BusDevice::Splitter(project, 0), readSplitter).Ok() &&
                    SameBytes(readSplitter, splitter);
         },
         [&] { return unchanged(readSplitter); }},
        {"multiswitch",
         {.command = 0x00, .address = 1},
         {6, 12},
         13,
         [&] {
             return ReadDiseqcSettings(link, BusDevice::Unit(project, 0), readBox).Ok() &&
                    SameBytes(readBox, box);
         },
         [&] { return unchanged(readBox); }},
        {"version",
         {.command = 0x42},
         {5},
         6,
         [&] {
             return ReadBaseUnitInfo(link, BusDevice::Unit(project, 0), version).Ok() &&
                    version.firmware == 0x21 && version.second == 0x37;
         },
         [&] { return unchanged(version); }},
        {"identification",
         {.command = 0x40},
         {5},
         6,
         [&] {
             return IdentifyBaseUnit(link, {0, 0}) && project.baseUnits[0].unitType == BaseUnitType::Lisse;
         },
         [&] { return project.baseUnits[0].unitType == BaseUnitType::Duett; }},
    };
    for (const Case& each : cases) {
        for (const int length : each.cutLengths) {
            SCOPED_TRACE(testing::Message() << each.read << ", LEN " << length);
            fill(readBox, 0xEE);
            fill(readSplitter, 0xEE);
            fill(readController, 0xEE);
            fill(version, 0xEE);
            // The device is a Lisse, so a Duett in the project shows whether a damaged
            // identification was stored.
            project.baseUnits[0].unitType = BaseUnitType::Duett;
            prompter.messages.clear();
            // Removes the fault of the previous length, so that only the one set next is in force.
            headEnd.ClearFaults();
            headEnd.Inject(sim::Fault::CutReply).Length(length).On(each.match);

            EXPECT_FALSE(each.run());
            // The whole list is compared: the question comes exactly once, and no other message
            // joins it.
            EXPECT_EQ(prompter.Shown(), QStringList{"Checksum Error!\n\nRetry?"});
            EXPECT_TRUE(each.untouched());
        }
        SCOPED_TRACE(each.read);
        headEnd.ClearFaults();
        // The counter-check: the same fault at the full length cuts nothing off, and the read
        // succeeds. The failures above therefore come from the missing bytes and not from the
        // fault being set.
        headEnd.Inject(sim::Fault::CutReply).Length(each.wholeLength).On(each.match);
        EXPECT_TRUE(each.run());
    }
}

}  // namespace
}  // namespace nexo
