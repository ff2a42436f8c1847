// nexo-sample: fills a data folder with the sample project and its satellite database.

#include <QCoreApplication>

#include <iostream>

#include "demo/sample_project.h"

int main(int argc, char** argv) {
    using namespace nexo::demo;

    const QCoreApplication qt(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program's own name counts as an argument, so FOLDER and PTY bring the list to three.
    if (arguments.size() != 3) {
        std::cerr << "Usage: nexo-sample FOLDER PTY\n\n"
                     "Reads the head-end that nexo-sim serves on PTY into a project in FOLDER, and prints "
                     "its path.\n";
        // Wrong usage exits with 2, a sample that could not be written with 1.
        return 2;
    }

    const auto bench = std::make_unique<Workbench>(arguments[1], arguments[2]);
    if (!WriteSample(*bench)) {
        std::cerr << "nexo-sample: " << bench->user.complaints.join('\n').toStdString() << '\n';
        return 1;
    }
    // Standard output carries nothing but this path, so a script can capture it; usage and
    // complaints go to standard error.
    std::cout << bench->folder.Path(kSampleProjectFile).toStdString() << '\n';
}
