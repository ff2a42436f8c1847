#include <gmock/gmock.h>

#include <QApplication>
#include <QTemporaryFile>

int main(int argc, char** argv) {
    // Tests need no display. NEXO_TEST_PLATFORM=xcb lets you watch them.
    QTemporaryFile screen;
    screen.open();
    screen.write(R"({"screens": [{"name": "desk", "width": 1920, "height": 1080}]})");
    screen.flush();
    const QString offscreen = "offscreen:configfile=" + screen.fileName();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("NEXO_TEST_PLATFORM", offscreen).toUtf8());
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
