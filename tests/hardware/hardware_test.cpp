/*
 * Operates the dialogs for satellite inputs, unit settings, bus addresses, the multiswitch and the
 * splitter against simulated devices. What a dialog does shows in three places: the record in
 * `project`, the telegrams in `headEnd.log` and the messages in `prompter`. A test fills the
 * records and adds devices before it builds a window, because the window takes its contents from
 * the record at that time. Several tests then clear the record and read it back, so that the
 * values can only have come from the device.
 */
#include <QWindow>

#include "core/link/base_unit.h"
#include "hardware/bus_address_dialog.h"
#include "hardware/bus_addresses.h"
#include "hardware/multiswitch_dialog.h"
#include "hardware/sat_input_dialogs.h"
#include "hardware/splitter_dialog.h"
#include "hardware/unit_configuration_dialog.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

// The simulated devices and the project are set up apart from each other, so a test can make the
// two disagree on purpose.
class Hardware : public UiFixture {
protected:
    Hardware() {
        // Empty files are enough here: the windows under test offer the satellites by file name.
        WriteFile("Satelliten/Orbit.sat", "");
        WriteFile("Satelliten/Orbit East.sat", "");
    }

    // A reference to the first unit's record, so assigning to it replaces that record in place,
    // also for windows already open.
    BaseUnitRecord& unit = project.baseUnits[0];
};

TEST_F(Hardware, AFiveSlotUnitOpensASatelliteWithoutDatabaseAndStoresTheCheckedLnc) {
    AddUnit(BaseUnitType::Pikko);
    unit.satInput[0].satelliteName.Set("Elsewhere");
    unit.satInput[2].satelliteName.Set("ORBIT");
    // No band has this code. The window shows it as the first band and corrects the record on
    // opening, before anything is closed.
    unit.satInput[2].bandCode = BandCode{0};
    SAT_EingangDlg window(context, 0);
    EXPECT_EQ(TextOf(window, "satellite1"), "open");
    // "ORBIT" is found ignoring case and shown in the spelling of the list.
    EXPECT_EQ(TextOf(window, "satellite3") + TextOf(window, "band3"), "Orbithorizontal / Low");
    EXPECT_EQ(unit.satInput[2].bandCode, BandCode::HorizontalLow);
    Choose(window, "satellite2", "Orbit");
    Choose(window, "band2", "vertical / High");
    // Choosing a high band fills in its usual frequency, 10600, which can then be typed over.
    EXPECT_EQ(TextOf(window, "lnc2"), "10600");
    // One below the lowest accepted value, so Close refuses it and the window stays.
    Type(window, "lnc2", "999");
    Click(window, "lncPowerOn");
    Snapshot(window, "inputs_five_slot");
    Click(window, "close");
    EXPECT_EQ(prompter.Count("On entered LNC-Frequency is invalid!"), 1);

    Type(window, "lnc2", " 10750");
    // Unlike in the satellite editors, Escape closes this window and stores its values, as the
    // checks below show.
    PressEscape(window);
    EXPECT_FALSE(window.isVisible());
    // Storing replaces a satellite that has no database with "open", so the old name is lost.
    EXPECT_EQ(unit.satInput[0].satelliteName.Text(), "open");
    EXPECT_EQ(unit.satInput[2].satelliteName.Text(), "Orbit");
    // The leading blank of the typed text is not stored.
    EXPECT_EQ(unit.satInput[1].lncFrequency.Text(), "10750");
    EXPECT_EQ(unit.satInput[1].bandCode, BandCode::VerticalHigh);
    EXPECT_TRUE(unit.HasLncPower());
}

