/*
 * Drives the filter page of the twin card's window, the stream tool and the configuration file
 * against a simulated card. The tests' common state is the card record: the page, the tool and the
 * file decoder change it, and the tests look at it through views on the same bytes. The simulated
 * device holds the streams and keeps what was programmed, so a read can bring back what the tool
 * no longer shows. A test sets up the device and the record first, then calls EnterPage or
 * ReadStream; the helpers that look into the tool need ReadStream before them.
 */
#include <QApplication>

#include "cards/qam/mtp/mtp_file.h"
#include "cards/qam/mtp/stream_tool.h"
#include "cards/qam/twin4_window.h"
#include "core/link/password_gate.h"
#include "core/project/modulator_views.h"
#include "support/card_window_fixture.h"
#include "support/mutation.h"
#include "support/pdf.h"

namespace nexo {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kMtpTab = 2;

// Turns the little-endian words into plain ints, so that the matchers can compare them with number
// literals.
std::vector<int> Numbers(std::span<const Le16> ids) {
    return {ids.begin(), ids.end()};
}

class Mtp : public CardWindowFixture {
protected:
    // The services of input 0 appear in the tool's dropTree, and the PIDs of input 1, the Barker
    // channel, in passTree. The radio service made with 0x500 is where the PID 0x0501 of later
    // tests comes from.
    Mtp() {
        card.tsIdB = 1079;
        card.onIdB = 1;
        device.inputs[0].services = {sim::Service::Tv(0x1001, "One", 0x100),
                                     sim::Service::Tv(0x1002, "Two", 0x200)};
        device.inputs[1].services = {sim::Service::Radio(0x2001, "Barker", 0x500)};
    }

    // Opens the window only if there is none, so a second call leaves the page and comes back to
    // it with the edits kept. The handler for the next dialog is set up before the tabs change, as
    // the change may bring that dialog up; going to tab 0 first makes the second step a real page
    // change.
    void EnterPage(std::function<void(QDialog&)> useTool = [](QDialog&) {}) {
        if (!window)
            OpenWindow<Karte_D_Twin4_Sheet>();
        const NextDialog next(std::move(useTool));
        On(0);
        On(kMtpTab);
        QApplication::processEvents();
    }

    // The texts answer the input prompts in the order in which they come up. A remapping asks for
    // two, the PID and then its target.
    void Add(const QString& list, std::deque<QString> texts) {
        prompter.texts = std::move(texts);
        Click(*window, list + "Add");
        Find<QComboBox>(*window, list).hidePopup();
    }

    // Replaces an earlier tool, so references to widgets or items of that one must not be used
    // afterwards.
    void ReadStream() {
        tool.emplace(context, kSlot);
        Click(*tool, "readStream");
    }

    // Takes the first item at any depth whose text begins with start; there must be one. The tests
    // look an item up again after a switch of the view instead of keeping the reference.
    QTreeWidgetItem& Item(const QString& tree, const QString& start) {
        return *Find<QTreeWidget>(*tool, tree)
                    .findItems(start, Qt::MatchStartsWith | Qt::MatchRecursive)
                    .at(0);
    }
    void Select(const QString& tree, const QString& start) {
        Find<QTreeWidget>(*tool, tree).setCurrentItem(&Item(tree, start));
    }
    // Raises the box's signal by hand, so that a test steps through the measurements one at a time
    // without waiting for them.
    void Measure() { emit Find<mtp::DataRateBox>(*tool, "dataRates").MeasurementDue(); }

