#include "ui/login_dialog.h"

#include <QTimer>

#include "ui/ip_address_edit.h"

namespace nexo {
namespace {

using Peer = LoginRequest::Peer;

constexpr int kLongestCredential = 15;

}  // namespace

Kobo_Login::Kobo_Login(const LoginRequest& request, Prompter& prompter, QWidget* parent)
    : Dialog(request.peer == Peer::IpGateway ? "Kobo 3 (IP-Gateway) Login" : "Buscontroller User-Login",
             parent),
      prompter_(prompter),
      peer_(request.peer),
      address_(MakeIpAddressEdit("ipAddress")),
      user_(MakeEdit("user", kLongestCredential)),
      password_(MakeEdit("password", kLongestCredential)) {
    const bool gateway = peer_ == Peer::IpGateway;
    Body().addLayout(Form({{"IP-Address:", address_},
                           {"User name:", user_},
                           {gateway ? "Ident.-Code:" : "Password:", password_}}));
    Body().addStrut(fontMetrics().averageCharWidth() * 45);
    AddOkCancel();

    if (!request.preset.ipAddress.isEmpty())
        address_->setText(NormalizedIpAddress(request.preset.ipAddress));
    user_->setText(request.preset.user);
    user_->setEnabled(!gateway);
    password_->setText(request.preset.password);
    password_->setEchoMode(QLineEdit::Password);
    FirstToEdit()->setFocus();

    if (request.autoConfirm && FirstToEdit() != address_)
        QTimer::singleShot(0, this, &Dialog::accept);
}

LoginData Kobo_Login::Entered() const {
    return {NormalizedIpAddress(address_->text()), user_->text(), password_->text()};
}

QLineEdit* Kobo_Login::FirstToEdit() const {
    const LoginData login = Entered();
    if (login.ipAddress == "0.0.0.0")
        return address_;
    const bool onlyPasswordMissing = !login.user.isEmpty() && login.password.isEmpty();
    return onlyPasswordMissing || !user_->isEnabled() ? password_ : user_;
}

bool Kobo_Login::Store() {
    const LoginData login = Entered();
    const bool needsUser = peer_ == Peer::Kobo4;
    if (!login.ipAddress.endsWith(".0") && !login.password.isEmpty() && !(needsUser && login.user.isEmpty()))
        return true;
    prompter_.Inform(needsUser ? "Please enter a valid IP-Address, user name and password!"
                               : "Please enter a valid IP-Address and identification code!",
                     "Information");
    return false;
}

}  // namespace nexo
