/*
 * Prints the lists of programs and of CAM services. Each public function lays out a table with
 * titles, columns and positions, collects its rows from the project at the time of printing and
 * passes both to PrintList. PrintList either prints the table on the canvas or shows the list's
 * own message.
 */
#include "app/print/list_pages.h"

#include "app/print/program_lists.h"
#include "ui/print/paged_table.h"

namespace nexo {
namespace {

using enum TextAlign;

// Shared by the LCN and CAM tables, which set the centre of their page number; the program tables
// leave it at the default.
constexpr int kOffsetPageNumber = 1120;

void PrintList(PrintCanvas& canvas, const Context& context, const PagedTable& table, const ListRows& rows,
               const QString& whenEmpty) {
    // An empty list is no error for the caller: after the message the call returns normally, and
    // lists chosen behind this one still print.
    if (rows.empty())
        context.prompter.Warn(whenEmpty, "Information");
    else
        PrintPagedTable(canvas, context, table, rows);
}

PagedTable ProgramTable(const QString& title, const QString& subtitle, std::vector<TableColumn> columns) {
    // The columns of both kinds of program table add up to 800 (250 + 550 and 150 + 650), so one
    // set of positions serves them all. A block that starts at 150 ends at 950, before the next
    // one at 1080; wider columns have to keep within that distance of 930.
    return {.titles = {title, {subtitle}, PrintFont::Title},
            .columns = std::move(columns),
            .left = 560,
            .sideBySide = {{150, 1080}}};
}

PagedTable ChannelTable(const QString& subtitle) {
    return ProgramTable("Channel overview", subtitle,
                        {{"Chan. | MHz", 250, Left, 30}, {"Program name", 550, Left, 25}});
}

}  // namespace

// On as many pages as it takes: cut at one page of 90, the programs sorted behind the 90th would be left
// out without a word.
void PrintAnalogProgramList(PrintCanvas& canvas, const Context& context) {
    PrintList(canvas, context, ChannelTable("Analog programs"), AnalogProgramRows(context.project),
              "No analog programs were assigned!");
}

void PrintDigitalProgramList(PrintCanvas& canvas, const Context& context) {
    PrintList(canvas, context, ChannelTable("Digital programs"), DigitalProgramRows(context.project),
              "No digital programs were assigned!");
}

// Every station prints, on as many pages as it takes: a list cut at one page of 90 would leave stations out
// without a word.
void PrintRadioProgramList(PrintCanvas& canvas, const Context& context) {
    const PagedTable table = ProgramTable("Frequency overview", "Radio programs",
                                          {{"MHz", 150, Left, 30}, {"Program name", 650, Left, 50}});
    PrintList(canvas, context, table, RadioProgramRows(context.project), "No radio programs were assigned!");
}

void PrintLcnProgramList(PrintCanvas& canvas, const Context& context) {
    // The columns take 700, so the block from 350 ends at 1050 and stays clear of the one at 1180.
    const PagedTable table{
        .titles = {"Program list settings (LCN / NIT)",
                   {"(defined program table for receiver with LCN-Channel search"}},
        .columns = {{"No.", 200}, {"Program name", 500, Left, 15}},
        .left = 650,
        .sideBySide = {{350, 1180}},
        .pageNumberCentre = kOffsetPageNumber,
    };
    PrintList(canvas, context, table, LcnProgramRows(context.project), "No LCN-Informations were found!");
}

void PrintCamServiceList(PrintCanvas& canvas, const Context& context) {
    // Six columns take 1500 in all, and no side-by-side positions are given. The subtitle follows
    // the project's hexDisplay, because an ID such as 100 doesn't show by itself which number
    // format it is in.
    const PagedTable table{
        .titles = {"Service overview of CAM-Descrambling",
                   {context.project.hexDisplay ? "(ID-Format: hexadecimal)" : "(ID-Format: decimal)"}},
        .columns = {{"No.", 100, Right, 10},
                    {"Unit / Card", 300, Left, 10},
                    {"Program name", 500, Left, 10},
                    {"TS-ID", 200},
                    {"ON-ID", 200},
                    {"Serv.-ID", 200}},
        .left = 250,
        .pageNumberCentre = kOffsetPageNumber,
    };
    PrintList(canvas, context, table, CamServiceRows(context.project),
              "No services for CAM-Descrambling were found!");
}

}  // namespace nexo
