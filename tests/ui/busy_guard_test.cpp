#include "ui/busy_guard.h"

#include <QMessageBox>
#include <QTest>

#include "support/scripted_prompter.h"
#include "support/widgets.h"
#include "ui/controls.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

class Busy : public testing::Test {
protected:
    Busy() {
        window.setLayout(Row({program, abort}));
        window.show();
    }

    SystemClock clock;
    BusyState busy{clock};
    QStringList clicks;
    QWidget window;
    QPushButton* program = MakeButton("program", "Program", [this] { clicks << "program"; });
    QPushButton* abort = MakeButton("abort", "Abort", [this] { clicks << "abort"; });
};

TEST_F(Busy, SwallowsInputAndClosingUntilTheOperationEnds) {
    {
        const BusyGuard guard(busy, {.stillUsable = abort});
        QTest::mouseClick(program, Qt::LeftButton);
        QTest::keyClick(program, Qt::Key_Space);
        QTest::mouseClick(abort, Qt::LeftButton);
        window.close();
        EXPECT_TRUE(window.isVisible());
    }
    QTest::mouseClick(program, Qt::LeftButton);
    EXPECT_EQ(clicks, (QStringList{"abort", "program"}));
}

TEST_F(Busy, TheOperationsOwnQuestionCanBeAnswered) {
    const BusyGuard guard(busy);
    const NextDialog question([](QDialog& box) {
        QTest::mouseClick(dynamic_cast<QMessageBox&>(box).button(QMessageBox::Yes), Qt::LeftButton);
    });
    EXPECT_TRUE(DialogPrompter().AskYesNo("Retry?"));
}

TEST_F(Busy, HoldingASkipsAWait) {
    const BusyGuard guard(busy);
    QTimer::singleShot(0, &window, [this] { QTest::keyPress(&window, Qt::Key_A); });
    const Milliseconds start = clock.Now();
    clock.WaitMs(60s);
    EXPECT_LT(clock.Now() - start, 30s);

    QTest::keyRelease(&window, Qt::Key_A);
    EXPECT_FALSE(clock.heldKeys.skipWait);
}

TEST_F(Busy, TimersAndDeferredActionsWaitForTheEnd) {
    int ticks = 0;
    bool deferredRan = false;
    IdleTimer timer(busy, 1ms, [&] { ++ticks; });
    timer.start();
    {
        const BusyGuard guard(busy);
        busy.WhenIdle(&window, [&] { deferredRan = true; });
        clock.WaitMs(20ms);
        EXPECT_EQ(ticks, 0);
        EXPECT_FALSE(deferredRan);
    }
    EXPECT_TRUE(clock.WaitUntil([&] { return ticks > 0 && deferredRan; }, 30s));
}

}  // namespace
}  // namespace nexo
