// Short ways to make the usual controls. Each gets a name that says what it is, by which tests find it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace nexo {

using Action = std::function<void()>;

template <typename Widget, typename... Arguments>
Widget* Named(const QString& name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

// One item of a combo. It carries its value, a number or an enumerator, so no code depends on its position.
struct Choice {
    template <typename Value>
    Choice(QString text, Value value) : text(std::move(text)), value(static_cast<int>(value)) {}

    QString text;
    int value;
};

using Choices = std::vector<Choice>;

// Values counting up from `first`.
Choices Numbered(const QStringList& texts, int first = 0);

// Replaces the items and leaves nothing selected.
void Fill(QComboBox* combo, const Choices& choices);

// Selects the item with this value; without one, nothing is selected.
template <typename Value>
bool SelectValue(QComboBox* combo, Value value) {
    combo->setCurrentIndex(combo->findData(static_cast<int>(value)));
    return combo->currentIndex() >= 0;
}

template <typename Value = int>
std::optional<Value> SelectedValue(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return static_cast<Value>(combo->currentData().toInt());
}

// The actions run on what the user does, never when the program fills the control.
QPushButton* MakeButton(const QString& name, const QString& text, Action clicked);
QCheckBox* MakeCheckBox(const QString& name, const QString& text, Action clicked = {});
QRadioButton* MakeRadioButton(const QString& name, const QString& text, Action clicked = {});
QComboBox* MakeCombo(const QString& name, const Choices& choices = {}, Action activated = {});
// Wide enough for its longest text.
QLineEdit* MakeEdit(const QString& name, int maxLength, Action edited = {});
// Takes a text of any length, and is as wide as `shownCharacters`.
QLineEdit* MakeUnlimitedEdit(const QString& name, int shownCharacters, Action edited = {});
// A label for a value that the program fills in. Text from devices and files is never taken as markup.
QLabel* MakeValueLabel(const QString& name, const QString& text = {});
// A read-only grid of whole rows.
QTreeWidget* MakeTable(const QString& name, const QStringList& headings);
void FitColumns(QTreeWidget* table);

// Layouts, written as they look: Column({Row({edit, "MHz", kStretch}), table}). Null widgets and layouts are
// left out.
struct Stretch {};
inline constexpr Stretch kStretch;
using LayoutItem = std::variant<QWidget*, QLayout*, QString, Stretch>;

QHBoxLayout* Row(const std::vector<LayoutItem>& items);
QVBoxLayout* Column(const std::vector<LayoutItem>& items);
QGroupBox* Group(const QString& title, QLayout* contents);
// Several controls as one, without frame or margin.
QWidget* Panel(const QString& name, QLayout* contents);

struct FormRow {
    QString label;
    QWidget* field;
    QString unit;  // shown behind the field
};

// Labelled fields, one a line; each label is its field's buddy.
QFormLayout* Form(const std::vector<FormRow>& rows);
void AddFormRow(QFormLayout* form, const FormRow& row);
// Shows or hides a field of a form together with its label and unit.
void SetRowVisible(QWidget* field, bool visible);
// As QWidget::setVisible, but leaves a widget that is to show with its window as it is. Shown before its
// window, a widget is laid out at once: its lists would take their size from what they hold then, and
// resize themselves to whatever they are filled with next.
void ShowOrHide(QWidget* widget, bool visible);

}  // namespace nexo