    sim::Card& device = AddCard(kSlot, 118);
    MtpView& filters = card.As<MtpView>();
    std::optional<Karte_D_Twin4_SI> tool;
};

TEST_F(Mtp, ThePageEditsSortedListsAndSendsThem) {
    settings.cardSetupFlags.Set(CardSetupFlag::OperatorIdProcessing);
    // Has a bit set above the 13 bits of a PID; after the filters are set, 0x200 is expected in
    // its place.
    filters.useful.pids.Add(0x8200);
    EnterPage();
    // The texts are read as hex and cut to 16 bits: "-1" gives FFFF, "0x12" gives 0012, "xyz"
    // gives 0000 and "12345" gives 2345. "12" is there already and isn't added twice, so the list
    // is full with four IDs and only "7" brings the message.
    for (const char* typed : {"-1", "0x12", "12", "xyz", "12345", "7"})
        Add("caSystemIds", {typed});
    EXPECT_THAT(ItemsOf(*window, "caSystemIds"), ElementsAre("0000", "0012", "2345", "FFFF"));
    EXPECT_THAT(prompter.Shown(), ElementsAre("Max. 4 IDs possible!"));
    // With no text for the second prompt no remapping is made, and the pass list stays empty too.
    // With both texts, the source PID 0500 also enters the pass list.
    Add("remaps", {"500"});
    EXPECT_THAT(ItemsOf(*window, "passPids"), ElementsAre("none"));
    Add("remaps", {"500", "200"});
    EXPECT_THAT(ItemsOf(*window, "passPids"), ElementsAre("0500"));
    EXPECT_THAT(ItemsOf(*window, "remaps"), ElementsAre("0500 ==> 0200"));
    Click(*window, "catProcessing");
    Type(*window, "operatorId", "beef");
    Snapshot(*window, "mtp_page");

    EXPECT_THAT(GroupsOf("setFilters"), ElementsAre(0x69, 0x6B, 0x6B, 0x6D, 0x75, 0x77, 0x43));
    EXPECT_THAT(Numbers(filters.useful.pids.InUse()), ElementsAre(0x200));
    EXPECT_EQ(card.As<TwinOptionsView>().caDescriptorA.operatorId, 0xBEEF);
    // Setting the filters has already sent the edits, so closing asks nothing.
    Click(*window, "close");
    EXPECT_EQ(prompter.Count("Transmit the"), 0);
}

TEST_F(Mtp, SetWritesNothingToAnotherCardType) {
    // The record still says type 118 while the device in the slot is now a 117.
    headEnd.UnitAt(project.AddressOf(kSlot.unit)).Insert(kSlot.slot, 117);
    EnterPage();
    EXPECT_THAT(GroupsOf("setFilters"), IsEmpty());
    EXPECT_EQ(prompter.Count("are not equal!"), 1);
}

TEST_F(Mtp, EditsAreOfferedForTransmissionEvenAfterTheToolWasOpened) {
    EnterPage();
    Add("serviceIds", {"1001"});
    EnterPage();
    prompter.answers = {Answer::Yes};
    // The first close sends the edits on Yes but leaves the window open. The second one finds
    // nothing left to send and closes without asking again, hence the single question.
    EXPECT_THAT(GroupsOf("close"), Contains(0x69));
    EXPECT_TRUE(window->isVisible());
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompter.Count("Transmit the"), 1);
}

TEST_F(Mtp, AFileIsLoadedWholeOrNotAtAll) {
    EXPECT_EQ(mtp::EncodeConfiguration(card).size(), 135u);
    // Taken before the filters are added, so it shows whether a refused file has left anything
    // behind.
    CardRecord loaded = card;
    filters.useful.serviceIds.Add(0x1234);
    filters.barker.remaps.Add({0x500, 0x600});
    Bytes file = mtp::EncodeConfiguration(card);
    // 135 bytes and one service ID and one remapping; the last record, the CA descriptor, ends 7 bytes before
    // the end, where "\r\n[END]" follows, which a file need not have.
    ASSERT_EQ(file.size(), 141u);
    // 135 + 2 for the service ID + 4 for the two PIDs of the remapping = 141, less the 7 bytes of
    // the end mark = 134. From here on a file loads even if it is cut within the end mark.
    constexpr std::size_t kWholeAt = 134;
    for (std::size_t length = 0; length < kWholeAt; ++length)
        EXPECT_FALSE(mtp::DecodeConfiguration(ByteView(file).first(length), true, loaded)) << length;
    EXPECT_TRUE(loaded.As<MtpView>().useful.serviceIds.IsEmpty());
    for (std::size_t length = kWholeAt; length <= file.size(); ++length) {
        // Each length starts from the record without filters; otherwise one good load would hide a
        // later one that does nothing.
        CardRecord taken = loaded;
        EXPECT_TRUE(mtp::DecodeConfiguration(ByteView(file).first(length), true, taken)) << length;
        EXPECT_TRUE(SameBytes(taken, card)) << length;
    }

    // The count follows two headings of 12 characters, three line ends and the one byte of the
    // header: 24 + 6 + 1 = 31. It takes two bytes, so the new IDs go in at 33. With 64 of them
    // (128 bytes) beside the one present, the file really holds the 65 it announces, and only the
    // list's limit of 64 can refuse it.
    constexpr int kServiceCountAt = 31;
    file[kServiceCountAt] = 65;
    file.insert(file.begin() + kServiceCountAt + 2, 128, 0);
    EXPECT_FALSE(mtp::DecodeConfiguration(file, true, loaded));
}

