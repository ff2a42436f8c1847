#include <QApplication>

#include "cards/router/online_page.h"
#include "cards/router/router_window.h"
#include "core/project/card_stream_record.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class OnlinePage : public CardWindowFixture {
protected:
    OnlinePage() : simCard(AddCard(kSlot, 248)) {
        simCard.inputs[0].services = {sim::Service::Tv(0x10, "One", 0x100),
                                      sim::Service::Radio(0x20, "Two", 0x200)};
        simCard.inputs[1].services = {sim::Service::Tv(0x30, "Three", 0x300)};
        simCard.inputs[0].otherPids = {0x0700};
        for (const int input : {0, 1})
            stream.inputFlags[input].Set(InputFlag::Active);
        // Each output passes its own input.
        for (int output = 0; output < kStreamOutputCount; ++output)
            stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop);
    }

    Karte_Router_Online& Open() {
        OpenWindow<Karte_Router_Sheet>();
        auto& pages = Find<QTabWidget>(*window, "pages");
        online = window->findChild<Karte_Router_Online*>();
        pages.setCurrentWidget(online);
        return *online;
    }

    // The output's tab in front.
    OnlineOutputPage& Output(int output) {
        auto& outputs = Find<QTabWidget>(*online, "outputs");
        outputs.setCurrentIndex(output);
        online->ServeRequests();
        return *online->CurrentOutputPage();
    }

    QTreeWidgetItem* Item(QWidget& page, const QString& tree, const QString& start) {
        const auto found =
            Find<QTreeWidget>(page, tree).findItems(start, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.at(0);
    }

    QStringList Texts(QWidget& page, const QString& tree) {
        QStringList texts;
        for (QTreeWidgetItemIterator it(&Find<QTreeWidget>(page, tree)); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }

    // The user clicks the check box of a row.
    void Toggle(QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        item->treeWidget()->setCurrentItem(item);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        online->ServeRequests();
    }

    void Leave() { On(0); }

    sim::Card& simCard;
    CardStreamRecord& stream = project.Stream(kSlot);
    Karte_Router_Online* online = nullptr;
};

TEST_F(OnlinePage, RoutingEditedOnTheLiveStreamsIsProgrammedAndReadBack) {
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputB = Output(1);
    Click(outputB, "inputA");
    online->ServeRequests();
    Toggle(Item(outputB, "passList", "0x0010 - One"));

    // In the PID view, a PID of the input that no service uses gets a new number.
    Click(outputB, "pidView");
    online->ServeRequests();
    QTreeWidgetItem* loose = Item(outputB, "passList", "PID (0x0700");
    ASSERT_NE(loose, nullptr);
    loose->treeWidget()->setCurrentItem(loose);
    prompter.texts = {"0777"};
    Click(outputB, "remapping");
    online->ServeRequests();
    online->ServeRequests();
    EXPECT_THAT(Texts(outputB, "outputStream"),
                testing::Contains("[A] PID (0x0777) - Original PID (0x0700)"));
    Leave();

    const ServiceFilterRecord& filter = stream.serviceFilter[1][0];
    EXPECT_FALSE(filter.flags.Has(FilterFlag::Drop));
    ASSERT_EQ(filter.count, 1);
    EXPECT_EQ(filter.entry[0].serviceId, 0x10);
    EXPECT_TRUE(filter.entry[0].IsWholeService());
    ASSERT_EQ(stream.pidRemap[1][0].count, 1);
    EXPECT_EQ(stream.pidRemap[1][0].entry[0].to, 0x0777);
    EXPECT_TRUE(stream.serviceFilter[1][1].flags.Has(FilterFlag::Drop)) << "input B still passes whole";
    EXPECT_TRUE(project.IsModified());

    // The card keeps the lists; the mode of a PID filter is its service filter's.
    const auto routing = [&] {
        std::vector<std::vector<int>> pidLists;
        for (const auto& output : stream.pidFilter) {
            for (const PidFilterRecord& filter : output)
                pidLists.emplace_back(filter.InUse().begin(), filter.InUse().end());
        }
        return std::tuple(Bytes(BytesOf(stream.serviceFilter).begin(), BytesOf(stream.serviceFilter).end()),
                          pidLists, Bytes(BytesOf(stream.pidRemap).begin(), BytesOf(stream.pidRemap).end()),
                          Bytes(BytesOf(stream.serviceRemap).begin(), BytesOf(stream.serviceRemap).end()));
    };
    const auto programmed = routing();
    Click(*window, "program");
    stream.serviceFilter = {};
    stream.pidFilter = {};
    stream.pidRemap = {};
    Click(*window, "read");
    EXPECT_EQ(routing(), programmed);
}

TEST_F(OnlinePage, AReadThatFailsHalfwayLeavesTheRoutingAsItWas) {
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    Toggle(Item(outputA, "passList", "0x0020 - Two"));
    Leave();
    const ServiceFilterRecord before = stream.serviceFilter[0][0];
    ASSERT_EQ(before.count, 1);

    On(Find<QTabWidget>(*window, "pages").indexOf(online));
    simCard.inputs[0].services.pop_back();
    headEnd.Inject(sim::Fault::Silence).On({.command = sim::command::kTableBlock}).From(3);
    Click(*online, "readStreamInformation");
    headEnd.ClearFaults();
    online->ServeRequests();
    Leave();
    EXPECT_EQ(Bytes(BytesOf(stream.serviceFilter[0][0]).begin(), BytesOf(stream.serviceFilter[0][0]).end()),
              Bytes(BytesOf(before).begin(), BytesOf(before).end()));
}

TEST_F(OnlinePage, TabsFollowTheOutputsOfTheCard) {
    stream.inputFlags[2].Set(InputFlag::Active);  // else the offline page empties its filters on opening
    Open();
    auto& outputs = Find<QTabWidget>(*online, "outputs");
    EXPECT_EQ(outputs.count(), 4);
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing);
    stream.mode.asiMode.Set(AsiModeFlag::TwoAsiInputs);
    outputs.setCurrentIndex(1);
    online->ServeRequests();
    online->Load();
    EXPECT_EQ(outputs.count(), 2);
    EXPECT_EQ(outputs.currentIndex(), 1);
    EXPECT_EQ(stream.serviceFilter[2][2].flags.Raw(), 1) << "kept until the page is left";
    online->Store();
    EXPECT_EQ(stream.serviceFilter[2][2].flags.Raw(), 0);
}

