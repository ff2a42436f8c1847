#include "../planning/planning_samples.h"
#include "core/project/stream_channels.h"
#include "frame_fixture.h"
#include "planning/overview/base_unit_overview.h"
#include "support/widgets.h"

namespace nexo {
namespace {

using testing::IsEmpty;

constexpr sim::Version kFirmware{0x40, 0x30};

// A card planned in the office and never read, whose output 1 was trimmed to the level 0x2A on site. Its
// record on the card: output 1, TS-ID 0x0437, ON-ID 1, a byte 0, on and unfiltered, 466.0 MHz in kHz, the
// QAM output's symbol rate and modulation code or the COFDM output's modulation, code rates and guard
// interval, and the level.
struct SiteCard {
    SlotId slot;
    CardTypeCode type;
    const char* channel;
    int tag;
    const char* onSite;
    const char* levelRead;  // class 3, three bytes of records: the tag, of length 1, and output 1
    const char* planned;    // the frequency of the planned channel, in kHz, as the record has it
};

constexpr SiteCard kQuadSf{
    {0, 0}, 149, "K 21", 69, "01 0437 0001 00 01 00071C50 1AF4 03 2A", "03 000003 45 01 01", "00073B90"};
constexpr SiteCard kCofdm{
    {0, 1}, 251, "K 23", 77, "01 0437 0001 00 01 00071C50 02 01 22 10 2A", "03 000003 4D 01 01", "00077A10"};
constexpr SiteCard kSiteCards[] = {kQuadSf, kCofdm};

class TrimmedLevels : public FrameFixture {
protected:
    void SetUp() override {
        for (const SiteCard& site : kSiteCards) {
            installed_.push_back(&AddCard(site.slot, site.type, kFirmware));
            PlanCard(project, site.slot, site.type, site.channel).programNameA.Set("Packet");
        }
    }

    // After each way of programming: the card keeps the trim, the project has it, and the level was read
    // from the card's own record only, as often as said.
    void ExpectTheTrimKept(const QString& after, Byte level, int levelReads) {
        SCOPED_TRACE(after.toStdString());
        for (int i = 0; const SiteCard& site : kSiteCards) {
            SCOPED_TRACE(int{site.type});
            const std::optional<Bytes> record = installed_[i++]->tables.Record(site.tag, {1});
            ASSERT_TRUE(record && record->size() > 11);
            EXPECT_EQ(Bytes(record->begin() + 7, record->begin() + 11), Hex(site.planned));
            EXPECT_EQ(record->back(), level);
            EXPECT_EQ(StreamOutput(project.Card(site.slot), project.Stream(site.slot), 0).level, level);
            EXPECT_EQ(TablesRead(site.slot, site.levelRead), levelReads);
            EXPECT_EQ(TablesRead(site.slot, site.tag == 69 ? "03 000003 4D 01 01" : "03 000003 45 01 01"), 0);
        }
    }

    // Output 1 as set on site, with this level.
    void TrimOnTheCards(Byte level) {
        for (int i = 0; const SiteCard& site : kSiteCards) {
            Bytes record = Hex(site.onSite);
            record.back() = level;
            installed_[i++]->tables.Put(site.tag, record);
        }
    }

    // How often a table was asked for: each read begins with one block, a control byte 0x81, the table and
    // two bytes of CRC.
    long TablesRead(SlotId slot, const char* table) const {
        const Bytes wanted = Hex(table);
        return std::ranges::count_if(
            headEnd.log.Find({.command = 0x04, .slot = slot.slot}), [&](const sim::Request& request) {
                return request.data.size() == wanted.size() + 4 && request.data[1] == 0x81 &&
                       std::equal(wanted.begin(), wanted.end(), request.data.begin() + 2);
            });
    }

    BaseUnitOverviewDlg& Overview() {
        auto* overview = frame->findChild<BaseUnitOverviewDlg*>();
        EXPECT_TRUE(overview);
        return *overview;
    }

private:
    std::vector<sim::Card*> installed_;
};

// Saved, closed and opened again; then "Program card" in each card's window, which reads the levels that
// the project hasn't got from the card, "Program" of the unit, which writes those, and "Program System",
// which reads them again, and so keeps a second trim too.
TEST_F(TrimmedLevels, StayOnTheCardThroughAFileAndEveryWayOfProgramming) {
    const QString path = folder.Path("site.ksx");
    Start();
    prompter.files = {path};
    Run(CommandId::SaveAs);
    Run(CommandId::Exit);
    ASSERT_FALSE(frame->isVisible());
    project.ResetProjectData();
    Start({path});
    ASSERT_EQ(project.Card(kQuadSf.slot).cardType, 149);
    ASSERT_EQ(project.Card(kCofdm.slot).parametersRead, 0);
    headEnd.log.Clear();

    TrimOnTheCards(0x2A);
    for (const char* details : {"details1", "details2"}) {
        const NextDialog cardWindow([](QDialog& window) {
            Click(window, "program");
            Click(window, "close");
        });
        Click(Overview(), details);
    }
    ExpectTheTrimKept("Program card", 0x2A, 1);

    TrimOnTheCards(0x2A);
    Click(Overview(), "program");
    ExpectTheTrimKept("Program", 0x2A, 1);

    TrimOnTheCards(0x2C);
    const NextDialog chooser([](QDialog& dialog) { Click(dialog, "everything"); });
    Click(Overview(), "programSystem");
    ExpectTheTrimKept("Program System", 0x2C, 2);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

}  // namespace
}  // namespace nexo
