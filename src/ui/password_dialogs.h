// The windows of the programming password. The rules are in core/link/password_gate.h.
#pragma once

#include "core/project/project_data.h"
#include "ui/text_input_dialog.h"

namespace nexo {

// What Prompter::AskText shows for a masked text.
class PassworteingabeDlg : public TexteingabeDlg {
    Q_OBJECT

public:
    explicit PassworteingabeDlg(const TextRequest& request, QWidget* parent = nullptr);
};

// Switches the project's protection on and off. Each click takes effect at once.
class PasswortschutzMTPDlg : public Dialog {
    Q_OBJECT

public:
    PasswortschutzMTPDlg(ProjectData& project, Prompter& prompter, QWidget* parent = nullptr);

private:
    void OnPasswordProtectionCheck();

    ProjectData& project_;
    Prompter& prompter_;
    QCheckBox* protection_;
};

}  // namespace nexo
