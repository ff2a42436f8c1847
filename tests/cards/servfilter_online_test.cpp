/*
 * Drives the online routing page, alone and inside the card's window, against a simulated card
 * whose inputs can lose their signal, stay unready or announce new services. A click on the read
 * button fills the live service information and the trees, ticks change what an output passes, and
 * Store turns them into serviceFilter records. The page does part of its work on a timer tick, so
 * tests call ServeRequests to run it at once, or shorten the timers they find. Most assertions
 * compare the stored record with what comes back from the card.
 */
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "cards/routing/service_filter_online_page.h"
#include "cards/routing/service_filter_online_read.h"
#include "cards/servfilter/servfilter_window.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/card_stream_record.h"
#include "simulator/sample_head_end.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;

class ServiceFilterOnline : public UiFixture {
protected:
    static constexpr SlotId kSlot{0, 0};

    // The card and the input flags are set up before the page is made and loaded. Nothing is read
    // yet: a test that needs stream information clicks the read button itself.
    void SetUp() override {
        installed = &sim::FillWithSamples(AddCard(kSlot, 250));
        for (const int input : {0, 1}) {
            stream.inputFlags[input].Set(InputFlag::Active);
            stream.serviceFilter[input][input].flags.Set(FilterFlag::Drop);
        }
        page = std::make_unique<Karte_ServFilter_Online>(context, kSlot, activeTab);
        page->Load();
        page->resize(1100, 560);
        page->show();
    }

    // Both output tabs hold trees of the same names, so the search starts at the tab in front.
    // Bringing that tab forward is a side effect the tests rely on, as the page builds what an
    // output carries just for the one in front.
    QTreeWidget& TreeOf(int output, const char* name) {
        Find<QTabWidget>(*page, "outputs").setCurrentIndex(output);
        return *Find<QTabWidget>(*page, "outputs").currentWidget()->findChild<QTreeWidget*>(name);
    }

    // Gives the texts of the services below the root. The list is empty both for a tree without a
    // root and for one whose root is the message about absent information, as that has no
    // children.
    QStringList Services(int output, const char* tree) {
        QStringList texts;
        const QTreeWidgetItem* root = TreeOf(output, tree).topLevelItem(0);
        for (int s = 0; root && s < root->childCount(); ++s)
            texts << root->child(s)->text(0);
        return texts;
    }

    CardStreamRecord& stream = project.Stream(kSlot);
    CardRecord& card = project.Card(kSlot);
    sim::Card* installed = nullptr;
    int activeTab = 0;
    std::unique_ptr<Karte_ServFilter_Online> page;
};

TEST_F(ServiceFilterOnline, ReadsBothInputsAndStoresADroppedComponentThatProgrammingKeeps) {
    EXPECT_EQ(TreeOf(0, "serviceTree").topLevelItem(0)->text(0), "No stream informations present!");
    // A name that no service has, to show whether output B has been built yet.
    card.streamNamesB[0].Set("Old B");
    Click(*page, "readStreamInformation");
    EXPECT_TRUE(prompter.Shown().empty()) << prompter.Shown().join('\n').toStdString();
    EXPECT_EQ(Services(0, "serviceTree").size(), 4);
    EXPECT_EQ(Services(0, "outputTree").size(), 4);
    EXPECT_FALSE(card.streamNamesA[0].IsEmpty());
    // Only the output in front builds what it carries, and names the card's programs after it.
    EXPECT_EQ(card.streamNamesB[0], "Old B");
    EXPECT_EQ(Services(1, "serviceTree").first(), "0x6E29 - Sport Live");
    // Runs the page's tick by hand: the service tree is there as soon as the tab is in front, the
    // output tree after the tick.
    page->ServeRequests();
    EXPECT_EQ(Services(1, "outputTree").size(), 3);
    EXPECT_EQ(card.streamNamesB[0], "Sport Live");

    QTreeWidgetItem* audio = TreeOf(1, "serviceTree").topLevelItem(0)->child(0)->child(3);
    ASSERT_TRUE(audio->text(0).contains("Audio")) << audio->text(0).toStdString();
    audio->setCheckState(0, Qt::Unchecked);
    Snapshot(*page, "servfilter_online");
    ASSERT_TRUE(page->Store());

    const ServiceFilterRecord& filter = stream.serviceFilter[1][1];
    ASSERT_EQ(filter.count, 1);
    // 28201 is 0x6E29, the service shown as Sport Live. In drop mode the record lists what is
    // taken out, so one cleared audio gives one service with one component, and output A, where
    // nothing was cleared, has no entry.
    EXPECT_EQ(filter.entry[0].serviceId, 28201);
    ASSERT_EQ(filter.entry[0].InUse().size(), 1u);
    // filter refers to the record that is cleared below, so the comparison needs a copy.
    const ServiceFilterRecord stored = filter;
    EXPECT_EQ(stream.serviceFilter[0][0].count, 0);

    ASSERT_TRUE(WriteTsCardTables(link, kSlot, progress).Ok());
    stream.serviceFilter[1][1] = {};
    ASSERT_TRUE(ReadTsCardTables(link, kSlot, progress).Ok());
    EXPECT_EQ(std::memcmp(&stream.serviceFilter[1][1], &stored, sizeof stored), 0);

    // Shown again, the same audio is dropped.
    page->Load();
    EXPECT_EQ(TreeOf(1, "serviceTree").topLevelItem(0)->child(0)->child(3)->checkState(0), Qt::Unchecked);
}

