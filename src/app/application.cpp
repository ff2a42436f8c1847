/*
 * Runs the program from its arguments to its exit code: what the console can answer is answered
 * first, and only otherwise are Qt, the program's objects and the main window built. The arguments
 * are parsed twice, before and after Qt has taken its own options from them.
 */
#include "app/application.h"

#include <QApplication>

#include <iostream>

#include "app/frame/icons.h"
#include "app/frame/main_frame.h"
#include "core/files/project_file.h"
#include "platform/font_configuration.h"
#include "ui/program_style.h"

namespace nexo {
namespace {

constexpr int kUsageError = 2;

// The first error stays: with one from the parser, the command numbers are not looked up, and of
// several unknown ones the first is named.
CommandLine Parse(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    CommandLine line = ParseCommandLine(arguments);
    for (const int id : line.commands) {
        if (line.error.isEmpty() && !FindCommand(CommandId{id}))
            line.error = QString("There is no command %1.").arg(id);
    }
    return line;
}

// What is answered on the console needs no display.
std::optional<int> AnswerOnConsole(const CommandLine& line) {
    // Help goes before version and both before an error, so --help with a bad --command still
    // exits with success.
    if (line.help)
        std::cout << Usage().toStdString();
    else if (line.version)
        std::cout << kAppTitle << ' ' << kProgramVersion << '\n';
    else if (!line.error.isEmpty())
        std::cerr << "nexo: " << line.error.toStdString() << '\n';
    else
        return std::nullopt;
    return line.help || line.version ? EXIT_SUCCESS : kUsageError;
}

}  // namespace

int NexoApplication::Run(const CommandLine& commandLine) {
    CMainFrame frame(context_, commandLine);
    frame.showMaximized();
    frame.Start();
    return QApplication::exec();
}

int RunProgram(int argc, char** argv) {
    if (const std::optional<int> exitCode = AnswerOnConsole(Parse(argc, argv)))
        return *exitCode;

    FontConfigurationReader fonts;             // while Qt opens the display
    const QApplication qt(argc, argv);         // takes its own options out of the arguments
    fonts.Wait();                              // before anything asks for a font
    QApplication::setStyle(new ProgramStyle);  // the application owns it
    const IconsDrawnAhead icons(qt.devicePixelRatio());
    QApplication::setApplicationName("nexo");
    QApplication::setWindowIcon(AppIcon("nexo"));
    // The temporary ends with this statement, so the program's objects are gone before qt is.
    return std::make_unique<NexoApplication>()->Run(Parse(argc, argv));
}

}  // namespace nexo
