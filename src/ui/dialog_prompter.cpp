#include "ui/dialog_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>

#include "ui/login_dialog.h"
#include "ui/password_dialogs.h"
#include "ui/print/print_module.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton ToQt(Answer answer) {
    switch (answer) {
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Cancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

// The last one is also what Escape answers.
std::vector<Answer> AnswersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    default: return {Answer::Ok};
    }
}

// Qt makes a message box as wide as its text, whenever its layout changes, and leaves the title some 50
// pixels beside it; but a window manager writes titles in bold, beside an icon and three buttons, and cuts
// what doesn't fit out of the middle.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        WidenForTitle();
    }

    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            WidenForTitle();
        return handled;
    }

private:
    void WidenForTitle() {
        QFont bold = font();
        bold.setBold(true);
        const int titled = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 6 * fontMetrics().height();
        const QMargins frame = WindowFrame(*this);
        const int wanted = std::min(titled, AvailableArea(*this).width() - frame.left() - frame.right());
        if (width() >= wanted)
            return;
        setFixedSize(wanted,
                     layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted) : height());
    }
};

}  // namespace

Answer DialogPrompter::Show(const Message& message) {
    const std::vector<Answer> answers = AnswersOf(message.buttons);
    const QString caption =
        message.caption.isEmpty() ? QApplication::applicationDisplayName() : message.caption;

    MessageBox box(ToQt(message.icon), caption, message.text, QMessageBox::NoButton, FrontWindow());
    box.setTextFormat(Qt::PlainText);
    for (const Answer answer : answers)
        box.addButton(ToQt(answer));
    box.setDefaultButton(ToQt(message.defaultAnswer.value_or(answers.front())));
    box.setEscapeButton(ToQt(answers.back()));
    RunModal(box);

    const auto chosen = std::ranges::find(answers, box.standardButton(box.clickedButton()),
                                          [](Answer answer) { return ToQt(answer); });
    return chosen == answers.end() ? answers.back() : *chosen;
}

std::optional<QString> DialogPrompter::AskText(const TextRequest& request) {
    const auto run = [](TexteingabeDlg&& dialog) {
        return RunModal(dialog) ? std::optional(dialog.Text()) : std::nullopt;
    };
    return request.masked ? run(PassworteingabeDlg(request, FrontWindow()))
                          : run(TexteingabeDlg(request, FrontWindow()));
}

std::optional<LoginData> DialogPrompter::AskLogin(const LoginRequest& request) {
    Kobo_Login dialog(request, *this, FrontWindow());
    return RunModal(dialog) ? std::optional(dialog.Entered()) : std::nullopt;
}

std::optional<QString> DialogPrompter::ChooseFile(const FileRequest& request) {
    QFileDialog dialog(FrontWindow(), request.caption, request.start, request.filter);
    dialog.setDefaultSuffix(request.suffix);
    switch (request.purpose) {
    case FileRequest::Purpose::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case FileRequest::Purpose::Save: dialog.setAcceptMode(QFileDialog::AcceptSave); break;
    case FileRequest::Purpose::Folder: dialog.setFileMode(QFileDialog::Directory); break;
    }
    if (!RunModal(dialog) || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

PrintTarget* DialogPrompter::ChoosePrinter() {
    QString why;
    PrintModule* printing = LoadPrintModule(&why);
    if (!printing) {
        Show({"The program's module for printing cannot be loaded: " + why, "Print Error!", Icon::Warning});
        return nullptr;
    }
    if (!printer_)
        printer_ = printing->MakePrinter();
    const std::unique_ptr<QDialog> dialog = printing->MakePrintDialog(*printer_, FrontWindow());
    return RunModal(*dialog) ? printer_.get() : nullptr;
}

QWidget* FrontWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

bool RunModal(QDialog& dialog) {
    const bool busyCursor = QApplication::overrideCursor() != nullptr;
    if (busyCursor)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (busyCursor)
        QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted;
}

}  // namespace nexo
