#include "databases/satellites/ftp_server_dialog.h"

namespace nexo {

FTP_ServerDlg::FTP_ServerDlg(FtpSettings& settings, QWidget* parent) : Dialog("FTP-Server", parent) {
    QLineEdit* password = SettingEdit("password", settings.password);
    password->setEchoMode(QLineEdit::Password);  // a secret is not shown in the clear
    Body().addLayout(Form({{"Server:", SettingEdit("server", settings.server)},
                           {"Directory:", SettingEdit("directory", settings.directory)},
                           {"User name:", SettingEdit("user", settings.user)},
                           {"Password:", password}}));
    AddCloseButton();
    bindings_.Load();
}

QLineEdit* FTP_ServerDlg::SettingEdit(const QString& name, QString& value) {
    constexpr int kShownLength = 30;
    constexpr int kMaxLength = 255;
    QLineEdit* edit = MakeEdit(name, kShownLength);
    edit->setMaxLength(kMaxLength);
    return bindings_.AddEdit(
        edit, [&value] { return value; },
        [&value](const QString& text) {
            value = text;
            return true;
        });
}

}  // namespace nexo