TEST_F(ServiceFilterOnline, AReadThatFailsMidwayLeavesTheRoutingAsItWas) {
    Click(*page, "readStreamInformation");
    // Dropping a service gives the record an entry, so that a routing lost in the failed read
    // would show.
    TreeOf(0, "serviceTree").topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
    ASSERT_TRUE(page->Store());
    const ServiceFilterRecord stored = stream.serviceFilter[0][0];
    ASSERT_EQ(stored.count, 1);

    // The refusals start after some requests have been answered, so the read breaks off when part
    // of the information is already in.
    headEnd.Inject(sim::Fault::Refuse).On({.command = 4}).After(3).Always();
    Click(*page, "readStreamInformation");
    EXPECT_GE(prompter.Count("Error during data communication!"), 1)
        << prompter.Shown().join("|").toStdString();
    // Store succeeds after the failed read too, and must write the old routing instead of an empty
    // one.
    ASSERT_TRUE(page->Store());
    EXPECT_EQ(std::memcmp(&stream.serviceFilter[0][0], &stored, sizeof stored), 0);
}

TEST_F(ServiceFilterOnline, InputsWithoutSignalOrInformationAreReportedAndOfferedAgain) {
    installed->inputs[0].signal = false;
    installed->inputs[1].ready = false;
    // Answers in the order of the messages: Ok for the missing signal on input A, then No to the
    // retry for input B, which ends the read after one attempt.
    prompter.answers = {Answer::Ok, Answer::No};
    Click(*page, "readStreamInformation");
    EXPECT_EQ(prompter.Count("No Input signal!"), 1);
    EXPECT_EQ(prompter.Count("Reading of the service information\nof the following input channels failed:\n\n"
                             "Input channel B\n\nRetry?"),
              1);
    EXPECT_EQ(TreeOf(1, "serviceTree").topLevelItem(0)->text(0), "No stream informations present!");
}

// The time counts from before the identification, which the card answers here after 1.5 s: the inputs are
// polled at 1.5, 2.5 ... s (after a restart at 4.5, 5.5 ... s) until the time is up.
TEST_F(ServiceFilterOnline, AfterARestartTheReadWaitsAndAllowsMoreTime) {
    installed->inputs[1].ready = false;
    const struct {
        bool restarted;
        // The time allowed for the read. It ends with the first poll after that: 1.5 s plus four
        // polls is 5.5 s, and after a restart 4.5 s plus sixteen is 20.5 s, hence the 500 ms added
        // below.
        Milliseconds least;
    } reads[] = {{true, 20s}, {false, 5s}};
    for (const auto& [restarted, least] : reads) {
        // The allowance holds for one read. The second pass does not ask for it and is back at 5
        // s, although the same page was given 20 s before.
        if (restarted)
            page->AllowRestartTime();
        headEnd.Inject(sim::Fault::LateReply).DelayMs(1500).On({.command = 230});
        const Milliseconds start = clock.Now();
        Click(*page, "readStreamInformation");
        EXPECT_EQ(clock.Now() - start, least + 500ms);
    }
    EXPECT_EQ(prompter.Count("Input channel B"), 2);
}