// Written by hand: sections count in the order in which they stand, and a missing one keeps its list.
TEST_F(Mtp, AFileLoadsTheSectionsThatStandInTheirOrder) {
    using namespace std::string_literals;
    filters.barker.pids.Add(0x0500);
    auto& options = card.As<TwinOptionsView>();
    options.caDescriptorA.operatorId = 0x0101;
    // The s suffix keeps the zero bytes, at the first of which a plain literal would end. Numbers
    // stand low byte first: 01 00 is a count of one, 34 12 the ID 0x1234.
    const std::string opIdFirst =
        "[MTP_Header]\r\n\x55\r\n[SID_F_Nutz]\r\n\x01\x00\x34\x12\r\n[PID_F_Nutz]\r\n\x00\x00"
        "\r\n[PID_RM_Barker]\r\n\x00\x00\r\n[OP_ID]\r\n\x80\x02\x17\xEF\xBE"
        "\r\n[CA_SYSTEM_ID]\r\n\x01\x00\x02\x17"s;
    ASSERT_TRUE(mtp::DecodeConfiguration(AsBytes(opIdFirst), true, card));
    EXPECT_THAT(Numbers(filters.useful.serviceIds.InUse()), ElementsAre(0x1234));
    EXPECT_THAT(Numbers(filters.barker.pids.InUse()), ElementsAre(0x0500))
        << "no Barker pass list in the file";
    EXPECT_THAT(Numbers(filters.useful.caSystemIds.InUse()), ElementsAre(0x1702));
    EXPECT_EQ(options.caDescriptorA.operatorId, 0x0101) << "its heading lies behind the position reached";

    // The CA system IDs stand behind [OP_ID], so this cut takes them away as well.
    const std::string withoutCaDescriptor = opIdFirst.substr(0, opIdFirst.find("\r\n[OP_ID]"));
    EXPECT_FALSE(mtp::DecodeConfiguration(AsBytes(withoutCaDescriptor), true, card)) << "cut short";
}

TEST_F(Mtp, ThePageSavesLoadsAndPrints) {
    // Fills the list to its limit; the last two, 0x003F and 0x0040, are looked for in the print.
    for (std::uint16_t id = 1; id <= 64; ++id)
        filters.useful.serviceIds.Add(id);
    filters.barker.remaps.Add({0x500, 0x600});
    EnterPage();
    // One path for each file prompt in turn: a save into a folder that doesn't exist, a save that
    // works and the load of that same file.
    prompter.files = {folder.Path("missing/a.mtp"), folder.Path("a.mtp"), folder.Path("a.mtp")};
    Click(*window, "saveFilters");
    EXPECT_EQ(prompter.Count("could not be written"), 1);
    Click(*window, "saveFilters");
    // Makes the list differ from the file, so that 64 entries afterwards can only come from the
    // load.
    Click(*window, "serviceIdsDelete");
    Click(*window, "loadFilters");
    EXPECT_EQ(ItemsOf(*window, "serviceIds").size(), 64);

    prompter.PrintTo(folder.Path("mtp.pdf"));
    Click(*window, "printFilters");
    const std::string page = PdfPages(folder.Path("mtp.pdf")).value(0).toStdString();
    EXPECT_THAT(page, HasSubstr("0x003F 0x0040\nDrop-Filter of channel A: none"));
    EXPECT_THAT(page, HasSubstr("0x0500=>0x0600"));
}

TEST_F(Mtp, TicksAreProgrammedAndReadBack) {
    // No service of the stream has this ID, so it has no tick in the tree; programming must keep
    // it beside the ticked 0x1002.
    filters.useful.serviceIds.Add(0x7777);
    ReadStream();
    Item("dropTree", "0x1002 - Two").setCheckState(0, Qt::Checked);
    Select("passTree", "PID (0x0501)");
    prompter.texts = {"201"};
    Click(*tool, "remap");
    prompter.answers = {Answer::Yes};
    Click(*tool, "setFilters");
    EXPECT_EQ(prompter.Count("successfully programmed"), 1);
    EXPECT_THAT(Numbers(filters.useful.serviceIds.InUse()), ElementsAre(0x1002, 0x7777));

    // The ticks are taken away on the screen only. The card still has the filters, and reading
    // them must bring back both the tick and the remapping.
    Item("dropTree", "0x1002").setCheckState(0, Qt::Unchecked);
    Item("passTree", "PID (0x0501)").setCheckState(0, Qt::Unchecked);
    Click(*tool, "pidView");
    Click(*tool, "readFilters");
    Click(*tool, "serviceView");
    EXPECT_EQ(Item("dropTree", "0x1002").checkState(0), Qt::Checked);
    EXPECT_EQ(Item("passTree", "PID (0x0501)").text(0), "PID (0x0501) ==> PID (0x0201)");
    EXPECT_EQ(Item("dropTree", "0x1002").child(1)->text(0), "(0x0201) - PCR");
    EXPECT_TRUE(tool->FiltersChanged());
    Item("dropTree", "0x1002").setExpanded(true);
    Snapshot(*tool, "mtp_tool");
}

