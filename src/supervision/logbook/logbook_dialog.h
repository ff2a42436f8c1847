// The window in which the logbook of a card is read, printed, saved and deleted.
#pragma once

#include "supervision/logbook/logbook_entry.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// It reads nothing until the user asks.
class LogbuchDlg : public Dialog {
public:
    LogbuchDlg(Context& context, SlotId slot, QWidget* parent = nullptr);

private:
    void Read();
    void Delete();
    void PrintLogbook();
    void SaveLogbookFile();
    void ShowEntries();

    Context& context_;
    SlotId slot_;
    CardLogbook logbook_;
    QString savePath_;
    QTreeWidget* list_;
    QLabel* status_;
};

}  // namespace nexo
