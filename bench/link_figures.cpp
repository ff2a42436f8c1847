// What a command costs, and what waiting for one costs.

#include <QLabel>
#include <QSerialPort>
#include <QTemporaryDir>

#include <ctime>

#include "bench/figures.h"
#include "core/link/card_commands.h"
#include "demo/workbench.h"
#include "simulator/servers.h"
#include "ui/busy_guard.h"

namespace nexo::bench {
namespace {

constexpr SlotId kSlot{0, 0};
constexpr CardTypeCode kTwinModulator = 112;

// Gives back each write at once as a single chunk, so a round trip costs little beyond the pty and
// QSerialPort.
struct Echo : sim::Endpoint {
    sim::Chunks Write(sim::ByteSpan bytes) override { return {{.bytes = {bytes.begin(), bytes.end()}}}; }
};

double BareEchoMs() {
    Echo echo;
    const sim::PtyServer pty(echo);
    QSerialPort port(QString::fromStdString(pty.Path()));
    Require(port.open(QIODevice::ReadWrite), "open the echo's pty");

    const QByteArray request(8, 'x');  // as long as the command's
    return MedianMs([&] {
        port.write(request);
        // The echo may arrive in pieces, so this waits for all 8 bytes. Reading them out
        // afterwards lets the next call start from an empty buffer.
        while (port.bytesAvailable() < request.size())
            Require(port.waitForReadyRead(), "hear the echo");
        port.readAll();
    });
}

// Asks to be painted ten times a second, as a progress bar might.
class RestlessWindow : public QLabel {
public:
    static constexpr int kUpdatesPerSecond = 10;

    RestlessWindow() : QLabel("Waiting...") {
        connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        // 1000 / 10 gives a timer of 100 ms.
        timer_.start(1000 / kUpdatesPerSecond);
    }

    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QLabel::paintEvent(event);
    }

private:
    QTimer timer_;
};

// Expects a device that has already been silenced: the one command sent has to end in NoReply, or
// this throws. The same wait yields both figures.
Figures WaitingFigures(demo::Workbench& bench) {
    RestlessWindow window;
    window.show();
    Require(bench.clock.WaitUntil([&] { return window.paints > 0; }, 10s), "show a window");
    // The paints of the window's first appearance are not part of the wait.
    window.paints = 0;

    BusyState busy(bench.clock);
    const BusyGuard guard(busy);
    // std::clock counts the processor time of the whole process, the simulator's share included,
    // while the stopwatch counts elapsed time. 0.01 s of the one in 1 s of the other makes 1 %.
    const std::clock_t cpuAtStart = std::clock();
    const Stopwatch stopwatch;
    Require(ReadCardIdentity(bench.link, kSlot).Is(CommandResult::NoReply), "time out");
    const double seconds = stopwatch.Seconds();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuAtStart) / CLOCKS_PER_SEC;

    return {{.name = "Waiting for a silent device: share of a core",
             .unit = "%",
             .value = 100 * cpuSeconds / seconds,
             .limit = 2},
            {.name = "Waiting for a silent device: repaints",
             .unit = "/s",
             .value = window.paints / seconds,
             .limit = 0.9 * RestlessWindow::kUpdatesPerSecond,
             .bound = Figure::Bound::AtLeast,
             .referenceName = "asked for",
             .reference = RestlessWindow::kUpdatesPerSecond}};
}

}  // namespace

Figures LinkFigures() {
    sim::HeadEnd headEnd;
    headEnd.AddUnit(kFirstUnitAddress).Insert(kSlot.slot, kTwinModulator);
    sim::SerialEndpoint line(headEnd);
    const sim::PtyServer pty(line);
    const QTemporaryDir home;
    demo::Workbench bench(home.path(), QString::fromStdString(pty.Path()));
    // The project has to name the address at which the simulated unit was added, or the command
    // would not reach the card.
    bench.project.projectData.busAddress[kSlot.unit] = kFirstUnitAddress;

    const double echo = BareEchoMs();
    const double command =
        MedianMs([&] { Require(ReadCardIdentity(bench.link, kSlot).Ok(), "reach the card"); });
    {
        // Silence is set after the command has been timed, as that needs replies. The lock ends
        // with this block, before WaitingFigures talks to the device.
        const auto lock = headEnd.Lock();
        headEnd.Inject(sim::Fault::Silence).Always();
    }
    Figures figures = WaitingFigures(bench);
    // The limit moves with the machine: an echo of 0.05 ms allows a command 0.1 ms. The figure
    // goes in front of those of the waiting.
    figures.insert(figures.begin(), {.name = "A command over a pty",
                                     .unit = "ms",
                                     .value = command,
                                     .limit = 2 * echo,
                                     .referenceName = "for a bare QSerialPort echo",
                                     .reference = echo});
    return figures;
}

}  // namespace nexo::bench
