// The module nexo-print: the printer and its dialog. It links Qt PrintSupport, which the program itself
// doesn't, and nothing of the program's own libraries.

#include <QPrintDialog>

#include "ui/print/print_module.h"
#include "ui/print/printer_target.h"

namespace nexo {
namespace {

class Printing : public PrintModule {
public:
    std::unique_ptr<PrintTarget> MakePrinter() override { return std::make_unique<PrinterTarget>(); }

    std::unique_ptr<QDialog> MakePrintDialog(PrintTarget& printer, QWidget* parent) override {
        auto dialog = std::make_unique<QPrintDialog>(&static_cast<PrinterTarget&>(printer).Printer(), parent);
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
        return dialog;
    }
};

}  // namespace
}  // namespace nexo

extern "C" Q_DECL_EXPORT nexo::PrintModule& NexoPrintModule() {
    static nexo::Printing printing;
    return printing;
}
static_assert(std::is_same_v<decltype(NexoPrintModule), nexo::PrintModuleEntry>);
