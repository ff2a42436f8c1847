#include <gmock/gmock.h>

#include <QApplication>
#include <QTemporaryFile>

int main(int argc, char** argv) {
    // Tests need no display. NEXO_TEST_PLATFORM=xcb lets you watch them. NEXO_TEST_SCREEN=1366x768 gives
    // the screen another size; QT_SCALE_FACTOR scales as it does for a user.
    const QStringList size = qEnvironmentVariable("NEXO_TEST_SCREEN", "1920x1080").split('x');
    QTemporaryFile screen;
    screen.open();
    screen.write(QString(R"({"screens": [{"name": "desk", "width": %1, "height": %2}]})")
                     .arg(size.value(0), size.value(1))
                     .toUtf8());
    screen.flush();
    const QString offscreen = "offscreen:configfile=" + screen.fileName();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("NEXO_TEST_PLATFORM", offscreen).toUtf8());
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
