#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Tests need no display. NEXO_TEST_PLATFORM=xcb lets you watch them.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("NEXO_TEST_PLATFORM", "offscreen").toUtf8());
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
