#include "cards/qam/mtp/mtp_printout.h"

#include "core/project/mtp_lists.h"
#include "core/project/number_text.h"
#include "ui/print/paged_table.h"

namespace nexo::mtp {
namespace {

constexpr int kLeft = 250;
constexpr int kGridWidth = 1600;
constexpr int kSiProcessingTop = 400;
constexpr int kFirstBlockTop = 500;
// Room for six rows a block. A longer grid moves the following blocks down: at their fixed places 64
// service IDs would run into the next label and print over its IDs.
constexpr int kRowsPerBlock = 6;
constexpr int kTextInset = 20;
constexpr int kIdsPerRow = 10;
constexpr int kRemapsPerRow = 5;
constexpr PageFooter kFooter{{150, 2800}, {1880, 2800}};

struct Block {
    QString label;
    const char* whenEmpty;
    QStringList cells;
    int cellsPerRow = kIdsPerRow;
};

QStringList Cells(std::span<const Le16> ids) {
    QStringList cells;
    for (const std::uint16_t id : ids)
        cells << "0x" + FormatHex4(id);
    return cells;
}

QStringList Cells(std::span<const RemapPair> remaps) {
    QStringList cells;
    for (const RemapPair& pair : remaps)
        cells << "0x" + FormatHex4(pair.from) + "=>0x" + FormatHex4(pair.to);
    return cells;
}

// Returns the top of the next block.
int DrawBlock(PrintCanvas& canvas, int top, const Block& block) {
    canvas.Text({kLeft, top}, TextAlign::Left, PrintFont::Heading,
                block.cells.isEmpty() ? block.label + block.whenEmpty : block.label);
    const QSize size(kGridWidth / block.cellsPerRow, PrintCanvas::kLineHeight);
    int rows = 0;
    for (int i = 0; i < block.cells.size(); ++i) {
        rows = i / block.cellsPerRow + 1;
        const QPoint corner(kLeft + size.width() * (i % block.cellsPerRow), top + size.height() * rows);
        canvas.Box({corner, size});
        canvas.Text(corner + QPoint(kTextInset, PrintCanvas::kTextDrop), TextAlign::Left, PrintFont::Body,
                    block.cells[i], size.width() - kTextInset * 3 / 2);
    }
    return top + size.height() * (1 + std::max(rows, kRowsPerBlock));
}

}  // namespace

void DrawMtpFilterPage(PrintCanvas& canvas, const Context& context, SlotId slot) {
    const auto& view = context.project.Card(slot).As<MtpView>();
    const Block blocks[] = {
        {"Service-Filter of channel A: ", "none", Cells(view.useful.serviceIds.InUse())},
        {"Drop-Filter of channel A: ", "none", Cells(view.useful.pids.InUse())},
        {"Pass-Filter of channel B source: ", "none", Cells(view.barker.pids.InUse())},
        {"PID-Remapping of channel B: ", "no", Cells(view.barker.remaps.InUse()), kRemapsPerRow},
        {"Pass-Filter CA_System_ID (CAT): ", "all", Cells(view.useful.caSystemIds.InUse())},
    };

    canvas.StartPage();
    DrawTitles(canvas, CardTitles("Service-/PID-Filter", context.project, slot));
    canvas.Text({kLeft, kSiProcessingTop}, TextAlign::Left, PrintFont::Heading,
                QString("SI-Processing: ") + (view.flags.Has(MtpFlag::SiProcessingOff) ? "off" : "on"));
    for (int top = kFirstBlockTop; const Block& block : blocks)
        top = DrawBlock(canvas, top, block);
    DrawFooter(canvas, context, kFooter);
}

}  // namespace nexo::mtp
