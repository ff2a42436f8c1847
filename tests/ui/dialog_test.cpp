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
    EXPECT_THAT(FitFaults(dialog), testing::IsEmpty());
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

// A body of a given size, beside the usual row of buttons; or a small one that grows to that size once the
// dialog shows, as a page does when a group on it shows.
class BlockDialog : public Dialog {
public:
    explicit BlockDialog(QSize size, bool later = false) : Dialog("Block"), size_(size) {
        block_->setMinimumSize(later ? QSize(100, 100) : size);
        Body().addWidget(block_);
        AddOkCancel();
    }

    void Grow() { block_->setMinimumSize(size_); }

private:
    QWidget* block_ = new QWidget;
    QSize size_;
};

// The screen holds the body alone but not with the window's frame and buttons, or not at all: the pane
// scrolls only the way it must, and the bar for that takes no room from the body the other way. So too where
// the body grows to that size while the window is open: the window grows with it as far as the screen lets.
TEST(DialogTest, APaneScrollsOnlyTheWayTheScreenIsTooSmall) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const struct {
        const char* name;
        QSize body;
        bool down;
        bool across;
    } cases[] = {
        {"half the screen", screen / 2, false, false},
        {"as high as the screen", {screen.width() / 2, screen.height() - 10}, true, false},
        {"twice as high", {screen.width() / 2, 2 * screen.height()}, true, false},
        {"as wide as the screen", {screen.width() - 10, screen.height() / 2}, false, true},
        {"twice as large", screen * 2, true, true},
    };
    for (const bool later : {false, true})
        for (const auto& [name, body, down, across] : cases) {
            SCOPED_TRACE(QString("%1%2").arg(name, later ? ", grown while open" : "").toStdString());
            BlockDialog dialog(body, later);
            dialog.show();
            QApplication::processEvents();
            if (later) {
                const QSize opened = dialog.size();
                dialog.Grow();
                // The window grows, and its pane lays out its bars, on later turns of the event loop.
                EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.size() != opened; }));
            }
            const auto* pane = dialog.findChild<ScrollPane*>();
            if (later) {
                // A loaded machine may take a few turns more before the bars are laid out.
                (void)QTest::qWaitFor([&] {
                    return pane->verticalScrollBar()->isVisible() == down &&
                           pane->horizontalScrollBar()->isVisible() == across;
                });
            }
            EXPECT_EQ(pane->verticalScrollBar()->isVisible(), down);
            EXPECT_EQ(pane->horizontalScrollBar()->isVisible(), across);
            if (!across) {
                EXPECT_GE(pane->viewport()->width(), body.width());
            }
            if (!down) {
                EXPECT_GE(pane->viewport()->height(), body.height());
            }
            EXPECT_THAT(FitFaults(dialog), testing::IsEmpty());
        }
}

}  // namespace
}  // namespace nexo
