#include "ui/print/print_module.h"

#include "platform/modules.h"

namespace nexo {

PrintModule* LoadPrintModule(QString* why) {
    static QString reason;
    static PrintModule* const module = [] {
        void* entry = ResolveModuleEntry(kPrintModuleName, kPrintModuleEntry, reason);
        return entry ? &reinterpret_cast<PrintModuleEntry*>(entry)() : nullptr;
    }();
    if (!module && why)
        *why = reason;
    return module;
}

}  // namespace nexo
