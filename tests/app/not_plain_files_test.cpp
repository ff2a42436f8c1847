// A pipe, a device or a socket where the program expects a file of its own: each is refused with the message
// of that file, and nothing waits for its other end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>

#include <condition_variable>
#include <thread>

#include "app/start_up.h"
#include "core/files/pc_settings.h"
#include "core/files/project_file.h"
#include "core/link/unit_commands.h"
#include "databases/satellites/satellite_database.h"
#include "platform/safe_file.h"
#include "remote/controller/reference_time.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::HasSubstr;

// A named pipe that nobody else opens. Should the program open it and wait, the pipe is opened from here
// after a while, so that the test ends and says so.
class Pipe {
public:
    explicit Pipe(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        // The thread starts in the body and not in the initialiser list: watchdog_ is declared
        // ahead of the mutex, the condition and the flags, and the lambda uses all of them.
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // The predicate is tested before the wait as well, so a finish that came first is not
            // lost. If finished_ is still false after three seconds, the wait gives false and the
            // pipe counts as waited on.
            if (done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; }))
                return;
            waitedFor_ = true;
            // Opened for both directions, the pipe has a reader and a writer at once, which on
            // Linux frees an open() that hangs on either side. It is non-blocking so that this
            // thread can not hang itself.
            const int end = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
            // The end stays open for a moment so that the freed caller gets through its own open()
            // before this one is closed.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::close(end);
        });
    }
    ~Pipe() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watchdog_.join();
        // The thread writes waitedFor_, so it is read after the join.
        EXPECT_FALSE(waitedFor_) << path_ << " was waited on";
        // The name may hold something else by now: the save in the last test puts a plain file
        // there, and that file has to outlive the pipe for the checks. lstat() looks at the entry
        // itself and does not follow a link.
        struct stat entry {};
        if (::lstat(path_.c_str(), &entry) == 0 && S_ISFIFO(entry.st_mode))
            ::unlink(path_.c_str());
    }

private:
    std::string path_;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool waitedFor_ = false;
};

class NotPlainFiles : public UiFixture {
protected:
    QString LastShown() const { return prompter.Shown().isEmpty() ? QString() : prompter.Shown().last(); }
};

TEST_F(NotPlainFiles, TheTraceTellsOnceAndTheExchangesGoOn) {
    AddUnit();
    link.traceLogEnabled = true;
    const QString path = folder.Path("debug.txt");
    const QSignalSpy refusals(&link, &DeviceLink::TraceFileRefused);
    {
        // The pipe goes at the end of this block, so that the read further down finds the name
        // free.
        const Pipe pipe(path);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(ReadBusAddress(link, BusDevice::At(1)).Ok());
    }
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0][0].toString(),
              "The trace file can not be written!\n" + path + ": This is not a file.");
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(link.traceSent.size(), 3);

    EXPECT_TRUE(ReadBusAddress(link, BusDevice::At(1)).Ok());
    // The file holds one exchange, not four: what was sent while the pipe stood there is not
    // written later, and the trace resumes without being switched on again.
    EXPECT_EQ(ReadFile("debug.txt"), "-> 55-AA-03-01-10-EC\r\n<- AA-55-05-01-10-00-01-E9\r\n\r\n");
}

TEST_F(NotPlainFiles, AProjectIsRefusedWithItsMessage) {
    const QString path = folder.Path("head.ksx");
    const Pipe pipe(path);
    EXPECT_FALSE(ReadProjectFile(project, path, prompter));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_THAT(LastShown().toStdString(), HasSubstr((path + ": This is not a file.").toStdString()));
}

TEST_F(NotPlainFiles, NexoIniIsToldOfAndItsSettingsAreNotUsed) {
    const QString path = folder.Path("nexo.ini");
    const Pipe pipe(path);
    ApplySettings(context, {});
    EXPECT_EQ(LastShown(), "The settings of nexo.ini can not be read and are not used!\n" + path +
                               ": This is not a file.");
    EXPECT_EQ(folder.Setting("ports/COM1", "/dev/ttyS0"), "/dev/ttyS0");
}

TEST_F(NotPlainFiles, SettingsFilesGiveTheirDefaults) {
    for (const char* name : {kPcSettingsFileName, "Karten.cfg", "NORM_TV.CFG"}) {
        SCOPED_TRACE(name);
        const Pipe pipe(folder.Path(name));
        // Fresh settings for each name, so that a value left by the round before can not pass for
        // a default.
        settings = {};
        ApplySettings(context, {});
        EXPECT_EQ(link.interfaceName, "COM1");
    }
}

TEST_F(NotPlainFiles, ASatelliteDatabaseIsRefusedWithItsMessage) {
    const QString path = folder.Path("Satelliten/Alpha.sat");
    const Pipe pipe(path);
    EXPECT_FALSE(ReadSatelliteFile(prompter, path));
    EXPECT_EQ(LastShown(), "Unable to open file!\n" + path + ": This is not a file.");
}

TEST_F(NotPlainFiles, TheTimeTestLogIsRefusedWithItsMessage) {
    const QString path = folder.Path("time_test.txt");
    const Pipe pipe(path);
    EXPECT_FALSE(AppendTimeTestLine(prompter, path, clock.LocalTime(), {.valid = true, .time = "09:30"}));
    EXPECT_EQ(LastShown(), "The file can not be saved!\n\nPerhaps the file is write protected!\n" + path +
                               ": This is not a file.");
}

// A save writes beside the name and renames: what stood there is replaced, not opened.
TEST_F(NotPlainFiles, ASaveReplacesWhatStandsAtTheName) {
    const QString path = folder.Path("export.fms");
    {
        const Pipe pipe(path);
        ASSERT_TRUE(WriteWholeFile(path, AsBytes("list")));
    }
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(ReadFile("export.fms"), "list");
}

}  // namespace
}  // namespace nexo
