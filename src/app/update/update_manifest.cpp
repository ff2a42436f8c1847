/*
 * Turns an update archive's own statement of version and installer into checked values, and words
 * the reason when that version may not be installed. ReadUpdateManifest gives both values or
 * nothing. VersionRefusal takes a missing version as its first ground for refusal, so a caller can
 * pass the result of a failed read straight on. Versions are whole hundredths, which lets them be
 * compared as plain integers.
 */
#include "app/update/update_manifest.h"

#include <QRegularExpression>

namespace nexo {
namespace {

constexpr qsizetype kLargestManifest = 4096;

std::optional<int> ParseVersion(const QString& text) {
    // Two digits after the point are required: "7.41" gives 7 * 100 + 41 = 741, while "7.4" is
    // refused, as it would otherwise come out as 704, which is 7.04.
    static const QRegularExpression kVersion(R"(^([0-9]{1,2})\.([0-9]{2})$)");
    const QRegularExpressionMatch match = kVersion.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt() * 100 + match.captured(2).toInt();
}

}  // namespace

std::optional<UpdateManifest> ReadUpdateManifest(std::span<const ZipEntry> entries) {
    const auto isManifest = [](const ZipEntry& entry) { return entry.name == kUpdateManifestName; };
    const auto manifest = std::ranges::find_if(entries, isManifest);
    if (manifest == entries.end() || std::ranges::count_if(entries, isManifest) > 1 ||
        std::ssize(manifest->contents) > kLargestManifest)
        return std::nullopt;

    std::optional<int> version;
    std::optional<QString> installer;
    for (QString line : QString::fromLatin1(AsChars(manifest->contents)).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // Split at the first '=' and not trimmed: "version = 7.41" has the key "version " with a
        // blank, and is passed over like an unknown key.
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == "version") {
            if (version)
                return std::nullopt;
            version = ParseVersion(value);
            if (!version)
                return std::nullopt;
        } else if (key == "installer") {
            if (installer || value.isEmpty())
                return std::nullopt;
            installer = value;
        }
    }
    if (!version || !installer)
        return std::nullopt;
    return UpdateManifest{*version, *installer};
}

QString VersionRefusal(const UpdateVersions& versions) {
    if (!versions.signedVersion) {
        return QString(
                   "The update archive does not say which version it holds (%1 is missing or "
                   "damaged)!")
            .arg(kUpdateManifestName);
    }
    const int version = *versions.signedVersion;
    // Checked even when any version is asked for: anyVersion lifts just the comparison with the
    // installed version below.
    if (version != versions.namedVersion) {
        return QString("The update archive holds version %1, but its name says version %2!")
            .arg(VersionText(version), VersionText(versions.namedVersion));
    }
    if (version <= versions.installed && !versions.anyVersion) {
        return QString(
                   "The update archive holds version %1, which is not newer than the installed "
                   "version %2!")
            .arg(VersionText(version), VersionText(versions.installed));
    }
    return {};
}

QString VersionText(int version) {
    return QString::asprintf("%d.%02d", version / 100, version % 100);
}

}  // namespace nexo