TEST_F(ServiceFilterOnline, NewServicesAndALostSignalAreToldOnce) {
    Click(*page, "readStreamInformation");
    const auto& label = Find<QLabel>(*page, "newInformation");
    // Finds the page's check for news by its interval of 10 s, shortens it to 5 ms and waits long
    // enough for it to run. A timer shortened before no longer matches and simply goes on ticking.
    const auto check = [&] {
        for (QTimer* timer : page->findChildren<QTimer*>()) {
            if (timer->isActive() && timer->interval() == 10000)
                timer->setInterval(5);
        }
        QTest::qWait(40);
        return label.isVisible();
    };
    EXPECT_FALSE(check());
    installed->inputs[0].signal = false;
    EXPECT_TRUE(check());

    // The next read hides it; the same loss, reported by the read, is not told again.
    prompter.answers = {Answer::Ok};
    Click(*page, "readStreamInformation");
    EXPECT_EQ(prompter.Count("No Input signal!"), 1);
    EXPECT_FALSE(check());
    // New services are told although the loss on the other input is still there and already known.
    installed->inputs[1].newServices = true;
    EXPECT_TRUE(check());
}

// A loss is told once while the input stays in use; taken out of use, the input forgets it, so that a loss
// after it is back in use is told again.
TEST_F(ServiceFilterOnline, AnInputOutOfUseForgetsItsReportedLossOfSignal) {
    // Carries what has been told from one poll to the next. The test owns it and calls the poll
    // directly, so no page or timer comes in between.
    routing::OnlineReadState state;
    const auto poll = [&] {
        return routing::PollNewServiceInformation(link, kSlot, state, kServiceFilterStream.inputs);
    };
    installed->inputs[1].signal = false;
    EXPECT_EQ(poll(), routing::PollResult::NewInformation);
    EXPECT_EQ(poll(), routing::PollResult::Nothing);
    stream.inputFlags[1].Clear(InputFlag::Active);
    // This poll is needed: the state is handed to nothing else, so an input taken out of use and
    // put back between two polls would go unnoticed.
    EXPECT_EQ(poll(), routing::PollResult::Nothing);
    stream.inputFlags[1].Set(InputFlag::Active);
    EXPECT_EQ(poll(), routing::PollResult::NewInformation);
}

TEST_F(ServiceFilterOnline, UnusedInputsAreLeftOutUnlessTheSplitterFeedsThem) {
    for (const int input : {0, 1})
        stream.inputFlags[input].Clear(InputFlag::Active);
    // The pass without the splitter comes first, while no information has been read, so an empty
    // record shows that input B was left out.
    for (const bool splitter : {false, true}) {
        stream.mode.options.Set(HardwareOption::TsSplitter, splitter);
        Click(*page, "readStreamInformation");
        EXPECT_TRUE(prompter.Shown().empty());
        EXPECT_EQ(context.live.liveServiceInfo[1][1].IsFilled(), splitter);
        EXPECT_EQ(Services(0, "serviceTree").size(), splitter ? 4 : 0);
    }
}

