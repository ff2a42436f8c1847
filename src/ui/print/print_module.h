// Printing lives in the module nexo-print, which is loaded when the user first prints: Qt PrintSupport then
// costs a start nothing. DialogPrompter is its one user.
#pragma once

#include <QDialog>

#include <memory>

#include "ui/print/print_target.h"

namespace nexo {

class PrintModule {
public:
    virtual ~PrintModule() = default;

    // A printer of high resolution, which keeps its settings from job to job.
    virtual std::unique_ptr<PrintTarget> MakePrinter() = 0;
    // The print dialog, without a page range, for a printer that MakePrinter made.
    virtual std::unique_ptr<QDialog> MakePrintDialog(PrintTarget& printer, QWidget* parent) = 0;
};

inline constexpr auto kPrintModuleName = "nexo-print";
// The module exports this function, of the type PrintModuleEntry, under this name.
inline constexpr auto kPrintModuleEntry = "NexoPrintModule";
using PrintModuleEntry = PrintModule&();

// The module, loaded on first use. Null when it can't be, with the reason in `why`.
PrintModule* LoadPrintModule(QString* why = nullptr);

}  // namespace nexo
