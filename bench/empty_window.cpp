// What the program's start is compared with.

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    QMainWindow window;
    window.resize(window.screen()->size());
    window.showMaximized();
    return QApplication::exec();
}
