/*
 * Checks that a switch of the shared number base rewrites the fields of the page it was made on
 * and its partner, while another page keeps its old base until it is loaded again. Load fills the
 * fields from the records, a click on a base button flips the one hex flag, and Store reads the
 * texts back into the records.
 */
#include "cards/window/id_edits.h"

#include <gmock/gmock.h>

#include "support/widgets.h"
#include "ui/controls.h"

namespace nexo {
namespace {

// Two pages of one window, each with its own identifiers, sharing the window's number base.
class IdEditPages : public testing::Test {
protected:
    IdEditPages() {
        QWidget* first = left.Add("tsIdLeft", 5, leftId);
        QWidget* second = right.Add("tsIdRight", 5, rightId);
        QWidget* third = partner.Add("onIdPartner", 5, partnerId);
        right.PairWith(partner);
        window.setLayout(Column({first, second, third}));
        leftBindings.Load();
        rightBindings.Load();
    }

    bool hex = false;
    Le16 leftId = 0x1234;
    Le16 rightId = 0x0100;
    Le16 partnerId = 0x0022;
    Bindings leftBindings;
    Bindings rightBindings;
    IdEdits left{hex, leftBindings};
    IdEdits right{hex, rightBindings};
    IdEdits partner{hex, rightBindings};
    QWidget window;
};

TEST_F(IdEditPages, ASwitchOnOnePageLeavesWhatTheOthersShowMeaningWhatItMeant) {
    EXPECT_EQ(TextOf(window, "tsIdLeft"), "4660");
    Click(window, "tsIdRightBase");
    ASSERT_TRUE(hex);
    EXPECT_EQ(TextOf(window, "tsIdRight"), "0100");
    EXPECT_EQ(TextOf(window, "onIdPartner"), "0022") << "the pair switches together";
    EXPECT_EQ(TextOf(window, "tsIdLeft"), "4660");
    EXPECT_EQ(TextOf(window, "tsIdLeftBase"), "dec.");

    // The two pages now stand in different bases: "4660" must be read as decimal and "0100" as
    // hex. Read by the shared flag alone, the left text would store 0x4660.
    ASSERT_TRUE(leftBindings.Store());
    ASSERT_TRUE(rightBindings.Store());
    EXPECT_EQ(leftId, 0x1234);
    EXPECT_EQ(rightId, 0x0100);
    EXPECT_EQ(partnerId, 0x0022);

    // A text typed beside "dec." is decimal, until the page shows its identifiers in the new base.
    Type(window, "tsIdLeft", "256");
    ASSERT_TRUE(leftBindings.Store());
    EXPECT_EQ(leftId, 256);
    leftBindings.Load();
    EXPECT_EQ(TextOf(window, "tsIdLeft"), "0100");
    EXPECT_EQ(TextOf(window, "tsIdLeftBase"), "hex.");
    // After the reload the field is hex, so "0200" stores 512, not 200.
    Type(window, "tsIdLeft", "0200");
    ASSERT_TRUE(leftBindings.Store());
    EXPECT_EQ(leftId, 0x0200);
}

}  // namespace
}  // namespace nexo
