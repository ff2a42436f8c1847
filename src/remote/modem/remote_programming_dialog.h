// The modeless window from which a distant head-end is called by modem. It stays open while the call is
// online.
#pragma once

#include "remote/modem/head_end_call.h"
#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

class FernprogDlg : public Dialog {
    Q_OBJECT

public:
    explicit FernprogDlg(Context& context, QWidget* parent = nullptr);

    void OnTimer();
    void TerminateOnlineConnection();

    void reject() override;
    void done(int result) override;

protected:
    bool Store() override;

private:
    void Load();
    void OnCallButton();
    void ShowCallState();

    Context& context_;
    QLineEdit* number_;
    QLineEdit* identCode_;
    QComboBox* port_;
    QPushButton* callButton_;
    ProgressLine* progress_ = new ProgressLine;
    HeadEndCall call_;
    IdleTimer timer_;
};

}  // namespace nexo
