#include "core/link/password_gate.h"

namespace nexo {
namespace {

using StoredPassword = decltype(ProjectDataRecord::mtpPassword);

// Rotates 1 to 255 by an amount that depends on the position, so a character never becomes the terminator.
// Project files hold this form: it must not change.
StoredPassword Scrambled(const QString& password) {
    const std::string characters = ToCp1252(password.left(kMtpPasswordLength));
    StoredPassword stored{};
    for (std::size_t i = 0; i < characters.size() && i < kMtpPasswordLength; ++i)
        stored[i] = LowByte((static_cast<Byte>(characters[i]) + 89 + 37 * i) % 255 + 1);
    return stored;
}

ByteView UpToTerminator(const StoredPassword& stored) {
    return {stored.begin(), std::find(stored.begin(), stored.begin() + kMtpPasswordLength, 0)};
}

std::optional<QString> AskPassword(Prompter& prompter, const QString& prompt) {
    return prompter.AskText({.caption = "Password for MTP-Function",
                             .prompt = prompt,
                             .maxLength = kMtpPasswordLength,
                             .masked = true});
}

bool AskAndCheck(const ProjectData& project, Prompter& prompter, const QString& prompt) {
    const std::optional<QString> typed = AskPassword(prompter, prompt);
    return typed && CheckMtpPassword(project, prompter, *typed);
}

}  // namespace

void StoreMtpPassword(ProjectData& project, const QString& password) {
    project.projectData.mtpPassword = Scrambled(password);
    project.projectData.mtpPasswordSet = 1;
}

// Mend: the typed password must match the stored one whole. Comparing only over the stored password's
// length let any entry through an empty password, and any longer entry through a shorter one.
bool CheckMtpPassword(const ProjectData& project, Prompter& prompter, const QString& typed) {
    if (std::ranges::equal(UpToTerminator(Scrambled(typed)), UpToTerminator(project.projectData.mtpPassword)))
        return true;
    prompter.Warn("The input password is incorrect!", "Information");
    return false;
}

bool CheckProgrammingPassword(ProjectData& project, Prompter& prompter) {
    if (!project.projectData.mtpPasswordSet || project.programmingUnlocked)
        return true;
    project.programmingUnlocked = AskAndCheck(project, prompter, "Bitte Passwort eingeben:");
    return project.programmingUnlocked;
}

void TogglePasswordProtection(ProjectData& project, Prompter& prompter) {
    if (project.projectData.mtpPasswordSet) {
        if (AskAndCheck(project, prompter, "Enter actual password:"))
            project.projectData.mtpPasswordSet = 0;
    } else if (const auto password = AskPassword(prompter, "Enter a new password (max. 6 character):")) {
        StoreMtpPassword(project, *password);
    }
}

}  // namespace nexo