TEST_F(OnlinePage, TheMeasurementRunsForAllOutputsAndShowsRates) {
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    Click(outputA, "measureRates");
    online->ServeRequests();
    EXPECT_TRUE(
        Find<QCheckBox>(*online->findChild<OnlineOutputPage*>("outputB"), "measureRates").isChecked());
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    EXPECT_EQ(simCard.inputs[0].measuredPids.size(), live.livePidInfo[0][0].pids.size());
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    EXPECT_TRUE(Find<QLabel>(outputA, "maxRate").isVisibleTo(&outputA));
    EXPECT_THAT(Texts(outputA, "passList").join("\n").toStdString(), testing::HasSubstr(" Mbps"));

    Snapshot(*window, "router_online_service_view");
    Click(outputA, "pidView");
    online->ServeRequests();
    Snapshot(*window, "router_online_pid_view");

    headEnd.Inject(sim::Fault::Silence).Always();
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    headEnd.ClearFaults();
    EXPECT_FALSE(Find<QLabel>(outputA, "maxRate").isVisibleTo(&outputA)) << "a failed read stops it";
}

// The service view's pass list holds no PID rows; the ticks between two polls must not take it for a list
// that no longer fits, rebuild it, and so drop the rates of the output stream and fold up the services.
TEST_F(OnlinePage, TheServiceViewKeepsItsRatesAndOpenServicesBetweenPolls) {
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    Click(outputA, "measureRates");
    online->ServeRequests();
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    QTreeWidgetItem* one = Item(outputA, "passList", "0x0010 - ");
    ASSERT_NE(one, nullptr);
    one->setExpanded(true);

    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    online->ServeRequests();
    EXPECT_EQ(Item(outputA, "passList", "0x0010 - "), one);
    EXPECT_TRUE(one->isExpanded());
    EXPECT_THAT(
        Texts(outputA, "outputStream").join('|').toStdString(),
        testing::ContainsRegex(R"(^TS-ID:0x[0-9A-F]{4}   ON-ID:0x[0-9A-F]{4} - [0-9]+\.[0-9]{3} Mbps\|)"
                               R"(\[A\] - 0x0010 - [0-9]+\.[0-9]{3} Mbs - One)"));
}

TEST_F(OnlinePage, AServiceWithANewIdShowsNoRateInTheOutputStream) {
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    QTreeWidgetItem* one = Item(outputA, "passList", "0x0010 - One");
    ASSERT_NE(one, nullptr);
    one->treeWidget()->setCurrentItem(one);
    prompter.texts = {"1800"};
    Click(outputA, "remapping");
    online->ServeRequests();
    online->ServeRequests();
    Click(outputA, "measureRates");
    online->ServeRequests();
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    EXPECT_THAT(Texts(outputA, "outputStream"), testing::Contains("[A] - 0x0010 ==> 0x1800 - One"));
    EXPECT_THAT(Texts(outputA, "outputStream").join('|').toStdString(),
                testing::ContainsRegex(R"(\[A\] - 0x0020 - [0-9]+\.[0-9]{3} Mbs - Two)"));
}

