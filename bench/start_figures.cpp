// How long the real program takes to paint its first window, and how much memory it then holds.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "bench/figures.h"

namespace nexo::bench {
namespace {

// A program beside this one, started and waited for until it has painted.
class Started {
public:
    Started(const QString& program, const QTemporaryDir& home) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NEXO_HOME", home.path());
        environment.insert("QT_QPA_GENERIC_PLUGINS", "first_paint");
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationDirPath() + '/' + program, {});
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

struct StartCost {
    double milliseconds;
    double residentMiB;
};

StartCost CostOf(const QString& program) {
    const QTemporaryDir home;
    const double resident = Started(program, home).SettledResidentMiB();
    const auto start = [&] {
        const Stopwatch stopwatch;
        const Started started(program, home);
        return stopwatch.Seconds();
    };
    return {MedianMsOfSelfTimed(start), resident};
}

}  // namespace

Figures StartFigures() {
    constexpr auto kReference = "for an empty Qt main window";
    const StartCost empty = CostOf("empty-window");
    const StartCost nexo = CostOf("nexo");
    return {{.name = "Start to first window",
             .unit = "ms",
             .value = nexo.milliseconds,
             .limit = 2 * empty.milliseconds,
             .referenceName = kReference,
             .reference = empty.milliseconds},
            {.name = "Resident memory with an empty project",
             .unit = "MiB",
             .value = nexo.residentMiB,
             .limit = 50,
             .referenceName = kReference,
             .reference = empty.residentMiB}};
}

}  // namespace nexo::bench