TEST_F(ServiceFilterOnline, MeasuredRatesAppearInBothTrees) {
    // Gives the rate limit checked below: 6.900 MS/s times 8 bits for 256-QAM is 55.2 Mbit/s, of
    // which 188 of 204 bytes are payload, which makes 50.871.
    card.outputSymbolRateA = Bcd4(0x69, 0x00);
    card.modulationA.SetCode(ModulationCode::Qam256);
    QWidget& output = *Find<QTabWidget>(*page, "outputs").widget(0);
    // Shortens the 1.5 s measuring timer to 5 ms and waits 60 ms, enough for the tick that sends
    // the PIDs and the one that reads their counts.
    const auto measure = [&] {
        for (QTimer* timer : page->findChildren<QTimer*>()) {
            if (timer->isActive() && timer->interval() == 1500)
                timer->setInterval(5);
        }
        QTest::qWait(60);
    };
    // Counts read before any stream information show nothing.
    Click(output, "measureDataRate");
    measure();
    EXPECT_TRUE(Find<QLabel>(output, "maxRate").isHidden());

    Click(*page, "readStreamInformation");
    // The box was clicked on output A; output B's follows it.
    EXPECT_TRUE(
        Find<QTabWidget>(*page, "outputs").widget(1)->findChild<QCheckBox*>("measureDataRate")->isChecked());
    // The first tick tells the card what to count, the next reads the counts.
    measure();
    EXPECT_FALSE(installed->inputs[0].measuredPids.empty() || installed->inputs[1].measuredPids.empty());
    ASSERT_TRUE(Services(0, "outputTree").first().contains("Mbs"))
        << Services(0, "outputTree").first().toStdString();
    EXPECT_TRUE(TreeOf(0, "outputTree").topLevelItem(0)->text(0).endsWith(" Mbps"));
    EXPECT_EQ(Find<QLabel>(output, "maxRate").text(), "Max. valid data rate:\n50.871 Mbps");
    Snapshot(*page, "servfilter_online_rates");

    // A tree built anew after a change of selection shows the sums again only with the next counts.
    for (QTimer* timer : page->findChildren<QTimer*>()) {
        // An interval of 5 marks the timers that measure shortened. Stopped, they cannot bring in
        // new counts that would put the rates back before the labels are checked.
        if (timer->interval() == 5)
            timer->stop();
    }
    TreeOf(0, "serviceTree").topLevelItem(0)->child(0)->child(3)->setCheckState(0, Qt::Unchecked);
    page->ServeRequests();
    EXPECT_EQ(TreeOf(0, "outputTree").topLevelItem(0)->text(0), "TS-ID:0x044D   ON-ID:0x0001");
    EXPECT_FALSE(Services(0, "outputTree").first().contains("Mbs"));

    // A service dropped reads without its rate until the next counts relabel it; the others keep theirs.
    const QString passedBefore = Services(0, "serviceTree").at(0);
    // Makes sure the service has a rate to lose; otherwise the check after dropping it would prove
    // nothing.
    ASSERT_TRUE(Services(0, "serviceTree").at(1).contains(" Mbps - "));
    TreeOf(0, "serviceTree").topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
    page->ServeRequests();
    EXPECT_EQ(Services(0, "serviceTree").at(1), "0x6DC6 - News 24");
    EXPECT_EQ(Services(0, "serviceTree").at(0), passedBefore);
}

