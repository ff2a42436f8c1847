// How long the real program takes to paint its first window and to run from start to exit, and how much
// memory it then holds, each beside an empty Qt main window measured in the same run.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "bench/figures.h"
#include "bench/full_project.h"

namespace nexo::bench {
namespace {

constexpr double kBudget = 1.3;  // times the empty window's figure
constexpr auto kReference = "for an empty Qt main window";
constexpr auto kExitCommand = "57665";

QString PathOf(const QString& program) {
    return QCoreApplication::applicationDirPath() + '/' + program;
}

// A desktop has a session bus, which Qt's accessibility looks for at the first widget. Without one, as under
// a bare X server, each program would start a bus of its own and wait for it; so both programs run on a bus
// that the bench starts, as they would on an installer's desktop.
class SessionBus {
public:
    SessionBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        Require(daemon_.waitForReadyRead(), "start a session bus (dbus-daemon)");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~SessionBus() {
        daemon_.terminate();
        daemon_.waitForFinished();
    }

    // For a program of the bench's that keeps its files in home.
    QProcessEnvironment EnvironmentFor(const QString& home) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NEXO_HOME", home);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "first_paint");
        return environment;
    }

private:
    QProcess daemon_;
    QString address_;
};

// A program beside this one, started and waited for until it has painted.
class Started {
public:
    Started(const QString& program, const QProcessEnvironment& environment,
            const QStringList& arguments = {}) {
        process_.setProcessEnvironment(environment);
        process_.start(PathOf(program), arguments);
        Require(process_.waitForReadyRead(), "see the window of " + program.toStdString());
    }
    ~Started() {
        process_.kill();
        process_.waitForFinished();
    }

    double SettledResidentMiB() const {
        QThread::sleep(2);
        QFile status(QString("/proc/%1/status").arg(process_.processId()));
        Require(status.open(QFile::ReadOnly), "read the process's status");
        return QRegularExpression(R"(VmRSS:\s*(\d+) kB)").match(status.readAll()).captured(1).toInt() /
               1024.0;
    }

private:
    QProcess process_;
};

double FirstWindowMs(const QString& program, const QProcessEnvironment& environment) {
    return MedianMsOfSelfTimed([&] {
        const Stopwatch stopwatch;
        const Started started(program, environment);
        return stopwatch.Seconds();
    });
}

// The whole process, from its start until it has exited.
double StartToExitMs(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
    return MedianMsOfSelfTimed([&] {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        const Stopwatch stopwatch;
        process.start(PathOf(program), arguments);
        Require(process.waitForFinished() && process.exitCode() == 0, "run " + program.toStdString());
        return stopwatch.Seconds();
    });
}

Figure AgainstTheEmptyWindow(const std::string& name, const std::string& unit, double value, double empty) {
    return {.name = name,
            .unit = unit,
            .value = value,
            .limit = kBudget * empty,
            .referenceName = kReference,
            .reference = empty};
}

}  // namespace

Figures StartFigures() {
    const QTemporaryDir folder;
    const SessionBus bus;
    const QProcessEnvironment home = bus.EnvironmentFor(folder.path());
    FullProject& full = FullProject::Get();
    const double emptyMiB = Started("empty-window", home).SettledResidentMiB();
    const double nexoMiB = Started("nexo", home).SettledResidentMiB();
    const double fullMiB = Started("nexo", bus.EnvironmentFor(full.Bench().folder.Root()), {full.SavedPath()})
                               .SettledResidentMiB();

    // Alternating, so that a busy spell of the machine hits both.
    double emptyStart = 0;
    double nexoStart = 0;
    double emptyExit = 0;
    double nexoExit = 0;
    constexpr int kTurns = 3;
    for (int turn = 0; turn < kTurns; ++turn) {
        emptyStart += FirstWindowMs("empty-window", home) / kTurns;
        nexoStart += FirstWindowMs("nexo", home) / kTurns;
        emptyExit += StartToExitMs("empty-window", {"--quit"}, home) / kTurns;
        nexoExit += StartToExitMs("nexo", {"--command", kExitCommand}, home) / kTurns;
    }
    return {AgainstTheEmptyWindow("Start to first window", "ms", nexoStart, emptyStart),
            AgainstTheEmptyWindow("Start to exit, whole process", "ms", nexoExit, emptyExit),
            AgainstTheEmptyWindow("Resident memory with an empty project", "MiB", nexoMiB, emptyMiB),
            {.name = "Resident memory with a full project",
             .unit = "MiB",
             .value = fullMiB,
             .limit = kBudget * nexoMiB,
             .referenceName = "with an empty project",
             .reference = nexoMiB}};
}

}  // namespace nexo::bench
