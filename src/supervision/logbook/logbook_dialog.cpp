#include "supervision/logbook/logbook_dialog.h"

#include "platform/safe_file.h"
#include "supervision/logbook/logbook_transfer.h"
#include "ui/print/paged_table.h"
#include "ui/progress_line.h"

namespace nexo {
namespace {

constexpr int kCentredColumns = 3;

}  // namespace

LogbuchDlg::LogbuchDlg(Context& context, SlotId slot, QWidget* parent)
    : Dialog("Logbook", parent),
      context_(context),
      slot_(slot),
      savePath_(context.folder.Root()),
      list_(MakeTable("entries", {"No.", "Date", "Time", "Event"})),
      status_(MakeValueLabel("status")) {
    const int digit = fontMetrics().horizontalAdvance('0');
    for (int column = 0; column < kCentredColumns; ++column) {
        list_->headerItem()->setTextAlignment(column, Qt::AlignCenter);
        list_->setColumnWidth(column, digit * (column == 0 ? 7 : 12));
    }
    list_->setMinimumSize(digit * 84, fontMetrics().height() * 24);

    QVBoxLayout* buttons = Column({MakeButton("print", "&Print", [this] { PrintLogbook(); }),
                                   MakeButton("save", "S&ave", [this] { SaveLogbookFile(); })});
    buttons->addSpacing(fontMetrics().height());
    buttons->addLayout(Column({MakeButton("read", "&Read logbook", [this] { Read(); }),
                               MakeButton("delete", "&Delete logbook", [this] { Delete(); }), kStretch}));
    Body().addLayout(Row({list_, buttons}), 1);
    Body().addWidget(status_);
    AddCloseButton();
}

void LogbuchDlg::Read() {
    const BusyGuard guard(context_.busy);
    ProgressText progress(*status_);
    // Every read starts from an empty store, so that a read that fails or gives up never leaves the
    // previous read behind for printing and saving; the list keeps its rows until new ones come.
    logbook_.clear();
    std::optional<CardLogbook> logbook = ReadCardLogbook(context_.link, slot_, progress);
    if (!logbook)
        return;
    logbook_ = std::move(*logbook);
    if (logbook_.empty())
        return context_.prompter.Inform("No entries present!", kLogbookCaption);
    ShowEntries();
}

// The entries last read can still be printed and saved afterwards.
void LogbuchDlg::Delete() {
    if (!context_.prompter.AskYesNo("Delete really the logbook of the card?", "Information"))
        return;
    const BusyGuard guard(context_.busy);
    if (DeleteCardLogbook(context_.link, slot_).Ok())
        list_->clear();
}

void LogbuchDlg::PrintLogbook() {
    if (logbook_.empty())
        return context_.prompter.Warn("No items in logbook!", "Information");

    const CardTypeCode type = context_.project.TypeOf(slot_);
    const PagedTable table{.titles = CardTitles("Logbook", context_.project, slot_, !HasLogbookTable(type)),
                           .columns = {{"No.", 100, TextAlign::Right, 5},
                                       {"Date", 200},
                                       {"Time", 200},
                                       {"Event", 800, TextAlign::Left, 5}},
                           .left = 380,
                           .footer = {.headEndAt = {150, 2800}},
                           .pageNumberFormat = "Page %1 of %2",
                           .numberSinglePage = true};
    std::vector<QStringList> rows;
    for (const LogbookEntry& entry : logbook_)
        rows.push_back(
            {QString("%1.").arg(rows.size() + 1), entry.DateText(), entry.TimeText(), entry.EventText(type)});
    PrintDocument(context_.prompter,
                  [&](PrintCanvas& canvas) { PrintPagedTable(canvas, context_, table, rows); });
}

void LogbuchDlg::SaveLogbookFile() {
    const std::optional<QString> path = context_.prompter.ChooseFile({.purpose = FileRequest::Purpose::Save,
                                                                      .start = savePath_,
                                                                      .filter = "Logbook (*.log)",
                                                                      .suffix = "log"});
    if (!path)
        return;
    savePath_ = *path;
    const std::string text = FormatLogbookFile(logbook_, context_.project.TypeOf(slot_));
    if (const WriteResult written = WriteWholeFile(savePath_, AsBytes(text)); !written) {
        context_.prompter.Warn(
            written.Explain("The file can not be saved!\n\nPerhaps the file is write protected!", savePath_),
            "File Error!");
    }
}

void LogbuchDlg::ShowEntries() {
    list_->clear();
    for (const LogbookEntry& entry : logbook_) {
        const QString number = QString::asprintf("%04d", list_->topLevelItemCount() + 1);
        auto* row = new QTreeWidgetItem(list_, {number, entry.DateText(), entry.TimeText(),
                                                entry.EventText(context_.project.TypeOf(slot_))});
        for (int column = 0; column < kCentredColumns; ++column)
            row->setTextAlignment(column, Qt::AlignCenter);
    }
    list_->scrollToBottom();
}

}  // namespace nexo
