/*
 * Exercises the network dialog from project to controller and back: cards and an LCN file go in,
 * the dialog edits the NIT settings, and the simulated controller or the project data is compared
 * afterwards. Settings must be in the project before Open, which builds a new dialog from them.
 * Close stores the settings, while programming first checks the table and the firmware, so that a
 * refusal leaves the controller untouched.
 */
#include "nit/network_dialog.h"

#include "core/project/card_stream_record.h"
#include "nit/nit_lists.h"
#include "remote/remote_fixture.h"

namespace nexo {
namespace {

using enum BusControllerType;
using testing::ElementsAre;
using testing::HasSubstr;
namespace command = sim::command;

class Network : public RemoteFixture {
protected:
    // Puts one channel A output into the project. The frequency is in tenths of a MHz, 3060 for
    // 306,0, and the transport stream ID follows the slot, 0x0401 for slot 0. Channel B is
    // switched off, so that it adds no row of its own.
    void AddOutput(int slot, CardTypeCode type, const char* name, int tenthsOfMegahertz) {
        AddCard({0, slot}, type);
        CardRecord& card = project.Card({0, slot});
        card.programNameA.Set(name);
        card.outputFrequencyA = Bcd4::FromInt(tenthsOfMegahertz);
        card.outputSymbolRateA = Bcd4::FromInt(6900);
        card.modulationA.SetCode(ModulationCode::Qam256);
        card.tsIdA = 0x0401 + slot;
        card.onIdA = 1;
        card.flagsB.Set(ChannelFlag::SwitchedOff);
    }
    // The table is found by the project's name, Hotel.ksx beside Hotel.lcn. Zero rows leave a
    // section without entries, which the dialog refuses as no valid table.
    void WriteLcnFile(int rows) {
        project.projectPath = folder.Path("Hotel.ksx");
        std::string text = "[LCN-Mode]\r\n1\r\n[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n";
        for (int lcn = 1; lcn <= rows; ++lcn)
            text += std::to_string(lcn) + ";401;1;6dca;1;Program\r\n";
        WriteFile("Hotel.lcn", text);
    }
    // Emplacing destroys the dialog of an earlier call first, so a reference to one of its widgets
    // must not be used after this.
    NetzwerkDLG& Open() { return dialog.emplace(context, static_cast<ProjectCommands&>(*this)); }

