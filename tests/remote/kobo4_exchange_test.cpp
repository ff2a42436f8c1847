/*
 * Sends a project to a simulated Kobo4 and fetches it back, checking which files arrive and in
 * what order, the messages shown and the state of the session. The fixture saves a small project
 * with satellite databases, and Transmit puts it into the controller, whose stored files are the
 * map `files`. Tests then alter that map, script answers and logins in the prompter or inject
 * faults into headEnd, and run an import, a fetch or a command.
 */
#include <QDirIterator>

#include "core/link/kobo4_session.h"
#include "platform/safe_file.h"
#include "platform/system_ports.h"
#include "remote/kobo4/file_info.h"
#include "remote/kobo4/kobo4_commands.h"
#include "remote/kobo4/project_import.h"
#include "remote/kobo4/project_transmission.h"
#include "remote_fixture.h"
#include "simulator/servers.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace command = sim::command;

constexpr auto kNotTransferred = "The project was not transferred to the Kobo4!";

class Kobo4Exchange : public RemoteFixture {
protected:
    // The unit must exist before its inputs are named. The four names need just two databases:
    // "open" stands for no satellite and the second "Astra" is a repeat. ASTRA.SAT differs from
    // the name in case, which must not keep it from being found.
    Kobo4Exchange() {
        AddUnit();
        UseSatellites({"Astra", "open", "Hotbird", "Astra"});
        WriteFile("Satelliten/ASTRA.SAT", std::string(2500, 'a'));
        WriteFile("Satelliten/Hotbird.sat", "hot");
        SaveProject();
    }

    void UseSatellites(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            project.baseUnits[i / kSatInputsPerUnit].satInput[i % kSatInputsPerUnit].satelliteName.Set(
                names[i]);
    }
    void AddFurtherFiles() {
        WriteFile("Hotel.lcn", "table");
        WriteFile("Satelliten/lcn_database.dat", "database");
        WriteFile("Norm B,G.TVN", "raster");
    }
    // Lists the files in the order they were opened. An open request with 1 in its first data byte
    // is an export, and the name runs from byte 5 to the end with no terminator.
    std::vector<std::string> Exported() const {
        std::vector<std::string> names;
        for (const sim::Request& request : headEnd.log.Find({.command = command::kOpenFile})) {
            if (request.data[0] == 1)
                names.emplace_back(request.data.begin() + 5, request.data.end());
        }
        return names;
    }
    // Overlays the record on the stored bytes, so an assignment through it changes what the
    // controller will send. The info file must be there already, as after Transmit, since
    // operator[] would otherwise add an empty one.
    Kobo4FileInfoRecord& StoredInfo() {
        return *reinterpret_cast<Kobo4FileInfoRecord*>(files[kKobo4InfoFileName].data());
    }

    // The controller holds the project, and nothing has been shown yet.
    void Transmit() {
        ASSERT_TRUE(TransmitProjectToKobo4(link).Ok());
        prompter.logins.push_back(link.login);
        prompter.messages.clear();
    }

    // Member initialisers run before the constructor body, so the controller exists by the time
    // the project is saved. Being a reference, it lets `files = stored` overwrite the simulator's
    // own map.
    std::map<std::string, sim::Bytes>& files = AddNetworkController().network.files;
};

TEST_F(Kobo4Exchange, TransmitsTheInfoFileTheProjectAndWhatItNeeds) {
    AddFurtherFiles();
    UseSatellites({"Astra", "open", "Hotbird", "Astra", "", "unbelegt"});
    WriteFile("Satelliten/unbelegt.sat", "a satellite of that name");
    headEnd.BusController().network.projectStamp = 0x7FFFFFFF;

    ASSERT_TRUE(TransmitProjectToKobo4(link, progress).Ok());

    EXPECT_THAT(Exported(), ElementsAre("kobo4_fileinfo.dat", "Hotel.ksx", "Astra.sat", "Hotbird.sat",
                                        "unbelegt.sat", "Hotel.lcn", "lcn_database.dat", "Norm B,G.tvn"));
    // The record byte for byte: project name at 0, satellite count at 52, names of 16 bytes from
    // 56, file count at 536, names of 51 bytes from 540. Thirty satellites end at 56 + 30 * 16 =
    // 536, ten files at 1050, padded to 1052. What isn't replaced must be zero, so leftovers
    // behind a name would fail the comparison.
    std::string info(1052, '\0');
    for (const auto& [at, text] : std::map<int, std::string>{{0, "Hotel.ksx"},
                                                             {52, "\3"},
                                                             {56, "Astra"},
                                                             {72, "Hotbird"},
                                                             {88, "unbelegt"},
                                                             {536, "\3"},
                                                             {540, "Hotel.lcn"},
                                                             {591, "lcn_database.dat"},
                                                             {642, "Norm B,G.tvn"}})
        info.replace(at, text.size(), text);
    EXPECT_EQ(AsChars(files[kKobo4InfoFileName]), info);
    EXPECT_THAT(prompter.Shown(), IsEmpty()) << "not even about the controller's differing project";
}

