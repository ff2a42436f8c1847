// The program's modules: libraries of its own that it loads when a feature is first used, so that a start
// which doesn't use it loads neither the module nor the system libraries that the module links.
#pragma once

#include <QString>

namespace nexo {

// The named entry of the module `name`, which lies in the program's module folder (lib/nexo beside the
// program's bin folder, in the build tree as when installed). Null when it can't be loaded, with the
// loader's reason in `why`. A module stays loaded for the rest of the run.
void* ResolveModuleEntry(const QString& name, const char* entry, QString& why);

}  // namespace nexo
