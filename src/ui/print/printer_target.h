// A PrintTarget on a QPrinter. Only what links Qt PrintSupport uses it: the module nexo-print and the tests.
#pragma once

#include <QPrinter>

#include "ui/print/print_target.h"

namespace nexo {

class PrinterTarget : public PrintTarget {
public:
    PrinterTarget() : printer_(QPrinter::HighResolution) {}

    QPrinter& Printer() { return printer_; }

    QPaintDevice& Device() override { return printer_; }
    bool NewPage() override { return printer_.newPage(); }
    bool HasFailed() const override { return printer_.printerState() == QPrinter::Error; }
    void SetDocumentName(const QString& name) override { printer_.setDocName(name); }

private:
    QPrinter printer_;
};

}  // namespace nexo