// 'h' and 'v' are the low band, 'H' and 'V' the high one.
TEST_F(Hardware, AChangeBetweenTheBandsReachesTheRecordAtOnceAndOneWithinABandAtClose) {
    AddUnit(BaseUnitType::Pikko);
    unit.satInput[0].bandCode = BandCode{'h'};
    SAT_EingangDlg window(context, 0);
    // Reads the record at each call, so it tells what is stored at that moment and not what the
    // window shows.
    const auto stored = [&] { return static_cast<char>(unit.satInput[0].bandCode); };

    Choose(window, "band1", "vertical / Low");
    // Still the same band half, so the record waits for Close and keeps 'h' although the window
    // shows vertical.
    EXPECT_EQ(stored(), 'h');
    Choose(window, "band1", "horizontal / High");
    // Crossing from low to high stores the new code at once, together with the matching frequency.
    EXPECT_EQ(stored(), 'H');
    EXPECT_EQ(TextOf(window, "lnc1"), "10600");
    Choose(window, "band1", "vertical / High");
    EXPECT_EQ(stored(), 'H');
    Choose(window, "band1", "vertical / Low");
    // The pending vertical / High is never stored; the next crossing goes straight from 'H' to
    // 'v'.
    EXPECT_EQ(stored(), 'v');
    EXPECT_EQ(TextOf(window, "lnc1"), "9750");
    Choose(window, "band1", "horizontal / Low");
    Click(window, "close");
    // The last choice stayed within the low band, so it was Close that turned 'v' into 'h'.
    EXPECT_EQ(stored(), 'h');
}

TEST_F(Hardware, LncTextsAreCheckedOnlyForInputsWithASatellite) {
    const struct {
        const char* satellite;
        const char* typed;
        const char* stored;  // empty: refused
    } cases[] = {
        {"Orbit", "1000", "1000"},     {"Orbit", "13000", "13000"},   {"Orbit", "abc", ""},
        {"Orbit", "9750MHz", "9750M"}, {"Orbit", "+010600", "10600"}, {"open", "abc", "abc"},
    };
    for (const auto& [satellite, typed, stored] : cases) {
        // A fresh record in each round, so a refused text leaves the stored one empty.
        unit = {.unitType = BaseUnitType::Duett};
        SAT_EingangDlg window(context, 0);
        Choose(window, "satellite4", satellite);
        Type(window, "lnc4", typed);
        Click(window, "close");
        EXPECT_EQ(unit.satInput[3].lncFrequency.Text(), stored) << typed;
    }
}

TEST_F(Hardware, OnlyTheSixteenInputWindowReplacesAnLncTextThatIsNoNumberBothOpenAMissingSatellite) {
    // Three texts that differ in how they begin: a letter, a digit and a blank. Only the one that
    // begins with a digit survives in the window with sixteen inputs.
    unit.satInput[0].lncFrequency.Set("x100");
    unit.satInput[1].lncFrequency.Set("1060");
    unit.satInput[1].satelliteName.Set("Absent");
    unit.satInput[2].lncFrequency.Set(" 1060");
    // Const because it is only looked at. It is never closed by its button, so the second window
    // still starts from the same texts.
    const SAT_EingangDlg fiveSlot(context, 0);
    EXPECT_EQ(TextOf(fiveSlot, "lnc1"), "x100");
    EXPECT_THAT(ItemsOf(fiveSlot, "satellite2"), ElementsAre("open", "Orbit", "Orbit East"));
    EXPECT_EQ(TextOf(fiveSlot, "satellite2"), "open");

    unit.unitType = BaseUnitType::Lisse;
    SAT_EingangKarstDlg eightSlot(context, 0);
    Snapshot(eightSlot, "inputs_without_switch");
    EXPECT_EQ(TextOf(eightSlot, "lnc1"), "9750");
    EXPECT_EQ(TextOf(eightSlot, "lnc2"), "1060");
    EXPECT_EQ(TextOf(eightSlot, "lnc3"), "9750") << "a text that begins with no digit";
    EXPECT_EQ(TextOf(eightSlot, "satellite2"), "open");
    Click(eightSlot, "close");
    // Close stores what the list shows, so the missing satellite is replaced in the record as
    // well.
    EXPECT_EQ(unit.satInput[1].satelliteName.Text(), "open");
}

