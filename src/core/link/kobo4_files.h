// Files to and from the network bus controller's store. Both directions log in first where needed.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

// Below the data folder.
constexpr auto kImportFolder = "Kobo_Import";

// Where an exported file comes from.
enum class Kobo4TransferKind {
    DataFolder,
    SatelliteFolder,  // the imported one while an imported database is in use
    ProjectFile,
    ProjectLcnFile,
    ChannelRaster,
};

struct Kobo4Export {
    Kobo4TransferKind kind;
    QString name;  // on the controller
};

struct Kobo4Import {
    enum class Folder { Top, Satellites, Temporary };
    // The controller reports a file that it lacks as empty. Nothing is written then.
    enum class IfEmpty { WarnAndGoOn, WarnAndFail, FailQuietly };

    Folder folder;
    QString name;
    IfEmpty ifEmpty = IfEmpty::WarnAndGoOn;
};

// Names come from project files and from the controller, and become part of local paths. Tells the user
// about one that is not plain.
[[nodiscard]] bool CheckKobo4FileName(Prompter& prompter, const QString& name);

// Where the import puts the file. Only for a name that is IsPlainFileName.
QString ImportPath(const DataFolder& folder, const Kobo4Import& import);

// Local faults and names that are not plain have been reported (Failure), and so has a failed login;
// ControllerTimeout and FileRefused are left to the caller. A failed import keeps the earlier copy.
CommandResult TransferKobo4File(DeviceLink& link, const Kobo4Export& file);
CommandResult TransferKobo4File(DeviceLink& link, const Kobo4Import& file);

}  // namespace nexo