TEST_F(Kobo4Exchange, ListsTheFirstThirtySatellites) {
    AddUnit();
    QStringList names;
    for (int i = 1; i <= 32; ++i)
        WriteFile("Satelliten/" + names.emplace_back(QString("Sat%1").arg(i)) + ".sat", "x");
    UseSatellites(names);

    Transmit();
    // Info file, project and 30 databases make 32; satellites 31 and 32 are left out without the
    // transmission failing.
    EXPECT_EQ(Exported().size(), 32u);
    EXPECT_EQ(Exported().back(), "Sat30.sat");
}

TEST_F(Kobo4Exchange, RefusesUnusableNamesBeforeAnythingIsSent) {
    const QString path = project.projectPath;
    const std::vector<std::pair<std::function<void()>, const char*>> cases = {
        {[&] { project.projectPath.clear(); }, "Dateiname ungültig!"},
        {[&] { project.projectPath = folder.Path(QString(47, 'x') + ".ksx"); }, "Dateiname zu lang!"},
        {[&] { project.tvNormName = "../norm"; }, "\"../norm\" is invalid"},
        {[&] { UseSatellites({"../x"}); }, "\"../x.sat\" is invalid"},
    };
    for (const auto& [spoil, message] : cases) {
        // Only the path is put back between cases. The bad norm name is still set when the
        // satellite case runs, and the satellite's message must appear all the same.
        project.projectPath = path;
        spoil();
        EXPECT_TRUE(TransmitProjectToKobo4(link).Failed());
        EXPECT_EQ(prompter.Count(message), 1) << message;
    }
    EXPECT_EQ(headEnd.log.Count(), 0);
}

