// Files that are cut short or garbled give a message or a default, and what they let in does no harm later.
#include "app/damage_fixture.h"
#include "app/print/program_lists.h"
#include "app/start_up.h"
#include "core/files/pc_settings.h"
#include "core/files/project_file.h"
#include "core/files/tv_norm.h"
#include "core/link/replacements.h"
#include "databases/lcn/lcn_editor.h"
#include "databases/lcn/lcn_files.h"
#include "databases/satellite_samples.h"
#include "databases/satellites/ftp_settings.h"
#include "databases/satellites/program_lists.h"
#include "databases/satellites/satellite_database.h"
#include "hardware/bus_address_dialog.h"
#include "hardware/splitter_dialog.h"
#include "planning/overview/channel_lists.h"
#include "planning/overview/channel_proposal.h"
#include "planning/project/project_overview.h"
#include "remote/controller/alarm_dialog.h"
#include "remote/controller/time_sharing_dialog.h"
#include "remote/kobo4/file_info.h"
#include "remote/kobo4/project_import.h"
#include "remote/kobo4/project_transmission.h"

namespace nexo {
namespace {

// Keeps one project for the damaged variants of a test. Saved writes the planned state as the
// intact original, and Load reads a variant into that same project, so a refused variant leaves in
// place what the last accepted one brought in.
class DamagedFiles : public DamageFixture {
protected:
    void PlanMixedUnit() {
        for (int slot = 0; const CardTypeCode type : {64, 112, 118, 128, 209, 149, 200, 88})
            Plan({0, slot++}, type);
        // The satellite test damages Satelliten/Alpha.sat, so this name is what connects the
        // planned unit with that file.
        project.baseUnits[0].satInput[0].satelliteName.Set("Alpha");
        project.baseUnits[0].satInput[0].bandCode = BandCode::VerticalLow;
    }

    std::string Saved() {
        EXPECT_TRUE(WriteProjectFile(link, folder.Path("intact.ksx"), true));
        return ReadFile("intact.ksx");
    }

