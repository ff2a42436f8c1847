/*
 * Opens the manual from its command and by F1 from inside a modal dialog, and checks that it stays
 * one window whose topics each show their own page.
 */
#include "app/frame_fixture.h"

namespace nexo {
namespace {

using HelpTest = FrameFixture;

TEST_F(HelpTest, TheMenuOpensOneManualWithItsTopics) {
    Start();
    Run(CommandId::Help);
    Run(CommandId::Help);
    ASSERT_EQ(frame->findChildren<QDialog*>("help").size(), 1);

    QWidget& help = FindWidget(*frame, "help");
    auto& topics = Find<QListWidget>(help, "topics");
    ASSERT_GT(topics.count(), 1);
    for (int row = 0; row < topics.count(); ++row) {
        topics.setCurrentRow(row);
        EXPECT_TRUE(Find<QTextBrowser>(help, "page").toPlainText().startsWith(topics.item(row)->text()));
        Snapshot(help, QString("help_%1").arg(row));
    }
}

TEST_F(HelpTest, F1ReachesIntoAModalDialog) {
    Start();
    const NextDialog user([](QDialog& dialog) {
        // The key goes to a button in the dialog, and the help is then looked up inside that
        // dialog, not in the main window.
        QTest::keyClick(&FindWidget(dialog, "close"), Qt::Key_F1);
        EXPECT_TRUE(FindWidget(dialog, "help").isVisible());
    });
    Run(CommandId::About);
}

}  // namespace
}  // namespace nexo
