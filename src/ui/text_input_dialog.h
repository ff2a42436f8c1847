// Asks for one line of text. Code that only needs the answer calls Prompter::AskText.
#pragma once

#include "core/prompter.h"
#include "ui/dialog.h"

namespace nexo {

class TexteingabeDlg : public Dialog {
    Q_OBJECT

public:
    explicit TexteingabeDlg(const TextRequest& request, QWidget* parent = nullptr);

    QString Text() const { return edit_->text(); }

private:
    QLineEdit* edit_;
};

}  // namespace nexo
