#include "ui/print/paged_table.h"

#include <span>

namespace nexo {
namespace {

constexpr int kTitleTop = 100;
constexpr int kSubtitleTop = 200;
constexpr int kSubtitleSpacing = 75;
constexpr int kTableTop = 350;
constexpr int kPageNumberTop = 2700;
constexpr int kCellPadding = 5;
constexpr int kHeadEndRoom = 650;  // up to the page number

using Rows = std::span<const QStringList>;

// Takes the rows of one table off the front of `rows`.
Rows TakeRows(Rows& rows) {
    const Rows taken = rows.first(std::min<std::size_t>(rows.size(), PagedTable::kRowsPerPage));
    rows = rows.subspan(taken.size());
    return taken;
}

void DrawCell(PrintCanvas& canvas, QPoint corner, const TableColumn& column, PrintFont font,
              const QString& text) {
    canvas.Box({corner, QSize(column.width, PrintCanvas::kLineHeight)});
    const int x = column.align == TextAlign::Left     ? column.inset
                  : column.align == TextAlign::Centre ? column.width / 2
                                                      : column.width - column.inset;
    canvas.Text(corner + QPoint(x, PrintCanvas::kTextDrop), column.align, font, text,
                column.width - std::max(column.inset, kCellPadding) - kCellPadding);
}

void DrawTable(PrintCanvas& canvas, const std::vector<TableColumn>& columns, int left, Rows rows) {
    QPoint corner(left, kTableTop);
    for (const TableColumn& column : columns) {
        DrawCell(canvas, corner, {.width = column.width}, PrintFont::Heading, column.heading);
        corner.rx() += column.width;
    }
    for (const QStringList& row : rows) {
        corner = {left, corner.y() + PrintCanvas::kLineHeight};
        for (int index = 0; const TableColumn& column : columns) {
            DrawCell(canvas, corner, column, PrintFont::Body, row.value(index++));
            corner.rx() += column.width;
        }
    }
}

}  // namespace

void DrawTitles(PrintCanvas& canvas, const PageTitles& titles) {
    canvas.Text({PrintCanvas::kCentre, kTitleTop}, TextAlign::Centre, PrintFont::Title, titles.title);
    for (int top = kSubtitleTop; const QString& subtitle : titles.subtitles) {
        canvas.Text({PrintCanvas::kCentre, top}, TextAlign::Centre, titles.subtitleFont, subtitle);
        top += kSubtitleSpacing;
    }
}

PageTitles CardTitles(const QString& title, const ProjectData& project, SlotId slot, bool withProgram) {
    PageTitles titles{title,
                      {QString("%1. Unit / %2. Card / Channel").arg(slot.unit + 1).arg(slot.slot + 1)}};
    const auto& channel = project.Card(slot)[Channel::A];
    if (withProgram)
        titles.subtitles << channel.programName.Text() + " / Channel: " + channel.channelName.Text();
    return titles;
}

QString PrintedOnText(const Clock& clock) {
    return "Printed on " + clock.LocalTime().toString("yyyy.MM.dd");
}

void DrawFooter(PrintCanvas& canvas, const Context& context, const PageFooter& footer) {
    if (const auto& city = context.project.projectData.city; !city.IsEmpty())
        canvas.Text(footer.headEndAt, TextAlign::Left, PrintFont::Body, "Head End: " + city.Text(),
                    kHeadEndRoom);
    canvas.Text(footer.dateAt, TextAlign::Right, PrintFont::Body, PrintedOnText(context.clock));
}

void PrintPagedTable(PrintCanvas& canvas, const Context& context, const PagedTable& table,
                     const std::vector<QStringList>& rows) {
    const int rowsPerPage = PagedTable::kRowsPerPage * (table.sideBySide ? 2 : 1);
    const int pageCount = (static_cast<int>(rows.size()) + rowsPerPage - 1) / rowsPerPage;
    Rows remaining = rows;
    for (int page = 1; page <= pageCount; ++page) {
        canvas.StartPage();
        DrawTitles(canvas, table.titles);
        if (table.sideBySide && remaining.size() > PagedTable::kRowsPerPage) {
            DrawTable(canvas, table.columns, table.sideBySide->first, TakeRows(remaining));
            DrawTable(canvas, table.columns, table.sideBySide->second, TakeRows(remaining));
        } else {
            DrawTable(canvas, table.columns, table.left, TakeRows(remaining));
        }
        DrawFooter(canvas, context, table.footer);
        if (pageCount > 1 || table.numberSinglePage)
            canvas.Text({table.pageNumberCentre, kPageNumberTop}, TextAlign::Centre, PrintFont::Body,
                        table.pageNumberFormat.arg(page).arg(pageCount));
    }
}

}  // namespace nexo