TEST_F(Kobo4Exchange, AProjectTravelsOverARealSocketIntoAnEmptyDataFolder) {
    AddFurtherFiles();
    const sim::TcpServer server(headEnd);
    LoginData& login = prompter.logins.front();
    login.ipAddress = server.Address().c_str();
    // Copied after the address is set, so that the receiver's login leads to the server too.
    // `login` must not be used past this line, as the append may move the elements.
    prompter.logins.push_back(login);
    project.projectData.ipAddress.Clear();
    SystemClock realClock;
    SystemPorts realPorts(folder);
    DeviceLink sender(project, live, realClock, prompter, folder, realPorts);
    ASSERT_TRUE(TransmitProjectToKobo4(sender).Ok());
    LogoutFromKobo4(sender);

    const QTemporaryDir otherHome;
    const DataFolder other(otherHome.path());
    DeviceLink receiver(project, live, realClock, prompter, other, realPorts);
    EXPECT_EQ(ImportProjectFromKobo4(receiver), other.Path("Kobo_Import/Hotel.ksx"));

    // The satellite databases and lcn_database.dat return to the Satelliten subfolder, the rest
    // lies beside the project. value() needs each file in the sender's folder too, even the info
    // file, which the transmission leaves there.
    for (const QString name :
         {"Hotel.ksx", "Hotel.lcn", "Norm B,G.tvn", "kobo4_fileinfo.dat", "Satelliten/Astra.sat",
          "Satelliten/Hotbird.sat", "Satelliten/lcn_database.dat"})
        EXPECT_EQ(ReadWholeFile(other.Path("Kobo_Import/" + name)), ReadWholeFile(folder.Path(name)).value())
            << name.toStdString();
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(Kobo4Exchange, AnImportedProjectIsOpenedAndCanBeTransmittedWithItsOwnFiles) {
    AddFurtherFiles();
    Transmit();
    // Differs from the raster in the data folder, so that the last comparison shows which copy the
    // second transmission took: it has to be the one in Kobo_Import.
    files["Norm B,G.tvn"] = sim::BytesOf("their raster");
    files["replace_status.txt"] = sim::BytesOf("Card,1,2,1,3\r\n");
    const auto stored = files;

    ASSERT_TRUE(OnImportKobo4Project(context, *this));
    EXPECT_EQ(project.projectPath, folder.Path("Kobo_Import/Hotel.ksx"));
    EXPECT_EQ(project.UnitCount(), 1);
    EXPECT_TRUE(project.replacementsActive && !project.replaceStatusRead);

    Transmit();
    EXPECT_EQ(files, stored);
}

// The project holds the controller's login. Links planted at the names of what comes are replaced, and
// what they point to outside the data folder stays as it was.
TEST_F(Kobo4Exchange, AllThatAnImportWritesIsForItsOwnerOnlyAndNeverWrittenThroughALink) {
    AddFurtherFiles();
    project.projectData.savePassword = 1;
    project.projectData.loginPassword.Set("secret");
    SaveProject();
    Transmit();
    files["replace_status.txt"] = sim::BytesOf("Card,1,2,1,3\r\n");
    const QTemporaryDir outside;
    const QString target = outside.filePath("profile");
    ASSERT_TRUE(WriteWholeFile(target, AsBytes("mine")));
    for (const char* planted : {"Kobo_Import/Hotel.ksx", "Kobo_Import/Satelliten/Hotbird.sat",
                                "Kobo_Import/tmp/replace_status.txt"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.Path(planted)).path()));
        ASSERT_TRUE(QFile::link(target, folder.Path(planted)));
    }

    ASSERT_TRUE(OnImportKobo4Project(context, *this));

    EXPECT_EQ(ReadWholeFile(target), ToBytes(AsBytes("mine")));
    QStringList written;
    for (QDirIterator entry(folder.Path("Kobo_Import"), QDir::Files | QDir::System,
                            QDirIterator::Subdirectories);
         entry.hasNext();) {
        const QFileInfo file(entry.next());
        written << file.fileName();
        EXPECT_FALSE(file.isSymLink()) << file.filePath().toStdString();
        EXPECT_FALSE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther))
            << file.filePath().toStdString();
    }
    // The seven files of the transmission and replace_status.txt.
    EXPECT_EQ(written.size(), 8) << written.join(", ").toStdString();
}

TEST_F(Kobo4Exchange, AFaultyImportIsReportedAndOpensNothing) {
    Transmit();
    ASSERT_TRUE(ImportProjectFromKobo4(link)) << "leaves copies that must not be used again";
    const auto stored = files;
    // A fileCount of 11 is one more than the ten names the record has room for. The last case lets
    // three blocks through first, so the import breaks off with data already received.
    const std::vector<std::pair<std::function<void()>, const char*>> cases = {
        {[&] { StoredInfo().projectFileName.Set("../x"); }, "\"../x\" is invalid"},
        {[&] { StoredInfo().satelliteNames[1].Set("..\\x"); }, "is invalid"},
        {[&] { StoredInfo().fileCount = 11; }, "is damaged"},
        {[&] { StoredInfo().satelliteCount = -1; }, "is damaged"},
        {[&] { files.erase(kKobo4InfoFileName); }, "cannot be read by the bus controller"},
        {[&] { files.erase("Hotel.ksx"); }, "cannot be read by the bus controller"},
        {[&] { headEnd.Inject(sim::Fault::Silence).On({.command = command::kImportBlock}); },
         "does not reply"},
        {[&] { headEnd.Inject(sim::Fault::Refuse).On({.command = command::kImportBlock}).After(3); },
         "has refused it"},
    };
    for (const auto& [spoil, message] : cases) {
        files = stored;
        // The controller could deliver this file if asked for it, so the refusal has to come from
        // the check of the name. Written as named, it would land at Kobo_Import/../x, the path
        // looked for at the end.
        files["../x"] = sim::BytesOf("planted");
        prompter.messages.clear();
        prompter.logins.push_back(link.login);
        spoil();
        EXPECT_FALSE(OnImportKobo4Project(context, *this));
        EXPECT_THAT(prompter.Shown(),
                    ElementsAre(testing::Truly([&](const QString& text) { return text.contains(message); })));
        EXPECT_TRUE(project.IsUntitled());
    }
    EXPECT_FALSE(QFile::exists(folder.Path("x")));
}

