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

// What of a window lies outside the free area of its screen, or is cut off by the window's edge: its frame,
// and each button shown, unless an item view holds it or a scroll area that scrolls. Empty when the window
// fits.
QStringList OutsideScreen(const QWidget& window);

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
