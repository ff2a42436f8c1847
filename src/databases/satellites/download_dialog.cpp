#include "databases/satellites/download_dialog.h"

#include <QScopedValueRollback>

#include "databases/satellites/ftp_server_dialog.h"
#include "databases/satellites/ftp_settings.h"
#include "databases/satellites/open_satellite.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

constexpr QColor kToDownload(0, 176, 80);
constexpr QColor kToDelete(255, 0, 0);

bool IsChecked(const QTreeWidgetItem* item) {
    return item->checkState(0) == Qt::Checked;
}

void SetChecked(QTreeWidgetItem* item, bool checked) {
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

CTreeCtrlColor* MakeDatabaseTree(const QString& name, const QColor& checkedColor) {
    auto* tree = Named<CTreeCtrlColor>(name);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [=](QTreeWidgetItem* item) {
        CTreeCtrlColor::SetItemColor(item, IsChecked(item) ? checkedColor : QColor());
    });
    return tree;
}

void AddDatabase(QTreeWidget* tree, const QString& name, const QDateTime& lastWrite, qint64 size,
                 bool checked) {
    auto* item = new QTreeWidgetItem(tree, {name});
    CTreeCtrlColor::SetItemBold(item, true);
    SetChecked(item, checked);
    // The whole size: cut to 32 bits, a database past 2 GB would show a negative size.
    new QTreeWidgetItem(item,
                        {QString("%1 - %2 Bytes").arg(lastWrite.toUTC().toString("dd.MM.yyyy")).arg(size)});
}

QLayout* Titled(const QString& title, QWidget* tree, QLayout* buttons) {
    auto* label = new QLabel(title);
    label->setBuddy(tree);
    return Column({label, tree, buttons});
}

}  // namespace

class FTP_DownloadDlg::Transfer {
public:
    explicit Transfer(FTP_DownloadDlg& dialog)
        : dialog_(dialog), guard_(dialog.context_.busy, {.stillUsable = dialog.cancel_}) {
        dialog_.cancelled_ = false;
        dialog_.cancel_->setEnabled(true);
    }
    ~Transfer() {
        dialog_.cancel_->setEnabled(false);
        dialog_.progress_->Start();
        dialog_.progress_->Clear();
    }
    Q_DISABLE_COPY_MOVE(Transfer)

private:
    FTP_DownloadDlg& dialog_;
    BusyGuard guard_;
};

FTP_DownloadDlg::FTP_DownloadDlg(const Context& context, QWidget* parent)
    : Dialog("Management of the satellite databases", parent),
      context_(context),
      folder_(context.folder, DatabaseSource::Local),
      settings_(ReadFtpSettings(context.folder)),
      serverTree_(MakeDatabaseTree("serverDatabases", kToDownload)),
      localTree_(MakeDatabaseTree("localDatabases", kToDelete)),
      cancel_(MakeButton("cancelTransfer", "Cancel", [this] { cancelled_ = true; })) {
    size_->SetFontBold(true);
    size_->setAlignment(Qt::AlignCenter);
    connect(serverTree_, &QTreeWidget::itemChanged, this, [this] {
        if (!listing_)
            ShowSelectedDownloadSize();
    });

    QLayout* selection =
        Row({MakeButton("selectAll", "Select all", [this] { SelectAll(true); }),
             MakeButton("selectNone", "Select none", [this] { SelectAll(false); }), kStretch});
    QLayout* deletion = Row(
        {MakeButton("delete", "Delete selected databases", [this] { DeleteSelectedDatabases(); }), kStretch});
    QLayout* actions = Column(
        {Group("Selected download size", Column({size_})),
         MakeButton("download", "&Download selected databases", [this] { DownloadSelectedDatabases(); }),
         MakeButton("refresh", "&Refresh views", [this] { RefreshFtpDatabaseView(); }),
         MakeSynchronizationGroup(), kStretch});
    Body().addLayout(Row({Titled("Satellite databases on the FTP-Server:", serverTree_, selection), actions,
                          Titled("Installed satellite databases:", localTree_, deletion)}),
                     1);
    Body().addLayout(Row({progress_, cancel_}));
    cancel_->setEnabled(false);
    AddButton("serverSettings", "FTP-Server settings", [this] { EditFtpServerSettings(); });
    AddCloseButton();

    QTimer::singleShot(0, this, [this] { OfferRefresh(); });
}

// Hidden: the server's databases carry no version in their names at present.
QGroupBox* FTP_DownloadDlg::MakeSynchronizationGroup() {
    QCheckBox* onlyInstalled = MakeCheckBox("onlyInstalled", "check only installed databases");
    QPushButton* select = MakeButton("selectNewer", "&Select newes databases",
                                     [=, this] { SelectNewerDatabases(onlyInstalled->isChecked()); });
    QGroupBox* group = Group("Database synchronization", Column({select, onlyInstalled}));
    group->hide();
    return group;
}

DatabaseServer FTP_DownloadDlg::Server() {
    return {context_.prompter,
            *progress_,
            settings_,
            {.passive = context_.settings.passiveFtp,
             .givenUp = [this] { return cancelled_ || context_.clock.heldKeys.giveUp; }}};
}