// Without a switch, the eight-slot units show all inputs but the Lisse and the external unit, which show
// inputs 9 and 10 without their lists and inputs 15 and 16 disabled; those keep what they show.
TEST_F(Hardware, TheInputsOfAUnitWithoutSwitchFollowItsType) {
    // Records count from 0: index 8 is input 9 and index 15 is input 16.
    unit.satInput[8].satelliteName.Set("Orbit");
    unit.satInput[15].satelliteName.Set("Orbit East");
    for (const auto& [type, all] : {std::pair{BaseUnitType::Karst, true},
                                    {BaseUnitType::Lisse, false},
                                    {BaseUnitType::External, false}}) {
        SCOPED_TRACE(static_cast<int>(type));
        unit.unitType = type;
        unit.configBits.Set(UnitConfig::NoSatInputSwitch);
        SAT_EingangKarstDlg window(context, 0);
        // Needed for the visibility checks: a widget in a window that isn't shown counts as
        // invisible.
        window.show();
        for (const char* name : {"satellite8", "lnc8"})
            EXPECT_TRUE(FindWidget(window, name).isVisible()) << name;
        for (const char* name : {"satellite9", "band9", "lnc10"})
            EXPECT_EQ(FindWidget(window, name).isVisible(), all) << name;
        for (const char* name : {"satellite15", "lnc16"})
            EXPECT_EQ(FindWidget(window, name).isEnabled(), all) << name;
        Click(window, "close");
        // Inputs that can't be edited must come through Close with their satellites, for these
        // types as well as for the one that shows them.
        EXPECT_EQ(unit.satInput[8].satelliteName.Text(), "Orbit");
        EXPECT_EQ(unit.satInput[15].satelliteName.Text(), "Orbit East");
    }
}

TEST_F(Hardware, ATwinUnitLeavesItsHiddenInputsAloneAndShowsPowerUnlessItIsOff) {
    unit.unitType = BaseUnitType::Duett;
    unit.optionBits.SetRaw('?');
    // Index 4 is hidden in this window and keeps its name. Index 12 is reset on Close to a default
    // record, compared byte by byte below.
    unit.satInput[4].satelliteName.Set("Kept");
    unit.satInput[12].satelliteName.Set("Cleared");
    SAT_EingangDlg window(context, 0);
    Snapshot(window, "inputs_twin");
    Click(window, "close");
    EXPECT_EQ(unit.satInput[4].satelliteName.Text(), "Kept");
    EXPECT_TRUE(SameBytes(unit.satInput[12], SatInputRecord{}));
    EXPECT_TRUE(unit.HasLncPower());
}

TEST_F(Hardware, AOneSlotUnitGetsTwoInputsAndNoSwitches) {
    const sim::BaseUnit& device = AddUnit(BaseUnitType::Solis);
    // Has the bits 0x20 and 0x10 set, which programming must clear for this type: 0x70 becomes
    // 0x40.
    unit.optionBits.SetRaw(0x70);
    SAT_EingangKarstDlg window(context, 0);
    Choose(window, "satellite2", "Orbit");
    Snapshot(window, "inputs_one_slot");
    Click(window, "programChanges");
    EXPECT_EQ(device.satInputs.size(), 2u);
    EXPECT_EQ(device.satInputs.at(1).satellite, "Orbit");
    // The command 0xF1 must not go to a unit of this type at all.
    EXPECT_EQ(headEnd.log.Count({.command = 0xF1}), 0);
    EXPECT_EQ(unit.optionBits.Raw(), 0x40);
}

TEST_F(Hardware, UnitSettingsAreProgrammedAndReadBackEqual) {
    AddUnit(BaseUnitType::Karst).firmware = {0x20, 0x40};
    BaseUnitConfiguration configuration(context, 0);
    Type(configuration, "description", "Attic");
    Click(configuration, "supplyRf");
    Choose(configuration, "fan", " constant");
    Snapshot(configuration, "unit_configuration");
    Click(configuration, "programChanges");

    SAT_EingangKarstDlg inputs(context, 0);
    Choose(inputs, "switchMode", "extended");
    Choose(inputs, "satellite16", "Orbit East");
    // One above the highest accepted value, so the click on "programChanges" has to stop before
    // sending.
    Type(inputs, "lnc16", "13001");
    Snapshot(inputs, "inputs_eight_slot");
    // Forgets the telegrams of the configuration window, so the count of 0 below concerns the
    // inputs alone.
    headEnd.log.Clear();
    Click(inputs, "programChanges");
    EXPECT_EQ(headEnd.log.Count(), 0);
    Type(inputs, "lnc16", "10000");
    Click(inputs, "programChanges");
    // One success from the configuration window and one from the inputs; the refused attempt added
    // none.
    EXPECT_EQ(prompter.Count("Parameters programmed successfully!"), 2);

    const BaseUnitRecord programmed = unit;
    // Clears everything but the type after taking the copy, so equal bytes below prove that each
    // setting went to the device and back.
    unit = {.unitType = BaseUnitType::Karst};
    ASSERT_TRUE(ProgramRemoteSupply(link, 0, SupplyTransfer::Read));
    EXPECT_TRUE(SameBytes(unit, programmed));
}