// The SI processing, a remapping and the PIDs of the useful channel are no changed filters.
TEST_F(Mtp, OnlyTicksOfServicesAndBarkerPidsChangeTheFilters) {
    ReadStream();
    Click(*tool, "siProcessing");
    Select("passTree", "PID (0x0501)");
    prompter.texts = {"201"};
    Click(*tool, "remap");
    Click(*tool, "pidView");
    Find<QTreeWidget>(*tool, "dropTree").topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(tool->FiltersChanged());
    EXPECT_TRUE(filters.flags.Has(MtpFlag::SiProcessingOff));

    // The remapping has left this PID ticked, so this is a real change to a Barker PID.
    Item("passTree", "PID (0x0501)").setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(tool->FiltersChanged());
}

TEST_F(Mtp, TheToolSetsNoFilterWithoutTheProgrammingPassword) {
    ReadStream();
    StoreMtpPassword(project, "secret");
    project.programmingUnlocked = false;
    const std::size_t framesBefore = headEnd.log.Find().size();
    Click(*tool, "setFilters");
    // The password is asked for once and no text is given, so not a single frame may go out.
    EXPECT_EQ(prompter.textRequests.size(), 1U);
    EXPECT_EQ(headEnd.log.Find().size(), framesBefore);
}

TEST_F(Mtp, AReadThatFailsMidwayLosesNoFilter) {
    filters.useful.serviceIds.Add(0x1001);
    ReadStream();
    // The first fault makes the stream read fail, the second the read of the filters.
    headEnd.Inject(sim::Fault::Silence).On({.group = 0x66}).Always();
    headEnd.Inject(sim::Fault::Silence).On({.group = 0x6C}).Always();
    Click(*tool, "readStream");
    Click(*tool, "readFilters");
    EXPECT_THAT(Numbers(filters.useful.serviceIds.InUse()), ElementsAre(0x1001));
    Click(*tool, "close");
    // Looked at again because closing, too, must not store what a half-finished read left in the
    // trees.
    EXPECT_THAT(Numbers(filters.useful.serviceIds.InUse()), ElementsAre(0x1001));
}

// A read gives the components of a filtered service no tick; the first check of the ticks does.
TEST_F(Mtp, AFilteredServicesComponentsAreTickedWhenTheTicksAreChecked) {
    filters.useful.serviceIds.Add(0x1001);
    ReadStream();
    QTreeWidgetItem& one = Item("dropTree", "0x1001 - One");
    EXPECT_EQ(one.checkState(0), Qt::Checked);
    EXPECT_EQ(one.child(0)->checkState(0), Qt::Unchecked);
    Click(*tool, "pidView");
    Click(*tool, "serviceView");
    EXPECT_EQ(Item("dropTree", "0x1001 - One").child(0)->checkState(0), Qt::Unchecked);

    // One changed tick has the whole tree checked, so the components of service One are ticked
    // along with those of Two.
    Item("dropTree", "0x1002 - Two").setCheckState(0, Qt::Checked);
    for (const char* service : {"0x1001 - One", "0x1002 - Two"})
        EXPECT_EQ(Item("dropTree", service).child(1)->checkState(0), Qt::Checked) << service;
    // A component can't be unticked while its service is ticked: the check sets it again.
    Item("dropTree", "0x1001 - One").child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Item("dropTree", "0x1001 - One").child(0)->checkState(0), Qt::Checked);
    // 0x1002 is missing although it is ticked, as ticks alone don't reach the record.
    EXPECT_THAT(Numbers(filters.useful.serviceIds.InUse()), ElementsAre(0x1001));
}

