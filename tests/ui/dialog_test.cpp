#include "ui/dialog.h"

#include <gmock/gmock.h>

#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "support/widgets.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

// Its controls are made in the opposite order to the one they are shown in.
class TallDialog : public Dialog {
public:
    explicit TallDialog(int rows) : Dialog("Tall") {
        for (int row = rows - 1; row >= 0; --row) {
            edits.insert(edits.begin(), new QLineEdit(Body().parentWidget()));
            edits.front()->setObjectName(QString("edit%1").arg(row));
        }
        for (QLineEdit* edit : edits)
            Body().addWidget(edit);
        close = AddCloseButton();
    }

    std::vector<QLineEdit*> edits;
    QPushButton* close;
};

TEST(DialogTest, TabWalksTheBodyInTheOrderShownThenTheButtons) {
    TallDialog dialog(3);
    dialog.show();
    EXPECT_EQ(dialog.edits[0]->nextInFocusChain(), dialog.edits[1]);
    EXPECT_EQ(dialog.edits[1]->nextInFocusChain(), dialog.edits[2]);
    EXPECT_EQ(dialog.edits[2]->nextInFocusChain(), dialog.close);
}

TEST(DialogTest, ABodyTallerThanTheScreenScrollsAndTheButtonsStayInView) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TallDialog dialog(screen.height() / 10);
    dialog.move(screen.right() - 50, screen.bottom() - 50);
    dialog.show();
    QApplication::processEvents();
    EXPECT_THAT(OutsideScreen(dialog), testing::IsEmpty());
    auto* pane = dialog.findChild<ScrollPane*>();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->verticalScrollBar()->isVisible());
    EXPECT_FALSE(pane->horizontalScrollBar()->isVisible());

    // Tab to a control out of view scrolls it into view.
    QLineEdit* last = dialog.edits.back();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.edits[dialog.edits.size() - 2]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(
        pane->viewport()->rect().contains(QRect(last->mapTo(pane->viewport(), QPoint()), last->size())));
}

TEST(DialogTest, ABodyThatFitsTheScreenTakesTheRoomItAsksFor) {
    TallDialog dialog(5);
    dialog.show();
    QApplication::processEvents();
    auto* pane = dialog.findChild<ScrollPane*>();
    EXPECT_FALSE(pane->verticalScrollBar()->isVisible());
    EXPECT_GE(pane->viewport()->height(), pane->widget()->sizeHint().height());
}

}  // namespace
}  // namespace nexo
