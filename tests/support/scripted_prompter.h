// Stands in for the user: gives the answers that a test lined up, and records what was shown.
#pragma once

#include <QStringList>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

#include "core/progress.h"
#include "core/prompter.h"
#include "ui/print/printer_target.h"

// Lets GoogleTest print texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace nexo {

class ScriptedPrompter : public Prompter {
public:
    // A box with only OK takes no answer. Once the lines run out, the user says yes to the next
    // `agreements` questions (to anything but another try), and declines everything after.
    Answer Show(const Message& message) override {
        messages.push_back(message);
        if (onShow)
            onShow(message);
        if (message.buttons == Buttons::Ok)
            return Answer::Ok;
        if (const auto answer = Next(answers))
            return *answer;
        if (agreements > 0) {
            --agreements;
            return Agreement(message.buttons);
        }
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    std::optional<QString> AskText(const TextRequest& request) override {
        textRequests.push_back(request);
        return Next(texts);
    }
    std::optional<QString> ChooseFile(const FileRequest& request) override {
        fileRequests.push_back(request);
        return Next(files);
    }
    std::optional<LoginData> AskLogin(const LoginRequest& request) override {
        loginRequests.push_back(request);
        return request.autoConfirm ? request.preset : Next(logins);
    }
    PrintTarget* ChoosePrinter() override { return printer ? &*printer : nullptr; }

    // From now on the user prints into this PDF file. Until then the print dialog is cancelled.
    void PrintTo(const QString& path) {
        printer.emplace();
        printer->Printer().setOutputFileName(path);
        printer->Printer().setPageSize(QPageSize(QPageSize::A4));
    }

    // The texts of all message boxes so far, and how many of them hold `part`.
    QStringList Shown() const {
        QStringList shown;
        for (const Message& message : messages)
            shown << message.text;
        return shown;
    }
    qsizetype Count(const QString& part) const { return Shown().filter(part).size(); }

    std::deque<Answer> answers;
    std::deque<QString> texts;
    std::deque<QString> files;
    std::deque<LoginData> logins;
    std::optional<PrinterTarget> printer;
    int agreements = 0;

    std::vector<Message> messages;
    std::function<void(const Message&)> onShow;  // to look at the screen as the message comes
    std::vector<TextRequest> textRequests;
    std::vector<FileRequest> fileRequests;
    std::vector<LoginRequest> loginRequests;

private:
    static Answer Agreement(Buttons buttons) {
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel: return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::RetryCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }

    template <typename T>
    static std::optional<T> Next(std::deque<T>& line) {
        if (line.empty())
            return std::nullopt;
        const T next = line.front();
        line.pop_front();
        return next;
    }
};

class RecordedProgress : public Progress {
public:
    QStringList texts;           // each status text once, in order
    std::vector<int> positions;  // each position of the bar once, in order

protected:
    void Changed() override {
        if (Text() != (texts.isEmpty() ? QString() : texts.last()))
            texts << Text();
        if (positions.empty() || Position() != positions.back())
            positions.push_back(Position());
    }
};

}  // namespace nexo