    // A file is either loaded, or refused with a message and without a trace.
    bool Load(const std::string& contents) {
        // Known values to compare with after a refusal: a reader that set the path or changed the
        // project before giving up would show below. Messages of earlier variants go too, since
        // exactly one is expected.
        project.projectPath = "open.ksx";
        project.MarkSaved();
        prompter.messages.clear();
        if (ReadProjectFile(project, WriteFile("damaged.ksx", contents), prompter))
            return true;
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(project.projectPath, "open.ksx");
        EXPECT_FALSE(project.IsModified());
        return false;
    }
};

TEST_F(DamagedFiles, Project) {
    PlanMixedUnit();
    Projektuebersicht overview(folder, prompter);
    std::set<bool> outcomes;
    // Saved runs once, before the first variant, so the damage starts from the same intact
    // contents and does not add up.
    ForEachDamaged(Saved(), 24, [&](const std::string& file) {
        const bool loaded = Load(file);
        outcomes.insert(loaded);
        overview.Refresh();
        if (loaded) {
            List();
            SaveAndLoad();
        }
    });
    // Both true and false must have turned up; had the files been only refused or only accepted,
    // one side of the checks would never have run.
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(DamagedFiles, ProjectWithArbitraryCardRecords) {
    const auto units = UnitsOfEveryCardType();
    for (int round = 0; round < Mutator::Rounds(units.size()) && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        project.ResetProjectData();
        project.projectData.unitCount = 1;
        project.baseUnits[0].unitType = BaseUnitType::Lisse;
        for (int index = 0; const CardTypeCode type : units[round % units.size()]) {
            const SlotId slot{0, index++};
            mutator.Scramble(WritableBytesOf(project.Card(slot)));
            mutator.Scramble(WritableBytesOf(project.SlotInfo(slot)));
            // Set after the scrambling, which overwrites the type too; the record then holds
            // arbitrary values under a code that the table knows.
            project.Card(slot).cardType = type;
        }
        // Comes first, so that the steps after it work on what the reader made of the saved bytes,
        // not on the scrambled records themselves.
        SaveAndLoad();
        List();
        Show();
        Print();
        OpenCardWindows();
    }
}

TEST_F(DamagedFiles, ProjectWithArbitraryUnitsAndController) {
    for (int round = 0; round < Mutator::Rounds(3) && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        for (const std::span<Byte> record : std::initializer_list<std::span<Byte>>{
                 WritableBytesOf(project.projectData), WritableBytesOf(project.baseUnits[0]),
                 WritableBytesOf(project.baseUnitInfo), WritableBytesOf(project.busController),
                 WritableBytesOf(project.satIfSplitters), WritableBytesOf(project.outputSegmentNames)})
            mutator.Scramble(record);
        // The counts were scrambled along with the rest of projectData. They get fixed values
        // again, because the steps below use the number of units as a loop limit.
        project.projectData.unitCount = 1;
        project.projectData.splitterCount = 2;
        SaveAndLoad();
        List();
        Show();
        Print();
        Fenna_KonfigurationDlg(context).show();
        ModemConfigZeitPatDlg(context).show();
        ModemConfigAlarmDlg(project.busController, prompter).show();
        for (const BusDeviceKind kind : {BusDeviceKind::BaseUnit, BusDeviceKind::Splitter})
            BusadressenDlg(context, kind).show();
    }
}

TEST_F(DamagedFiles, Raster) {
    PlanMixedUnit();
    project.tvNormName = "Own";
    // Row K 21 pairs 471,2 with 474,0; the second is the 4740, in tenths, that Plan enters, so the
    // planned channels have a matching row until damage hits it.
    constexpr auto kRaster =
        "[Channel-Spacing]\r\n8#300,0#8,5\r\n[RF-Channels]\r\nR 1#49,7#R 1#52,5\r\n"
        "SR 11#231,2#-----#-----\r\nK 21#471,2#K 21#474,0\r\nfrei#000,0#frei#000,0\r\n";
    ForEachDamaged(kRaster, 40, [&](const std::string& file) {
        WriteFile("Own.TVN", file);
        LoadTvNormAndRaster(folder, project);
        EXPECT_GT(project.channelPlan.ChannelCount(), 0);
        List();
        for (const SlotId slot : project.AllSlots()) {
            // The unit is planned only once, so a channel retuned under one variant is what the
            // next raster meets.
            SettleOutputChannels(project, prompter, slot, ListedChannel::Retuned);
            for (const Channel channel : kBothChannels)
                ListOutputChannels(project, slot, channel);
        }
    });
}

TEST_F(DamagedFiles, Settings) {
    settings.favoured.set();
    settings.projectDir = "/srv/projects";
    settings.recentProjects = QStringList{"/srv/a.ksx", "/srv/b.ksx"};
    FtpSettings ftp{.server = "example.org", .directory = "SAT", .user = "me", .password = "secret"};
    WriteFtpSettings(prompter, folder, ftp);
    // The chain stops at the first file that cannot be written, and the assertion then ends the
    // test, because the loop below needs these files as its intact originals.
    ASSERT_TRUE(WriteCardsConfig(folder, settings) && WritePcSettings(folder, settings) &&
                WriteTvNormConfig(folder, "Norm I"));

    for (const char* name : {"Karten.cfg", kPcSettingsFileName, "NORM_TV.CFG", "nexo_pc_ftp.cfg"}) {
        SCOPED_TRACE(name);
        ForEachDamaged(ReadFile(name), 25, [&](const std::string& file) {
            WriteFile(name, file);
            // Emptied first, so that a value from the previous variant cannot hide that the
            // damaged file no longer gives one.
            settings = {};
            ApplySettings(context, {});
            ReadFtpSettings(folder);
            EXPECT_TRUE(settings.favoured[0]) << "the unknown card";
            // MatchesRegex wants the whole text to fit: COM1 to COM99 pass, while COM0, COM100 or
            // a garbled remainder do not.
            EXPECT_THAT(link.interfaceName.toStdString(), testing::MatchesRegex("USB *|COM[1-9][0-9]?"));
            EXPECT_GT(project.channelPlan.ChannelCount(), 0);
        });
    }
}

TEST_F(DamagedFiles, SatelliteDatabase) {
    PlanMixedUnit();
    ForEachDamaged(FullSatFile(), 120, [&](const std::string& file) {
        WriteFile("Satelliten/Alpha.sat", file);
        prompter.messages.clear();
        LoadUnitSatellitePrograms(prompter, folder, project, 0);

        using enum ParsedSatelliteFile::State;
        const ParsedSatelliteFile parsed = ParseSatelliteFile(AsBytes(file));
        // The right side counts as 1 or 0: an Invalid file is reported exactly once, although the
        // unit has several cards, and a file in another state not at all.
        EXPECT_EQ(prompter.Count(kInvalidSatFileText), parsed.state == Invalid);
        if (parsed.state != Complete)
            return;
        // The editor would write it back.
        const ParsedSatelliteFile again = ParseSatelliteFile(FormatSatelliteFile(parsed.database));
        // Reading, writing and reading again must lose no entry; the lists are compared by length,
        // not by content.
        EXPECT_EQ(again.state, Complete) << file;
        EXPECT_EQ(again.database.analog.size(), parsed.database.analog.size()) << file;
        EXPECT_EQ(again.database.digital.size(), parsed.database.digital.size()) << file;
    });
}

TEST_F(DamagedFiles, LcnTableAndSelection) {
    // The table is written as head.lcn, with the same base name and folder as this project.
    project.projectPath = folder.Path("head.ksx");
    project.MarkSaved();
    constexpr auto kTable =
        "[LCN-Mode]\r\n1\r\n[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n0007;401;1;6dca;1;First\r\n"
        "0008;401;1;6dcb;10;Second\r\n0100;402;1;20;Third\r\n";
    ForEachDamaged(kTable, 30, [&](const std::string& file) {
        WriteFile("head.lcn", file);
        WriteFile("Satelliten/lcn_database.dat", file);
        const LcnFile parsed = ParseLcnFile(AsBytes(file));
        LoadLcnTable(project);
        // What the first parse let in must survive being written out: a row that it accepted but
        // the formatter garbled would differ here.
        EXPECT_TRUE(ParseLcnFile(AsBytes(FormatLcnFile(parsed, false))).rows == parsed.rows) << file;
        LcnProgramRows(project);
        LCN_Dlg(context).show();
        // Loading and showing the table may not write it back, not even in tidied form.
        EXPECT_EQ(ReadFile("head.lcn"), file);
    });
    EXPECT_FALSE(project.IsModified());
}

TEST_F(DamagedFiles, InfoFileOfTheBusController) {
    AddUnit();
    auto& files = AddNetworkController().network.files;
    project.projectPath = folder.Path("intact.ksx");
    Saved();
    ASSERT_TRUE(TransmitProjectToKobo4(link).Ok());
    project.MarkSaved();

    // The std::string is a copy of the intact file, taken before the first variant replaces it in
    // the same store.
    ForEachDamaged(std::string(AsChars(files[kKobo4InfoFileName])), 40, [&](const std::string& file) {
        // The reference is to the entry in the controller's store, so the extra damage on the next
        // line reaches the stored file and not a copy.
        Bytes& stored = files[kKobo4InfoFileName] = ToBytes(AsBytes(file));
        mutator.Overwrite(FirstEntries(stored, 80), 1);  // most of the rest is unused
        prompter.logins = {link.login};
        prompter.messages.clear();
        if (const std::optional<QString> path = ImportProjectFromKobo4(link))
            EXPECT_EQ(*path, folder.Path("Kobo_Import/intact.ksx"));
        else
            EXPECT_FALSE(prompter.messages.empty());
    });
    EXPECT_FALSE(project.IsModified());
}

TEST_F(DamagedFiles, ReplacementList) {
    PlanMixedUnit();
    ForEachDamaged("Card,1,2,1,3\r\nCard,1,4,1,8\r\nCard,2,1,1,1\r\n", 60, [&](const std::string& file) {
        // Marked anew for each variant, so that the check at the end sees only what this one did.
        project.MarkSaved();
        WriteFile("Kobo_Import/tmp/replace_status.txt", file);
        ShowActiveReplacements(folder, prompter);
        ReadReplaceStatus(project, folder);
        List();
        ApplyPendingCardChanges(project);
        EXPECT_FALSE(project.IsModified());
    });
}

}  // namespace
}  // namespace nexo
