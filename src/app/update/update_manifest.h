// What a program update says of itself. The archive's name on the server proves nothing, as anyone may rename
// it; the manifest inside the archive is covered by the archive's signature.
#pragma once

#include <span>

#include "platform/zip.h"

namespace nexo {

// The entry of the archive that holds the manifest: lines "version=7.41" and "installer=setup.exe".
constexpr auto kUpdateManifestName = "update-manifest.txt";

struct UpdateManifest {
    int version = 0;  // in hundredths, as in the archive's name: 741 for 7.41
    QString installer;
};

// Nothing unless the archive holds exactly one manifest, which gives both, each once.
std::optional<UpdateManifest> ReadUpdateManifest(std::span<const ZipEntry> entries);

struct UpdateVersions {
    std::optional<int> signedVersion;  // the manifest's
    int namedVersion = 0;              // the archive's name's
    int installed = 0;
    bool anyVersion = false;  // the user asked for the archive on the server, whatever its version
};

// Why an archive may not be installed; empty when it may. Unless any version is asked for, only a newer one
// is.
QString VersionRefusal(const UpdateVersions& versions);

// "7.41" for 741.
QString VersionText(int version);

}  // namespace nexo
