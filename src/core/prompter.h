// How code asks or tells the user something. The program shows dialogs; tests script the answers.
#pragma once

#include <QString>

#include <optional>

namespace nexo {

class PrintTarget;

enum class Icon { None, Information, Question, Warning, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Message {
    QString text;
    QString caption;  // empty: the program's name
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> defaultAnswer;  // nothing: the first button
};

struct TextRequest {
    QString caption;  // empty: "Datainput"
    QString prompt;
    QString text;
    int maxLength = 32767;
    bool masked = false;
};

struct FileRequest {
    enum class Purpose { Open, Save, Folder };

    Purpose purpose = Purpose::Open;
    QString caption;
    QString start;   // a folder, or the proposed file
    QString filter;  // "Project files (*.ksx);;All files (*)"
    QString suffix;  // added to a name typed without one
};

struct LoginData {
    QString ipAddress;
    QString user;
    QString password;  // the identification code for an IP gateway
};

struct LoginRequest {
    enum class Peer { Kobo4, IpGateway, Unknown };

    LoginData preset;
    Peer peer = Peer::Kobo4;
    bool autoConfirm = false;  // accept a valid preset without waiting for the user
};

class Prompter {
public:
    virtual ~Prompter() = default;

    virtual Answer Show(const Message& message) = 0;
    // These three return nothing when the user cancels.
    virtual std::optional<QString> AskText(const TextRequest& request) = 0;
    virtual std::optional<QString> ChooseFile(const FileRequest& request) = 0;
    virtual std::optional<LoginData> AskLogin(const LoginRequest& request) = 0;
    // Null when the user cancels. The printer stays the prompter's, and keeps its settings for the next job.
    virtual PrintTarget* ChoosePrinter() = 0;

    void Inform(const QString& text, const QString& caption = {}) {
        Show({text, caption, Icon::Information});
    }
    void Warn(const QString& text, const QString& caption = {}) { Show({text, caption, Icon::Warning}); }
    void ReportError(const QString& text, const QString& caption = {}) { Show({text, caption, Icon::Error}); }

    [[nodiscard]] bool AskYesNo(const QString& text, const QString& caption = {},
                                Icon icon = Icon::Question) {
        return Show({text, caption, icon, Buttons::YesNo}) == Answer::Yes;
    }
    [[nodiscard]] bool AskOkCancel(const QString& text, const QString& caption = {},
                                   Icon icon = Icon::Question) {
        return Show({text, caption, icon, Buttons::OkCancel}) == Answer::Ok;
    }
};

}  // namespace nexo
