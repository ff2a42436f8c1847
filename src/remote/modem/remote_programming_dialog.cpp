#include "remote/modem/remote_programming_dialog.h"

#include "platform/com_ports.h"

namespace nexo {
namespace {

constexpr int kCallNumberFieldLength = 30;
constexpr QPoint kPlace(500, 100);

Choices PortChoices() {
    Choices ports;
    for (int port = 1; port <= kComPortCount; ++port)
        ports.emplace_back(QString("COM %1").arg(port), port);
    return ports;
}

}  // namespace

FernprogDlg::FernprogDlg(Context& context, QWidget* parent)
    : Dialog("Remote programming", parent),
      context_(context),
      number_(MakeEdit("callNumber", kCallNumberFieldLength)),
      identCode_(MakeEdit("identCode", decltype(ProjectDataRecord::identCode)::kMaxLength)),
      port_(MakeCombo("port", PortChoices())),
      callButton_(MakeButton("call", {}, [this] { OnCallButton(); })),
      call_(context.link, context.busy, *progress_),
      timer_(context.busy, 1s, [this] { OnTimer(); }) {
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    identCode_->setEchoMode(QLineEdit::Password);
    progress_->findChild<QLabel*>()->setAlignment(Qt::AlignCenter);
    QFormLayout* form = Form(
        {{"Modem call number:", number_}, {"Identification code:", identCode_}, {"Modem Interface:", port_}});
    Body().addLayout(Column({Group("Head-End data", form), callButton_, kStretch, progress_}));
    AddCloseButton();
    move(kPlace);

    connect(&call_, &HeadEndCall::Connected, this, &QWidget::showMinimized);
    connect(&call_, &HeadEndCall::TimedOut, this, &QWidget::showNormal);
    connect(&context.link, &DeviceLink::ConnectionChanged, this, &FernprogDlg::ShowCallState);
    Load();
    ShowCallState();
}

void FernprogDlg::Load() {
    const ProjectDataRecord& data = context_.project.projectData;
    SelectValue(port_, data.modemComPort);
    if (data.modemCallNumber.IsEmpty())
        return progress_->SetText("Please enter the call number!");
    number_->setText(data.modemCallNumber.Text());
    identCode_->setText(data.identCode.Text());
}

void FernprogDlg::OnCallButton() {
    if (call_.IsActive())
        return TerminateOnlineConnection();
    const int port = SelectedValue(port_).value_or(context_.project.projectData.modemComPort);
    if (call_.StartHeadEndCall({port, number_->text(), identCode_->text()}) ==
        HeadEndCall::Start::IdentCodeMissing)
        identCode_->setFocus();
    ShowCallState();
}

void FernprogDlg::OnTimer() {
    call_.Tick();
    ShowCallState();
}

void FernprogDlg::TerminateOnlineConnection() {
    call_.TerminateOnlineConnection();
    ShowCallState();
}

// The timer starts afresh, so that a whole second lies between two steps however long they take.
void FernprogDlg::ShowCallState() {
    callButton_->setText(call_.IsActive() ? ">>> &Disconnect Online connection! <<<"
                                          : ">>> &Call Head-End! <<<");
    if (call_.IsActive())
        timer_.start();
    else
        timer_.stop();
}

bool FernprogDlg::Store() {
    if (call_.IsOnline())
        context_.prompter.Warn("Please terminate the online connection first!", "Information!");
    return !call_.IsOnline();
}

void FernprogDlg::reject() {
    if (call_.IsOnline())
        context_.prompter.Warn("Please terminate the Online connection first!", "Information!");
    else
        Dialog::reject();
}

void FernprogDlg::done(int result) {
    timer_.stop();
    Dialog::done(result);
}

}  // namespace nexo