TEST_F(Hardware, SuccessIsReportedOnlyAfterSending) {
    AddUnit(BaseUnitType::Pikko);
    // The record now names another type than the connected device, so programming must not report
    // success.
    unit.unitType = BaseUnitType::Lisse;
    SAT_EingangKarstDlg window(context, 0);
    Choose(window, "satellite1", "Orbit");
    Click(window, "programChanges");
    EXPECT_EQ(prompter.Count("successfully"), 0);

    unit.unitType = BaseUnitType::External;
    SAT_EingangKarstDlg external(context, 0);
    Choose(external, "satellite1", "Orbit");
    // isHidden, as this window was not shown: isVisible would be false for every button.
    EXPECT_TRUE(Find<QWidget>(external, "programChanges").isHidden());
}

TEST_F(Hardware, PowerSuppliesCanBeProgrammedOnceRead) {
    AddUnit(BaseUnitType::Karst);
    BaseUnitConfiguration window(context, 0);
    Click(window, "readSupplies");
    Click(window, "twoSupplies");
    Click(window, "programSupplies");
    // Changes the shown choice without programming it, so only the second read can bring
    // "twoSupplies" back.
    Click(window, "oneSupply");
    Click(window, "readSupplies");
    EXPECT_TRUE(Find<QRadioButton>(window, "twoSupplies").isChecked());
}

TEST_F(Hardware, AnAddressThatIsNoValidNumberIsNeitherSentNorStored) {
    AddUnit();
    BaseUnitConfiguration window(context, 0);
    // 257 doesn't fit in a byte and would wrap to 1, the unit's own address; 21 is one above the
    // normal range. Three texts with two clicks each give the six messages.
    for (const char* text : {"257", "x", "21"}) {
        Type(window, "address", text);
        Click(window, "programAddress");
        Click(window, "close");
    }
    EXPECT_EQ(prompter.messages.size(), 6u);
    EXPECT_EQ(headEnd.log.Count(), 0);
    EXPECT_EQ(project.AddressOf(0), 1);

    // The change of address waits for this confirmation.
    prompter.answers = {Answer::Ok};
    Type(window, "address", "7");
    Click(window, "programAddress");
    EXPECT_EQ(prompter.Shown().last(), "The bus address '1' has been changed to '7' !");
}

TEST_F(Hardware, ARefusedCloseAndEscapeKeepOnlyTheSwitchBox) {
    AddUnit(BaseUnitType::Karst);
    unit.configBits.Set(UnitConfig::NoSatInputSwitch);
    BaseUnitConfiguration window(context, 0);
    // Goes into the record at once, while description and address wait for Close. That is why it
    // outlasts the refusal and Escape.
    Click(window, "switchInstalled");
    Type(window, "description", "Attic");
    // Just below 241, the single valid address outside 1 to 20.
    Type(window, "address", "240");
    Click(window, "close");
    // Here Escape leaves without checking or storing: no second message appears and the
    // description stays empty.
    PressEscape(window);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The new bus address is invalid!\n\n Valid address range: 1-20, 241 !"));
    EXPECT_TRUE(unit.description.IsEmpty());
    EXPECT_FALSE(unit.configBits.Has(UnitConfig::NoSatInputSwitch));
}

TEST_F(Hardware, TheOnlyDeviceTellsItsAddress) {
    sim::Splitter& device = AddSplitter();
    BusadressenDlg window(context, BusDeviceKind::Splitter);
    // No answer is scripted yet, so the question isn't confirmed and nothing may be sent.
    Click(window, "readUnknown");
    EXPECT_EQ(headEnd.log.Count(), 0);

    prompter.answers = {Answer::Ok, Answer::Ok};
    Click(window, "readUnknown");
    EXPECT_EQ(prompter.Shown().last(), "The bus address of the connected device: 31");
    // The device stays on the bus list but falls silent, which must end in a message and not in
    // the old address.
    device.powered = false;
    Click(window, "readUnknown");
    EXPECT_EQ(prompter.Shown().last(), "No device identified!\n\nPlease check the connections!");
}

