// The installer's preferences on this PC, whatever the project, and their file Karten.cfg.
#pragma once

#include <QStringList>

#include <bitset>

#include "core/project/card_types.h"
#include "core/project/fields.h"
#include "platform/data_folder.h"
#include "platform/known_file.h"

namespace nexo {

enum class CardSetupFlag : Byte {
    OperatorIdProcessing = 0x01,
    DifferentOutputParameters = 0x02,
    AdaptiveSymbolRate = 0x04,
    OutputSegments = 0x08,
};

struct Settings {
    static constexpr int kMaxRecentProjects = 10;

    std::bitset<kCardTypeCount> favoured{1};  // by index in CardTypes(); the unknown card always is
    Flags<CardSetupFlag> cardSetupFlags;
    QString projectDir;
    bool vx12FilePresent = false;

    // Kept in nexo_pc.cfg.
    QString savedInterface = "COM1";  // the command line may choose another for one run
    QStringList recentProjects;       // the latest first

    // For this run only.
    QString mtpFilePath;             // the MTP configuration file chosen last
    QString streamInfoExportPath;    // the stream-information export written last
    bool enduranceTestMode = false;  // the twin modulators' window reads its card over and over
    bool debugInfoMode = false;      // only changes the heading of the trace
    bool allowCiExpansionInType0 = false;
    bool passiveFtp = false;
    bool serviceMode = false;  // card windows let the user edit what otherwise comes from the databases
    bool channelConflictWarnings = true;
    bool reportProgramDuplicates = true;
    bool fmSpacingWarnings = true;
    bool rdsHexPiInput = false;     // the RDS window takes the PI code as four hexadecimal digits
    bool rfLevelPairNotice = true;  // the transcoders' notice that a pair's levels were brought together
    // The project file as the last archive import wrote it into the import folder, so that the next import
    // can tell whether it was edited there since.
    KnownFile importedProjectFile;
};

// A missing or foreign file gives the defaults.
void ReadCardsConfig(const DataFolder& folder, Settings& settings);
bool WriteCardsConfig(const DataFolder& folder, const Settings& settings);

}  // namespace nexo