// Once its boxes were taken, the root looks passed whatever its box shows, until the tree is built anew.
TEST_F(ServiceFilterOnline, ATakenRootKeepsThePassedLook) {
    Click(*page, "readStreamInformation");
    // The page takes the ticked boxes here, which gives the root its passed look before the box is
    // cleared.
    page->ServeRequests();
    QTreeWidgetItem* root = TreeOf(0, "serviceTree").topLevelItem(0);
    root->setCheckState(0, Qt::Unchecked);
    page->ServeRequests();
    // Looked up again, since the tick may have replaced the items of the tree.
    root = TreeOf(0, "serviceTree").topLevelItem(0);
    EXPECT_EQ(root->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(root->font(0).bold());
    EXPECT_EQ(root->foreground(0).color(), QColor(0x00, 0xB0, 0x50));
    // The services do lose the look when the root's box is cleared, which sets them apart from the
    // root.
    EXPECT_FALSE(root->child(0)->font(0).bold());
}

TEST_F(ServiceFilterOnline, TheMouseLeavingTheServiceTreeEndsItsSelection) {
    Click(*page, "readStreamInformation");
    QTreeWidget& tree = TreeOf(0, "serviceTree");
    QTreeWidgetItem* service = tree.topLevelItem(0)->child(0);
    tree.setCurrentItem(service);
    // visualItemRect is in the coordinates of the viewport, not of the tree, so the viewport does
    // the mapping.
    QCursor::setPos(tree.viewport()->mapToGlobal(tree.visualItemRect(service).center()));
    // The tick is where the page looks at the mouse, so the test needs no waiting: the selection
    // must survive it here and be gone after the one below.
    page->ServeRequests();
    EXPECT_TRUE(service->isSelected()) << "the mouse rests on it";

    QCursor::setPos(Find<QPushButton>(*page, "readStreamInformation").mapToGlobal(QPoint(2, 2)));
    page->ServeRequests();
    EXPECT_THAT(tree.selectedItems(), testing::IsEmpty());
}

TEST_F(ServiceFilterOnline, TheTreesScrollRatherThanCutTheirTexts) {
    // The smallest size the layout allows, set before the read so that the trees are filled while
    // they are narrow.
    page->resize(page->minimumSizeHint());
    Click(*page, "readStreamInformation");
    for (const char* name : {"serviceTree", "outputTree"}) {
        QTreeWidget& tree = TreeOf(0, name);
        tree.expandAll();
        QApplication::processEvents();
        // What the widest item needs, its indentation included.
        const int widest = static_cast<QAbstractItemView&>(tree).sizeHintForColumn(0);
        EXPECT_GE(tree.columnWidth(0), widest) << name;
        // Measured in characters of the tree's own font, so the limit holds whatever font the
        // tests run with.
        EXPECT_GE(tree.width(), 50 * tree.fontMetrics().averageCharWidth()) << name;
    }
}

// Runs the page inside the real window, where changing pages stores and the buttons program and
// read the card.
class ServiceFilterOnlineWindow : public CardWindowFixture {};

TEST_F(ServiceFilterOnlineWindow, RoutingLeftOnThePageIsProgrammedAndReadBack) {
    sim::FillWithSamples(AddCard(kSlot, 249));
    CardStreamRecord& stream = project.Stream(kSlot);
    for (const int input : {0, 1})
        stream.inputFlags[input].Set(InputFlag::Active);
    stream.mode.options.Set(HardwareOption::CiHardware);
    // With SI/PSI processing off, the SI page, which stores as the window opens, would have each output
    // pass its input whole.
    for (const int output : {0, 1})
        stream.siConfig[output].switches.Set(SiSwitch::SiProcessing);
    QWidget& window = OpenWindow<Karte_ServFilter_Sheet>();
    auto& pages = Find<QTabWidget>(window, "pages");
    auto* online = window.findChild<Karte_ServFilter_Online*>();
    pages.setCurrentWidget(online);
    Click(*online, "readStreamInformation");

    // Pass-Filter mode: ticking a service passes it, and with it its components but the one cleared.
    auto& outputs = Find<QTabWidget>(*online, "outputs");
    outputs.setCurrentIndex(1);
    // The page takes each change on its next tick.
    online->ServeRequests();
    // Drop is not set in this test, so services start unticked and the record lists what is
    // passed.
    QTreeWidgetItem* service =
        outputs.currentWidget()->findChild<QTreeWidget*>("serviceTree")->topLevelItem(0)->child(1);
    service->setCheckState(0, Qt::Checked);
    online->ServeRequests();
    service->child(3)->setCheckState(0, Qt::Unchecked);
    Snapshot(window, "servfilter_window_online");
    // Leaving the online page stores its routing, so the test never calls Store itself.
    pages.setCurrentIndex(pages.count() - 1);
    Snapshot(window, "servfilter_window_cam");
    pages.setCurrentIndex(0);

    const ServiceFilterRecord& filter = stream.serviceFilter[1][1];
    ASSERT_EQ(filter.count, 1);
    // 28202 is 0x6E2A, the second service of input B.
    EXPECT_EQ(std::tuple(int(filter.entry[0].serviceId), filter.entry[0].selection.Raw()),
              std::tuple(28202, 0x82));
    const ServiceFilterRecord stored = filter;
    Click(window, "program");
    ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
    // Cleared so that a match after the read can come from the card alone.
    stream.serviceFilter[1][1] = {};
    Click(window, "read");
    EXPECT_EQ(std::memcmp(&stream.serviceFilter[1][1], &stored, sizeof stored), 0);
}

}  // namespace
}  // namespace nexo