// The free new address is probed three times, 500 ms each, with the pauses of 1200 and 500 ms; after a second
// the only device is asked for its address, given the new one and asked again: nothing that the silent probes
// may still owe holds those back.
TEST_F(Hardware, ProgrammingABusAddressKeepsItsPace) {
    AddUnit();
    std::vector<std::pair<int, Milliseconds>> sends;
    const Milliseconds start = clock.Now();
    // The condition returns false each time, so no request is ever silenced. It serves only to
    // record the address and the time of each one.
    headEnd.Inject(sim::Fault::Silence)
        .On({.where =
                 [&](const sim::Request& request) {
                     sends.emplace_back(request.address, clock.Now() - start);
                     return false;
                 }})
        .Always();

    // Without an old address, the only connected device has to be asked for it.
    ProgramBusAddress(link, std::nullopt, 5);
    using Sent = std::pair<int, Milliseconds>;
    // A silent probe takes 500 ms: 0 + 500 + 1200 = 1700, + 500 + 500 = 2700, + 500 + 1000 = 4200.
    // Then address 0 reaches the only device, 1 gets the change and 5 is the check, all without
    // further waiting.
    EXPECT_THAT(sends, ElementsAre(Sent{5, 0ms}, Sent{5, 1700ms}, Sent{5, 2700ms}, Sent{0, 4200ms},
                                   Sent{1, 4200ms}, Sent{5, 4200ms}));
    EXPECT_EQ(prompter.Shown(), QStringList{"The bus address '1' has been changed to '5' !"});
}

TEST_F(Hardware, ADeviceGetsAFreeAddressOnly) {
    AddUnit();
    AddUnit();
    BusadressenDlg window(context, BusDeviceKind::BaseUnit);
    // No device has address 9, and 257 must not wrap to 1. Address 2 belongs to the second unit,
    // so only the last pair may go through.
    for (const auto& [from, to] : {std::pair{"9", "5"}, {"257", "5"}, {"1", "2"}, {"1", "5"}}) {
        Type(window, "oldAddress", from);
        Type(window, "newAddress", to);
        Click(window, "program");
    }
    EXPECT_THAT(prompter.Shown(), ElementsAre("The old bus address is unknown in the bus system!",
                                              "The old bus address is unknown in the bus system!",
                                              "The new bus address '2' is already in use!",
                                              "The bus address '1' has been changed to '5' !"));
    // Just one change is sent, to 01 with the new address 05. The bytes after 55 AA add up to 0
    // modulo 256 in both parts: 05 + 01 + 11 + E9 and 05 + FB.
    EXPECT_THAT(headEnd.log.Hex({.command = 0x11}), ElementsAre("55 AA 05 01 11 E9 05 FB"));
    EXPECT_TRUE(ReadBusAddress(link, BusDevice::At(5)).Ok());
}

// Devices differ in which address they answer a new bus address from.
TEST_F(Hardware, ADeviceMayAnswerItsNewAddressFromTheOldOneOrTheNewOne) {
    sim::BaseUnit& device = AddUnit();
    BusadressenDlg window(context, BusDeviceKind::BaseUnit);
    // The second pair starts from the address that the first one has set, so the order matters.
    for (const auto& [fromNew, from, to] : {std::tuple{false, "1", "5"}, {true, "5", "9"}}) {
        device.answersFromNewAddress = fromNew;
        Type(window, "oldAddress", from);
        Type(window, "newAddress", to);
        Click(window, "program");
    }
    EXPECT_THAT(prompter.Shown(), ElementsAre("The bus address '1' has been changed to '5' !",
                                              "The bus address '5' has been changed to '9' !"));
    EXPECT_THAT(headEnd.log.Hex({.command = 0x11}),
                ElementsAre("55 AA 05 01 11 E9 05 FB", "55 AA 05 05 11 E5 09 F7"));
    EXPECT_EQ(device.address, 9);
}

