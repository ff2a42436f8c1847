#include "ui/password_dialogs.h"

#include "core/link/password_gate.h"

namespace nexo {

PassworteingabeDlg::PassworteingabeDlg(const TextRequest& request, QWidget* parent)
    : TexteingabeDlg(request, parent) {
    findChild<QPushButton*>("ok")->setText("&OK");
    findChild<QPushButton*>("cancel")->setText("&Cancel");
}

PasswortschutzMTPDlg::PasswortschutzMTPDlg(ProjectData& project, Prompter& prompter, QWidget* parent)
    : Dialog("Password protection for MTP-Function", parent),
      project_(project),
      prompter_(prompter),
      protection_(MakeCheckBox("protection", "Password protection for write function",
                               [this] { OnPasswordProtectionCheck(); })) {
    protection_->setChecked(project.projectData.mtpPasswordSet);
    Body().addWidget(protection_);
    Body().addStrut(fontMetrics().averageCharWidth() * 55);
    AddCloseButton();
}

void PasswortschutzMTPDlg::OnPasswordProtectionCheck() {
    TogglePasswordProtection(project_, prompter_);
    protection_->setChecked(project_.projectData.mtpPasswordSet);
}

}  // namespace nexo