    ProjectDataRecord& data = project.projectData;
    std::optional<NetzwerkDLG> dialog;
};

TEST_F(Network, AKobo3ReadsBackIntoAFreshProjectAsProgrammed) {
    AddOutput(0, 120, "News", 3060);
    AddOutput(1, 103, "External", 4745);
    const sim::Controller& device = AddController(Kobo3);
    WriteLcnFile(11);
    const QString name = "Hotel Seeblick, the network of the second basement";
    Open();
    for (const char* box : {"allTransponders", "lcn", "replaceName", "replaceId"})
        Click(*dialog, box);
    Type(*dialog, "networkName", name);
    Type(*dialog, "networkId", "a001");
    Snapshot(*dialog, "network_kobo3");
    Click(*dialog, "program");
    Click(*dialog, "close");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Kobo 3 was programmend successful!"));
    // Among these bytes are the flags 8F, the network ID A0 01 and 0B for the 11 LCN rows.
    EXPECT_EQ(device.nitHeader, Hex("8F 02 01 01 00 00 A0 01 0B 01 01"));
    // The output of slot 1: stream ID 0402, network 0001, then 474,5 MHz as the BCD digits 47 45;
    // the last two bytes are the symbol rate 6900.
    EXPECT_EQ(ToBytes(ByteView(device.externalQam.at(0)).first(9)), Hex("04 02 00 01 47 45 50 69 00"));

    // Everything programmed is wiped here, so that the values checked after the read can come from
    // the controller alone. MarkSaved then lets IsModified tell whether the read stored something.
    project.ResetProjectData();
    project.lcnTable.clear();
    data.busSystemPresent = 1;
    project.busController.controllerType = Kobo3;
    project.MarkSaved();
    Open();
    // The name stays unanswered, so the read stops partway. It must not leave half of its data in
    // the project.
    headEnd.Inject(sim::Fault::Silence).Always().On({.command = command::kReadNetworkName});
    Click(*dialog, "read");
    EXPECT_FALSE(project.IsModified()) << "a read that broke off";

    headEnd.ClearFaults();
    Click(*dialog, "read");
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(data.nitFlags.Raw(), 0x8F);
    // The digits of 474,5 MHz without the tenth.
    EXPECT_EQ(data.staticNit[1], 0x474);
    EXPECT_EQ(TextOf(*dialog, "networkName"), name);
    EXPECT_EQ(TextOf(*dialog, "networkId"), "A001");
    ASSERT_EQ(project.lcnTable.size(), 11u);
    EXPECT_EQ(project.lcnTable[10].lcn, 11);
    EXPECT_EQ(project.lcnTable[10].serviceId, 0x6DCA);
}

TEST_F(Network, NothingIsWrittenUnlessTheKobo3CanTakeItAll) {
    struct Case {
        int flags;
        int lcnRows;
        int minorVersion;
        const char* message;
    };
    AddOutput(0, 103, "External", 4740);
    sim::Controller& device = AddController(Kobo3);
    // The minor version compares as BCD: 0x05 is too old for LCN, 0x09 is enough for that but not
    // for external QAM channels, and 0x10 takes both. The limit of 200 rows holds for flags 0x09
    // as well.
    for (const Case& c : {Case{0x89, 0, 0x10, "No valid LCN-Table"}, Case{0x89, 201, 0x10, "Max. 200"},
                          Case{0x09, 201, 0x10, "Max. 200"}, Case{0x89, 1, 0x05, "LCN-Support: xx.06"},
                          Case{0x89, 1, 0x09, "QAM-Channels: xx.10"}}) {
        data.nitFlags.SetRaw(c.flags);
        WriteLcnFile(c.lcnRows);
        device.firmware = {0x01, c.minorVersion};
        prompter.messages.clear();
        Click(Open(), "program");
        EXPECT_THAT(prompter.Shown().join('|').toStdString(), HasSubstr(c.message));
        EXPECT_EQ(prompter.Count("Kobo 3 not programmend!"), 1);
        // Eleven zero bytes are the header as it was before, so nothing was written ahead of the
        // refusal.
        EXPECT_TRUE(device.unitAddresses.empty() && device.nitHeader == Bytes(11)) << c.message;
    }

    // With these flags old firmware is no refusal: version 0x09 is programmed without the external
    // channel, and 0x10 gets it. The old version goes first, while the device's list is still
    // empty.
    data.nitFlags.SetRaw(0x09);
    for (const int minorVersion : {0x09, 0x10}) {
        device.firmware = {0x01, minorVersion};
        Click(Open(), "program");
        EXPECT_EQ(device.externalQam.size(), minorVersion == 0x10 ? 1u : 0u);
    }
}

// The table is sought behind its format; one that stands before it is none.
TEST_F(Network, AKobo3IsNotProgrammedWithATableThatStandsBeforeItsFormat) {
    sim::Controller& device = AddController(Kobo3);
    data.nitFlags.SetRaw(0x89);
    project.projectPath = folder.Path("Hotel.ksx");
    // The row itself is well formed, and 28106 is 0x6DCA in decimal; the position of the section
    // alone makes it invalid.
    WriteFile("Hotel.lcn",
              "[LCN-Mode]\r\n1\r\n[LCN-Tab]\r\n1;401;1;28106;1;Program\r\n[ID-Format]\r\ndec\r\n");
    Click(Open(), "program");
    EXPECT_THAT(prompter.Shown(), ElementsAre("No valid LCN-Table found!\n\nUse the button 'LCN-Editing'.",
                                              "Kobo 3 not programmend!"));
    EXPECT_TRUE(device.unitAddresses.empty() && device.nitHeader == Bytes(11));
}

TEST_F(Network, TheStaticOrderSurvivesReopeningAndLeavesOutCofdm) {
    AddOutput(0, 120, "News", 3060);
    AddOutput(1, 251, "Terrestrial", 4740);
    AddOutput(2, 120, "Films", 3140);
    EXPECT_EQ(RowsOf(Open(), "nit").value(1), "2|Terrestrial|0402|0001|474,0|---|COFDM");
    Click(*dialog, "static");
    auto& table = Find<QTreeWidget>(*dialog, "nit");
    // The static list leaves out the COFDM output, so the second row is Films, and the three moves
    // must end with it above News.
    table.setCurrentItem(table.topLevelItem(1));
    for (const char* button : {"down", "up", "up", "close"})
        Click(*dialog, button);
    EXPECT_EQ(prompter.Count("'Program System'"), 1);
    EXPECT_EQ(data.staticNitCount, 2);
    EXPECT_THAT(RowsOf(Open(), "nit"),
                ElementsAre("1|Films|0403|0001|314,0|6,900|256 QAM", "2|News|0401|0001|306,0|6,900|256 QAM"));
}

TEST_F(Network, TransponderNamesAreSortedByExchange) {
    const char* names[] = {"B", "B", "A", "beta", "Zeta"};
    for (int slot = 0; slot < std::ssize(names); ++slot) {
        AddCard({0, slot}, 98);
        project.Card({0, slot}).programNameA.Set(names[slot]);
    }
    QStringList sorted;
    for (const TransponderRecord& entry : BuildTransponderList(project))
        sorted << entry.name.Text() + '/' + QString::number(entry.source.card);
    // Equal names may change places: exchanging the first B with A puts card 1 behind card 2, and
    // the order B/2, B/1 then stays. Case counts too, so Zeta comes before beta.
    EXPECT_EQ(sorted, (QStringList{"A/3", "B/2", "B/1", "Zeta/5", "beta/4"}));
}

TEST_F(Network, TheSelectedRowIsGreyBesideItsPosition) {
    AddOutput(0, 120, "News", 3060);
    AddOutput(1, 120, "Films", 3140);
    Open().show();
    auto& table = Find<QTreeWidget>(*dialog, "nit");
    table.setCurrentItem(table.topLevelItem(1));
    Snapshot(*dialog, "network_selected_row");
    const QImage image = table.viewport()->grab().toImage();
    const QRect row = table.visualItemRect(table.topLevelItem(1));
    const auto colorAt = [&](int column) {
        // Samples near the left edge of the column at half the row's height. The mask removes the
        // alpha byte, which rgb() sets to 0xFF.
        return image.pixelColor(table.header()->sectionViewportPosition(column) + 2, row.center().y()).rgb() &
               0xFFFFFF;
    };
    EXPECT_EQ(colorAt(1), 0xD0D0D0u);
    EXPECT_NE(colorAt(0), 0xD0D0D0u);
}

TEST_F(Network, ClosingWithoutAnEditStoresWhatIsShown) {
    AddController(Kobo2);
    data.nitFlags.SetRaw(0x19);
    data.nitTransponder = {7, 0x83};
    EXPECT_TRUE(Find<QCheckBox>(Open(), "static").isChecked());
    EXPECT_FALSE(FindWidget(*dialog, "program").isEnabled());
    EXPECT_EQ(TextOf(*dialog, "transponder"), "No TP present!");
    Click(*dialog, "close");
    EXPECT_EQ(data.nitFlags.Raw(), 0x01);
    EXPECT_EQ(data.nitTransponder.busAddress, 7);  // no transponder to take over
    EXPECT_EQ(data.nitTransponder.card, 0x83);

    // A transponder no longer listed gives way to the first one, channel A of slot 1.
    AddOutput(0, 120, "News", 3060);
    project.busController.controllerType = Kobo3;
    data.nitFlags.SetRaw(0x19);
    Open();
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "oneTransponder").isChecked());
    EXPECT_EQ(TextOf(*dialog, "transponder"), "News");
    Click(*dialog, "close");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(data.nitFlags.Raw(), 0x19);
    EXPECT_EQ(data.nitTransponder.busAddress, project.AddressOf(0));
    // The low bits count slots from 1 and the top two bits count the channel from 0, so channel A
    // of slot 1 is 0x01.
    EXPECT_EQ(data.nitTransponder.card, 0x01);
}

