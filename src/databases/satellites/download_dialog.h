// The satellite databases on the FTP server beside the installed ones, to download and to delete.
#pragma once

#include "databases/satellites/database_server.h"
#include "ui/color_tree.h"
#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/progress_line.h"

namespace nexo {

class FTP_DownloadDlg : public Dialog {
public:
    explicit FTP_DownloadDlg(const Context& context, QWidget* parent = nullptr);

private:
    QGroupBox* MakeSynchronizationGroup();
    DatabaseServer Server();
    // While it lives, the user can cancel the transfer at once.
    class Transfer;
    std::vector<FtpFile> SelectedDatabases() const;

    void OfferRefresh();
    void RefreshLocalDatabaseView();
    void RefreshFtpDatabaseView();
    void SelectAll(bool selected);
    void SelectNewerDatabases(bool onlyInstalled);
    void ShowSelectedDownloadSize();
    void DownloadSelectedDatabases();
    void DeleteSelectedDatabases();
    void EditFtpServerSettings();

    Context context_;
    SatelliteFolder folder_;
    FtpSettings settings_;
    // In the order of their trees.
    std::vector<FtpFile> serverFiles_;
    QStringList rememberedNames_;  // checked before the last refresh that listed anything
    QFileInfoList localFiles_;

    CTreeCtrlColor* serverTree_;
    CTreeCtrlColor* localTree_;
    CLabel* size_ = Named<CLabel>("downloadSize", "0 kB");
    ProgressLine* progress_ = new ProgressLine;
    QPushButton* cancel_;
    bool cancelled_ = false;
    bool listing_ = false;  // the server's databases are being put into their tree
};

}  // namespace nexo
