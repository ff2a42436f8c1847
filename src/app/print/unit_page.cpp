/*
 * Draws one base unit on a page of its own: title, input table, card table and footer, each at a
 * fixed height. PageColumn ties the frame of a column to the place of its text, so Cell, Frame and
 * Write keep lines and text together. InputTableOf and CardLines decide what the tables say, and
 * the drawing functions place it. The card rows alone change their line height to fit.
 */
#include "app/print/unit_page.h"

#include <QFileInfo>

#include "app/print/card_lines.h"
#include "core/project/card_types.h"
#include "core/project/number_text.h"
#include "ui/print/paged_table.h"

namespace nexo {
namespace {

using enum TextAlign;
using enum PrintFont;

constexpr int kLine = PrintCanvas::kLineHeight;
constexpr int kLeftEdge = 200;
constexpr int kInputTableTop = 150;
// The card table doesn't follow the end of the input table, whose heading, rows and LNC line have
// 1040 - 150 = 890 units in all.
constexpr int kCardTableTop = 1040;
constexpr int kCardRowsTop = kCardTableTop + 2 * kLine;
constexpr int kFooterTop = 2700;

// textAt is a page position like left and right, not an offset: the middle, start or end of the
// text, as align says.
struct PageColumn {
    int left;
    int right;
    int textAt;
    TextAlign align = Centre;
};

constexpr PageColumn kInputColumn{kLeftEdge, 400, 300};
constexpr PageColumn kSatelliteColumns[] = {{400, 1000, 700}, {1000, 1500, 1250}, {1500, 1800, 1650}};
constexpr PageColumn kLncPowerColumn{kLeftEdge, 1800, 230, Left};

constexpr PageColumn kNumberColumn{kLeftEdge, 300, 280, Right};
constexpr PageColumn kTypeColumn{300, 650, 325, Left};
constexpr PageColumn kProgramColumn{650, 1260, 675, Left};
constexpr PageColumn kSatIfColumn{1260, 1420, 1340};
constexpr PageColumn kModulationColumn{1420, 1590, 1500};
constexpr PageColumn kOutputColumn{1590, 1900, 1745};
constexpr PageColumn kCardColumns[] = {kNumberColumn, kTypeColumn,       kProgramColumn,
                                       kSatIfColumn,  kModulationColumn, kOutputColumn};

void Write(PrintCanvas& canvas, const PageColumn& column, int top, PrintFont font, const QString& text) {
    // The room for a text ends 8 before the right frame. Left text counts it from its start: 1260
    // - 8 - 675 = 577 for kProgramColumn. Others get the column less 8 on both sides: 1420 - 8 -
    // 1268 = 144 for kSatIfColumn.
    constexpr int kPadding = 8;
    const int start = column.align == Left ? column.textAt : column.left + kPadding;
    canvas.Text({column.textAt, top + PrintCanvas::kTextDrop}, column.align, font, text,
                column.right - kPadding - start);
}

void Frame(PrintCanvas& canvas, const PageColumn& column, int top, int height) {
    canvas.Box({column.left, top, column.right - column.left, height});
}

void Cell(PrintCanvas& canvas, const PageColumn& column, int top, PrintFont font, const QString& text) {
    Frame(canvas, column, top, kLine);
    Write(canvas, column, top, font, text);
}

QString VersionText(Byte major, Byte minor) {
    // insert works on the digits before the joining: 0412 becomes 04.12.
    return "Version " + BcdToAscii({major, minor}).insert(2, '.');
}

QString UnitTypeText(BaseUnitType type) {
    switch (type) {
    case BaseUnitType::Pikko: return " Pikko Serie";
    case BaseUnitType::Karst: return " Karst";
    case BaseUnitType::Lisse: return " Lisse";
    case BaseUnitType::Solis: return " Solis";
    case BaseUnitType::Duett: return " Duett twin";
    case BaseUnitType::External: return " Extern";
    }
    return {};
}

QString UnitLine(const ProjectData& project, int unit) {
    const BaseUnitRecord& record = project.baseUnits[unit];
    QString line = QString("%1. Unit").arg(unit + 1) + UnitTypeText(record.unitType);
    if (const DeviceVersion version = project.baseUnitInfo[unit].version; version.firmware != 0)
        line += " - " + VersionText(version.firmware, version.second);
    // The bus address shows when input 1 or 2 has a satellite name; the other inputs don't count.
    const bool hasInputs =
        !record.satInput[0].satelliteName.IsEmpty() || !record.satInput[1].satelliteName.IsEmpty();
    if (project.HasBusSystem() && hasInputs)
        line += QString(" (Bus address: %1)").arg(project.AddressOf(unit));
    return line;
}

// rows counts the framed rows, rowsFilled those that show data from satInput, so it must not
// exceed that array. inputCells may be smaller than rows, as with a Pikko: 4 cells beside 12 rows.
struct InputTable {
    QStringList labels;  // of the first input cells
    int inputCells;
    int rows;
    int rowsFilled;
    QString lncPowerOf;  // empty: the unit has no such switch
};

InputTable InputTableOf(const BaseUnitRecord& unit) {
    // The small units name their four inputs; a Pikko has satellite rows beyond them.
    if (unit.unitType == BaseUnitType::Pikko)
        return {{"X", "Y", "Extern 1", "Extern 2"}, 4, 12, 12, "X/Y inputs: "};
    if (unit.unitType == BaseUnitType::Duett)
        return {{"1-A", "2-A", "1-B", "2-B"}, 4, 4, 4, "input 1-A: "};

    const bool solis = unit.unitType == BaseUnitType::Solis;
    // Outside a Solis, either setting fills the whole table. Without one, the rows from the
    // fifteenth on keep frame and number but stay blank.
    const bool usesAll = unit.configBits.Has(UnitConfig::ExtendedSwitchMode) ||
                         unit.configBits.Has(UnitConfig::NoSatInputSwitch);
    InputTable table{{}, kSatInputsPerUnit, kSatInputsPerUnit, solis ? 2 : usesAll ? kSatInputsPerUnit : 14};
    // A Solis numbers just its two filled rows; the cells below are framed without a label.
    for (int row = 0; row < (solis ? table.rowsFilled : table.rows); ++row)
        table.labels << QString::number(row + 1);
    return table;
}

QString PolarisationText(BandCode band) {
    switch (band) {
    case BandCode::HorizontalHigh: return "horizontal / high";
    case BandCode::VerticalHigh: return "vertical / high";
    case BandCode::HorizontalLow: return "horizontal / low";
    case BandCode::VerticalLow: return "vertical / low";
    default: return {};
    }
}

QStringList SatelliteTexts(const SatInputRecord& input) {
    // The empty list still draws an empty framed row, as value() gives an empty text past the end
    // of a list.
    if (input.satelliteName == kOpenSatInput)
        return {};
    return {input.satelliteName.Text(), PolarisationText(input.bandCode), input.lncFrequency.Text() + " MHz"};
}

void DrawSatelliteRow(PrintCanvas& canvas, int top, PrintFont font, const QStringList& texts) {
    for (int index = 0; const PageColumn& column : kSatelliteColumns)
        Cell(canvas, column, top, font, texts.value(index++));
}

void DrawInputTable(PrintCanvas& canvas, const BaseUnitRecord& unit) {
    Cell(canvas, kInputColumn, kInputTableTop, Heading, "Input");
    DrawSatelliteRow(canvas, kInputTableTop, Heading,
                     {"Satellite name", "Polarisation / Frequency", "LNC-Frequency"});

    const InputTable table = InputTableOf(unit);
    const int firstRow = kInputTableTop + kLine;
    for (int cell = 0; cell < table.inputCells; ++cell)
        Cell(canvas, kInputColumn, firstRow + cell * kLine, Heading, table.labels.value(cell));
    int top = firstRow;
    for (int row = 0; row < table.rows; ++row, top += kLine)
        DrawSatelliteRow(canvas, top, Body,
                         row < table.rowsFilled ? SatelliteTexts(unit.satInput[row]) : QStringList());
    if (!table.lncPowerOf.isEmpty())
        Cell(canvas, kLncPowerColumn, top, Heading,
             "LNC-Power for " + table.lncPowerOf + (unit.HasLncPower() ? "ON" : "OFF"));
}

void DrawCardHeadings(PrintCanvas& canvas, BaseUnitType type) {
    const QString program = QString("Program name") + (HasFourSatInputs(type) ? "" : " [Input]");
    const QStringList headings{"Nr.", "Card type", program, "SAT-IF", "Mod.", "RF-Freq. - Chan."};
    // Not quite the middles of their columns, nor where the rows below start their texts.
    constexpr int kHeadingAt[] = {250, 475, 950, 1340, 1500, 1740};
    // index pairs column, heading and heading position: a new column needs an entry in the three
    // lists, at the same place.
    for (int index = 0; const PageColumn& column : kCardColumns) {
        Frame(canvas, column, kCardTableTop, kCardRowsTop - kCardTableTop);
        // The column is built without align, so headings are centred even above left-aligned
        // texts.
        Write(canvas, {column.left, column.right, kHeadingAt[index]}, kCardTableTop, Heading,
              headings[index]);
        ++index;
    }
    Write(canvas, kSatIfColumn, kCardTableTop + kLine, Heading, "[MHz]");
}

void DrawCardType(PrintCanvas& canvas, const ProjectData& project, SlotId slot, int top) {
    const CardRecord& card = project.Card(slot);
    Write(canvas, kNumberColumn, top, Body, QString("%1.").arg(slot.SlotNumber()));
    // Ends here, so an unplugged slot shows neither type name nor firmware.
    if (card.cardType == kUnknownCard)
        return Write(canvas, kTypeColumn, top, Body, "unplugged");
    Write(canvas, kTypeColumn, top, Body, CardTypeName(card.cardType, card.typeSubCode));
    if (const SlotInfoEntry& info = project.SlotInfo(slot); info.firmwareMajor != 0)
        Write(canvas, kTypeColumn, top + kLine, Smaller, VersionText(info.firmwareMajor, info.firmwareMinor));
}

void DrawCardLine(PrintCanvas& canvas, const CardLine& line, int top) {
    const PrintFont programFont = line.programSize == CardLine::Size::Normal  ? Body
                                  : line.programSize == CardLine::Size::Small ? Small
                                                                              : Smaller;
    Write(canvas, kProgramColumn, top, programFont, line.program);
    Write(canvas, kSatIfColumn, top, Body, line.satIf);
    Write(canvas, kModulationColumn, top, Body, line.modulation);
    Write(canvas, kOutputColumn, top, Body, line.output);
}

void DrawCardRows(PrintCanvas& canvas, const ProjectData& project, int unit) {
    // The lines are collected first, because the line height depends on their sum. That sum
    // divides the space above the footer, so the unit must yield at least one line. Whole division
    // rounds down and keeps the rows above kFooterTop: were kLine 50, 32 lines would get 1560 / 32
    // = 48 each.
    std::vector<std::vector<CardLine>> cards;
    int lineCount = 0;
    for (const SlotId slot : project.SlotsOf(unit))
        lineCount += std::ssize(cards.emplace_back(CardLines(project, slot)));
    // Eight cards of four lines move closer together, to stay clear of the footer.
    const int lineHeight = std::min(kLine, (kFooterTop - kCardRowsTop) / lineCount);

    int top = kCardRowsTop;
    for (int slot = 0; const std::vector<CardLine>& lines : cards) {
        for (const PageColumn& column : kCardColumns)
            Frame(canvas, column, top, lineHeight * std::ssize(lines));
        // slot counts from 0 along with the cards, which fits as long as SlotsOf gives the slots
        // in order and without gaps.
        DrawCardType(canvas, project, {unit, slot++}, top);
        for (const CardLine& line : lines) {
            DrawCardLine(canvas, line, top);
            top += lineHeight;
        }
    }
}

void DrawProjectFooter(PrintCanvas& canvas, const Context& context) {
    constexpr int kValueAt = 440;
    constexpr int kFileNameEnd = 1800;
    constexpr int kFileNameRoom = 1180;
    const auto line = [&](int top, const QString& label, const QString& first, const QString& second) {
        // An empty first value drops the whole line, even when the second has text.
        if (first.isEmpty())
            return;
        canvas.Text({kLeftEdge, top}, Left, Body, label);
        canvas.Text({kValueAt, top}, Left, Body, second.isEmpty() ? first : first + " / " + second);
    };
    const ProjectDataRecord& data = context.project.projectData;
    line(kFooterTop, "Project: ", data.name1.Text(), data.name2.Text());
    line(kFooterTop + kLine, "Address: ", data.street.Text(), data.city.Text());

    // The last line keeps its place even when lines above it are left out.
    const int lastLine = kFooterTop + 2 * kLine;
    canvas.Text({kLeftEdge, lastLine}, Left, Body, PrintedOnText(context.clock));
    // The name ends at 1800 and has 1180 units, so its room begins at 620. completeBaseName cuts
    // the last suffix alone: plan.v2.ksx prints as plan.v2.
    canvas.Text({kFileNameEnd, lastLine}, Right, Body,
                "Project File: " + QFileInfo(context.project.projectPath).completeBaseName(), kFileNameRoom);
}

}  // namespace

// unit counts from 0 and indexes baseUnits directly, so it must be a valid index; the printed
// number is one higher.
void PrintSystemConfiguration(PrintCanvas& canvas, const Context& context, int unit) {
    constexpr int kUnitLineTop = 70;
    const BaseUnitRecord& record = context.project.baseUnits[unit];
    // Starts the page before anything is drawn, so each call adds a page.
    canvas.StartPage();
    canvas.Text({PrintCanvas::kCentre, 0}, Centre, Title, "System overview");
    canvas.Text({PrintCanvas::kCentre, kUnitLineTop}, Centre, TitleUnderlined,
                UnitLine(context.project, unit));
    DrawInputTable(canvas, record);
    DrawCardHeadings(canvas, record.unitType);
    DrawCardRows(canvas, context.project, unit);
    DrawProjectFooter(canvas, context);
}

}  // namespace nexo
