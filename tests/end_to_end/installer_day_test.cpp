// The built programs, as processes of their own: nexo on an X server, and nexo-sim behind a pty.

#include <QProcess>

#include "app/frame/command_id.h"
#include "core/files/project_file.h"
#include "core/link/card_commands.h"
#include "core/link/kobo4_session.h"
#include "core/project/card_families.h"
#include "demo/sample_project.h"
#include "support/scripted_prompter.h"

namespace nexo {
namespace {

using testing::IsEmpty;

// Far more than a loaded machine needs. A message box, which nobody answers here, ends the test by these.
constexpr Milliseconds kStartLimit = 60s;
constexpr Milliseconds kRunLimit = 150s;

QString Built(const QString& program) {
    return QCoreApplication::applicationDirPath() + "/../bin/" + program;
}

// A process that says in its first line where it can be reached.
class Server {
public:
    Server(const QString& program, const QStringList& arguments) {
        process_.start(program, arguments);
        while (!process_.canReadLine() && process_.waitForReadyRead(kStartLimit.count())) {
        }
        firstLine = process_.readLine().trimmed();
    }
    ~Server() {
        process_.terminate();
        process_.waitForFinished();
    }

    QString Errors() { return process_.errorString() + '\n' + process_.readAllStandardError(); }

    QString firstLine;

private:
    QProcess process_;
};

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(display.firstLine, "") << "Xvfb: " << display.Errors().toStdString();
        ASSERT_NE(simulator.firstLine, "") << "nexo-sim: " << simulator.Errors().toStdString();
        ASSERT_TRUE(demo::WriteSample(bench)) << bench.user.complaints.join('\n').toStdString();
    }

    void RunNexo(std::initializer_list<CommandId> commands) {
        QStringList arguments{projectPath};
        for (const CommandId command : commands)
            arguments << "--command" << QString::number(static_cast<int>(command));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NEXO_HOME", home.path());
        environment.insert("DISPLAY", ':' + display.firstLine);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // No session bus runs here. Without an address the accessibility bridge has the bus library start
        // one, forking this threaded process, and under AddressSanitizer that child can hang on an allocator
        // lock before it runs anything, leaving nexo waiting for it forever.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-session-bus"));

        QProcess nexo;
        nexo.setProcessEnvironment(environment);
        nexo.setProcessChannelMode(QProcess::ForwardedChannels);
        nexo.start(Built("nexo"), arguments);
        ASSERT_TRUE(nexo.waitForFinished(kRunLimit.count())) << nexo.errorString().toStdString();
        ASSERT_EQ(nexo.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(nexo.exitCode(), 0);
    }

    int InputFrequencyOnCard(SlotId slot) {
        const int frequency = ReadCardParametersToBuffer(bench.link, slot).value.inputFrequency.ToInt();
        CloseConnections(bench.link);
        return frequency;
    }

    QTemporaryDir home;
    Server display{"Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}};
    Server simulator{Built("nexo-sim"), {}};
    demo::Workbench bench{home.path(), simulator.firstLine.section(' ', 1)};
    const QString projectPath = home.filePath(demo::kSampleProjectFile);
};

TEST_F(EndToEnd, APlannedChangeIsProgrammedReadBackAndSaved) {
    constexpr SlotId kSlot{0, 0};
    constexpr SlotId kRouterSlot{0, 6};
    constexpr int kCloverComedy = 1841;  // MHz
    constexpr int kRouterTransponder = 1880;
    ProjectData& project = bench.project;
    ASSERT_EQ(project.Card(kSlot).programNameA.Text(), "Harbour Mix");
    ASSERT_EQ(InputFrequencyOnCard(kSlot), 1100);
    ASSERT_TRUE(IsRouterCard(project.Card(kRouterSlot).cardType));
    ASSERT_NE(InputFrequencyOnCard(kRouterSlot), kRouterTransponder);

    // The name stays the old one: only reading the card looks it up anew.
    project.Card(kSlot).inputFrequencyA = Bcd4::FromInt(kCloverComedy);
    project.Card(kRouterSlot).inputFrequencyA = Bcd4::FromInt(kRouterTransponder);
    ASSERT_TRUE(WriteProjectFile(bench.link, projectPath, false));

    ASSERT_NO_FATAL_FAILURE(
        RunNexo({CommandId::ProgramBaseUnit, CommandId::ReadBaseUnit, CommandId::Save, CommandId::Exit}));

    EXPECT_EQ(InputFrequencyOnCard(kSlot), kCloverComedy);
    EXPECT_EQ(InputFrequencyOnCard(kRouterSlot), kRouterTransponder);
    ASSERT_TRUE(ReadProjectFile(project, projectPath, bench.user));
    EXPECT_EQ(project.Card(kSlot).inputFrequencyA.ToInt(), kCloverComedy);
    EXPECT_EQ(project.Card(kRouterSlot).inputFrequencyA.ToInt(), kRouterTransponder);
    EXPECT_EQ(project.Card(kSlot).programNameA.Text(), "Clover Comedy");
    EXPECT_EQ(project.Card(kSlot).programNameB.Text(), "Summit Sports");
    EXPECT_THAT(bench.user.complaints, IsEmpty());
}

}  // namespace
}  // namespace nexo
