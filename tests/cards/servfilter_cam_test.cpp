/*
 * Drives the CAM page of a service filter card through its widgets, against a simulated card, and
 * checks what ends up in the project's stream record. The page builds its trees from the live
 * service information, so SetUp lets the online page read and store that first and loads the CAM
 * page afterwards. Ticks reach camRouting and camInfo with Store, and Load turns the records back
 * into ticks. Tests that change the live data, the hardware options or the records behind the page
 * therefore call Load again before they look.
 */
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "cards/routing/service_filter_online_page.h"
#include "cards/servfilter/cam_page.h"
#include "core/byte_writer.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/card_stream_record.h"
#include "simulator/sample_head_end.h"
#include "support/ui_fixture.h"
#include "ui/lamp.h"

namespace nexo {
namespace {

// Position of the service both in the trees and in the live list of services, which hold it at the
// same index.
constexpr int kCinemaPlus = 2;

class ServiceFilterCam : public UiFixture {
protected:
    static constexpr SlotId kSlot{0, 0};

    void SetUp() override {
        installed = &sim::FillWithSamples(AddCard(kSlot, 250));
        stream.mode.options.Set(HardwareOption::CiHardware);
        for (const int input : {0, 1}) {
            stream.inputFlags[input].Set(InputFlag::Active);
            // With Drop set, a filter without entries passes its input whole, so the trees have
            // services to offer.
            stream.serviceFilter[input][input].flags.Set(FilterFlag::Drop);
        }
        online.Load();
        online.ReadStreamInformation();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a page
        // without stream information.
        ASSERT_TRUE(online.Store());
        cam.resize(1100, 560);
        cam.show();
        cam.Load();
    }

    QWidget& Tab(int n) { return *Find<QTabWidget>(cam, "cams").widget(n); }
    QTreeWidget& ServiceTree(int n) { return Find<QTreeWidget>(Tab(n), "camServiceTree"); }
    QTreeWidget& Overview(int n) { return Find<QTreeWidget>(Tab(n), "camOverviewTree"); }