TEST_F(OnlinePage, ThePollShowsNewInformationUntilTheNextRead) {
    Open();
    Click(*online, "readStreamInformation");
    online->ServeRequests(Karte_Router_Online::Tick::Poll);
    auto& label = Find<QLabel>(*online, "newInformation");
    EXPECT_FALSE(label.isVisibleTo(online));
    simCard.inputs[1].newServices = true;
    online->ServeRequests(Karte_Router_Online::Tick::Poll);
    EXPECT_TRUE(label.isVisibleTo(online));
    Click(*online, "readStreamInformation");
    EXPECT_FALSE(label.isVisibleTo(online));
}

}  // namespace
}  // namespace nexo

namespace nexo {
namespace {

TEST_F(OnlinePage, ABypassedOutputShowsOnlyItsInput) {
    stream.mode.bypassC.SetField(BypassField::Input, 2);
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputC = Output(2);
    EXPECT_EQ(Texts(outputC, "outputStream"), QStringList{"Bypass: Input B"});
    EXPECT_TRUE(Texts(outputC, "passList").isEmpty()) << "input A is not the one passed on";
    Click(outputC, "inputB");
    online->ServeRequests();
    const QStringList rows = Texts(outputC, "passList");
    ASSERT_FALSE(rows.isEmpty());
    for (QTreeWidgetItemIterator it(&Find<QTreeWidget>(outputC, "passList")); *it; ++it)
        EXPECT_EQ((*it)->checkState(0), Qt::Checked) << (*it)->text(0).toStdString();

    Snapshot(*window, "router_online_bypass");

    // Nothing can be dropped there.
    Toggle(Item(outputC, "passList", "0x0030"));
    EXPECT_EQ(Item(outputC, "passList", "0x0030")->checkState(0), Qt::Checked);
}

TEST_F(OnlinePage, DoubleTablesAreReportedOncePerVisit) {
    stream.serviceFilter[0][1].flags.Set(FilterFlag::Drop);  // output A passes both inputs whole
    Open();
    Click(*online, "readStreamInformation");
    online->ServeRequests();
    EXPECT_EQ(prompter.Count("Attention, there are double SI-/PSI-Tables in the output stream!"), 1);
    Click(Output(0), "pidView");
    online->ServeRequests();
    EXPECT_EQ(prompter.Count("Attention, there are double SI-/PSI-Tables"), 1);
    Snapshot(*window, "router_online_double_tables");
    Leave();
    On(Find<QTabWidget>(*window, "pages").indexOf(online));
    online->ServeRequests();
    EXPECT_EQ(prompter.Count("Attention, there are double SI-/PSI-Tables"), 2);
}

TEST_F(OnlinePage, AfterProgrammingTheNextReadWaitsForTheCard) {
    Open();
    Click(*online, "readStreamInformation");  // by now the link knows that the line sends each reply once
    Milliseconds start = clock.Now();
    Click(*online, "readStreamInformation");
    const Milliseconds usual = clock.Now() - start;
    Click(*window, "program");
    start = clock.Now();
    Click(*online, "readStreamInformation");
    EXPECT_GE(clock.Now() - start - usual, Milliseconds(3000));
    start = clock.Now();
    Click(*online, "readStreamInformation");
    EXPECT_EQ(clock.Now() - start, usual);
}

TEST_F(OnlinePage, ARestartEndsTheMeasurement) {
    Open();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    Click(outputA, "measureRates");
    online->ServeRequests();
    Click(*window, "reset");
    EXPECT_FALSE(outputA.MeasureRates());
    simCard.inputs[0].measuredPids.clear();
    online->ServeRequests(Karte_Router_Online::Tick::Rates);
    EXPECT_TRUE(simCard.inputs[0].measuredPids.empty()) << "no lists are written any more";
    EXPECT_FALSE(Find<QLabel>(outputA, "maxRate").isVisibleTo(&outputA));
}

// Only a restart that the card took stops the check for new information.
TEST_F(OnlinePage, ARefusedRestartKeepsCheckingForNewInformation) {
    Open();
    Click(*online, "readStreamInformation");
    auto& label = Find<QLabel>(*online, "newInformation");
    for (const bool refused : {true, false}) {
        if (refused)
            headEnd.Inject(sim::Fault::Refuse)
                .Status(0x81)
                .On({.command = sim::command::kTableBlock})
                .Always();
        Click(*window, "reset");
        headEnd.ClearFaults();
        ASSERT_EQ(simCard.restarts, refused ? 0 : 1);
        simCard.inputs[1].newServices = true;
        online->ServeRequests(Karte_Router_Online::Tick::Poll);
        EXPECT_EQ(label.isVisibleTo(online), refused) << refused;
        simCard.inputs[1].newServices = false;
        Click(*online, "readStreamInformation");
    }
}

}  // namespace
}  // namespace nexo
