/*
 * Runs the signal quality windows against simulated cards, where one Tick makes one poll and fills
 * the widgets. The tests check what is shown, which requests reach the head end, and how a window
 * ends. A window that closes itself does so through the event loop, so processEvents must run
 * before its visibility is checked.
 */
#include "measurement/signal_quality_dialogs.h"

#include "support/ui_fixture.h"

namespace nexo {
namespace {

using SignalQualityTest = UiFixture;
constexpr SlotId kSlot{0, 2};

TEST_F(SignalQualityTest, ShowsAStreamCardLiveUntilTheLinkDies) {
    sim::Input& input = AddCard(kSlot, 192).inputs[2];
    input.quality = {.status = 0xB5, .carrierToNoise = 95};
    BitfehlermessungDlg dialog(context, kSlot, 2);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Signal quality (Channel B1)");

    dialog.Tick();
    EXPECT_EQ(TextOf(dialog, "modcod"), "8PSK 2/3");
    EXPECT_EQ(TextOf(dialog, "cn"), "9.5 dB");
    EXPECT_EQ(TextOf(dialog, "reserve"), "2.9 dB");
    EXPECT_FALSE(FindWidget(dialog, "ber").isVisible());
    Snapshot(dialog, "signal_dvbs2");

    // Without a signal the title falls back to the plain channel name.
    input.signal = false;
    dialog.Tick();
    EXPECT_EQ(TextOf(dialog, "cn"), "No Signal!");
    EXPECT_EQ(dialog.windowTitle(), "Channel B1");

    headEnd.Inject(sim::Fault::Silence).Always();
    dialog.Tick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(prompter.messages.empty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SignalQualityTest, SendsOneResetAndAsksForTheRightChannel) {
    AddCard(kSlot, 132).inputs[1].quality.packetErrors = 42;
    BitfehlermessungDlg dialog(context, kSlot, 1);
    dialog.Tick();
    // The widget named modcod shows the packet error count for this card type.
    EXPECT_EQ(TextOf(dialog, "modcod"), "42");
    // The click sends nothing by itself. The next poll carries the reset as a data byte of 1, and
    // the one after it goes out empty, so the counter is not reset again.
    Click(dialog, "resetPer");
    Snapshot(dialog, "signal_per");
    dialog.Tick();
    EXPECT_EQ(headEnd.log.Last({.group = 0xC6}).GroupData(), Bytes{1});
    dialog.Tick();
    EXPECT_EQ(headEnd.log.Last({.group = 0xC6}).GroupData(), Bytes{});
    PressEscape(dialog);
    EXPECT_FALSE(dialog.isVisible());

    AddCard({0, 3}, 244).inputs[1].quality = {.status = 0, .carrierToNoise = 9000};
    BitfehlermessungDlg twin(context, {0, 3}, 1);
    twin.Tick();
    EXPECT_EQ(headEnd.log.Groups({.slot = 3}), std::vector{0x46});
    EXPECT_EQ(TextOf(twin, "cn"), "3.0 dB");
}

TEST_F(SignalQualityTest, ReadsEveryTranscoderByXml) {
    AddCard(kSlot, 204).inputs[1].quality.carrierToNoise = 133;
    BitfehlermessungDlg dialog(context, kSlot, 1);
    DoubleClickLabel(dialog, "C/N:");
    dialog.Tick();
    EXPECT_EQ(TextOf(dialog, "cn"), "13.3 dB");
    EXPECT_TRUE(dialog.windowTitle().contains("°C - ")) << dialog.windowTitle().toStdString();
    // The values came by XML, so no group request may appear in the log.
    EXPECT_TRUE(headEnd.log.Groups().empty());
}

TEST_F(SignalQualityTest, StopDuringAPollClosesAfterIt) {
    AddCard(kSlot, 112);
    BitfehlermessungDlg dialog(context, kSlot, 0);
    // The callback runs while the poll awaits its answer. Close must leave the window alive until
    // the poll has returned, since the poll still uses it.
    headEnd.Script({.group = 0x46}, [&](const sim::Request&) {
        Click(dialog, "close");
        EXPECT_TRUE(dialog.isVisible());
        return std::nullopt;
    });
    dialog.Tick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SignalQualityTest, MultiStandardWindowMeasuresOnlyItsOwnInputs) {
    AddCard(kSlot, 154);
    Bitfehler_Multi_Dlg cable(context, kSlot, 1);
    cable.Tick();
    EXPECT_EQ(TextOf(cable, "level"), "68 dBµV");
    EXPECT_EQ(TextOf(cable, "symbolRate"), "6,900 MS/s");
    Snapshot(cable, "signal_cable");

    // This card has no multi-standard input set, so the window must close without having sent a
    // request to slot 3.
    AddCard({0, 3}, 250);
    Bitfehler_Multi_Dlg satellite(context, {0, 3}, 0);
    satellite.show();
    satellite.Tick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(satellite.isVisible());
    EXPECT_EQ(headEnd.log.Count({.slot = 3}), 0);
}

}  // namespace
}  // namespace nexo
