// The headings and footer that printouts share, and a list printed as a table on as many pages as it needs.
#pragma once

#include <QStringList>

#include <optional>
#include <vector>

#include "ui/context.h"
#include "ui/print/canvas.h"

namespace nexo {

// The title, and below it up to two lines.
struct PageTitles {
    QString title;
    QStringList subtitles;
    PrintFont subtitleFont = PrintFont::Heading;
};

void DrawTitles(PrintCanvas& canvas, const PageTitles& titles);

// The titles of a printout about one card: its place, and its program and output channel if wanted.
PageTitles CardTitles(const QString& title, const ProjectData& project, SlotId slot, bool withProgram = true);

// "Printed on 2024.03.15".
QString PrintedOnText(const Clock& clock);

struct PageFooter {
    QPoint headEndAt{200, 2700};  // left out when the project has no city
    QPoint dateAt{1880, 2700};    // right-aligned
};

void DrawFooter(PrintCanvas& canvas, const Context& context, const PageFooter& footer);

struct TableColumn {
    QString heading;
    int width;
    TextAlign align = TextAlign::Centre;
    int inset = 0;  // between a left- or right-aligned text and its cell's edge
};

struct PagedTable {
    static constexpr int kRowsPerPage = 45;

    PageTitles titles;
    std::vector<TableColumn> columns;
    int left = 0;
    // With these left edges, a page takes a second table beside the first when its rows need that.
    std::optional<std::pair<int, int>> sideBySide;

    PageFooter footer;
    QString pageNumberFormat = "Seite %1 von %2";
    int pageNumberCentre = PrintCanvas::kCentre;
    bool numberSinglePage = false;
};

// Each row has one text a column. Without rows, nothing is printed.
void PrintPagedTable(PrintCanvas& canvas, const Context& context, const PagedTable& table,
                     const std::vector<QStringList>& rows);

}  // namespace nexo
