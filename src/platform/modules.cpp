#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace nexo {

void* ResolveModuleEntry(const QString& name, const char* entry, QString& why) {
    // Only this folder is searched: neither the working directory nor the loader's search path can put
    // another library in the module's place.
    const QDir folder(QCoreApplication::applicationDirPath() + "/" NEXO_MODULE_FOLDER);
    QLibrary library(folder.filePath(name + ".so"));
    if (!library.load()) {
        why = library.errorString();
        return nullptr;
    }
    void* resolved = reinterpret_cast<void*>(library.resolve(entry));
    if (!resolved)
        why = QString("%1 lacks %2.").arg(library.fileName(), entry);
    return resolved;
}

}  // namespace nexo
