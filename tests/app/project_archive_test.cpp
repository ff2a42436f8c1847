/*
 * Drives the frame's archive and import commands against real files in a temporary data folder and
 * checks the messages shown, the files on disk and the project then open. The fixture stores
 * p.ksx, and one path, out.zip, serves both as the target of archiving and as the source of
 * importing. Tests either let the program pack that file and unpack it again here, or pack entries
 * of their own choice and import them into Kobo_Import. The prompter stands in for the user: files
 * and answers have to be queued before a command runs, and its messages add up until a test clears
 * them.
 */
#include "app/frame_fixture.h"
#include "platform/safe_file.h"
#include "platform/zip.h"

namespace nexo {
namespace {

using testing::ElementsAre;

// The test that stores this as Own.tvn expects a ChannelCount() of 1 from the two rows.
constexpr auto kRaster = "[RF-Channels]\r\nX1#100,0#Y1#103,0\r\nfrei#000,0#frei#000,0\r\n";

class Archive : public FrameFixture {
protected:
    // City and norm are set before StoreProject, so p.ksx holds "Ulm" and "Own" on disk; later
    // edits in memory don't reach it.
    void SetUp() override {
        AddCard({1, 0}, 118);
        project.projectData.city.Set("Ulm");
        project.projectData.tvNormName.Set("Own");
        StoreProject("p.ksx");
        Start();
    }

    // Runs in the data folder, so that relative names such as "p.ksx" are found there. A program
    // that can't be started, or doesn't finish within Qt's default wait, gives -1 and so fails a
    // comparison with 0.
    int Execute(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(folder.Root());
        process.start(program, arguments);
        return process.waitForFinished() ? process.exitCode() : -1;
    }

    void Choose(CommandId command) {
        prompter.files = {archive};
        Run(command);
    }

    // Replaces the out.zip of an import before it. A failed ASSERT leaves just this helper, not
    // the calling test, and the import is then not run.
    void Import(const std::vector<ZipEntry>& entries) {
        ASSERT_TRUE(WriteWholeFile(archive, PackZip(entries).value()));
        Choose(CommandId::ImportArchive);
    }

    Bytes ProjectFile() const { return ToBytes(AsBytes(ReadFile("p.ksx"))); }

    // Initialised from folder, which belongs to the base class and therefore exists already.
    const QString archive = folder.Path("out.zip");
};

TEST_F(Archive, HoldsTheProjectAndEachFileItUsesOnce) {
    project.tvNormName = "Own";
    // Astra is named by two units but expected once. "../secret" would lead from Satelliten to the
    // secret.sat written below, which must stay out, and Absent has no file, which must not make
    // the archiving fail.
    project.baseUnits[0].satInput[0].satelliteName.Set("Astra");
    project.baseUnits[0].satInput[1].satelliteName.Set("../secret");
    project.baseUnits[0].satInput[2].satelliteName.Set("Absent");
    project.baseUnits[1].satInput[5].satelliteName.Set("Astra");
    for (const char* name : {"p.lcn", "own.tvn", "nexo_pc.cfg", "secret.sat", "Satelliten/Astra.sat",
                             "Satelliten/Unused.sat", "Satelliten/lcn_database.dat"})
        WriteFile(name, name);

    Choose(CommandId::ArchiveProject);

    EXPECT_THAT(prompter.Shown(), ElementsAre("Project file successfully archived!"));
    // A second opinion from another program, so that an error shared by PackZip and UnpackZip
    // can't hide.
    EXPECT_EQ(Execute("unzip", {"-t", archive}), 0);
    EXPECT_FALSE(QFile::permissions(archive) & (QFile::ReadGroup | QFile::ReadOther));
    const std::vector<ZipEntry> entries = UnpackZip(ReadWholeFile(archive).value()).value();
    QStringList names;
    // Entry names carry the folder's path without its leading slash. With the root "/tmp/x", 6
    // characters long, "tmp/x/p.ksx" loses its first 6 and leaves "p.ksx".
    for (const ZipEntry& entry : entries)
        names << entry.name.mid(folder.Root().size());
    EXPECT_THAT(names, ElementsAre("p.ksx", "p.lcn", "own.tvn", "nexo_pc.cfg", "Satelliten/lcn_database.dat",
                                   "Satelliten/Astra.sat"));
}

// The norm of the project record names the raster, which lies beside the databases in use.
TEST_F(Archive, TakesTheRasterOfTheRecordsNormFromTheFolderOfTheDatabasesInUse) {
    // Differs from the record's "Own", and both norms have a file in both folders, so a raster
    // taken by the wrong name or from the wrong folder shows up in the list. The file is found
    // whatever the case of its name.
    project.tvNormName = "Other";
    for (const char* name : {"own.tvn", "Other.tvn", "Kobo_Import/Own.TVN", "Kobo_Import/Other.tvn"})
        WriteFile(name, name);
    // Archives anew at each call, over the same out.zip, and lists just the rasters in it.
    const auto rasters = [&] {
        Choose(CommandId::ArchiveProject);
        QStringList names;
        const std::vector<ZipEntry> entries = UnpackZip(ReadWholeFile(archive).value()).value();
        for (const ZipEntry& entry : entries) {
            if (entry.name.endsWith(".tvn", Qt::CaseInsensitive))
                names << entry.name.mid(folder.Root().size());
        }
        return names;
    };
    EXPECT_THAT(rasters(), ElementsAre("own.tvn"));
    project.useImportedSatDatabase = true;
    EXPECT_THAT(rasters(), ElementsAre("Kobo_Import/Own.TVN"));
    project.projectData.tvNormName.Clear();
    EXPECT_THAT(rasters(), testing::IsEmpty());
}

TEST_F(Archive, IsNotReportedAsMadeAfterAFailure) {
    QDir(folder.Root()).mkdir("p.lcn");  // exists, but can't be read
    Choose(CommandId::ArchiveProject);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The archive could not be created!\n" + folder.Path("p.lcn") +
                                              ": This is not a file."));

