// What the program's start is compared with. With --quit it quits as soon as its event loop runs, as the
// program does when its first command is Exit.

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    QMainWindow window;
    window.resize(window.screen()->size());
    window.showMaximized();
    if (QApplication::arguments().contains("--quit"))
        QTimer::singleShot(0, &qt, &QApplication::quit);
    return QApplication::exec();
}
