#include "ui/controls.h"

#include <QHeaderView>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>

#include "ui/label.h"
#include "ui/text_metrics.h"

namespace nexo {
namespace {

constexpr int kNarrowestEdit = 6;  // characters
constexpr int kWidestEdit = 32;
constexpr auto kCompanions = "rowCompanions";
constexpr auto kUnits = "unitLabels";

template <typename Widget, typename Signal>
Widget* Connected(Widget* widget, Signal signal, Action action) {
    if (action)
        QObject::connect(widget, signal, widget, std::move(action));
    return widget;
}

// Fits its contents as QComboBox::AdjustToContents does. That policy builds the combo's popup list at once,
// and a page of many combos would build them all before it is shown. Until its size has been taken, a combo
// sizes itself from its contents under either policy; so this one takes the policy on only when its contents
// change after that.
//
// Its size is worked out as QComboBox works it out, and kept until QComboBox would work it out again, but
// with each text measured once.
class ContentsSizedCombo : public QComboBox {
public:
    ContentsSizedCombo() {
        const auto changed = [this] { ContentsChanged(); };
        connect(model(), &QAbstractItemModel::rowsInserted, this, changed);
        connect(model(), &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model(), &QAbstractItemModel::dataChanged, this, changed);
        connect(model(), &QAbstractItemModel::modelReset, this, changed);
    }

    QSize sizeHint() const override {
        sized_ = true;
        if (!SizedFromContents())
            return QComboBox::sizeHint();
        if (iconSize() != hintIconSize_ ||
            (minimumContentsLength() != hintContentsLength_ && sizeAdjustPolicy() == AdjustToContents))
            hint_.reset();
        if (!hint_) {
            hint_ = Measure(true);
            hintIconSize_ = iconSize();
            hintContentsLength_ = minimumContentsLength();
        }
        Q_ASSERT(*hint_ == QComboBox::sizeHint());
        return *hint_;
    }
    QSize minimumSizeHint() const override {
        sized_ = true;
        if (!SizedFromContents())
            return QComboBox::minimumSizeHint();
        if (!minimumHint_)
            minimumHint_ = Measure(false);
        Q_ASSERT(*minimumHint_ == QComboBox::minimumSizeHint());
        return *minimumHint_;
    }

protected:
    void changeEvent(QEvent* event) override {
        QComboBox::changeEvent(event);
        if (event->type() == QEvent::StyleChange)
            minimumHint_.reset();
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            hint_.reset();
    }
    void showEvent(QShowEvent* event) override {
        if (!std::exchange(shown_, true) && sizeAdjustPolicy() == AdjustToContentsOnFirstShow)
            hint_.reset();
        QComboBox::showEvent(event);
    }

private:
    bool SizedFromContents() const {
        return sizeAdjustPolicy() == AdjustToContents || sizeAdjustPolicy() == AdjustToContentsOnFirstShow;
    }

    void ContentsChanged() {
        // A policy set by the caller stays.
        if (sizeAdjustPolicy() == AdjustToContents)
            hint_.reset();
        if (sized_ && sizeAdjustPolicy() == AdjustToContentsOnFirstShow) {
            hint_.reset();
            setSizeAdjustPolicy(AdjustToContents);
        }
    }