    // The messages are not cleared in between, so the checks below cover both failures: no success
    // reported, no archive left behind.
    project.projectPath = folder.Path("missing/p.ksx");
    Choose(CommandId::ArchiveProject);
    EXPECT_EQ(prompter.Count("successfully"), 0);
    EXPECT_FALSE(QFile::exists(archive));
}

TEST_F(Archive, OneMadeByZipOpensWithItsOwnRasterAndDatabases) {
    WriteFile("Own.tvn", kRaster);
    WriteFile("Satelliten/Astra.sat", "programs");
    // The m option moves the files into the archive and deletes them here, so what the import
    // opens can't be the originals.
    ASSERT_EQ(Execute("zip", {"-rm", archive, "p.ksx", "Own.tvn", "Satelliten"}), 0);

    Choose(CommandId::ImportArchive);

    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(project.projectPath, folder.Path("Kobo_Import/p.ksx"));
    EXPECT_TRUE(project.importedProjectActive && project.useImportedSatDatabase);
    EXPECT_EQ(project.channelPlan.ChannelCount(), 1);
    EXPECT_EQ(ReadFile("Kobo_Import/Satelliten/Astra.sat"), "programs");
}

// The imported project's databases are looked for there, so the folder is made whatever the archive holds.
TEST_F(Archive, AnImportMakesTheFolderOfTheImportedDatabases) {
    // The folder x of the entry is dropped: the project lands directly in Kobo_Import.
    Import({{"x/q.ksx", ProjectFile()}});
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_TRUE(QFileInfo(folder.Path("Kobo_Import/Satelliten")).isDir());
    EXPECT_EQ(project.projectPath, folder.Path("Kobo_Import/q.ksx"));
}

TEST_F(Archive, WritesOnlyItsOwnKindsOfFileAndOnlyIntoTheImportFolder) {
    // Of a path just the last part counts, with the backslash as a separator too: "..\\a.sat"
    // becomes Kobo_Import/a.sat. The script, the name ".." and the name with a drive letter are
    // left out.
    Import({{"../../q.ksx", ProjectFile()},
            {"..\\a.sat", {1}},
            {"x/run.sh", {1}},
            {"x/..", {1}},
            {"c:b.sat", {1}}});

    QStringList files;
    // Walks the whole data folder, not just Kobo_Import, to catch a file unpacked beside it.
    for (QDirIterator entry(folder.Root(), QDir::Files, QDirIterator::Subdirectories); entry.hasNext();)
        files << entry.next().mid(folder.Root().size() + 1);
    EXPECT_THAT(files, testing::UnorderedElementsAre("p.ksx", "out.zip", "nexo_pc.cfg", "Kobo_Import/q.ksx",
                                                     "Kobo_Import/a.sat"));
}

// A link planted in the import folder is replaced: what it points to, outside the data folder, stays as it
// was.
TEST_F(Archive, IsUnpackedForItsOwnerOnlyAndNeverThroughALink) {
    const QTemporaryDir outside;
    const QString target = outside.filePath("profile");
    ASSERT_TRUE(WriteWholeFile(target, AsBytes("mine")));
    ASSERT_TRUE(QDir(folder.Root()).mkpath("Kobo_Import/Satelliten"));
    ASSERT_TRUE(QFile::link(target, folder.Path("Kobo_Import/q.ksx")));
    ASSERT_TRUE(QFile::link(target, folder.Path("Kobo_Import/Satelliten/Astra.sat")));

    // One answer is enough: the question concerns the project file, while the link at Astra.sat is
    // replaced unasked.
    prompter.answers = {Answer::Yes};  // a file that no import of this program wrote stands at the name
    Import({{"x/q.ksx", ProjectFile()}, {"x/Satelliten/Astra.sat", {1}}});
    EXPECT_EQ(prompter.Count("File already exist!"), 1);

    EXPECT_EQ(ReadWholeFile(target), ToBytes(AsBytes("mine")));
    EXPECT_EQ(project.projectPath, folder.Path("Kobo_Import/q.ksx"));
    for (const QString& imported :
         {folder.Path("Kobo_Import/q.ksx"), folder.Path("Kobo_Import/Satelliten/Astra.sat")}) {
        EXPECT_FALSE(QFileInfo(imported).isSymLink());
        EXPECT_FALSE(QFile::permissions(imported) & (QFile::ReadGroup | QFile::ReadOther));
    }
}

