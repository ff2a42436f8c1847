/*
 * Builds a dialog around one edit field, filled from the request and read back through Text().
 */
#include "ui/text_input_dialog.h"

namespace nexo {

TexteingabeDlg::TexteingabeDlg(const TextRequest& request, QWidget* parent)
    : Dialog(request.caption.isEmpty() ? "Datainput" : request.caption, parent),
      edit_(MakeEdit("text", request.maxLength)) {
    edit_->setText(request.text);
    edit_->selectAll();
    edit_->setEchoMode(request.masked ? QLineEdit::Password : QLineEdit::Normal);

    QLabel* prompt = MakeValueLabel("prompt", request.prompt);
    prompt->setBuddy(edit_);
    Body().addLayout(Column({prompt, edit_}));
    // A strut sets a least size across the box, not a fixed one: 45 characters averaging 7 pixels
    // give 315.
    Body().addStrut(fontMetrics().averageCharWidth() * 45);
    AddOkCancel();
    edit_->setFocus();
}

}  // namespace nexo