    // QComboBox's own sum: the widest text, or the room for the least number of characters asked for, then
    // the frame and arrow that the style adds.
    QSize Measure(bool full) const {
        const QFontMetrics metrics = fontMetrics();
        const QSize icon = iconSize();
        const int characters = minimumContentsLength();
        QSize size(-1, -1);
        bool hasIcon = false;
        if (full || characters == 0) {
            if (count() == 0)
                size.setWidth(7 * metrics.horizontalAdvance(u'x'));
            for (int item = 0; item < count(); ++item) {
                int width = TextWidth(*this, itemText(item));
                if (!itemIcon(item).isNull()) {
                    hasIcon = true;
                    width += icon.width() + 4;
                }
                size.setWidth(std::max(size.width(), width));
            }
        } else {
            for (int item = 0; item < count() && !hasIcon; ++item)
                hasIcon = !itemIcon(item).isNull();
        }
        if (characters > 0)
            size.setWidth(std::max(size.width(), characters * metrics.horizontalAdvance(u'X') +
                                                     (hasIcon ? icon.width() + 4 : 0)));
        if (!placeholderText().isEmpty())
            size.setWidth(std::max(size.width(), metrics.boundingRect(placeholderText()).width()));
        size.setHeight(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        if (hasIcon)
            size.setHeight(std::max(size.height(), icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    }

    mutable bool sized_ = false;
    bool shown_ = false;
    mutable std::optional<QSize> hint_;
    mutable std::optional<QSize> minimumHint_;
    mutable QSize hintIconSize_;
    mutable int hintContentsLength_ = 0;
};

template <typename Layout>
Layout* Filled(Layout* layout, const std::vector<LayoutItem>& items) {
    for (const LayoutItem& item : items) {
        if (const auto* widget = std::get_if<QWidget*>(&item); widget && *widget)
            layout->addWidget(*widget);
        else if (const auto* inner = std::get_if<QLayout*>(&item); inner && *inner)
            layout->addLayout(*inner);
        else if (const auto* text = std::get_if<QString>(&item))
            layout->addWidget(new TextLabel(*text));
        else if (std::holds_alternative<Stretch>(item))
            layout->addStretch(1);
    }
    return layout;
}

// An edit that asks for the room its text needs rather than for Qt's seventeen characters.
class SizedEdit : public QLineEdit {
public:
    QSize sizeHint() const override {
        const int characters = std::clamp(shown > 0 ? shown : maxLength(), kNarrowestEdit, kWidestEdit) + 2;
        return {fontMetrics().horizontalAdvance('0') * characters, QLineEdit::sizeHint().height()};
    }

    int shown = 0;  // characters to make room for, where the text has no limit
};

}  // namespace

Choices Numbered(const QStringList& texts, int first) {
    Choices choices;
    for (const QString& text : texts)
        choices.emplace_back(text, first++);
    return choices;
}

// Every list is emptied before it is filled, by whichever filler: filled again onto its old items, it would
// show each of them twice, and an item chosen by its position would stand for another value.
void Fill(QComboBox* combo, const Choices& choices) {
    combo->clear();
    // The items go in as one insertion: the combo and its model take each insertion as a change of their own.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (model && combo->modelColumn() == 0 && !combo->rootModelIndex().isValid() &&
        combo->maxCount() >= std::ssize(choices)) {
        QList<QStandardItem*> items;
        items.reserve(std::ssize(choices));
        for (const Choice& choice : choices) {
            auto* item = new QStandardItem(choice.text);
            item->setData(choice.value, Qt::UserRole);
            items << item;
        }
        model->invisibleRootItem()->appendRows(items);
    } else {
        for (const Choice& choice : choices)
            combo->addItem(choice.text, choice.value);
    }
    combo->setCurrentIndex(-1);
}

QPushButton* MakeButton(const QString& name, const QString& text, Action clicked) {
    auto* button = Named<QPushButton>(name, text);
    button->setAutoDefault(false);  // Enter in a field must never start a device operation.
    return Connected(button, &QPushButton::clicked, std::move(clicked));
}

QCheckBox* MakeCheckBox(const QString& name, const QString& text, Action clicked) {
    return Connected(Named<QCheckBox>(name, text), &QCheckBox::clicked, std::move(clicked));
}

QRadioButton* MakeRadioButton(const QString& name, const QString& text, Action clicked) {
    return Connected(Named<QRadioButton>(name, text), &QRadioButton::clicked, std::move(clicked));
}

QComboBox* MakeCombo(const QString& name, const Choices& choices, Action activated) {
    QComboBox* combo = Named<ContentsSizedCombo>(name);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    Fill(combo, choices);
    return Connected(combo, &QComboBox::activated, std::move(activated));
}

QLineEdit* MakeEdit(const QString& name, int maxLength, Action edited) {
    QLineEdit* edit = Named<SizedEdit>(name);
    edit->setMaxLength(maxLength);
    return Connected(edit, &QLineEdit::textEdited, std::move(edited));
}

QLineEdit* MakeUnlimitedEdit(const QString& name, int shownCharacters, Action edited) {
    auto* edit = Named<SizedEdit>(name);
    edit->shown = shownCharacters;
    return Connected(static_cast<QLineEdit*>(edit), &QLineEdit::textEdited, std::move(edited));
}

QLabel* MakeValueLabel(const QString& name, const QString& text) {
    QLabel* label = Named<TextLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QTreeWidget* MakeTable(const QString& name, const QStringList& headings) {
    auto* table = Named<QTreeWidget>(name);
    table->setHeaderLabels(headings);
    table->header()->setSectionsMovable(false);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setAlternatingRowColors(true);
    table->setAllColumnsShowFocus(true);
    return table;
}

void FitColumns(QTreeWidget* table) {
    const int air = table->fontMetrics().horizontalAdvance("00");
    for (int column = 0; column < table->columnCount(); ++column) {
        table->resizeColumnToContents(column);
        table->setColumnWidth(column,
                              table->columnWidth(column) + (column + 1 < table->columnCount() ? air : 0));
    }
}

QHBoxLayout* Row(const std::vector<LayoutItem>& items) {
    return Filled(new QHBoxLayout, items);
}

QVBoxLayout* Column(const std::vector<LayoutItem>& items) {
    return Filled(new QVBoxLayout, items);
}

QGroupBox* Group(const QString& title, QLayout* contents) {
    auto* group = new QGroupBox(title);
    group->setLayout(contents);
    return group;
}

QWidget* Panel(const QString& name, QLayout* contents) {
    auto* panel = Named<QWidget>(name);
    contents->setContentsMargins({});
    panel->setLayout(contents);
    return panel;
}

QFormLayout* Form(const std::vector<FormRow>& rows) {
    auto* form = new QFormLayout;
    for (const FormRow& row : rows)
        AddFormRow(form, row);
    return form;
}

void AddFormRow(QFormLayout* form, const FormRow& row) {
    if (!row.field)
        return;
    auto* label = new TextLabel(row.label);
    label->setBuddy(row.field);
    QList<QWidget*> companions{label};
    if (row.unit.isEmpty()) {
        form->addRow(label, row.field);
    } else {
        auto* unit = new TextLabel(row.unit);
        companions << unit;
        auto* fieldAndUnit = Row({row.field, unit});
        fieldAndUnit->setStretch(0, 1);
        form->addRow(label, fieldAndUnit);
        // The units of a form take one width, so that their fields end in one line.
        auto units = form->property(kUnits).value<QList<QPointer<QLabel>>>();
        units << unit;
        form->setProperty(kUnits, QVariant::fromValue(units));
        int widest = 0;
        for (const QLabel* shown : units) {
            if (shown)
                widest = std::max(widest, shown->sizeHint().width());
        }
        for (QLabel* shown : units) {
            if (shown)
                shown->setMinimumWidth(widest);
        }
    }
    row.field->setProperty(kCompanions, QVariant::fromValue(companions));
}

void SetRowVisible(QWidget* field, bool visible) {
    // Qt 6.4 keeps the spacing of a hidden form row unless the form itself hides it.
    const auto companions = field->property(kCompanions).value<QList<QWidget*>>();
    if (field->parentWidget() && !companions.isEmpty()) {
        for (QFormLayout* form : field->parentWidget()->findChildren<QFormLayout*>()) {
            if (form->indexOf(companions.first()) >= 0)
                form->setRowVisible(companions.first(), visible);
        }
    }
    for (QWidget* widget : companions + QList{field}) {
        if (widget->parentWidget() || !visible)  // Shown without a parent, it would become a window.
            widget->setVisible(visible);
    }
}

void ShowOrHide(QWidget* widget, bool visible) {
    if (visible && !widget->isHidden())
        return;
    widget->setVisible(visible);
}

}  // namespace nexo
