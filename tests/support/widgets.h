// Driving windows as a user would: controls are found by name and must be visible and enabled.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QTreeWidget>

#include <functional>
#include <stdexcept>

namespace nexo {

// Prefers a visible control, so pages with equal names need no further care.
QWidget& FindWidget(const QWidget& window, const QString& name);

template <typename Widget>
Widget& Find(const QWidget& window, const QString& name) {
    return dynamic_cast<Widget&>(FindWidget(window, name));
}

// These show the window first if it isn't yet, and fail the test when the control can't be used.
void Click(QWidget& window, const QString& name);
void Type(QWidget& window, const QString& name, const QString& text);  // replaces the text
void Choose(QWidget& window, const QString& name, const QString& item);
void PressEscape(QWidget& window);
void DoubleClickLabel(QWidget& window, const QString& text);

// The text of a label, edit, combo or button.
QString TextOf(const QWidget& window, const QString& name);
QStringList ItemsOf(const QWidget& window, const QString& name);
// The rows of a table, cells joined with '|'.
QStringList RowsOf(const QWidget& window, const QString& name);

// Waits until the window is shown and, under a window manager, framed and placed, and its layouts have
// settled.
void Settle(QWidget& window);

// What a user would see is wrong with a window, one line each; empty when there is nothing. Faults are: the
// frame off the free area of the screen; a scroll bar shown although the screen could hold the whole window;
// the text of a label, button or group cut; a control, or part of one, off its window or out of reach under
// a scroll bar. Item views scroll, and what they hold is not looked at.
QStringList FitFaults(const QWidget& window);

// Writes <name>.png into the folder $NEXO_SNAPSHOTS, if that is set.
void Snapshot(QWidget& window, const QString& name);

// While it lives, `drive` gets the next modal dialog that opens, which is closed afterwards if it is
// still open. The test fails if none opens. Several of them take the dialogs in their own order.
class NextDialog : public QObject {
public:
    [[nodiscard]] explicit NextDialog(std::function<void(QDialog&)> drive);
    ~NextDialog() override;

private:
    void Poll();

    std::function<void(QDialog&)> drive_;
    QDialog* driving_ = nullptr;
    bool seen_ = false;
};

}  // namespace nexo
