/*
 * Finds a program archive on an FTP server, asks the user about it, downloads and checks it, and
 * leaves it unpacked with its installer ready to start. Offer connects, lists and asks; Fetch then
 * works on the archive that Offer returned, over the same client_ and with the anyVersion_ that
 * Offer stored, so both belong on one object and in that order. Within Fetch the signature is
 * checked before the zip is opened, and the names and version before a file is written. Failures
 * are reported to the user where they occur and come back as an empty optional; a cancel comes
 * back without a message.
 */
#include "app/update/update_search.h"

#include <QRegularExpression>

#include "app/update/update_manifest.h"
#include "core/version.h"
#include "platform/safe_file.h"
#include "platform/signature.h"

namespace nexo {
namespace {

constexpr auto kArchivePattern = "Nexo-Programming_Software*.zip";
constexpr auto kSignatureSuffix = ".sig";
constexpr auto kConnectionErrorCaption = "Connection error!";
// 256 MiB, which also fits an int, as the progress bar's casts need.
constexpr qint64 kLargestArchive = 256 << 20;
constexpr ZipLimits kUnpackedLimits{.totalSize = 1 << 30};
constexpr int kReadSize = 4096;

// In hundredths, as in the archive's name: 741 is version 7.41.
constexpr int kInstalledVersion = kMajorVersion * 100 + kMinorVersion;

// The digits after "_v" as a number: "Nexo-Programming_Software_v741.zip" gives 741. A name that
// doesn't match gives an empty capture and so 0, which counts as older than an installed release.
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

bool IsInstaller(const QString& name) {
    return name.endsWith("xe");
}

}  // namespace

// Members are initialised in the order in which the class declares them, not in the order written
// here. server_ and givenUp_ must therefore be declared before client_: it is built from server_,
// and the lambda moves options away, callback included. The passive setting overrules what the
// caller put in options.
UpdateSearch::UpdateSearch(const Context& context, Progress& progress, FtpOptions options)
    : context_(context),
      progress_(progress),
      server_{.server = context.folder.Setting("update/host"),
              .directory = "PC-Software",
              .user = context.folder.Setting("update/user", "anonymous"),
              .password = context.folder.Setting("update/password", "plume")},
      givenUp_(options.givenUp),
      client_(server_, [&] {
          options.passive = context.settings.passiveFtp;
          return std::move(options);
      }()) {}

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

    const FtpError& error = client_.Error();
    // The user's own cancel needs no message.
    if (error.kind == FtpError::Kind::Cancelled)
        return false;
    context_.prompter.ReportError(
        error.kind == FtpError::Kind::Directory
            ? "The following FTP-Directory could not be found:\n\n" + server_.server + '/' + server_.directory
            : "The FTP-Server could not be connected!\n(" + server_.server +
                  ")\n\nPlease check your internet connection!",
        kConnectionErrorCaption);
    return false;
}

std::optional<FtpFile> UpdateSearch::Offer(bool force) {
    progress_.Start(0);  // as long as there is nothing to count
    progress_.SetText("Searching for updates..");
    if (!Connect())
        return std::nullopt;

    Prompter& prompter = context_.prompter;
    const std::optional<std::vector<FtpFile>> archives = client_.List(kArchivePattern, 1);
    // Says why List failed, so it is looked at only where archives is empty as an optional. A list
    // that was read but holds no archive gets the same message as the remaining failures.
    const FtpError& error = client_.Error();
    if (!archives && error.kind == FtpError::Kind::Cancelled)
        return std::nullopt;
    if (!archives && error.kind == FtpError::Kind::Stalled) {
        prompter.ReportError(QString("The update server could not be searched!\n\n(%1/%2)\n\n%3")
                                 .arg(server_.server, server_.directory, error.text),
                             kConnectionErrorCaption);
        return std::nullopt;
    }
    if (!archives || archives->empty()) {
        prompter.ReportError(QString("No valid software version found!\n\n(%1/%2)\n\n"
                                     "Please check the settings of the firewall!")
                                 .arg(server_.server, server_.directory),
                             "Information");
        return std::nullopt;
    }
    const FtpFile& archive = archives->front();
    // Held Ctrl offers what the server has, to install a version again or to go back to an older one; the
    // archive must still be signed and hold the version that its name says.
    anyVersion_ = force;
    // With 741 installed, an archive named 741 or lower ends here and 742 is offered. This trusts
    // the name just for the question; Fetch compares it with the manifest.
    if (!force && VersionOf(archive) <= kInstalledVersion) {
        prompter.Inform("The software is up-to-date!", "Information");
        return std::nullopt;
    }
    if (!prompter.AskYesNo(UpdateQuestion(archive), "Information!", Icon::Information))
        return std::nullopt;
    return archive;
}

