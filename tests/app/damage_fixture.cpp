/*
 * Puts cards into a project and then drives it through the listings, windows, printouts and file
 * functions that a user can reach. UnitsOfEveryCardType and Plan prepare the data; the other
 * methods work on whatever the project holds when they are called, so a test can damage its
 * records in between. Apart from one line count and the results of saving and loading, nothing is
 * checked here, so trouble shows inside the called code.
 */
#include "app/damage_fixture.h"

#include "app/exports/channel_lists.h"
#include "app/print/card_lines.h"
#include "app/print/list_pages.h"
#include "app/print/program_lists.h"
#include "app/print/unit_page.h"
#include "core/files/project_file.h"
#include "hardware/multiswitch_dialog.h"
#include "hardware/sat_input_dialogs.h"
#include "planning/channels/channel_overview.h"
#include "planning/channels/output_lists.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/overview/card_windows.h"
#include "support/transcoder_sample.h"

namespace nexo {

std::vector<std::vector<CardTypeCode>> DamageFixture::UnitsOfEveryCardType() {
    std::set<CardTypeCode> codes;
    for (const auto& type : CardTypes())
        codes.insert(type.code);
    // Starts with one empty unit so that back() is valid, and opens another only when a code is
    // waiting for it. With eight slots, 17 codes give units of 8, 8 and 1.
    std::vector<std::vector<CardTypeCode>> units(1);
    for (const CardTypeCode code : codes) {
        if (units.back().size() == kSlotsPerUnit)
            units.emplace_back();
        units.back().push_back(code);
    }
    return units;
}

sim::Card& DamageFixture::Plan(SlotId slot, CardTypeCode type) {
    sim::Card& device = AddCard(slot, type);
    if (IsQuadTcCard(type))
        FillTranscoder(project, slot, type);
    for (const Channel channel : kBothChannels) {
        const ChannelFields fields = project.Card(slot)[channel];
        fields.programName.Set("Packet1");
        fields.channelName.Set("K 21");
        fields.outputFrequency = Bcd4::FromInt(4740);
    }
    return device;
}

void DamageFixture::List() {
    BuildOutputList(project, settings);
    BuildChannelList(project);
    for (const auto rows : {AnalogProgramRows, DigitalProgramRows, RadioProgramRows, CamServiceRows})
        rows(project);
    for (const SlotId slot : project.AllSlots())
        CardLines(project, slot);
    FmsLines(project, FmsReader::Any);
    FmsLines(project, FmsReader::AddOnProgram);
    // Two lines a slot, planned or not: one unit of eight slots gives 16, whatever the records
    // contain.
    EXPECT_EQ(BesLines(project).size(), project.UnitCount() * kSlotsPerUnit * 2);
}

void DamageFixture::Show() {
    ChannelOverviewDlg(context).OnTimer();
    BaseUnitOverviewDlg overview(context);
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        overview.ShowUnit(unit);
        SAT_EingangDlg(context, unit).show();
        SAT_EingangKarstDlg(context, unit).show();
        DiseqcDlg(context, unit, 0).show();
    }
}

void DamageFixture::OpenCardWindows() {
    for (const SlotId slot : project.AllSlots()) {
        for (const CardWindowRow& window : AllCardWindows()) {
            if (!window.family(project.TypeOf(slot)))
                continue;
            // Must exist before run, which opens the dialog it is to drive. The turning starts at
            // page 1, as a tab widget shows page 0 by default.
            const NextDialog user([](QDialog& dialog) {
                auto& pages = Find<QTabWidget>(dialog, "pages");
                for (int page = 1; page < pages.count(); ++page)
                    pages.setCurrentIndex(page);
                Click(dialog, "close");
            });
            window.run(context, slot, {}, nullptr);
        }
    }
}

void DamageFixture::Print() {
    prompter.PrintTo(folder.Path("printout.pdf"));
    PrintDocument(prompter, [&](PrintCanvas& canvas) {
        for (const auto print :
             {PrintAnalogProgramList, PrintDigitalProgramList, PrintRadioProgramList, PrintCamServiceList})
            print(canvas, context);
        for (int unit = 0; unit < project.UnitCount(); ++unit)
            PrintSystemConfiguration(canvas, context, unit);
    });
}

void DamageFixture::SaveAndLoad() {
    const QString path = folder.Path("again.ksx");
    // ASSERT leaves this method, so after a failed write the again.ksx of an earlier round is not
    // read in its place.
    ASSERT_TRUE(WriteProjectFile(link, path, true));
    // The text is evaluated only on failure, so last() is not called on an empty list after a load
    // without messages.
    EXPECT_TRUE(ReadProjectFile(project, path, prompter)) << prompter.Shown().last().toStdString();
}

}  // namespace nexo