// The services came in before the Barker channel's PIDs failed: they are shown and not read again.
TEST_F(Mtp, AListThatWasReadStaysLoadedWhenALaterOneFails) {
    filters.useful.serviceIds.Add(0x1002);
    headEnd.Inject(sim::Fault::Silence).On({.group = 0x66}).Always();
    ReadStream();
    EXPECT_EQ(Item("dropTree", "0x1002 - Two").checkState(0), Qt::Checked);
    headEnd.ClearFaults();
    headEnd.log.Clear();
    // Switching the view reads only what is still lacking: no frame of group 60 for the services,
    // but group 66 once more for the Barker PIDs.
    Click(*tool, "serviceView");
    EXPECT_EQ(headEnd.log.Count({.group = 0x60}), 0);
    EXPECT_GT(headEnd.log.Count({.group = 0x66}), 0);
    Click(*tool, "close");
    EXPECT_THAT(Numbers(filters.useful.serviceIds.InUse()), ElementsAre(0x1002));
}

TEST_F(Mtp, NoMorePidsCanBeTickedThanTheCardTakes) {
    // 48 more PIDs, so that the tree has enough rows for the 33 ticks below. Rows 0 to 31 use up
    // the 32 filters, and the tick of row 32 is taken back.
    for (int pid = 0x600; pid < 0x630; ++pid)
        device.inputs[1].otherPids.push_back(pid);
    ReadStream();
    for (int row = 0; row < 33; ++row)
        Find<QTreeWidget>(*tool, "passTree").topLevelItem(row)->setCheckState(0, Qt::Checked);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Max. 32 PID-Filters are possible!"));
    EXPECT_EQ(Find<QTreeWidget>(*tool, "passTree").topLevelItem(32)->checkState(0), Qt::Unchecked);
}

TEST_F(Mtp, ACardWithoutInformationIsGivenUp) {
    device.inputs[0].ready = false;
    ReadStream();
    Click(*tool, "pidView");
    // The exact list also shows that the view switch after the failed read brings no further
    // messages.
    EXPECT_THAT(prompter.Shown(), ElementsAre("The Card could not receive transport stream information!",
                                              "Please check the SAT-Signal of channel A source!"));
}

TEST_F(Mtp, NewServicesAreAnnouncedButNotAfterARestart) {
    ReadStream();
    prompter.answers = {Answer::Yes};
    Click(*tool, "reset");
    device.inputs[0].newServices = true;
    // Four polls after the restart pass without an announcement, even though the card reports new
    // services.
    for (int poll = 0; poll < 4; ++poll)
        tool->PollCard();
    EXPECT_FALSE(FindWidget(*tool, "newInformation").isVisible());

    device.inputs[0].services.push_back(sim::Service::Radio(0x1003, "Three", 0x300));
    device.inputs[0].newServices = true;
    tool->PollCard();
    EXPECT_TRUE(FindWidget(*tool, "newInformation").isVisible());
    Click(*tool, "readStream");
    // Only the service that the earlier read didn't have is underlined.
    EXPECT_TRUE(Item("dropTree", "0x1003").font(0).underline());
    EXPECT_FALSE(Item("dropTree", "0x1001").font(0).underline());
}

TEST_F(Mtp, DataRatesAreMeasured) {
    card.inputSymbolRateA = Bcd4::FromWord(0x2750);
    card.codeRateA = CodeRateCode::Rate3_4;
    // Without a fixed code rate no data rate can be worked out, so channel B's value stays empty.
    card.codeRateB = CodeRateCode::Auto;
    card.outputSymbolRateA = Bcd4::FromWord(0x6875);
    card.modulationA.SetCode(ModulationCode::Qam64);
    ReadStream();
    Click(*tool, "measure");
    Select("dropTree", "(0x0102)");
    Measure();
    EXPECT_EQ(TextOf(*tool, "pidCaption"), "PID (0x0102):");
    Measure();
    // 27500 x 3/4 x 2 x 188/204 = 38015 kbit/s, of which half is measured: 19.007. The output
    // carries 6875 x 188/204 x 6 = 38015 kbit/s as well, so channel A fills 50.0% of it.
    const std::pair<const char*, const char*> expected[] = {
        {"channelAPercent", "50.0%"}, {"channelAValue", "19.007"}, {"channelBValue", ""},
        {"outputPercent", "60.0%"},   {"pidValue", "1.485"},       {"fifoValue", "99"},
    };
    for (const auto& [label, text] : expected)
        EXPECT_EQ(TextOf(*tool, label), text) << label;
    Click(*tool, "measure");
    EXPECT_EQ(TextOf(*tool, "fifoValue"), "");
}

