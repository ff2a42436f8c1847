/*
 * Checks that a card window whose read finds another card type gives way, once the user agrees, to
 * that type's window, which then reads the card unprompted.
 */
#include "planning/overview/card_dispatcher.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using CardWindowTable = UiFixture;

TEST_F(CardWindowTable, ATakenOverCardGetsItsOwnWindowWhichReadsByItself) {
    constexpr SlotId kSlot{0, 0};
    AddCard(kSlot, 117).Tune(0, 1354, 6100);
    CardRecord& card = project.Card(kSlot);
    card.cardType = 112;
    card.channelNameA.Set("K 21");
    card.channelNameB.Set("K 22");
    prompter.answers = {Answer::Yes};

    const NextDialog twin([](QDialog& window) { Click(window, "read"); });
    const NextDialog twin4([](QDialog& window) {
        EXPECT_TRUE(window.inherits("nexo::Karte_D_Twin4_Sheet"));
        // The second window's own read needs a turn of the event loop; before it, the field could
        // not be relied on to show 610,0, the tuned 6100.
        QCoreApplication::processEvents();
        EXPECT_EQ(TextOf(window, "outputFrequency"), "610,0");
    });
    OpenCardDialog(context, kSlot, AllCardWindows(), nullptr);

    EXPECT_EQ(card.cardType, 117);
    EXPECT_EQ(card.inputFrequencyA.ToInt(), 1354);
}

}  // namespace
}  // namespace nexo