// Each entry is stored as it passes and meets the stored addresses of the others: with a bus system two
// units cannot swap in one go.
TEST_F(Hardware, AddressesAreStoredUpToTheFirstRefusedOne) {
    AddController(BusControllerType::Kobo3);
    AddUnit();
    AddUnit();
    BusadressenDlg window(context, BusDeviceKind::BaseUnit);
    // Address 2 is stored for the second unit, so the first one can't take it.
    Type(window, "address1", "2");
    Click(window, "close");
    EXPECT_THAT(prompter.Shown(), ElementsAre("The bus address of the 1. base-uint is already in use!"));
    EXPECT_EQ(project.AddressOf(0), 1);

    // The 5 is valid and stored before the 21 of the second unit is refused; it is not taken back.
    Type(window, "address1", "5");
    Type(window, "address2", "21");
    Click(window, "close");
    EXPECT_EQ(prompter.Count("The bus address of the 2. Base-unit is invalid!"), 1);
    EXPECT_EQ(project.AddressOf(0), 5);
    EXPECT_EQ(project.AddressOf(1), 2);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.focusWidget(), &Find<QLineEdit>(window, "address1"))
        << "a refused entry leads to the first";

    // Stored are now 5 and 2. The first entry, 2, meets the stored 2 of the second unit, although
    // that unit would get 5 in the same go.
    Type(window, "address1", "2");
    Type(window, "address2", "5");
    Click(window, "close");
    EXPECT_EQ(prompter.Count("already in use"), 2);
    EXPECT_EQ(project.AddressOf(0), 5);

    // Without a bus system the check for addresses in use is dropped, so the same entries pass and
    // the window closes.
    project.projectData.busSystemPresent = 0;
    Click(window, "close");
    EXPECT_EQ(project.AddressOf(0), 2);
    EXPECT_EQ(project.AddressOf(1), 5);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Hardware, AScanListsTheDevicesWithoutQuestionsAndCanBeAborted) {
    AddController(BusControllerType::Kobo3);
    AddUnit();
    AddSplitter();
    BusadressenDlg window(context, BusDeviceKind::Splitter);
    Click(window, "scan");
    // The scan is advanced by hand, one address per call, so the result doesn't depend on a timer.
    for (int tick = 0; tick < 35; ++tick)
        window.ScanNextAddress();
    Snapshot(window, "bus_addresses");
    Click(window, "scan");
    // A tick that comes after the abort must not ask another address: the status stays at 35.
    window.ScanNextAddress();

    EXPECT_THAT(ItemsOf(window, "scanList"),
                ElementsAre("242 = fixed / Kobo 3", "001 / Basis Lisse", "031 / Fennas"));
    EXPECT_EQ(TextOf(window, "scanStatus"), "35 of 241 addresses scanned!");
    EXPECT_TRUE(prompter.messages.empty());
    // The abort has to switch the scan mode of the link off, or later transfers would still run
    // under it.
    EXPECT_FALSE(link.busScanMode);
}

TEST_F(Hardware, AScanNeedsTheControllerAndEndsByItselfAfterTheLastAddress) {
    AddUnit();
    BusadressenDlg window(context, BusDeviceKind::BaseUnit);
    Click(window, "scan");
    EXPECT_EQ(prompter.Count("The bus controller does not answered!"), 1);

    AddController(BusControllerType::Kobo3);
    Click(window, "scan");
    // 241 addresses and one more tick, in which the scan ends by itself.
    for (int tick = 0; tick < 242; ++tick)
        window.ScanNextAddress();
    EXPECT_EQ(TextOf(window, "scanStatus"), "241 of 241 addresses scanned!");
    EXPECT_EQ(TextOf(window, "scan"), "Start scan operation");
    // The last telegram goes to the controller at 242, not to a scanned address.
    EXPECT_EQ(headEnd.log.Last().address, 242);
}