std::vector<FtpFile> FTP_DownloadDlg::SelectedDatabases() const {
    std::vector<FtpFile> selected;
    for (int row = 0; row < serverTree_->topLevelItemCount(); ++row) {
        if (IsChecked(serverTree_->topLevelItem(row)))
            selected.push_back(serverFiles_[row]);
    }
    return selected;
}

void FTP_DownloadDlg::OfferRefresh() {
    RefreshLocalDatabaseView();
    if (context_.prompter.AskYesNo("Refresh FTP-View now?", "Satellite database on the FTP-Server"))
        RefreshFtpDatabaseView();
}

void FTP_DownloadDlg::RefreshLocalDatabaseView() {
    localTree_->clear();
    // In name order, as the folder lists on the installers' other system: in the order of a Linux folder's
    // entries the list, and which databases make the first 100, would change with every file written.
    localFiles_ = folder_.Files().mid(0, kMaxListedDatabases);
    for (const QFileInfo& file : localFiles_)
        AddDatabase(localTree_, file.fileName(), file.lastModified(), file.size(), false);
    if (localFiles_.size() == kMaxListedDatabases) {
        context_.prompter.Inform(
            "The local overview is incomplete!\n\nMax. 100 satellite database are allowed!\n\n"
            "Please delete databases of the directory 'Satellite'!",
            "Information");
    }
}

void FTP_DownloadDlg::RefreshFtpDatabaseView() {
    RefreshLocalDatabaseView();
    std::optional<std::vector<FtpFile>> files;
    {
        const Transfer transfer(*this);
        files = Server().ListDatabases();
    }
    if (!files)
        return;

    // A refresh that lists nothing forgets no check mark: the next listing gets them back.
    if (serverTree_->topLevelItemCount() > 0) {
        rememberedNames_.clear();
        for (const FtpFile& file : SelectedDatabases())
            rememberedNames_ << file.name;
    }
    // The size stays as the last click or selection left it, the template's until the first.
    const QScopedValueRollback listing(listing_, true);
    serverTree_->clear();
    serverFiles_ = std::move(*files);
    for (const FtpFile& file : serverFiles_) {
        const bool checked = rememberedNames_.contains(file.name);
        AddDatabase(serverTree_, file.name, file.lastWrite, file.size, checked);
    }
}

void FTP_DownloadDlg::SelectAll(bool selected) {
    for (int row = 0; row < serverTree_->topLevelItemCount(); ++row)
        SetChecked(serverTree_->topLevelItem(row), selected);
    ShowSelectedDownloadSize();
}

void FTP_DownloadDlg::SelectNewerDatabases(bool onlyInstalled) {
    RefreshLocalDatabaseView();
    QStringList installed;
    for (const QFileInfo& file : localFiles_)
        installed << file.fileName();
    for (int row = 0; row < serverTree_->topLevelItemCount(); ++row) {
        SetChecked(serverTree_->topLevelItem(row),
                   IsNewerThanInstalled(serverFiles_[row].name, installed).value_or(!onlyInstalled));
    }
    ShowSelectedDownloadSize();

    const std::size_t count = SelectedDatabases().size();
    context_.prompter.Inform(
        count > 0 ? QString("%1 newer firmware found and selected!").arg(count) : "No newer firmware found!",
        "Information!");
}

void FTP_DownloadDlg::ShowSelectedDownloadSize() {
    // The sizes are the server's claims, so their sum may be anything.
    constexpr qint64 kLargestCounted = std::numeric_limits<qint64>::max() / kMaxListedDatabases;
    qint64 sum = 0;
    for (const FtpFile& file : SelectedDatabases())
        sum += std::min(file.size, kLargestCounted);
    size_->setText(FormatDownloadSize(sum));
}

void FTP_DownloadDlg::DownloadSelectedDatabases() {
    const std::vector<FtpFile> selected = SelectedDatabases();
    if (selected.empty())
        return context_.prompter.Inform("Please select a satellite database of the FTP-Server!",
                                        "Information");

    QString result;
    {
        const Transfer transfer(*this);
        result = Server().DownloadDatabases(selected, folder_, context_.clock);
    }
    RefreshLocalDatabaseView();
    if (!result.isEmpty())
        context_.prompter.Inform(result, "Information!");
}

void FTP_DownloadDlg::DeleteSelectedDatabases() {
    for (int row = 0; row < localTree_->topLevelItemCount(); ++row) {
        if (IsChecked(localTree_->topLevelItem(row)))
            DeleteInstalledDatabase(context_.prompter, localFiles_[row]);
    }
    RefreshLocalDatabaseView();
}

void FTP_DownloadDlg::EditFtpServerSettings() {
    settings_ = ReadFtpSettings(context_.folder);
    FTP_ServerDlg dialog(settings_, this);
    RunModal(dialog);
    WriteFtpSettings(context_.prompter, context_.folder, settings_);
}

}  // namespace nexo