// 27,50 MS/s at the code rate 0x45, four fifths: 27500 x 4/5 x 2 x 188/204 = 40549 kbit/s, with all 1024
// packets counted; 6,900 MS/s of 64 QAM carry 6900 x 188/204 x 6 = 38153 kbit/s, so the channel fills 106.3%.
TEST_F(Mtp, EveryCodeRateGivesItsRateAndARefusedPidIsAskedForOnce) {
    card.inputSymbolRateA = Bcd4::FromWord(0x2750);
    card.codeRateA = static_cast<CodeRateCode>(0x45);
    card.outputSymbolRateA = Bcd4::FromWord(0x6900);
    card.modulationA.SetCode(ModulationCode::Qam64);
    device.inputs[0].totalPackets = 1024;
    ReadStream();
    Click(*tool, "measure");
    Measure();
    EXPECT_EQ(TextOf(*tool, "channelAPercent"), "106.3%");
    EXPECT_EQ(TextOf(*tool, "channelAValue"), "40.549");

    // The card answers with the code FF and a byte behind it: not ready.
    headEnd.Script({.group = 0x6F}, [](const sim::Request& request) {
        return sim::Reply::Data(sim::Packer().Byte(request.data.at(0)).Byte(2).Byte(0xFF).Byte(0).Done());
    });
    Select("dropTree", "(0x0102)");
    // The first refusal drops the selected PID, and the caption returns to its text without one.
    // The two later ticks therefore send no request and show no second message.
    for (int tick = 0; tick < 3; ++tick)
        Measure();
    EXPECT_EQ(prompter.Count("Karte nicht bereit!"), 1);
    EXPECT_EQ(headEnd.log.Count({.group = 0x6F}), 1);
    EXPECT_EQ(TextOf(*tool, "pidCaption"), "Selektierte PID:");
}

// The lone code FF, count 1, is the card's busy answer to any group: it is sent five times, 3000 ms apart on
// this card, and then the communication error is asked about. The measurement tells nothing of its own.
TEST_F(Mtp, ALoneFfToTheMeasuredPidIsBusyAndEndsInTheCommunicationQuestion) {
    ReadStream();
    Click(*tool, "measure");
    // Measured once with no PID selected, before the script is in place, so the sends recorded
    // below belong to the PID alone.
    Measure();
    std::vector<Milliseconds> sends;
    headEnd.Script({.group = 0x6F}, [&](const sim::Request& request) {
        sends.push_back(clock.Now());
        return sim::Reply::Data(sim::Packer().Byte(request.data.at(0)).Byte(1).Byte(0xFF).Done());
    });
    prompter.messages.clear();
    Select("dropTree", "(0x0102)");
    // This one call covers all five sends; the waits between them pass on the test's clock.
    Measure();
    ASSERT_EQ(sends.size(), 5u);
    for (std::size_t i = 1; i < sends.size(); ++i)
        EXPECT_EQ(sends[i] - sends[i - 1], 3000ms);
    EXPECT_EQ(prompter.Shown(),
              QStringList{"Error during data communication!\n\nRetry?\n\n\n\nIf the error occurs "
                          "repeatedly, please check if the software\nversions of the connected "
                          "devices are up-to-date!"});
    EXPECT_EQ(prompter.Count("Karte nicht bereit!"), 0);
}

TEST_F(Mtp, ADamagedFileIsLoadedWholeOrNotAtAll) {
    const CardRecord empty = card;
    filters.useful.serviceIds.Add(0x1001);
    filters.useful.pids.Add(0x200);
    filters.barker.pids.Add(0x500);
    filters.useful.caSystemIds.Add(0x1702);
    // Encoded before the loop, which overwrites the record for each damaged copy.
    const Bytes intact = mtp::EncodeConfiguration(card);
    ForEachDamaged(AsChars(intact), 300, [&](const std::string& file) {
        // Without this a file that loads would leave its filters in the record, and the comparison
        // after the next refusal would fail.
        card = empty;
        if (mtp::DecodeConfiguration(AsBytes(file), true, card))
            EXPECT_TRUE(mtp::DecodeConfiguration(mtp::EncodeConfiguration(card), true, card));
        else
            EXPECT_TRUE(SameBytes(card, empty));
    });
}

}  // namespace
}  // namespace nexo
