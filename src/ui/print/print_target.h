// Where a printout goes: the printer that the user chose, or in tests a PDF file. Qt PrintSupport lives in
// the module nexo-print (ui/print/print_module.h), which the program loads when it first prints.
#pragma once

#include <QPaintDevice>
#include <QString>

namespace nexo {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    virtual QPaintDevice& Device() = 0;
    // False when the print system can't start another page.
    virtual bool NewPage() = 0;
    // Whether the print system has reported the job as failed.
    virtual bool HasFailed() const = 0;
    virtual void SetDocumentName(const QString& name) = 0;
};

}  // namespace nexo