    // Members are initialised in the order of their declaration: the pages come last because both
    // are given activeTab.
    CardStreamRecord& stream = project.Stream(kSlot);
    sim::Card* installed = nullptr;
    int activeTab = 0;
    Karte_ServFilter_Online online{context, kSlot, activeTab};
    Karte_ServFilter_CAM_Sheet cam{context, kSlot, activeTab};
};

TEST_F(ServiceFilterCam, ATickedServiceIsStoredProgrammedAndReadBack) {
    QTreeWidgetItem* cinema = ServiceTree(0).topLevelItem(kCinemaPlus);
    ASSERT_EQ(cinema->text(0), "0x6DC7 - Cinema Plus");
    EXPECT_EQ(cinema->childCount(), 3);  // without PMT, PCR and ECM
    cinema->setCheckState(0, Qt::Checked);
    // Ticking the service ticks its components too, which is where the three PIDs counted below
    // come from.
    EXPECT_EQ(cinema->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(Find<QLabel>(Tab(0), "serviceCount").text(), "1 Services");
    EXPECT_EQ(Find<QLabel>(Tab(0), "pidCount").text(), "3 PIDs");
    ASSERT_EQ(Overview(0).topLevelItemCount(), 1);
    EXPECT_EQ(Overview(0).topLevelItem(0)->childCount(), 3);

    // With one of three components cleared, the stored entry keeps two, while the service itself
    // still shows as ticked after the reload below.
    cinema->child(2)->setCheckState(0, Qt::Unchecked);
    Find<QRadioButton>(Tab(1), "caMode2").setChecked(true);
    ASSERT_TRUE(cam.Store());
    const CamRoutingRecord& first = stream.camRouting[0][0];
    ASSERT_EQ(first.count, 1);
    // 0x6DC7 in the tree's text is 28103 in decimal.
    EXPECT_EQ(first.entry[0].serviceId, 28103);
    EXPECT_EQ(first.entry[0].InUse().size(), 2u);
    EXPECT_TRUE(stream.camRouting[1][1].flags.Has(CamFlag::CaMode2));
    EXPECT_EQ(stream.camInfo[0].serviceName, "Cinema Plus");
    EXPECT_EQ(stream.camInfo[1].serviceId, 0);

    // A copy, since first refers to the very record that is cleared before the card is read.
    const CamRoutingRecord stored = first;
    ASSERT_TRUE(WriteTsCardTables(link, kSlot, progress).Ok());
    stream.camRouting[0][0] = {};
    ASSERT_TRUE(ReadTsCardTables(link, kSlot, progress).Ok());
    EXPECT_EQ(std::memcmp(&stream.camRouting[0][0], &stored, sizeof stored), 0);

    cam.Load();
    EXPECT_EQ(ServiceTree(0).topLevelItem(kCinemaPlus)->checkState(0), Qt::Checked);
    EXPECT_EQ(ServiceTree(0).topLevelItem(kCinemaPlus)->child(2)->checkState(0), Qt::Unchecked);
}

TEST_F(ServiceFilterCam, RefreshShowsTheCamStateAndMarksScrambledComponents) {
    ServiceTree(0).topLevelItem(kCinemaPlus)->setCheckState(0, Qt::Checked);
    // The live list also holds PIDs that the trees leave out, so its entry 3 is child 1 of the
    // service in the overview.
    const LivePidEntry& audio = context.live.liveServiceInfo[0][0].services[kCinemaPlus].pids[3];
    ByteWriter state;
    // The marker shares one 16-bit word with the PID, so the page must tell the two apart to find
    // the component.
    state.Append(Hex("01 01 40 044D 0001 01 6DC7 01"))
        .U8(LowByte(audio.kind))
        .Be16(audio.pid | CamComponentEntry::kScrambledMarker)
        .U8(audio.ordinal)
        .Append(audio.language);
    installed->tables.Put(136, state.Take());
    Click(Tab(0), "refreshState");

    EXPECT_EQ(Find<Lamp>(Tab(0), "installationLamp").State(), LampState::Good);
    EXPECT_EQ(Find<Lamp>(Tab(0), "initializationLamp").State(), LampState::Fault);
    EXPECT_EQ(Find<Lamp>(Tab(0), "decryptionLamp").State(), LampState::Good);
    // The refresh was asked for on CAM 1's tab and leaves the lamps of CAM 2 as they were.
    EXPECT_EQ(Find<Lamp>(Tab(1), "installationLamp").State(), LampState::Unknown);
    const QTreeWidgetItem* shown = Overview(0).topLevelItem(0);
    EXPECT_EQ(shown->child(1)->foreground(0).color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(shown->child(0)->foreground(0).color(), QColor(0, 0xB0, 0x50));
    Snapshot(cam, "servfilter_cam");

    cam.ResetCamStateLamps();
    EXPECT_EQ(Find<Lamp>(Tab(0), "installationLamp").State(), LampState::Unknown);
}

TEST_F(ServiceFilterCam, TheMouseLeavingTheServiceTreeEndsItsSelection) {
    QTreeWidget& tree = ServiceTree(0);
    QTreeWidgetItem* cinema = tree.topLevelItem(kCinemaPlus);
    tree.setCurrentItem(cinema);
    QCursor::setPos(tree.viewport()->mapToGlobal(tree.visualItemRect(cinema).center()));
    QTest::qWait(250);
    EXPECT_TRUE(cinema->isSelected()) << "the mouse rests on it";

    QCursor::setPos(Find<QPushButton>(Tab(0), "refreshState").mapToGlobal(QPoint(2, 2)));
    // Waits at most 40 times 50 ms, two seconds, and stops as soon as the selection is gone.
    for (int wait = 0; wait < 40 && !tree.selectedItems().isEmpty(); ++wait)
        QTest::qWait(50);
    EXPECT_THAT(tree.selectedItems(), testing::IsEmpty());
}

TEST_F(ServiceFilterCam, TheTreesScrollRatherThanCutTheirTexts) {
    // Without a ticked service the overview would have no item to measure.
    ServiceTree(0).topLevelItem(kCinemaPlus)->setCheckState(0, Qt::Checked);
    cam.resize(cam.minimumSizeHint());
    // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, hence the cast
    // below.
    for (QTreeWidget* tree : {&ServiceTree(0), &Overview(0)}) {
        tree->expandAll();
        QApplication::processEvents();
        // What the widest item needs, "(0x0302) - Audio MPEG-2 (eng)" and its indentation among them.
        const int widest = static_cast<QAbstractItemView&>(*tree).sizeHintForColumn(0);
        EXPECT_GE(tree->columnWidth(0), widest) << tree->objectName().toStdString();
    }
}

// A CAM whose page has no stream information keeps its routing and its services in the list of descrambled
// services; the other CAM's are made anew, after which the kept ones follow in their place.
TEST_F(ServiceFilterCam, LeavingWithoutInformationKeepsTheRoutingAndTheListOfServices) {
    ServiceTree(0).topLevelItem(kCinemaPlus)->setCheckState(0, Qt::Checked);
    ServiceTree(1).topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(cam.Store());
    ASSERT_EQ(stream.camInfo[0].serviceName, "Cinema Plus");
    ASSERT_EQ(stream.camInfo[1].serviceName, "Sport Live");
    const CamRoutingRecord second = stream.camRouting[1][1];

    for (LiveServiceInfoRecord& info : context.live.liveServiceInfo[1])
        info = {};
    cam.Load();
    EXPECT_EQ(ServiceTree(1).topLevelItem(0)->text(0), "No stream informations present!");
    ServiceTree(0).topLevelItem(kCinemaPlus)->setCheckState(0, Qt::Unchecked);
    ASSERT_TRUE(cam.Store());
    EXPECT_EQ(stream.camRouting[0][0].count, 0);
    EXPECT_EQ(std::memcmp(&stream.camRouting[1][1], &second, sizeof second), 0);
    // Sport Live moves up from entry 1 to entry 0, yet its output stays 1, counted from zero: the
    // place in the list does not tell which CAM a service belongs to.
    EXPECT_EQ(stream.camInfo[0].output, 1);
    EXPECT_EQ(stream.camInfo[0].serviceName, "Sport Live");
    EXPECT_EQ(stream.camInfo[1].serviceId, 0);

    const CardStreamRecord before = stream;
    context.live.liveServiceInfo = {};
    cam.Load();
    ASSERT_TRUE(cam.Store());
    EXPECT_EQ(std::memcmp(&stream.camRouting, &before.camRouting, sizeof before.camRouting), 0);
    EXPECT_EQ(std::memcmp(&stream.camInfo, &before.camInfo, sizeof before.camInfo), 0);
}

TEST_F(ServiceFilterCam, InACascadeBothCamsWorkOnOutputA) {
    stream.mode.options.Set(HardwareOption::CamCascade);
    cam.Load();
    EXPECT_EQ(Find<QLabel>(cam, "camMode").text(), "CAM-Cascade: Output A");
    EXPECT_EQ(Find<QTabWidget>(cam, "cams").tabText(1), "CAM 2");
    Find<QTabWidget>(cam, "cams").setCurrentIndex(1);
    // Four services are what output A carries; the second tab offers them as well.
    ASSERT_EQ(ServiceTree(1).topLevelItemCount(), 4);
    ServiceTree(1).topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(cam.Store());
    // The second CAM tab must not be taken for output B, so the tab number stays at output A. The
    // routing still goes to CAM 2's own record, [1][1].
    EXPECT_EQ(activeTab, 0);
    EXPECT_EQ(stream.camRouting[1][1].entry[0].serviceId, 28101);
    EXPECT_EQ(stream.camRouting[0][0].count, 0);
}

}  // namespace
}  // namespace nexo