// A project imported before, edited and saved in the import folder: a second import asks before it replaces
// that file, as a save asks about a file changed elsewhere. No unpacks nothing and opens nothing; Yes
// imports. A file that still holds what the last import wrote, or the archive's copy already, is replaced
// unasked; one that no import of this run wrote is asked about as a save asks about a file never read.
TEST_F(Archive, ASecondImportAsksBeforeReplacingAProjectEditedInTheImportFolder) {
    const QString site = folder.Path("Kobo_Import/site.ksx");
    const std::vector<ZipEntry> archived = {{"x/site.ksx", ProjectFile()}, {"x/Satelliten/Astra.sat", {'A'}}};
    const QString changed = site +
                            "\n\nThe project file was changed since it was loaded or saved here, perhaps by "
                            "another program!\n\nOverwriting?";
    Import(archived);
    ASSERT_EQ(project.projectPath, site);
    project.projectData.city.Set("my edits");
    Run(CommandId::Save);
    ASSERT_EQ(CityInFile(site), "my edits");
    // Changed as well, to show below that No holds back the whole import and not just the project
    // file.
    WriteFile("Kobo_Import/Satelliten/Astra.sat", "mine");

    // No answer is queued, and the question then counts as No.
    prompter.messages.clear();
    Import(archived);
    EXPECT_THAT(prompter.Shown(), ElementsAre(changed));
    EXPECT_EQ(CityInFile(site), "my edits");
    EXPECT_EQ(ReadFile("Kobo_Import/Satelliten/Astra.sat"), "mine");
    EXPECT_EQ(project.projectPath, site);
    EXPECT_EQ(project.projectData.city.Text(), "my edits");

    prompter.messages.clear();
    prompter.answers = {Answer::Yes};
    Import(archived);
    EXPECT_THAT(prompter.Shown(), ElementsAre(changed));
    EXPECT_EQ(CityInFile(site), "Ulm");
    EXPECT_EQ(ReadFile("Kobo_Import/Satelliten/Astra.sat"), "A");
    EXPECT_EQ(project.projectData.city.Text(), "Ulm");

    // Unedited, and another archive: nothing is lost.
    prompter.messages.clear();
    // StoreProject writes o.ksx and leaves site.ksx as the last import wrote it. The archive's
    // copy differs from it, yet there is nothing of the user's to ask about.
    project.projectData.city.Set("other");
    StoreProject("o.ksx");
    const std::vector<ZipEntry> other = {{"x/site.ksx", ToBytes(AsBytes(ReadFile("o.ksx")))}};
    Import(other);
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(CityInFile(site), "other");

    // Written by another program after a restart, which forgot the import: asked; the archive's copy is not.
    settings.importedProjectFile = {};
    // Matches neither the archive's copy nor, with the import forgotten, anything known, hence the
    // other wording of the question.
    WriteFile("Kobo_Import/site.ksx", ReadFile("o.ksx") + "their change");
    prompter.messages.clear();
    Import(archived);
    EXPECT_THAT(prompter.Shown(), ElementsAre(site + "\n\nFile already exist!\n\nOverwriting?"));
    // The same bytes as the archive's copy, so replacing them loses nothing even though the import
    // is forgotten.
    WriteFile("Kobo_Import/site.ksx", ReadFile("p.ksx"));
    prompter.messages.clear();
    Import(archived);
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(CityInFile(site), "Ulm");
}

TEST_F(Archive, OpensNothingWhenItIsDamagedHasNoProjectOrCannotBeUnpacked) {
    // A readable project already lies in the import folder; a failed import must not open it
    // instead.
    WriteFile("Kobo_Import/q.ksx", ReadFile("p.ksx"));
    // A folder at this name keeps the entry q.lcn from being written.
    QDir(folder.Root()).mkpath("Kobo_Import/q.lcn");

    // Four attempts with one message each: no zip file, no project inside, an entry that can't be
    // unpacked although its project is good, and a project file of a single byte.
    WriteFile("out.zip", "no archive");
    Choose(CommandId::ImportArchive);
    Import({{"x/a.sat", {1}}});
    Import({{"x/q.lcn", {1}}, {"x/q.ksx", ProjectFile()}});
    Import({{"x/r.ksx", {1}}});

    EXPECT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(project.projectPath, folder.Path("p.ksx"));
    EXPECT_FALSE(project.importedProjectActive || project.useImportedSatDatabase);
}

}  // namespace
}  // namespace nexo
