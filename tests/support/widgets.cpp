#include "support/widgets.h"

#include <QTest>
#include <QtWidgets>

namespace nexo {
namespace {

std::vector<NextDialog*>& Watchers() {
    static std::vector<NextDialog*> watchers;
    return watchers;
}

void EnsureShown(QWidget& window) {
    if (!window.window()->isVisible())
        window.window()->show();
}

template <typename Widget>
Widget& Usable(QWidget& window, const QString& name) {
    EnsureShown(window);
    Widget& widget = Find<Widget>(window, name);
    EXPECT_TRUE(widget.isVisible()) << name.toStdString() << " is hidden";
    EXPECT_TRUE(widget.isEnabled()) << name.toStdString() << " is disabled";
    return widget;
}

}  // namespace

QWidget& FindWidget(const QWidget& window, const QString& name) {
    const QWidgetList named = window.findChildren<QWidget*>(name);
    if (named.isEmpty())
        throw std::runtime_error("no control is named " + name.toStdString());
    const auto visible =
        std::ranges::find_if(named, [&](const QWidget* w) { return w->isVisibleTo(&window); });
    return visible == named.end() ? *named.first() : **visible;
}

void Click(QWidget& window, const QString& name) {
    Usable<QAbstractButton>(window, name).click();
}

void Type(QWidget& window, const QString& name, const QString& text) {
    QWidget& widget = Usable<QWidget>(window, name);
    const auto* combo = qobject_cast<QComboBox*>(&widget);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(&widget);
    ASSERT_TRUE(edit && !edit->isReadOnly()) << name.toStdString() << " takes no text";
    edit->selectAll();
    edit->insert(text);
    emit edit->editingFinished();
}

void Choose(QWidget& window, const QString& name, const QString& item) {
    QComboBox& combo = Usable<QComboBox>(window, name);
    const int index = combo.findText(item);
    ASSERT_GE(index, 0) << name.toStdString() << " doesn't offer " << item.toStdString();
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

void PressEscape(QWidget& window) {
    EnsureShown(window);
    QTest::keyClick(&window, Qt::Key_Escape);
}

void DoubleClickLabel(QWidget& window, const QString& text) {
    EnsureShown(window);
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    const auto label = std::ranges::find(labels, text, &QLabel::text);
    ASSERT_TRUE(label != labels.end()) << "no label reads " << text.toStdString();
    QTest::mouseDClick(*label, Qt::LeftButton);
}

QString TextOf(const QWidget& window, const QString& name) {
    const QWidget& widget = FindWidget(window, name);
    return widget.property(qobject_cast<const QComboBox*>(&widget) ? "currentText" : "text").toString();
}

QStringList ItemsOf(const QWidget& window, const QString& name) {
    const QWidget& widget = FindWidget(window, name);
    const auto* combo = qobject_cast<const QComboBox*>(&widget);
    const QAbstractItemModel* model =
        combo ? combo->model() : dynamic_cast<const QAbstractItemView&>(widget).model();
    QStringList items;
    for (int row = 0; row < model->rowCount(); ++row)
        items << model->index(row, 0).data().toString();
    return items;
}

QStringList RowsOf(const QWidget& window, const QString& name) {
    const QAbstractItemModel* model = Find<QAbstractItemView>(window, name).model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

QStringList OutsideScreen(const QWidget& window) {
    const auto describe = [](const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QRect area = window.screen()->availableGeometry();
    QStringList outside;
    const QString name = window.objectName().isEmpty() ? window.windowTitle() : window.objectName();
    if (!area.contains(window.frameGeometry()))
        outside << QString("%1: frame %2 on %3").arg(name, describe(window.frameGeometry()), describe(area));
    const QRect inner = window.geometry();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window))
            continue;
        bool scrolled = false;
        for (const QWidget* up = button->parentWidget(); up != &window && !scrolled;
             up = up->parentWidget()) {
            if (const auto* pane = qobject_cast<const QScrollArea*>(up))
                scrolled = pane->horizontalScrollBar()->isVisible() || pane->verticalScrollBar()->isVisible();
            else
                scrolled = qobject_cast<const QAbstractScrollArea*>(up) != nullptr;
        }
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!scrolled && !(area.contains(place) && inner.contains(place)))
            outside << QString("%1: button %2 at %3").arg(name, button->objectName(), describe(place));
    }
    return outside;
}

void Snapshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("NEXO_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    EnsureShown(window);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + ".png")));
}

NextDialog::NextDialog(std::function<void(QDialog&)> drive) : drive_(std::move(drive)) {
    Watchers().push_back(this);
    auto* timer = new QTimer(this);
    timer->callOnTimeout(this, &NextDialog::Poll);
    timer->start(1);
}

NextDialog::~NextDialog() {
    std::erase(Watchers(), this);
    EXPECT_TRUE(seen_) << "the expected dialog never opened";
}

void NextDialog::Poll() {
    const QPointer dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    const auto next = std::ranges::find(Watchers(), false, &NextDialog::seen_);
    if (!dialog || next == Watchers().end() || *next != this)
        return;
    if (std::ranges::find(Watchers(), dialog.data(), &NextDialog::driving_) != Watchers().end())
        return;

    seen_ = true;
    driving_ = dialog;
    try {
        drive_(*dialog);
    } catch (const std::exception& error) {  // An exception must not cross the event loop.
        ADD_FAILURE() << error.what();
    }
    driving_ = nullptr;
    if (dialog && dialog->isVisible())
        dialog->done(QDialog::Rejected);
}

}  // namespace nexo
