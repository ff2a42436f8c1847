// The program's name and version, and the search for an update.
#pragma once

#include "app/update/update_search.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

class CAboutDlg : public Dialog {
public:
    CAboutDlg(const Context& context, QWidget* parent);

    // Set when the dialog has closed because an update is ready to be started.
    std::optional<UnpackedUpdate>& AcceptedUpdate() { return update_; }

private:
    void CheckForProgramUpdate();

    void ShowTransfer(bool shown);

    const Context& context_;
    ProgressLine* progress_ = Named<ProgressLine>("progress");
    QPushButton* cancel_;
    bool cancelled_ = false;
    std::optional<UnpackedUpdate> update_;
};

}  // namespace nexo
