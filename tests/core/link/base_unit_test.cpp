#include "core/link/base_unit.h"

#include "core/link/unit_commands.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

using BaseUnit = Fixture;

TEST_F(BaseUnit, IdentificationTakesOverTypeAndVersion) {
    using enum BaseUnitType;
    for (const BaseUnitType type : {Pikko, Karst, Lisse, Solis, Duett}) {
        const int unit = project.UnitCount();
        AddUnit(type).firmware = {0x13, 0x37};
        project.baseUnits[unit].unitType = type == Lisse ? Karst : Lisse;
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
    EXPECT_EQ(project.baseUnits[0].unitType, BaseUnitType::Pikko);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Pikko Serie identified!\n\nThe cards 6-8 will be ignored!",
                                              "The connected device is incompatible!"));

    headEnd.log.Clear();
    project.baseUnits[0].unitType = BaseUnitType::External;
    EXPECT_TRUE(IdentifyBaseUnit(link, {0, 0}));
    EXPECT_EQ(headEnd.log.Count(), 0);
}

TEST_F(BaseUnit, InputsDescriptionAndSwitchesComeBackAsTheyWereWritten) {
    sim::BaseUnit& device = AddUnit();
    BaseUnitRecord& unit = project.baseUnits[0];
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
    EXPECT_EQ(headEnd.log.Last({.command = sim::command::kWriteDescription}).bytes[2], 21);

    unit = {.unitType = BaseUnitType::Lisse};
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
    EXPECT_FALSE(ProgramRemoteSupply(link, 0, SupplyTransfer::WriteIfPending));

    headEnd.log.Clear();
    EXPECT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::WriteIfPending));
    EXPECT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::WriteIfPending));
    EXPECT_THAT(headEnd.log.Commands(), ElementsAre(0x42, 0x51, 0x51, 0x53));
}

TEST_F(BaseUnit, AnOldUnitHasJumpersForItsRemoteSupplyAndNoDescription) {
    sim::BaseUnit& device = AddUnit(BaseUnitType::Karst);
    device.firmware = {0x13, 0x30};
    project.baseUnits[0].optionBits.SetRaw(0x30);

    ASSERT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::Write));
    EXPECT_EQ(device.settings, Hex("28 15"));
    EXPECT_FALSE(device.description);
    EXPECT_EQ(project.baseUnits[0].optionBits.Raw(), 0);
    EXPECT_EQ(prompter.Count("Please set the corresponding jumpers"), 1);
}

TEST_F(BaseUnit, MultiswitchAndSplitterSettingsTravelInTheParameterCommands) {
    AddUnit();
    AddSplitter();
    const auto box = std::bit_cast<MultiswitchBlock::Settings>(std::array<Byte, 7>{1, 2, 3, 4, 5, 6, 7});
    MultiswitchBlock::Settings readBox{};
    ASSERT_TRUE(WriteDiseqcSettings(link, BusDevice::Unit(project, 0), box).Ok());
    EXPECT_EQ(headEnd.log.Last().data, Hex("01 30 01020304050607 000000000000"));
    ASSERT_TRUE(ReadDiseqcSettings(link, BusDevice::Unit(project, 0), readBox).Ok());
    EXPECT_TRUE(SameBytes(box, readBox));

    const SplitterSettings splitter{{{1, 2, 3, 4, 5, {6, 7}}, {8, 9, 10, 11, 12, {13, 14}}}};
    SplitterSettings readSplitter{};
    ASSERT_TRUE(WriteSplitterSettings(link, BusDevice::Splitter(project, 0), splitter).Ok());
    ASSERT_TRUE(ReadSplitterSettings(link, BusDevice::Splitter(project, 0), readSplitter).Ok());
    EXPECT_TRUE(SameBytes(splitter, readSplitter));
}

}  // namespace
}  // namespace nexo
