// Edits where satellite databases are downloaded from.
#pragma once

#include "platform/ftp.h"
#include "ui/bindings.h"
#include "ui/dialog.h"

namespace nexo {

class FTP_ServerDlg : public Dialog {
public:
    // Close takes the edits into `settings`; Escape doesn't.
    explicit FTP_ServerDlg(FtpSettings& settings, QWidget* parent = nullptr);

protected:
    bool Store() override { return bindings_.Store(); }

private:
    QLineEdit* SettingEdit(const QString& name, QString& value);

    Bindings bindings_;
};

}  // namespace nexo