std::optional<UnpackedUpdate> UpdateSearch::Fetch(const FtpFile& archive) {
    // The listed size is clamped to what the bar's int can hold. A size of 0 leaves the bar
    // without a maximum until the download reports a total.
    progress_.Start(static_cast<int>(std::clamp<qint64>(archive.size, 0, kLargestArchive)), kReadSize);
    progress_.SetText("Update is downloading..");
    const std::optional<Bytes> contents = DownloadVerified(archive);
    if (!contents)
        return std::nullopt;

    progress_.SetText("Download 'OK', archive is extracting..");
    context_.clock.WaitMs(2s);
    // The transfer is over, so the client no longer reports a cancel. This is the last look at
    // givenUp_: from here on the update is carried through or refused.
    if (givenUp_ && givenUp_())
        return std::nullopt;
    const std::optional<std::vector<ZipEntry>> entries = UnpackZip(*contents, kUnpackedLimits);
    // Unpack joins these names to its folder, so a name with a path in it could lead out of there.
    // One such name refuses the whole archive.
    if (!entries || !std::ranges::all_of(*entries, IsPlainFileName, &ZipEntry::name))
        return Refuse("The update archive is damaged or holds more than plain files!");
    const std::optional<UpdateManifest> manifest = ReadUpdateManifest(*entries);
    // A missing manifest is passed on as a missing version, which VersionRefusal refuses. That is
    // why manifest can be dereferenced without a test further down.
    const QString refusal =
        VersionRefusal({.signedVersion = manifest ? std::optional(manifest->version) : std::nullopt,
                        .namedVersion = VersionOf(archive),
                        .installed = kInstalledVersion,
                        .anyVersion = anyVersion_});
    if (!refusal.isEmpty())
        return Refuse(refusal);
    if (!IsInstaller(manifest->installer) ||
        std::ranges::count(*entries, manifest->installer, &ZipEntry::name) != 1)
        return Refuse("The installation program was not found!");

    std::optional<UnpackedUpdate> update = Unpack(*entries, manifest->installer);
    if (update) {
        progress_.SetText("Update is starting..");
        context_.clock.WaitMs(1500ms);
    }
    return update;
}

std::optional<Bytes> UpdateSearch::DownloadVerified(const FtpFile& archive) {
    // The key is checked first and the small signature fetched next, so that an update that can't
    // be verified is refused before the large archive is loaded.
    const std::optional<PublicKey> key = ParsePublicKey(context_.folder.Setting("update/publicKey"));
    if (!key)
        return Refuse("The update can not be verified: nexo.ini has no valid 'publicKey' under [update]!");

    const FtpFile signatureFile{archive.name + kSignatureSuffix, archive.listedName + kSignatureSuffix};
    const std::optional<Bytes> signature = client_.Download(signatureFile, kSignatureSize);
    if (!signature)
        return RefuseFailedTransfer("The signature of the update could not be loaded:\n\n" +
                                    signatureFile.name);

    // The bar counts the archive in reads of 4096 bytes, and steps only while it is more than one read short
    // of the end.
    qint64 readsShown = 0;
    std::optional<Bytes> contents =
        client_.Download(archive, kLargestArchive, [&](qint64 done, qint64 total) {
            if (progress_.Maximum() == 0 && total > 0)
                progress_.Start(static_cast<int>(std::min(total, kLargestArchive)), kReadSize);
            // Reads are rounded up: 10000 bytes done give (10000 + 4095) / 4096 = 3. One call may
            // cover several reads, so the loop catches up, and readsShown goes on counting when
            // the bar is held back.
            for (; readsShown < (done + kReadSize - 1) / kReadSize; ++readsShown) {
                if (progress_.Position() < progress_.Maximum() - kReadSize)
                    progress_.Step();
            }
        });
    if (!contents)
        return RefuseFailedTransfer("The update archive could not be loaded:\n\n" + archive.name);
    // The signature covers the archive's bytes as a whole, so the check waits for the complete
    // download. Contents are returned to Fetch only past this line.
    if (!IsSignedBy(*key, *contents, *signature))
        return Refuse("The signature of the update is wrong: the archive is damaged or not genuine!");
    return contents;
}

std::optional<UnpackedUpdate> UpdateSearch::Unpack(const std::vector<ZipEntry>& entries,
                                                   const QString& installer) {
    UnpackedUpdate update;
    update.installerPath = update.folder.filePath(installer);
    // Holds the first failure. Once it is set, the remaining entries and the permissions are
    // skipped, so the message names the cause and not what followed from it.
    QString problem =
        update.folder.isValid() ? QString() : update.folder.path() + ": " + update.folder.errorString();
    for (const ZipEntry& entry : entries) {
        const QString path = update.folder.filePath(entry.name);
        if (problem.isEmpty()) {
            if (const WriteResult written = WriteWholeFile(path, entry.contents); !written)
                problem = path + ": " + written.Reason();
        }
    }
    QFile file(update.installerPath);
    // A newly written file need not be executable, and the installer is to be started from this
    // folder.
    if (problem.isEmpty() && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        problem = update.installerPath + ": " + file.errorString();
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

// Returns nullopt so that a caller can report and leave in one statement, whichever optional it
// returns.
std::nullopt_t UpdateSearch::Refuse(const QString& reason) {
    context_.prompter.ReportError(reason + "\n\nThe update process is interrupted!", "Information!");
    return std::nullopt;
}

// The user who cancels knows why.
std::nullopt_t UpdateSearch::RefuseFailedTransfer(const QString& what) {
    // Reads the client's latest error, so it must be called before client_ is used again after the
    // failed download.
    if (client_.Error().kind == FtpError::Kind::Cancelled)
        return std::nullopt;
    return Refuse(what + "\n\n" + client_.Error().text);
}

}  // namespace nexo
