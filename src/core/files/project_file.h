// The project file (*.ksx; the older *.rdx is read too): one head-end, written record by record.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "core/version.h"
#include "platform/known_file.h"

namespace nexo {

class DeviceLink;
class Prompter;
class ProjectData;

// What is left to the caller after a load, besides title, menus, panes and windows.
struct LoadedProject {
    int unitToShow = 0;                 // below the unit count; 0 in a project without units
    QString tvNormName;                 // when not empty: make it the TV norm and load its raster
    bool hasStreamCards = false;        // switch to hexadecimal identifiers
    bool hasOutputSegments = false;     // switch the output segments on in the card setup
    bool needsSynchronisation = false;  // some card's levels were never read: offer to read all units
};

// Whether the file as read or written becomes the project's known file, which a save compares with what
// stands on the disk before it writes over the file. The program always keeps it; going without, which leaves
// the project's known file as it was, is for measuring what the check costs.
enum class KnownFileUse { Kept, NotKept };

// Replaces the project by the file's, with its path, current unit and the file as read set, and not modified.
// A file that can't be opened, is refused or is declined gives nothing, after the message, and changes
// nothing.
std::optional<LoadedProject> ReadProjectFile(ProjectData& project, const QString& path, Prompter& prompter,
                                             KnownFileUse known = KnownFileUse::Kept);

// Whether a file that another program wrote, or one never read here, may be replaced, given what the
// comparison with the project's known file found.
using MayReplace = std::function<bool(KnownFile::OnDisk)>;

// Writes link.project to `path`, as planned: replacements that are active at the bus controller stay out of
// the file. On failure it shows the message and an existing file stays. The project's own path and its
// modified mark are the caller's business; the file as written becomes the project's known file.
// The links at `path` are followed once, and the folder of the file they lead to is opened once: the file is
// looked at, compared and replaced there. A file whose permissions don't let the user write it is not
// replaced. Where `mayReplace` is given, a file that no longer holds what the project's known file holds is
// replaced only when it says so. The file is replaced only if it still stands as it was compared or asked
// about; otherwise it is looked at, and asked about, again. Where `agreed` is given, the file is compared
// with it in place of the project's known file: what stood at `path` when the user agreed elsewhere to
// replace it, or nothing known where nothing stood there.
[[nodiscard]] bool WriteProjectFile(DeviceLink& link, const QString& path, bool withOutputSegments,
                                    KnownFileUse known = KnownFileUse::Kept,
                                    const MayReplace& mayReplace = {}, const KnownFile* agreed = nullptr);

}  // namespace nexo
