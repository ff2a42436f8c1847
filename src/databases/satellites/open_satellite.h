// The one satellite database that an editor has open, and the questions around creating, renaming and
// deleting it.
#pragma once

#include "databases/satellites/satellite_database.h"
#include "databases/satellites/satellite_folder.h"

namespace nexo {

inline constexpr auto kDataLossCaption = "Possible loss of data!";

class OpenSatellite {
public:
    OpenSatellite(Prompter& prompter, SatelliteFolder folder)
        : prompter_(prompter), folder_(std::move(folder)) {}

    const SatelliteFolder& Folder() const { return folder_; }
    // Empty when there is none.
    const QString& Name() const { return name_; }
    // A database that failed to load is empty, and is never written.
    bool IsEditable() const { return editable_; }
    SatelliteDatabase& Database() { return database_; }

    // An empty name opens none.
    void Open(const QString& name);
    // False when the file couldn't be written and the user keeps the changes.
    [[nodiscard]] bool Save();

    // Each asks the user first, and is true when it was done.
    bool Create(const QString& prompt);
    bool Rename(const QString& prompt);
    bool Delete(const QString& warning);

private:
    std::optional<QString> AskSatelliteName(const QString& prompt, const QString& proposal);
    QString OtherSpelling(const QString& name, const QString& own) const;
    bool ConfirmSatFileOverwrite(const QString& path);
    bool Write(const QString& path);

    Prompter& prompter_;
    SatelliteFolder folder_;
    QString name_;
    bool editable_ = false;
    SatelliteDatabase database_;
    Bytes saved_;
};

// Asks until `objectionTo` has none. Nothing when the user cancels or enters nothing.
std::optional<QString> AskName(Prompter& prompter, TextRequest request, int maxLength,
                               const std::function<QString(const QString&)>& objectionTo);

// Both report a failure. A database takes its companion text file along.
bool DeleteSatelliteFile(Prompter& prompter, const QString& path);
void DeleteInstalledDatabase(Prompter& prompter, const QFileInfo& database);

}  // namespace nexo
