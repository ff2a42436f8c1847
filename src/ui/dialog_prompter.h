// The prompter of the running program: modal dialogs over whichever window is in front.
#pragma once

#include <QDialog>

#include <memory>

#include "core/prompter.h"
#include "ui/print/print_target.h"

namespace nexo {

class DialogPrompter : public Prompter {
public:
    Answer Show(const Message& message) override;
    std::optional<QString> AskText(const TextRequest& request) override;
    std::optional<QString> ChooseFile(const FileRequest& request) override;
    std::optional<LoginData> AskLogin(const LoginRequest& request) override;
    PrintTarget* ChoosePrinter() override;

private:
    std::unique_ptr<PrintTarget> printer_;  // made on first use, since finding the printers takes time
};

// The window that a new modal dialog belongs over; null before the first window is shown.
QWidget* FrontWindow();

// Runs a dialog with the normal cursor, even in the middle of an operation. True when it was accepted.
bool RunModal(QDialog& dialog);

}  // namespace nexo