TEST_F(Network, AKobo4GetsTheProjectOnlyOnceItIsSaved) {
    AddOutput(2, 149, "News", 3060);
    CardStreamRecord& stream = project.Stream({0, 2});
    stream.tuning[2].name.Set("Unused");
    stream.tuning[3].name.Set("Arts");
    // Input 3 is active and its name is listed; input 2 has a name but no such flag, and stays
    // out.
    stream.inputFlags[3].Set(InputFlag::Active);
    const sim::Controller& device = AddNetworkController();
    EXPECT_THAT(ItemsOf(Open(), "transponder"), ElementsAre("Arts", "News"));
    Click(*dialog, "oneTransponder");
    Click(*dialog, "adaptation");
    Type(*dialog, "pid", "1F");
    Snapshot(*dialog, "network_kobo4");

    // The settings reach the project before the save is tried. A failed save therefore keeps the
    // dialog open and sends no file, yet the new values are already there.
    maySave = false;
    prompter.answers = {Answer::Yes};
    Click(*dialog, "close");
    EXPECT_TRUE(dialog->isVisible() && device.network.files.empty());
    EXPECT_EQ(data.nitFlags.Raw(), 0x39);
    // Arts is input 3 of the third slot: 3 * 64 + 3 = 0xC3.
    EXPECT_EQ(data.nitTransponder.card, 0xC3);
    EXPECT_EQ(data.nitPid, 0x1F);

    maySave = true;
    prompter.answers = {Answer::Yes, Answer::Yes};
    Click(*dialog, "transmit");
    EXPECT_FALSE(device.network.files.empty());
    EXPECT_TRUE(link.kobo4LogoutPending);
    Click(*dialog, "close");
    EXPECT_FALSE(dialog->isVisible());
    // Counted over both closings: the question came with the first and not again after the
    // transfer.
    EXPECT_EQ(prompter.Count("programmed not yet"), 1);
}

}  // namespace
}  // namespace nexo
