#include "app/start_up.h"

#include <QFile>

#include "core/files/pc_settings.h"
#include "core/files/sections.h"
#include "core/files/tv_norm.h"
#include "core/link/device_link.h"
#include "platform/line_module.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr qint64 kLargestTransmitFile = 4096;
constexpr int kMaxLoginLength = decltype(ProjectDataRecord::loginUser)::kMaxLength;

// A file is taken, and then deleted, only when its three lines are an address, a user name and a password
// that fit the login: any download whose name merely holds "remote" and ".kobo4" would otherwise be deleted
// unread, and a name or password cut to fit would log in as somebody else or fail without saying why.
std::optional<LoginData> ReadTransmitFile(const QString& path, QString& why) {
    why = "The file does not hold an address, a user name and a password.";
    const Bytes bytes = ReadWholeFile(path, kLargestTransmitFile, &why).value_or(Bytes());
    ByteReader file(bytes);
    const auto line = [&] { return FromCp1252(ReadTextLine(file).value_or("")); };
    const LoginData login{.ipAddress = line(), .user = line(), .password = line()};

    LineModule* lines = SystemLineModule();
    const bool isAddress = login.ipAddress.count('.') == 3 && lines && lines->IsHostAddress(login.ipAddress);
    if (!isAddress || login.user.size() > kMaxLoginLength || login.password.size() > kMaxLoginLength ||
        login.user.isEmpty())
        return std::nullopt;
    return login;
}

}  // namespace

bool ApplySettings(Context& context, const CommandLine& commandLine) {
    if (const QString why = context.folder.SettingsProblem(); !why.isEmpty()) {
        context.prompter.Warn(WithFileReason("The settings of nexo.ini can not be read and are not used!",
                                             context.folder.Path(DataFolder::kPlatformSettings), why),
                              "File Error!");
    }
    Settings& settings = context.settings;
    // Read even when the command line chooses the interface, which then holds for this run only: skipped, the
    // recent projects would be missing, and the next write of the settings would lose them and keep a port
    // that was meant for one run.
    const bool hasPcSettings = ReadPcSettings(context.folder, settings);
    ReadCardsConfig(context.folder, settings);
    context.project.tvNormName = ReadTvNormConfig(context.folder, context.project.tvNormName);
    LoadTvNormAndRaster(context.folder, context.project);

    settings.serviceMode = commandLine.serviceMode;
    settings.allowCiExpansionInType0 = commandLine.allowCiExpansionInType0;
    settings.passiveFtp = commandLine.passiveFtp;
    context.link.singleStepMode = commandLine.singleStepMode;
    const bool fromPcSettings = commandLine.interfaceName.isEmpty() && hasPcSettings;
    context.link.interfaceName =
        commandLine.interfaceName.isEmpty() ? settings.savedInterface : commandLine.interfaceName;
    return fromPcSettings;
}

bool TakeTransmitFile(DeviceLink& link, const QString& path) {
    QString why;
    const std::optional<LoginData> login = ReadTransmitFile(path, why);
    if (!login) {
        link.prompter.Warn(WithFileReason("Cannot open transmit file file!", path, why), "File Error!");
        return false;
    }
    link.login = *login;
    link.loginDialogAutoConfirm = true;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
    return true;
}

}  // namespace nexo
