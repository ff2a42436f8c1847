// The frame of every dialog: contents above, actions at the lower left, the closing buttons at the lower
// right.
#pragma once

#include <QDialog>

#include "ui/controls.h"

namespace nexo {

class Dialog : public QDialog {
    Q_OBJECT

public:
    explicit Dialog(const QString& title, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

protected:
    // What Escape and the close box do. Ignore leaves closing to the close button alone, and the window shows
    // no close box.
    enum class OnEscape { Discard, Store, Ignore };

    QVBoxLayout& Body() { return *body_; }

    QPushButton* AddButton(const QString& name, const QString& text, Action clicked);
    // These add the buttons named "close", and "ok" and "cancel".
    QPushButton* AddCloseButton(const QString& text = "&Close", OnEscape onEscape = OnEscape::Discard);
    void AddOkCancel(const QString& okText = "OK", const QString& cancelText = "Cancel");

    // Takes the controls over when the user accepts. False keeps the dialog open.
    virtual bool Store() { return true; }

    void showEvent(QShowEvent* event) override;

private:
    QPushButton* AddAcceptButton(const QString& name, const QString& text);

    QVBoxLayout* body_ = new QVBoxLayout;
    QHBoxLayout* actions_ = new QHBoxLayout;
    QHBoxLayout* closers_ = new QHBoxLayout;
    OnEscape onEscape_ = OnEscape::Discard;
};

// Makes Tab walk a window's controls in the order of its layouts, whatever the order they were made in.
void OrderTabStopsByLayout(QWidget* window);

}  // namespace nexo