TEST_F(Hardware, AbortAndClosingWorkWhileAnAddressIsBeingAsked) {
    AddController(BusControllerType::Kobo3);
    BusadressenDlg window(context, BusDeviceKind::BaseUnit);
    // Runs inside the simulated reply, while the window is still waiting for address 1. It is held
    // by reference, so the loop below can put another action in its place.
    Action meanwhile = [&] {
        Click(window, "scan");
        Click(window, "scan");
    };
    headEnd
        .Script({.address = 1},
                [&](const sim::Request&) {
                    meanwhile();
                    return sim::Reply::Data({0x60, 0x06});
                })
        .Always();
    Click(window, "scan");
    window.ScanNextAddress();
    // Lets work that was put off during the request run before the window is checked.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    EXPECT_EQ(TextOf(window, "scan"), "Start scan operation");
    // The answer that was under way is still listed, and its device type is not known.
    EXPECT_THAT(ItemsOf(window, "scanList"), ElementsAre("242 = fixed / Kobo 3", "001 unknown"));

    // Closes once by the button and once through the window system, both in the middle of a
    // request. The window must survive until that request returns.
    for (const Action& close :
         std::vector<Action>{[&] { Click(window, "close"); }, [&] { window.windowHandle()->close(); }}) {
        meanwhile = close;
        Click(window, "scan");
        window.ScanNextAddress();
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(Hardware, TheDiseqcBoxTakesEffectAtOnceAndTheListsOnClose) {
    MultiswitchBlock::Settings& boxA = unit.multiswitch.box[0].settings;
    boxA.inputCodes[0].SetRaw(0xF6);
    DiseqcDlg window(context, 0, 0);
    Click(window, "diseqc");
    // The switch itself is the first byte and changes at once. The input code F6 stays until
    // Close, which writes what the list shows as 06.
    EXPECT_EQ(ToBytes(BytesOf(boxA)), Hex("01 F6 00 00 00 00 00"));
    Click(window, "close");
    EXPECT_EQ(ToBytes(BytesOf(boxA)), Hex("01 06 00 00 00 00 00"));
}

TEST_F(Hardware, MultiswitchBExchangesItsOwnBlock) {
    AddUnit(BaseUnitType::Pikko);
    DiseqcDlg window(context, 0, 1);
    Click(window, "diseqc");
    Choose(window, "supply2", "18 V / 22kHz");
    Choose(window, "system2", "Satellite B");
    Snapshot(window, "multiswitch");
    Click(window, "program");
    // Clears the record, so the bytes below come from the device.
    unit.multiswitch = {};
    Click(window, "read");

    // Twelve zero bytes stand before the settings of B. Then 01 is the switch, 00 the first input
    // and 07 the second, made up of the chosen supply and system.
    EXPECT_EQ(ToBytes(BytesOf(unit.multiswitch).first(19)),
              Hex("000000000000000000000000 01 00 07 00 00 00 00"));
}

TEST_F(Hardware, ASplitterIsProgrammedAndReadBackEqual) {
    // A limit of 10 is the 0,50 A of the message below, so 0,55 A is refused and 0,50 A is just
    // allowed.
    AddSplitter().maxRemoteCurrent = 10;
    SatIfSplitterRecord& splitter = project.satIfSplitters[0];
    splitter.satInput[1].satelliteName.Set("orb");  // the beginning of two names: the first is taken
    Fenna_KonfigurationDlg window(context);
    EXPECT_EQ(TextOf(window, "satelliteY"), "Orbit");
    // The second module must be chosen, since the settings of Y are programmed and read back
    // below.
    Choose(window, "modules", "2");
    Choose(window, "satelliteX", "Orbit");
    Choose(window, "attenuatorY", "7.5 dB");
    Click(window, "monitoringY");
    Choose(window, "higherY", "0,55 A");
    Click(window, "program");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Please check the alarm thresholds\nof the remote supply "
                                              "powering!\n\nThe max. remote current is 0,50 A !"));
    // The threshold is checked before anything is sent, so the device is not left half programmed.
    EXPECT_EQ(headEnd.log.Count({.command = 0x03}), 0);

    Choose(window, "higherY", "0,50 A");
    Click(window, "program");
    // Takes the programmed record out and leaves only the bus address, which is needed to reach
    // the device for reading.
    const SatIfSplitterRecord programmed = std::exchange(splitter, {.busAddress = splitter.busAddress});
    Click(window, "read");
    Snapshot(window, "splitter");
    EXPECT_TRUE(SameBytes(splitter, programmed));
    EXPECT_EQ(splitter.satInput[1].satelliteName.Text(), "Orbit");
    EXPECT_EQ(TextOf(window, "version") + TextOf(window, "currentX"), "Version: 01.230,21 A");
}

