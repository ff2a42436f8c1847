// Asks for the address and login of a bus controller on the network. Code calls Prompter::AskLogin.
#pragma once

#include "core/prompter.h"
#include "ui/dialog.h"

namespace nexo {

class Kobo_Login : public Dialog {
    Q_OBJECT

public:
    Kobo_Login(const LoginRequest& request, Prompter& prompter, QWidget* parent = nullptr);

    LoginData Entered() const;

private:
    bool Store() override;
    QLineEdit* FirstToEdit() const;

    Prompter& prompter_;
    LoginRequest::Peer peer_;
    QLineEdit* address_;
    QLineEdit* user_;
    QLineEdit* password_;
};

}  // namespace nexo
