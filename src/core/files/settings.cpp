#include "core/files/settings.h"

#include <QFile>

#include "core/byte_writer.h"
#include "core/files/sections.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr auto kFileName = "Karten.cfg";
constexpr auto kOlderFileName = "tarlo.ini";
constexpr auto kVx12Marker = "Lisse_vx12.dat";

constexpr auto kTypesHeading = "[Kartentypen]";
constexpr auto kSetupHeading = "[Kartensetup]";
constexpr auto kFolderHeading = "[Projektverzeichnis]";

constexpr Byte kEndOfTypes = 0xFF;
constexpr CardTypeSet IsObsolete{64, 65};

void Favour(Settings& settings, auto matches) {
    for (int i = 0; i < kCardTypeCount; ++i) {
        if (matches(CardTypes()[i]))
            settings.favoured.set(i);
    }
}

void ReadFavouredTypes(ByteReader file, Settings& settings) {
    while (file.Remaining() >= 2) {
        const Byte code = file.U8();
        const Byte subCode = file.U8();
        if (code == kEndOfTypes || subCode == kEndOfTypes)
            return;
        Favour(settings,
               [&](const CardTypeEntry& entry) { return entry.code == code && entry.subCode == subCode; });
        file.Skip(2);
    }
}

}  // namespace

void ReadCardsConfig(const DataFolder& folder, Settings& settings) {
    settings.vx12FilePresent = QFile::exists(folder.Path(kVx12Marker));

    std::optional<Bytes> bytes = ReadWholeFile(folder.Path(kFileName));
    if (!bytes)
        bytes = ReadWholeFile(folder.Path(kOlderFileName));
    const ByteReader start(bytes ? ByteView(*bytes) : ByteView());

    if (ByteReader file = start; SeekFileSection(file, kTypesHeading))
        ReadFavouredTypes(file, settings);
    else
        return Favour(settings, [](const CardTypeEntry& entry) { return !IsObsolete(entry.code); });

    if (ByteReader file = start; SeekFileSection(file, kSetupHeading))
        file.ReadInto(settings.cardSetupFlags);
    if (ByteReader file = start; SeekFileSection(file, kFolderHeading))
        // In the system's encoding, as a file name is on Linux: the code page of the rest of the file would
        // turn a folder with other characters into one that does not exist. Read whole, with no buffer's
        // length, which would cut a long folder's path to one that does not exist either.
        settings.projectDir = QString::fromStdString(ReadTextLine(file).value_or(""));
}

bool WriteCardsConfig(const DataFolder& folder, const Settings& settings) {
    ByteWriter file;
    file.Line(kTypesHeading);
    for (int i = 0; i < kCardTypeCount; ++i) {
        if (settings.favoured[i])
            file.U8(CardTypes()[i].code).U8(CardTypes()[i].subCode).Line();
    }
    file.U8(kEndOfTypes).U8(kEndOfTypes).Line();
    file.Line(kSetupHeading).Write(settings.cardSetupFlags).Line();
    file.Line(kFolderHeading).Line(settings.projectDir.toStdString());
    return WriteWholeFile(folder.Path(kFileName), file.View()).Ok();
}

}  // namespace nexo
