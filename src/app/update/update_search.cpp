#include "app/update/update_search.h"

#include <QRegularExpression>

#include "core/version.h"
#include "platform/safe_file.h"
#include "platform/signature.h"

namespace nexo {
namespace {

constexpr auto kArchivePattern = "Nexo-Programming_Software*.zip";
constexpr auto kSignatureSuffix = ".sig";
constexpr auto kConnectionErrorCaption = "Connection error!";
constexpr qint64 kLargestArchive = 256 << 20;
constexpr ZipLimits kUnpackedLimits{.totalSize = 1 << 30};

// In hundredths, as in the archive's name: 741 is version 7.41.
constexpr int kInstalledVersion = kMajorVersion * 100 + kMinorVersion;

int VersionOf(const FtpFile& archive) {
    static const QRegularExpression kVersion("^Nexo-Programming_Software_v([0-9]+)");
    return kVersion.match(archive.name).captured(1).toInt();
}

QString UpdateQuestion(const FtpFile& archive) {
    const int version = VersionOf(archive);
    const QString date = archive.lastWrite.isValid() ? archive.lastWrite.toString("dd MMM yyyy") : "???";
    return QString::asprintf(
        "A program update is available:\n\nVersion %d.%02d   (%s)\n\n"
        "Download program update,\nclose Nexo-Programming Software and start update?",
        version / 100, version % 100, qUtf8Printable(date));
}

bool IsInstaller(const ZipEntry& entry) {
    return entry.name.endsWith("xe");
}

}  // namespace

UpdateSearch::UpdateSearch(const Context& context)
    : context_(context),
      server_{.server = context.folder.Setting("update/host"),
              .directory = "PC-Software",
              .user = context.folder.Setting("update/user", "anonymous"),
              .password = context.folder.Setting("update/password", "plume")},
      client_(server_, {.passive = context.settings.passiveFtp}) {}

bool UpdateSearch::Connect() {
    if (server_.server.isEmpty()) {
        context_.prompter.Inform(
            "No update server is set!\n\nPlease enter one as 'host' under [update] in\n" +
                context_.folder.Path("nexo.ini"),
            "Information");
        return false;
    }
    if (client_.Connect())
        return true;

    context_.prompter.ReportError(
        client_.Error().kind == FtpError::Kind::Directory
            ? "The following FTP-Directory could not be found:\n\n" + server_.server + '/' + server_.directory
            : "The FTP-Server could not be connected!\n(" + server_.server +
                  ")\n\nPlease check your internet connection!",
        kConnectionErrorCaption);
    return false;
}

std::optional<FtpFile> UpdateSearch::Offer(bool force) {
    if (!Connect())
        return std::nullopt;

    Prompter& prompter = context_.prompter;
    const std::optional<std::vector<FtpFile>> archives = client_.List(kArchivePattern, 1);
    if (!archives || archives->empty()) {
        prompter.ReportError(QString("No valid software version found!\n\n(%1/%2)\n\n"
                                     "Please check the settings of the firewall!")
                                 .arg(server_.server, server_.directory),
                             "Information");
        return std::nullopt;
    }
    const FtpFile& archive = archives->front();
    if (!force && VersionOf(archive) <= kInstalledVersion) {
        prompter.Inform("The software is up-to-date!", "Information");
        return std::nullopt;
    }
    if (!prompter.AskYesNo(UpdateQuestion(archive), "Information!", Icon::Information))
        return std::nullopt;
    return archive;
}

std::optional<UnpackedUpdate> UpdateSearch::Fetch(const FtpFile& archive, Progress& progress) {
    progress.Start();
    progress.SetText("Update is downloading..");
    const std::optional<Bytes> contents = DownloadVerified(archive, progress);
    if (!contents)
        return std::nullopt;

    progress.SetText("Download 'OK', archive is extracting..");
    context_.clock.WaitMs(2s);
    const std::optional<std::vector<ZipEntry>> entries = UnpackZip(*contents, kUnpackedLimits);
    if (!entries || !std::ranges::all_of(*entries, IsPlainFileName, &ZipEntry::name))
        return Refuse("The update archive is damaged or holds more than plain files!");
    if (std::ranges::none_of(*entries, IsInstaller))
        return Refuse("The installation program was not found!");

    std::optional<UnpackedUpdate> update = Unpack(*entries);
    if (update) {
        progress.SetText("Update is starting..");
        context_.clock.WaitMs(1500ms);
    }
    return update;
}

std::optional<Bytes> UpdateSearch::DownloadVerified(const FtpFile& archive, Progress& progress) {
    const std::optional<PublicKey> key = ParsePublicKey(context_.folder.Setting("update/publicKey"));
    if (!key)
        return Refuse("The update can not be verified: nexo.ini has no valid 'publicKey' under [update]!");

    const std::optional<Bytes> signature = client_.Download(
        {archive.name + kSignatureSuffix, archive.listedName + kSignatureSuffix}, kSignatureSize);
    if (!signature)
        return Refuse("The signature of the update could not be loaded!\n(" + client_.Error().text + ')');

    std::optional<Bytes> contents =
        client_.Download(archive, kLargestArchive, [&](qint64 done, qint64 total) {
            if (total > 0)
                progress.SetPosition(static_cast<int>(done * progress.Maximum() / total));
        });
    if (!contents)
        return Refuse("The update archive could not be loaded!\n(" + client_.Error().text + ')');
    if (!IsSignedBy(*key, *contents, *signature))
        return Refuse("The signature of the update is wrong: the archive is damaged or not genuine!");
    return contents;
}

std::optional<UnpackedUpdate> UpdateSearch::Unpack(const std::vector<ZipEntry>& entries) {
    UnpackedUpdate update;
    QString problem =
        update.folder.isValid() ? QString() : update.folder.path() + ": " + update.folder.errorString();
    for (const ZipEntry& entry : entries) {
        const QString path = update.folder.filePath(entry.name);
        if (QString why; problem.isEmpty() && !WriteWholeFile(path, entry.contents, FileAccess::Usual, &why))
            problem = path + ": " + why;
        if (IsInstaller(entry))
            update.installerPath = path;
    }
    QFile installer(update.installerPath);
    if (problem.isEmpty() &&
        !installer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        problem = update.installerPath + ": " + installer.errorString();
    if (problem.isEmpty())
        return update;

    context_.prompter.Warn(
        WithReason("The update archive could not be written!\n"
                   "Please check the writing authorisations of the following directory:\n\n" +
                       QDir::tempPath(),
                   problem),
        "File Error!");
    return std::nullopt;
}

std::nullopt_t UpdateSearch::Refuse(const QString& reason) {
    context_.prompter.ReportError(reason + "\n\nThe update process is interrupted!", "Information!");
    return std::nullopt;
}

}  // namespace nexo
