/*
 * Exercises the online routing page of the Quad SF card against a simulated card, then the
 * routing, rate and export rules behind it without any window. A window test prepares the card and
 * the project record, calls Open, reads the stream information, picks a channel and works on that
 * channel's trees. Clicks on a channel page set requests or states that a later ServeRequests call
 * takes up, so the tests serve ticks by hand, with Tick::Poll and Tick::Rates standing for the
 * periodic ones. Edits are looked for in the project's stream record after the page has been left.
 * The tests without a window call the quadsf functions directly on hand-made services, where an
 * output that isn't bypassed takes the input with its own index.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cards/quadsf/quad_sf_window.h"
#include "cards/routing/online_output_stream.h"
#include "cards/routing/quad_sf_online_page.h"
#include "cards/routing/quad_sf_online_routing.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using Build = Karte_Quad_SF_Online_Routing::Build;

// The constructor prepares only the card and the project record, so a test can still change both
// before Open builds the window on them.
class QuadSfOnline : public CardWindowFixture {
protected:
    // Members initialise in the order they are declared, so AddCard has run before stream is bound
    // to the record of kSlot.
    QuadSfOnline() : simCard(AddCard(kSlot, 192)) {
        for (int input = 0; input < kStreamInputCount; ++input) {
            // The high byte of a service ID tells its input. Input 2 gets base 0x300 and so 0x0301
            // "Tv2" and 0x0302 "Radio2". The component PIDs start from the same base, so a number
            // such as 0x0102 can be both the ID of Radio0 and a PID of Tv0.
            const int base = 0x100 * (input + 1);
            simCard.inputs[input].services = {
                sim::Service::Tv(base + 1, "Tv" + std::to_string(input), base),
                sim::Service::Radio(base + 2, "Radio" + std::to_string(input), base + 0x10)};
            stream.inputFlags[input].Set(InputFlag::Active);
            // Without it the outputs filter nothing, whatever the online routing selects.
            stream.siConfig[input].switches.Set(SiSwitch::SiProcessing);
        }
    }

    // Must come before Channel, Toggle and every use of online. It checks with EXPECT because the
    // ASSERT macros only work in functions that return void.
    Karte_Quad_SF_Online& Open() {
        OpenWindow<Karte_Quad_SF_Sheet>();
        online = window->findChild<Karte_Quad_SF_Online*>();
        EXPECT_NE(online, nullptr);
        Find<QTabWidget>(*window, "pages").setCurrentWidget(online);
        return *online;
    }

    // Channels 0 to 3 are A1, A2, B1 and B2. The tab stays selected afterwards, so
    // CurrentChannelPage keeps returning this page until another channel is picked. Each call also
    // serves one tick, which matters to tests that count on a request still being open.
    Karte_Quad_SF_Online_Routing& Channel(int channel) {
        Find<QTabWidget>(*online, "channels").setCurrentIndex(channel);
        online->ServeRequests();
        return online->CurrentChannelPage();
    }

    // Finds the first item at any depth whose text begins with start, or nullptr when there is
    // none. Matching the beginning is enough because the rows may carry rates or remappings after
    // the name.
    QTreeWidgetItem* Item(QWidget& page, const QString& tree, const QString& start) {
        const auto found =
            Find<QTreeWidget>(page, tree).findItems(start, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.at(0);
    }

    // Walks the whole tree with parents before their children, so the texts of collapsed rows are
    // in the list too.
    QStringList Texts(QWidget& page, const QString& tree) {
        QStringList texts;
        for (QTreeWidgetItemIterator it(&Find<QTreeWidget>(page, tree)); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }

    // Any state other than checked becomes checked. Setting the state from code sends no mouse or
    // key event, so the request that a click would raise is set by hand before the tick that takes
    // the checks. The ASSERT ends only this function, not the test that called it.
    void Toggle(Karte_Quad_SF_Online_Routing& page, QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        page.applyChecksRequest = true;
        online->ServeRequests();
    }

    // Shows page 0 instead of the online page. Tests that go on to use the online page with the
    // mouse have to bring it back first.
    void Leave() { On(0); }

    // Copies the filters of all outputs and inputs as raw bytes, so that one comparison notices a
    // change in any of them and the copy outlives a later reset of the record.
    Bytes Filters() const {
        const auto bytes = BytesOf(stream.serviceFilter);
        return {bytes.begin(), bytes.end()};
    }

    sim::Card& simCard;
    CardStreamRecord& stream = project.Stream(kSlot);
    Karte_Quad_SF_Online* online = nullptr;
};

TEST_F(QuadSfOnline, AServiceDroppedOnAnOutputIsStoredProgrammedAndReadBack) {
    Open();
    Click(*online, "readStreamInformation");
    // Output B1 has index 2 and takes input index 2, whose services have IDs from 0x0301 on.
    Karte_Quad_SF_Online_Routing& b1 = Channel(2);
    EXPECT_THAT(Texts(b1, "serviceSelection"), testing::Contains("0x0301 - Tv2"));
    EXPECT_FALSE(Texts(b1, "serviceSelection").contains("0x0101 - Tv0")) << "B1 shows only input 3";
    // Pass-Filter mode: checking a service passes it.
    Toggle(b1, Item(b1, "serviceSelection", "0x0302 - Radio2"));
    EXPECT_THAT(Texts(b1, "outputStream"), testing::Contains("0x0302 - Radio2"));
    EXPECT_FALSE(Texts(b1, "outputStream").contains("0x0301 - Tv2"));
    // A component follows its service, with a word.
    Toggle(b1, Item(b1, "serviceSelection", "0x0301 - Tv2")->child(0));
    EXPECT_EQ(prompter.Count("This card type cannot drop or pass parts of services!"), 1);
    EXPECT_EQ(Item(b1, "serviceSelection", "0x0301 - Tv2")->child(0)->checkState(0), Qt::Unchecked);
    Leave();

    // The first index is the output and the second the input, so this is B1's filter for its own
    // input.
    const ServiceFilterRecord& filter = stream.serviceFilter[2][2];
    // Without the Drop flag the entries name the services that pass. Only Radio2 was checked,
    // which gives a count of 1 with 0x0302 in it; the refused component toggle leaves no trace.
    EXPECT_FALSE(filter.flags.Has(FilterFlag::Drop));
    ASSERT_EQ(filter.count, 1);
    EXPECT_EQ(filter.entry[0].serviceId, 0x0302);
    EXPECT_EQ(filter.tsId, simCard.inputs[2].tsId);
    EXPECT_EQ(stream.extensionNames[2].streamNames[0], "Radio2");
    EXPECT_TRUE(project.IsModified());

    const Bytes programmed = Filters();
    Click(*window, "program");
    // The project's filters are blanked between programming and reading, so equal bytes afterwards
    // can only have come back from the card.
    stream.serviceFilter = {};
    Click(*window, "read");
    EXPECT_EQ(Filters(), programmed);
}

TEST_F(QuadSfOnline, AReadThatFailsMidwayLeavesTheRoutingAsItWas) {
    // With Drop set and nothing listed, everything passes and all services start out checked. The
    // toggle below therefore unchecks Radio0, and the filter lists it as dropped.
    stream.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
    Open();
    Click(*online, "readStreamInformation");
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    Toggle(a1, Item(a1, "serviceSelection", "0x0102 - Radio0"));
    Leave();
    ASSERT_EQ(stream.serviceFilter[0][0].count, 1) << "dropped in Drop-Filter mode";
    const Bytes before = Filters();

    // Leave has switched to page 0, so the online page has to be shown again before its button is
    // clicked.
    On(Find<QTabWidget>(*window, "pages").indexOf(online));
    // The silence begins with the third table block, so the read has already started when the card
    // stops answering.
    headEnd.Inject(sim::Fault::Silence).On({.command = sim::command::kTableBlock}).From(3);
    Click(*online, "readStreamInformation");
    headEnd.ClearFaults();
    // Serving a tick and leaving the page are the steps that stored the toggled service above.
    // Repeating them after the failed read would let a half-read service list reach the filters,
    // where the byte comparison would show it.
    online->ServeRequests();
    Leave();
    EXPECT_EQ(Filters(), before);
}

TEST_F(QuadSfOnline, TheExportListsTheServicesOfEachInput) {
    simCard.inputs[1].services.clear();
    Open();
    Click(*online, "readStreamInformation");
    QTemporaryDir folder;
    const QString path = folder.filePath("services.txt");
    prompter.files = {path};
    online->ExportStreamInfo();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The text begins with a blank because the channel's program name goes in front of the dash
    // and none is set here.
    EXPECT_TRUE(text.startsWith(
        " - (TS-ID: 0x044D | ON-ID:  0x0001)\r\n(TV) 0x0101 - Tv0\r\n(Radio) 0x0102 - Radio0\r\n\r\n"))
        << text.toStdString();
    // Services of input 1 would have IDs from 0x0201 on, so this prefix would find any of their
    // lines.
    EXPECT_FALSE(text.contains("0x02")) << "an input without services has no block";

    // The second export starts from the first one's file; a failed write is told.
    prompter.files = {folder.filePath("missing/services.txt")};
    // The folder "missing" is never created, so the file can't be opened for writing. The request
    // still has to offer the path of the export before it.
    online->ExportStreamInfo();
    EXPECT_EQ(prompter.fileRequests.back().start, path);
    EXPECT_EQ(prompter.Count("Exportdatei kann nicht geöffnet werden!"), 1);
}

TEST_F(QuadSfOnline, MeasuredRatesShowTheReserveOfTheOutput) {
    Open();
    // The symbol rate is stored as BCD digits. It has to be set for the output because the maximum
    // data rate checked below depends on it.
    card[nexo::Channel::A].outputSymbolRate = Bcd4::FromInt(6900);
    Click(*online, "readStreamInformation");
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    Toggle(a1, Item(a1, "serviceSelection", "TS-ID"));
    Click(a1, "measureRates");
    // This tick starts the measurement. The rates only arrive with the Tick::Rates after it, so
    // the two can't be swapped.
    online->ServeRequests();
    EXPECT_TRUE(online->MeasurementOn());
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Rates);
    // The list holds six PIDs for the SI tables and six for the components of Tv0 and Radio0
    // together.
    EXPECT_EQ(context.live.dataRateLists[0].pids.size(), 6u + 6u) << "the SI tables and every component";
    EXPECT_TRUE(Find<QLabel>(a1, "nullRate").isVisibleTo(&a1));
    EXPECT_TRUE(Find<QLabel>(a1, "maxRate").text().startsWith("Max. valid data rate:\n"));
    // The two trees write the unit differently: the output tree is searched for "Mbs" and the
    // selection for "Mbps", and neither string contains the other.
    EXPECT_THAT(Texts(a1, "outputStream").join('|').toStdString(), testing::HasSubstr("Mbs"));
    // The selection gives the rates of the input and its services, none of their components.
    for (const QString& text : Texts(a1, "serviceSelection"))
        EXPECT_EQ(text.contains("Mbps"), !text.startsWith("(0x")) << text.toStdString();
    Snapshot(*window, "quadsf_online");
}

TEST_F(QuadSfOnline, InputsWithoutSignalOrInformationAreNamedAfterTheirChannel) {
    // Three kinds of trouble are set up at once: A2 has no signal, B1 never gets ready, and B2 has
    // 2 + 129 = 131 services. Only A1 can be read completely.
    simCard.inputs[1].signal = false;
    simCard.inputs[2].ready = false;
    // More than a card lists is never complete.
    for (int id = 0; id < 129; ++id)
        simCard.inputs[3].services.push_back(sim::Service::Radio(0x1000 + id, "R", 0x1000 + 2 * id));
    Open();
    const Milliseconds start = clock.Now();
    Click(*online, "readStreamInformation");
    // An input that isn't ready makes the read wait at least five seconds on the test clock. The
    // upper bound shows that B1 and B2 don't each add a full wait of their own.
    EXPECT_GE(clock.Now() - start, Milliseconds(5000));
    EXPECT_LT(clock.Now() - start, Milliseconds(8000));
    // The missing signal is told in a message of its own, and A2 isn't repeated in the list of
    // failed channels.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "No Input signal!");
    EXPECT_EQ(prompter.messages[0].caption, "Channel A2");
    EXPECT_EQ(prompter.messages[1].text,
              "Reading of the service information\nof the following input channels failed:\n\nChannel "
              "B1\nChannel B2\n\nRetry?");
    // No keeps what was read.
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    EXPECT_THAT(Texts(a1, "serviceSelection"), testing::Contains("0x0101 - Tv0"));
    EXPECT_TRUE(Texts(Channel(2), "serviceSelection").isEmpty());
}

TEST_F(QuadSfOnline, TheReadAfterProgrammingWaitsForTheCard) {
    // The input that never gets ready makes each read use up its whole waiting time, which is what
    // the two measurements compare.
    simCard.inputs[3].ready = false;
    Open();
    Click(*window, "program");
    const auto timeOfRead = [&] {
        const Milliseconds start = clock.Now();
        Click(*online, "readStreamInformation");
        return clock.Now() - start;
    };
    const Milliseconds first = timeOfRead();
    EXPECT_GE(first, Milliseconds(20000)) << "counted from before the first wait";
    EXPECT_LT(first, Milliseconds(23000));
    // The long wait belongs to the programming before it. By now that time has passed on the
    // clock, so this read falls back to the ordinary five seconds.
    const Milliseconds second = timeOfRead();
    EXPECT_GE(second, Milliseconds(5000));
    EXPECT_LT(second, Milliseconds(8000));
}

TEST_F(QuadSfOnline, ARefusedOrFailedProgrammingGivesTheCardNoTimeToSettle) {
    simCard.inputs[3].ready = false;
    card.programNameA.Set("Das Erste");
    Open();
    // Typing the symbol rate moves to page 1, so each measurement first returns to the online page
    // and starts the clock only then.
    const auto timeOfRead = [&] {
        Find<QTabWidget>(*window, "pages").setCurrentWidget(online);
        const Milliseconds start = clock.Now();
        Click(*online, "readStreamInformation");
        return clock.Now() - start;
    };
    // Refused: a symbol rate that the output can't have.
    Type(On(1), "outputSymbolRateA1", "9,000");
    Click(*window, "program");
    EXPECT_EQ(prompter.Count("The entered output symbol rate is invalid!"), 1);
    Type(On(1), "outputSymbolRateA1", "6,900");  // so that the page can be left
    // Eight seconds is the bound of an ordinary read. Had the refused programming counted as done,
    // the read would take twenty seconds or more.
    EXPECT_LT(timeOfRead(), Milliseconds(8000));

    // Failed: the card refuses its parameters.
    Type(On(1), "outputSymbolRateA1", "6,900");
    // The fault stays in force during the read that follows, but it matches only the command that
    // writes parameters, so the read itself isn't disturbed.
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = sim::command::kWriteParameters}).Always();
    Click(*window, "program");
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_LT(timeOfRead(), Milliseconds(8000));
}

TEST_F(QuadSfOnline, DroppingAServiceWithRemappedComponentsAsksFirst) {
    // Drop mode with an empty list lets all services pass, so Tv0 starts out checked and the
    // toggle drops it.
    stream.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
    stream.pidRemap[0][0].count = 1;
    // Here 0x0102 is a component PID of Tv0, not the service Radio0 that has the same number as
    // its ID.
    stream.pidRemap[0][0].entry[0] = {.from = 0x0102, .to = 0x0902};
    Open();
    Click(*online, "readStreamInformation");
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    EXPECT_THAT(Texts(a1, "outputStream").join('|').toStdString(), testing::HasSubstr("0x0102 ==> 0x0902"));
    Toggle(a1, Item(a1, "serviceSelection", "0x0101 - Tv0"));
    // The question is only about the remappings, so the service leaves the output whichever way it
    // is answered with No.
    EXPECT_EQ(prompter.Count("Delete PID-Remappings set for this service?"), 1);
    EXPECT_FALSE(Texts(a1, "outputStream").join('|').contains("Tv0")) << "No drops it as well";
    EXPECT_FALSE(Texts(a1, "serviceSelection").join('|').contains("==>"));
}

TEST_F(QuadSfOnline, ABypassedChannelShowsOnlyItsSource) {
    // The field counts from 1: the value 1 means input index 0, shown as "Input A". bypassC
    // concerns output index 2, which is B1.
    stream.mode.bypassC.SetField(BypassField::Input, 1);
    Open();
    Karte_Quad_SF_Online_Routing& b1 = Channel(2);
    EXPECT_EQ(Texts(b1, "outputStream"), QStringList{"Bypass: Input A"}) << "also before a read";
    Click(*online, "readStreamInformation");
    EXPECT_EQ(Texts(Channel(2), "outputStream"), QStringList{"Bypass: Input A"});
}

TEST_F(QuadSfOnline, AnEcmOfACaSystemNotSelectedIsHeldBack) {
    // The ECM has PID 0x0150 and belongs to CA system 0x0B00. With the CAT configuration switched
    // on and no CA system selected, it isn't passed although its service is.
    simCard.inputs[0].services[0].ecms = {{0x0B00, 0x0150}};
    stream.siConfig[0].switches.Set(SiSwitch::CatConfiguration);
    stream.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
    Open();
    Click(*online, "readStreamInformation");
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    QTreeWidgetItem* service = Item(a1, "serviceSelection", "0x0101 - Tv0");
    ASSERT_NE(service, nullptr);
    // The ECM is expected as the last child, after the components of the service.
    QTreeWidgetItem* ecm = service->child(service->childCount() - 1);
    EXPECT_EQ(ecm->checkState(0), Qt::Unchecked);
    EXPECT_EQ(service->checkState(0), Qt::Checked);
    EXPECT_EQ(service->foreground(0).color(), QColor(47, 79, 47)) << "partly passed";
    // The checks are taken without a change by the user. The unchecked ECM must not be mistaken
    // for an attempt to drop part of a service, which would bring up the prompt about this card
    // type.
    a1.applyChecksRequest = true;
    online->ServeRequests();
    EXPECT_EQ(prompter.messages.size(), 0u);
    EXPECT_FALSE(Texts(a1, "outputStream").join('|').contains("0x0150"));
    service->setExpanded(true);
    Snapshot(*window, "quadsf_online_ecm");
}

TEST_F(QuadSfOnline, TheCheckNoticesNewServicesOnInputsInUse) {
    // Input index 3 is out of use, so its new services must not raise the notice. Its flag stays
    // set for the second poll, where input index 1 makes the difference.
    stream.inputFlags[3].Clear(InputFlag::Active);
    Open();
    Click(*online, "readStreamInformation");
    auto& notice = Find<QLabel>(*online, "newInformation");
    simCard.inputs[3].newServices = true;
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Poll);
    EXPECT_FALSE(notice.isVisibleTo(online)) << "input 4 is not used";
    simCard.inputs[1].newServices = true;
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Poll);
    EXPECT_TRUE(notice.isVisibleTo(online));
}

TEST_F(QuadSfOnline, ARefusedRestartKeepsCheckingForNewInformation) {
    Open();
    Click(*online, "readStreamInformation");
    // One table block is refused, and the reset runs into it, as the restart count of 0 shows. The
    // fault is then used up, so the poll below gets its answer.
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = sim::command::kTableBlock}).Times(1);
    Click(*window, "reset");
    ASSERT_EQ(simCard.restarts, 0);
    simCard.inputs[1].newServices = true;
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Poll);
    EXPECT_TRUE(Find<QLabel>(*online, "newInformation").isVisibleTo(online));
}

TEST_F(QuadSfOnline, ARestartStopsTheCheckForNewInformation) {
    Open();
    Click(*online, "readStreamInformation");
    Click(*window, "reset");
    // The counterpart to the refused restart: once the card has restarted, new services that it
    // reports no longer raise the notice.
    ASSERT_EQ(simCard.restarts, 1);
    simCard.inputs[1].newServices = true;
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Poll);
    EXPECT_FALSE(Find<QLabel>(*online, "newInformation").isVisibleTo(online));
}

TEST_F(QuadSfOnline, MeasuringWaitsForAReadAndStopsWhenTheCardFallsSilent) {
    Open();
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    Click(a1, "measureRates");
    online->ServeRequests();
    // Channel(3) also leaves B2 selected, which is why CurrentChannelPage returns B2 further down.
    EXPECT_TRUE(Find<QCheckBox>(Channel(3), "measureRates").isChecked()) << "all channels show one state";
    EXPECT_TRUE(simCard.inputs[0].measuredPids.empty()) << "nothing is sent before a read";
    // The request made before the read is kept. The first tick after the read sends the PID lists
    // for the inputs without another click.
    Click(*online, "readStreamInformation");
    online->ServeRequests();
    EXPECT_EQ(simCard.inputs[0].measuredPids.size(), 6u + 6u);
    EXPECT_EQ(simCard.inputs[3].measuredPids.size(), 6u + 6u);

    Karte_Quad_SF_Online_Routing& b2 = online->CurrentChannelPage();
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Rates);
    EXPECT_TRUE(Find<QLabel>(b2, "maxRate").isVisibleTo(&b2));
    // With the card silent, the next rates tick has to hide the rates rather than leave old
    // numbers standing. The tick boxes keep the user's choice all the same.
    headEnd.Inject(sim::Fault::Silence).Always();
    online->ServeRequests(Karte_Quad_SF_Online::Tick::Rates);
    headEnd.ClearFaults();
    EXPECT_FALSE(Find<QLabel>(b2, "maxRate").isVisibleTo(&b2));
    EXPECT_TRUE(Find<QCheckBox>(b2, "measureRates").isChecked()) << "the boxes stay ticked";
}

TEST_F(QuadSfOnline, ClicksAndKeysOnTheServiceTreeAskForItsChecksToBeTaken) {
    Open();
    Click(*online, "readStreamInformation");
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    online->ServeRequests();
    auto& services = Find<QTreeWidget>(a1, "serviceSelection");
    QTreeWidgetItem* tv = Item(a1, "serviceSelection", "0x0101 - Tv0");
    const QRect row = services.visualItemRect(tv);
    // Four pixels from the right edge of the row is well away from the check box. The click
    // therefore raises the request while the state stays as it was.
    QTest::mouseClick(services.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.center().y()));
    EXPECT_TRUE(a1.applyChecksRequest);
    EXPECT_EQ(tv->checkState(0), Qt::Unchecked) << "a click on the text toggles nothing";
    // No tick is served here, so the request is cleared by hand; otherwise the checks on the
    // output tree and the space key would see the old one.
    a1.applyChecksRequest = false;

    auto& output = Find<QTreeWidget>(a1, "outputStream");
    QTest::mouseClick(output.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(a1.applyChecksRequest);

    services.setFocus();
    QTest::keyClick(&services, Qt::Key_Space);
    EXPECT_TRUE(a1.applyChecksRequest);

    // Shortcuts reach only the active window.
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(&services, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(a1.exportRequest);
    // With no file prepared the dialog returns nothing, so no export is written, but the request
    // for a file is still recorded and can be counted.
    prompter.files.clear();
    online->ServeRequests();
    EXPECT_FALSE(a1.exportRequest);
    EXPECT_EQ(prompter.fileRequests.size(), 1u) << "the export runs once, on the next tick";
}

TEST_F(QuadSfOnline, ASecondReadUnderlinesNewComponentsOfKnownServices) {
    Open();
    Click(*online, "readStreamInformation");
    // The new component goes to the end of a service that the first read already knew, while Fresh
    // appears as a whole. Only the first case is marked, both on the service and on the new
    // component, and the older components stay plain.
    simCard.inputs[0].services[0].components.push_back({0x06, 0x0109, "deu"});
    simCard.inputs[0].services.push_back(sim::Service::Tv(0x0105, "Fresh", 0x0500));
    Click(*online, "readStreamInformation");
    Karte_Quad_SF_Online_Routing& a1 = Channel(0);
    QTreeWidgetItem* known = Item(a1, "serviceSelection", "0x0101 - Tv0");
    QTreeWidgetItem* fresh = Item(a1, "serviceSelection", "0x0105 - Fresh");
    ASSERT_TRUE(known && fresh);
    EXPECT_TRUE(known->font(0).underline());
    EXPECT_TRUE(known->child(known->childCount() - 1)->font(0).underline());
    EXPECT_FALSE(known->child(0)->font(0).underline());
    EXPECT_FALSE(fresh->font(0).underline()) << "a service the read before didn't know has no marks";
}

// Rules without the window.

LiveServiceEntry MakeService(std::uint16_t id,
                             std::vector<std::pair<std::uint16_t, std::uint16_t>> components) {
    // The service and all its components start as passed, so a test clears the mark only on what
    // it wants dropped. Each pair is a kind followed by a PID.
    LiveServiceEntry service{.serviceId = id, .passed = true};
    for (const auto& [kind, pid] : components)
        service.pids.push_back({.kind = kind, .pid = pid, .passed = true});
    return service;
}

TEST(QuadSfOnlineRates, ServicesCountEachPidOnceAndStopAtANotRunningComponent) {
    LiveServicePage services{};
    services[0].flags.Set(StreamInfoFlag::Valid);
    // The first service repeats PID 0x101 and has a component that isn't running before 0x103. The
    // second shares 0x101 with the first, and the third has only the null PID.
    services[0].services = {
        MakeService(1, {{0x100, 0x100}, {2, 0x101}, {3, 0x101}, {kKindServiceNotRunning, 0x102}, {3, 0x103}}),
        MakeService(2, {{0x100, 0x200}, {3, 0x101}}), MakeService(3, {{6, kNullPid}})};
    PerInput<RateMeasurementList> lists{};
    EXPECT_TRUE(CollectMeasurementPids(services, lists));
    EXPECT_FALSE(CollectMeasurementPids(services, lists)) << "unchanged lists are not sent again";
    // The rates run parallel to the PIDs, one for each. With 10 everywhere, each PID comes to 10 *
    // 752 = 7520 and the sums below simply count PIDs.
    lists[0].rates.assign(lists[0].pids.size(), 10);
    const std::uint32_t si = ApplyMeasuredDataRates(services, lists, 0);
    EXPECT_EQ(si, 6u * 10 * 752);
    // Only 0x100 and 0x101 count, which gives 15040. The second 0x101 is a repeat, and the sum
    // ends at the component that isn't running, so 0x103 adds nothing.
    EXPECT_EQ(services[0].services[0].rate, 2u * 10 * 752);
    EXPECT_EQ(services[0].services[0].pids[4].rate, 0u);
    EXPECT_EQ(services[0].services[2].rate, 0u) << "null packets count for no service";
    EXPECT_EQ(services[0].rate, (lists[0].pids.size() - 1) * 10 * 752);

    // The null component gets a rate by hand, so the output view has to leave it out itself. What
    // remains is 0x100, 0x101 and 0x200, or 22560; the SI tables are not part of this total.
    services[0].services[2].pids[0].rate = 10 * 752;
    const quadsf::OutputStreamView view = quadsf::ComputeOutputStream(CardStreamRecord{}, 0, services);
    EXPECT_EQ(view.total, 3u * 10 * 752) << "0x101 of the second service is already sent, 0x1FFF never";
    EXPECT_EQ(view.services[2].rate, 0u);
}

TEST(QuadSfOnlineRates, CapacityFollowsSymbolRateAndModulation) {
    // At the same symbol rate, modulation 5 carries four times as much as modulation 0.
    EXPECT_NEAR(routing::RfOutputCapacity(6900, 5), 50.871, 0.001);
    EXPECT_NEAR(routing::RfOutputCapacity(6900, 0), 12.718, 0.001);
}

TEST(QuadSfOnlineRouting, DuplicateServiceIdsAndBypassInOutputTree) {
    auto stream = std::make_unique<CardStreamRecord>();
    LiveServicePage services{};
    services[0].services = {MakeService(7, {{2, 0x100}}), MakeService(7, {{2, 0x200}}), MakeService(8, {})};
    services[0].services[2].passed = false;
    const quadsf::OutputStreamView view = quadsf::ComputeOutputStream(*stream, 0, services);
    // Service 8 isn't passed and drops out of the view. The two services with ID 7 both stay and
    // are both marked, not only the second.
    ASSERT_EQ(view.services.size(), 2u);
    EXPECT_TRUE(view.services[0].duplicate && view.services[1].duplicate);

    stream->mode.bypassC.SetField(BypassField::Input, 1);
    // The field value 1 becomes input index 0. Only output 2 is affected, so output 0 reports no
    // bypass.
    EXPECT_EQ(quadsf::ComputeOutputStream(*stream, 2, services).bypassInput, 0);
    EXPECT_FALSE(quadsf::ComputeOutputStream(*stream, 0, services).bypassInput);
}

}  // namespace
}  // namespace nexo

namespace nexo {
namespace {

TEST(QuadSfOnlineRouting, StoringAChannelKeepsItsModeAndEmptiesTheOtherInputs) {
    auto stream = std::make_unique<CardStreamRecord>();
    LiveServicePage services{};
    services[1].tsId = 0x0437;
    services[1].services = {MakeService(1, {}), MakeService(2, {}), MakeService(3, {})};
    // Output 1 takes input 1. The other three inputs get leftovers in their filters and remappings
    // that storing has to clear, including the Drop flag.
    for (int input : {0, 2, 3}) {
        stream->serviceFilter[1][input].flags.Set(FilterFlag::Drop);
        stream->serviceFilter[1][input].count = 4;
        stream->serviceRemap[1][input].count = 2;
    }
    // Drop-Filter mode with nothing listed passes everything.
    stream->serviceFilter[1][1].flags.Set(FilterFlag::Drop);
    quadsf::ApplyRoutingToStreamInfo(*stream, 1, services);
    EXPECT_TRUE(std::ranges::all_of(services[1].services, &LiveServiceEntry::passed));
    quadsf::StoreOnlineRouting(*stream, 1, services, true);
    EXPECT_EQ(stream->serviceFilter[1][1].count, 0);
    EXPECT_EQ(stream->serviceFilter[1][1].tsId, 0x0437);
    for (int input : {0, 2, 3}) {
        EXPECT_FALSE(stream->serviceFilter[1][input].flags.Has(FilterFlag::Drop));
        EXPECT_EQ(stream->serviceFilter[1][input].count, 0);
        EXPECT_EQ(stream->serviceRemap[1][input].count, 0);
    }

    // Index 1 is the service with ID 2. In Drop mode the filter lists what doesn't pass, so
    // storing must write exactly this ID.
    services[1].services[1].passed = false;
    services[1].passed = false;  // the input's own mark goes back to the filter's mode
    quadsf::StoreOnlineRouting(*stream, 1, services, true);
    EXPECT_TRUE(services[1].passed);
    ASSERT_EQ(stream->serviceFilter[1][1].count, 1);
    EXPECT_EQ(stream->serviceFilter[1][1].entry[0].serviceId, 2);
    EXPECT_TRUE(stream->serviceFilter[1][1].flags.Has(FilterFlag::Drop)) << "the mode is the SI/PSI page's";
    // Applying the stored filter to the services again has to give the same marks, so storing and
    // applying undo each other.
    quadsf::ApplyRoutingToStreamInfo(*stream, 1, services);
    EXPECT_FALSE(services[1].services[1].passed);
    EXPECT_TRUE(services[1].services[2].passed);

    // Nothing listed, nothing stored.
    quadsf::StoreOnlineRouting(*stream, 1, services, false);
    EXPECT_EQ(stream->serviceFilter[1][1].count, 1);
}

TEST(QuadSfOnlineRouting, TheFirstNineNamedServicesBecomeTheProgramNames) {
    CardRecord card{};
    auto stream = std::make_unique<CardStreamRecord>();
    LiveServicePage services{};
    for (int s = 0; s < 12; ++s) {
        services[3].services.push_back(MakeService(s + 1, {}));
        // The first service has no name and the others are Name1 to Name11, which leaves eleven
        // names for nine places.
        services[3].services.back().name = s == 0 ? "" : "Name" + std::to_string(s);
    }
    StreamNames& names = stream->extensionNames[3].streamNames;
    names[0].SetBytes("Before");
    services[3].services[0].passed = false;
    for (int s = 1; s < 12; ++s)
        services[3].services[s].passed = false;
    quadsf::StoreChannelProgramNames(card, *stream, 3, services,
                                     quadsf::ComputeOutputStream(*stream, 3, services));
    EXPECT_EQ(names[0], "Before") << "nothing passed, nothing changes";

    for (LiveServiceEntry& service : services[3].services)
        service.passed = true;
    quadsf::StoreChannelProgramNames(card, *stream, 3, services,
                                     quadsf::ComputeOutputStream(*stream, 3, services));
    // The service without a name takes up no place, so Name1 comes first and Name9 fills index 8.
    // Name10 and Name11 are left out.
    EXPECT_EQ(names[0], "Name1");
    EXPECT_EQ(names[8], "Name9");
}

TEST(QuadSfOnlineExport, ServicesAreListedByTheirVideoAndAudio) {
    CardRecord card{};
    auto stream = std::make_unique<CardStreamRecord>();
    card[nexo::Channel::A].programName.SetBytes("P1");
    LiveServicePage services{};
    services[0].tsId = 0x0437;
    services[0].onId = 0x0001;
    // Kind 0x02 puts a service under TV and 0x1B under HDTV, and a service with both is listed
    // twice. Kind 0x03 makes it Radio only when there is no video, so 0x0050 appears just under
    // HDTV. Kind 0x81 alone fits no group, and 0x0060 is missing from the text.
    services[0].services = {MakeService(0x10, {{0x02, 0x100}}),
                            MakeService(0x20, {{0x1B, 0x200}}),
                            MakeService(0x30, {{0x03, 0x300}}),
                            MakeService(0x40, {{0x02, 0x400}, {0x1B, 0x401}}),
                            MakeService(0x50, {{0x03, 0x500}, {0x1B, 0x501}}),
                            MakeService(0x60, {{0x81, 0x600}})};
    const char* names[] = {"TV1", "HD1", "R1", "Both", "RadioHd", "Ac3"};
    for (std::size_t s = 0; s < 6; ++s)
        services[0].services[s].name = names[s];
    // The bytes must reach the file unchanged; converting them to another encoding would break the
    // comparison below.
    services[0].services[2].name = "\xC0\xE1";  // as the card sent it, in Windows-1251
    const Bytes text = quadsf::StreamInfoExportText(card, *stream, services);
    // The lines are grouped as TV, HDTV and Radio, not in the order of the services. The three
    // inputs without services add nothing after the closing blank line.
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "P1 - (TS-ID: 0x0437 | ON-ID:  0x0001)\r\n"
              "(TV) 0x0010 - TV1\r\n(TV) 0x0040 - Both\r\n"
              "(HDTV) 0x0020 - HD1\r\n(HDTV) 0x0040 - Both\r\n(HDTV) 0x0050 - RadioHd\r\n"
              "(Radio) 0x0030 - \xC0\xE1\r\n\r\n");
}

}  // namespace
}  // namespace nexo
