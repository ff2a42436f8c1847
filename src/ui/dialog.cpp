#include "ui/dialog.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>

#include "ui/screen_fit.h"

namespace nexo {
namespace {

void CollectTabStops(QWidget* widget, QWidgetList& stops);

void CollectTabStops(QLayout* layout, QWidgetList& stops) {
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayoutItem* item = layout->itemAt(i); item->layout())
            CollectTabStops(item->layout(), stops);
        else if (item->widget())
            CollectTabStops(item->widget(), stops);
    }
}

void CollectTabStops(QWidget* widget, QWidgetList& stops) {
    if (const auto* pane = qobject_cast<ScrollPane*>(widget)) {
        CollectTabStops(pane->widget(), stops);
        return;
    }
    if (widget->focusPolicy() & Qt::TabFocus)
        stops << widget;
    if (const auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            CollectTabStops(tabs->widget(i), stops);
    } else if (widget->layout() && !qobject_cast<QAbstractScrollArea*>(widget)) {
        CollectTabStops(widget->layout(), stops);
    }
}

}  // namespace

Dialog::Dialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* contents = new QWidget;
    body_->setContentsMargins({});
    contents->setLayout(body_);
    auto* layout = Column({new ScrollPane(contents), Row({actions_, kStretch, closers_})});
    layout->setStretch(0, 1);
    setLayout(layout);
}

void Dialog::accept() {
    if (Store())
        QDialog::accept();
}

void Dialog::reject() {
    switch (onEscape_) {
    case OnEscape::Discard: return QDialog::reject();
    case OnEscape::Store: return accept();
    case OnEscape::Ignore: return;
    }
}

QPushButton* Dialog::AddButton(const QString& name, const QString& text, Action clicked) {
    QPushButton* button = MakeButton(name, text, std::move(clicked));
    actions_->addWidget(button);
    return button;
}

QPushButton* Dialog::AddCloseButton(const QString& text, OnEscape onEscape) {
    onEscape_ = onEscape;
    // A window that only its button closes offers no close box that would do nothing.
    if (onEscape == OnEscape::Ignore)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    return AddAcceptButton("close", text);
}

void Dialog::AddOkCancel(const QString& okText, const QString& cancelText) {
    AddAcceptButton("ok", okText);
    closers_->addWidget(MakeButton("cancel", cancelText, [this] { reject(); }));
}

QPushButton* Dialog::AddAcceptButton(const QString& name, const QString& text) {
    QPushButton* button = MakeButton(name, text, [this] { accept(); });
    closers_->addWidget(button);
    button->setDefault(true);
    return button;
}

void Dialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        OrderTabStopsByLayout(this);
        // Qt would squeeze a new window into two thirds of the screen, whatever its contents need.
        if (!testAttribute(Qt::WA_Resized))
            resize(size().expandedTo(sizeHint()));
        FitOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void OrderTabStopsByLayout(QWidget* window) {
    QWidgetList stops;
    CollectTabStops(window->layout(), stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace nexo