TEST_F(Hardware, ASplitterSatelliteThatNoEntryBeginsWithStaysAndABandOfNoEntryBecomesHAtOnce) {
    AddSplitter();
    SatIfSplitterRecord& splitter = project.satIfSplitters[0];
    splitter.satInput[0].satelliteName.Set("Zenith");
    splitter.satInput[1].satelliteName.Set("Orbit E");
    splitter.satInput[0].bandCode = splitter.satInput[1].bandCode = BandCode{0};
    Fenna_KonfigurationDlg window(context);
    // An unknown satellite is shown as no choice instead of "open", so Close has nothing to
    // overwrite "Zenith" with.
    EXPECT_EQ(Find<QComboBox>(window, "satelliteX").currentIndex(), -1);
    EXPECT_EQ(TextOf(window, "satelliteY") + TextOf(window, "bandX"), "Orbit Easthorizontal / Low");

    // Escape drops the completed name "Orbit East", but the corrected bands are already in the
    // record.
    PressEscape(window);
    EXPECT_EQ(splitter.satInput[0].bandCode, BandCode::HorizontalLow);
    EXPECT_EQ(splitter.satInput[1].bandCode, BandCode::HorizontalLow);
    EXPECT_EQ(splitter.satInput[1].satelliteName.Text(), "Orbit E");

    Fenna_KonfigurationDlg again(context);
    // Close stores the completed name; the satellite without an entry is left as it is.
    Click(again, "close");
    EXPECT_EQ(splitter.satInput[0].satelliteName.Text(), "Zenith");
    EXPECT_EQ(splitter.satInput[1].satelliteName.Text(), "Orbit East");
}

TEST_F(Hardware, SplitterSettingsAreNotSentToADeviceThatCannotTakeThem) {
    sim::Splitter& device = AddSplitter();
    device.twoModules = false;
    Fenna_KonfigurationDlg window(context);
    // The device has one module only, so this choice can't be carried out.
    Choose(window, "modules", "2");
    Click(window, "program");
    // Now the device reports another identity, which is refused even though the choice of modules
    // hasn't changed.
    device.idCode = 0x6004;
    Click(window, "program");
    EXPECT_EQ(prompter.Count("There is only one SAT-Module"), 1);
    EXPECT_EQ(prompter.Shown().last(), "The selected device is not compatibel!");
    EXPECT_EQ(headEnd.log.Count({.command = 0x03}), 0);
}

TEST_F(Hardware, ASplitterReadChangesTheProjectOnlyWhenCompleteAndIgnoresSurplusBytes) {
    AddSplitter().satInputs[0] = {"Orbit", 'V', "10600"};
    Fenna_KonfigurationDlg window(context);
    project.MarkSaved();  // after the bands of no entry have become 'h'
    // One part of the read fails, so the parts that did arrive must not go into the project.
    headEnd.Inject(sim::Fault::Refuse).On({.command = 0xF0});
    Click(window, "read");
    EXPECT_FALSE(project.IsModified());

    // Far more bytes than the window needs, each 123, shown as 1,23 A. The surplus must not
    // overwrite anything else.
    headEnd.Script({.command = 0xF4}, sim::Reply::Data(sim::Bytes(100, 123)));
    Click(window, "read");
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(TextOf(window, "satelliteX"), "Orbit");
    EXPECT_EQ(TextOf(window, "currentY"), "1,23 A");
}

TEST_F(Hardware, ChoosingAnotherSplitterStoresTheShownOneWithoutInventingAThreshold) {
    AddSplitter();
    AddSplitter();
    Fenna_KonfigurationDlg window(context);
    Choose(window, "attenuatorX", "16.0 dB");
    // Changing the splitter stores the first one without Close, so its 16.0 dB is kept as 32 steps
    // of 0.5 dB.
    Choose(window, "splitter", "2. Fennas - bus address: 32");
    Choose(window, "attenuatorX", "0.5 dB");
    PressEscape(window);
    EXPECT_EQ(project.satIfSplitters[0].settings[0].attenuator, 32);
    // No threshold was chosen, so the stored 0 must not turn into the first entry of the list.
    EXPECT_EQ(project.satIfSplitters[0].settings[0].higherThreshold, 0);
    // Escape discards the change to the second splitter, which was still on show.
    EXPECT_EQ(project.satIfSplitters[1].settings[0].attenuator, 0);
}

}  // namespace
}  // namespace nexo