TEST_F(Kobo4Exchange, ADatabaseThatTheControllerLacksIsNotTakenFromAnEarlierImport) {
    Transmit();
    WriteFile("Kobo_Import/Satelliten/Astra.sat", "stale");
    files.erase("Astra.sat");

    // A missing database is reported but does not fail the import, unlike a missing project or
    // info file. The copy from the earlier import must go, or the project would be used with old
    // data.
    EXPECT_TRUE(ImportProjectFromKobo4(link));
    EXPECT_EQ(prompter.Count("\"Astra.sat\" to be imported cannot be read"), 1);
    EXPECT_FALSE(QFile::exists(folder.Path("Kobo_Import/Satelliten/Astra.sat")));
    EXPECT_EQ(ReadFile("Kobo_Import/Satelliten/Hotbird.sat"), "hot");
}

TEST_F(Kobo4Exchange, AControllerWithoutAProjectEndsTheSession) {
    mayClose = false;
    EXPECT_FALSE(OnImportKobo4Project(context, *this));
    EXPECT_EQ(headEnd.log.Count(), 0);

    mayClose = true;
    headEnd.Inject(sim::Fault::Refuse).On({.command = command::kOpenFile}).Always();
    EXPECT_FALSE(OnImportKobo4Project(context, *this));
    EXPECT_THAT(prompter.Shown(), ElementsAre("There are no project data on the Kobo 4 present!"));
    EXPECT_TRUE(link.kobo4LogoutPending);
}

TEST_F(Kobo4Exchange, TheStoredControllerSettingsMustBeComplete) {
    project.busController.temperatureLimit = 47;
    SaveProject();
    Transmit();
    EXPECT_EQ(FetchKobo4BusControllerBlock(link).value().temperatureLimit, 47);

    const std::size_t heading = AsChars(files["Hotel.ksx"]).find("[Buscontroller]");
    // The longer size comes first, as each resize cuts what the one before has left: first a
    // section that breaks off, then not even its heading.
    for (const std::size_t size : {heading + 500, heading}) {
        files["Hotel.ksx"].resize(size);
        EXPECT_FALSE(FetchKobo4BusControllerBlock(link));
    }
    EXPECT_EQ(prompter.Count("no complete configuration"), 2);
}

TEST_F(Kobo4Exchange, TheTransmitCommandSavesRetriesAndOffersTheLogout) {
    project.projectData.city.Set("Bonn");
    OnTransmitProjectToKobo4(context, *this);
    EXPECT_TRUE(project.IsModified() && files.empty()) << "the user said no";

    // In order: save the changes, try again after the refused block, log out. The fault strikes
    // once, so the second attempt goes through.
    prompter.answers = {Answer::Yes, Answer::Retry, Answer::Yes};
    headEnd.Inject(sim::Fault::Refuse).On({.command = command::kExportBlock});
    OnTransmitProjectToKobo4(context, *this);
    EXPECT_EQ(prompter.Count(kNotTransferred), 1);
    EXPECT_TRUE(AsChars(files["Hotel.ksx"]).find("Bonn") != std::string::npos);
    EXPECT_FALSE(project.IsModified());
    EXPECT_TRUE(link.kobo4LogoutPending);
}

TEST_F(Kobo4Exchange, TheLogoutWaitsOnlyForASaveThatFailed) {
    OnKobo4Login(context);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Login successfully!"));
    project.MarkModified();

    maySave = false;
    // Yes to transmitting, but the save before it fails, so the logout is held back while the
    // changes exist only in memory.
    prompter.answers = {Answer::Yes};
    OnKobo4Logout(context, *this);
    EXPECT_FALSE(link.kobo4LogoutPending);

    maySave = true;
    // Now the save works and the silent controller makes the transmission fail; Cancel gives up
    // the retry. The changes are on disk, so the logout goes ahead.
    prompter.answers = {Answer::Yes, Answer::Cancel};
    headEnd.Inject(sim::Fault::Silence);
    OnKobo4Logout(context, *this);
    EXPECT_EQ(prompter.Shown().last(), kNotTransferred);
    EXPECT_TRUE(link.kobo4LogoutPending);
    EXPECT_FALSE(project.IsModified());
}

}  // namespace
}  // namespace nexo
