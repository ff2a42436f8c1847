/*
 * Operates Qt windows for tests, reads their contents back and looks for controls that are cut off
 * or misplaced. The acting functions show the window first and record a test failure for a hidden
 * or disabled control, while the reading ones leave the window as it is. Modal dialogs block the
 * code that opens them, so NextDialog polls from a timer inside their event loop, and a shared
 * list decides whose turn it is. FitFaults measures the layout as it stands; Settle brings it up
 * to date.
 */
#include "support/widgets.h"

#include <QTest>
#include <QtWidgets>

#include "ui/screen_fit.h"

namespace nexo {
namespace {

// Holds the living NextDialog objects in the order of their creation, which is the order in which
// they get their dialogs. The list doesn't own them: they enter and leave it in their constructor
// and destructor.
std::vector<NextDialog*>& Watchers() {
    static std::vector<NextDialog*> watchers;
    return watchers;
}

// Given an inner widget, this shows the top-level window that holds it.
void EnsureShown(QWidget& window) {
    if (!window.window()->isVisible())
        window.window()->show();
}

// A hidden or disabled control is recorded as a failure but still returned, so the caller goes on
// with it.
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
    // Several widgets may share a name, for instance on the pages of a stack, and the one in view
    // is preferred. isVisibleTo asks whether it would show if the window did, so this works before
    // the window is shown. When none would, the first one is returned.
    const auto visible =
        std::ranges::find_if(named, [&](const QWidget* w) { return w->isVisibleTo(&window); });
    return visible == named.end() ? *named.first() : **visible;
}

// If the click opens a dialog with exec(), this returns only after that dialog has closed, so its
// NextDialog has to be created beforehand.
void Click(QWidget& window, const QString& name) {
    Usable<QAbstractButton>(window, name).click();
}

void Type(QWidget& window, const QString& name, const QString& text) {
    QWidget& widget = Usable<QWidget>(window, name);
    const auto* combo = qobject_cast<QComboBox*>(&widget);
    // A combo box that isn't editable has no line edit, so it fails the check below like a
    // read-only field.
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(&widget);
    ASSERT_TRUE(edit && !edit->isReadOnly()) << name.toStdString() << " takes no text";
    // insert() replaces the selection, so the old text goes, and it respects the field's
    // validator.
    edit->selectAll();
    edit->insert(text);
    // The focus doesn't leave the field here, so the signal that would come with that is sent by
    // hand.
    emit edit->editingFinished();
}

void Choose(QWidget& window, const QString& name, const QString& item) {
    QComboBox& combo = Usable<QComboBox>(window, name);
    const int index = combo.findText(item);
    ASSERT_GE(index, 0) << name.toStdString() << " doesn't offer " << item.toStdString();
    combo.setCurrentIndex(index);
    // setCurrentIndex never emits activated, which Qt sends when a user picks an item, even the
    // one that was current already.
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
    // Reading by property name serves labels, buttons and line edits alike. A widget without such
    // a property gives an empty string.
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

// Reads the model and not the screen, so rows and columns hidden in the view are included. An
// empty cell keeps its place, as in "a||c".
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

void Settle(QWidget& window) {
    EnsureShown(window);
    if (QGuiApplication::platformName() != "offscreen") {
        // The window manager frames and places a window a while after it is mapped, and may move it again.
        // A window that another covers is never exposed, so what is waited for is a frame that stays put.
        // On a loaded machine the window manager can take seconds before the window has a size at all.
        for (int tries = 0; window.frameGeometry().isEmpty() && tries < 300; ++tries)
            QTest::qWait(10);
        QRect last;
        // Done when the frame has matched the reading before it twice in a row and differs from
        // the bare window, which means that it has been given a frame. Otherwise this gives up
        // after 50 tries, about half a second.
        for (int still = 0, tries = 0; still < 2 && tries < 50; ++tries) {
            QTest::qWait(10);
            const QRect now = window.frameGeometry();
            still = now == last && now != window.geometry() ? still + 1 : 0;
            last = now;
        }
    }
    // Layout requests wait in the event queue, and until they are handled widgets may have
    // outdated sizes. The null receiver stands for all objects.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

namespace {

QString Describe(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Describe(const QSize& s) {
    return QString("%1x%2").arg(s.width()).arg(s.height());
}

// Gives the name, or the class for a nameless widget, with its text if it has one, as in:
// saveButton "Save".
QString Describe(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        text = group->title();
    QString name = widget.objectName().isEmpty() ? widget.metaObject()->className() : widget.objectName();
    // The two-argument arg() fills both places at once, so a "%2" within the name or text isn't
    // mistaken for a place marker.
    return text.isEmpty() ? name : QString("%1 \"%2\"").arg(name, text.simplified());
}

// What is left of the text's room once the style has drawn the control around it.
QSize TextRoom(const QAbstractButton& button) {
    // initFrom copies only the general state of the widget, so text, icon and features have to be
    // added by hand.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        element = QStyle::SE_RadioButtonContents;
    else if (const auto* push = qobject_cast<const QPushButton*>(&button); push && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    QSize room = button.style()->subElementRect(element, &option, &button).size();
    // The icon shares the contents area with the text, with 4 pixels counted as the gap between
    // them.
    if (!button.icon().isNull())
        room.rwidth() -= button.iconSize().width() + 4;
    return room;
}

// The text of a label, button or group title that doesn't fit the room it was given.
std::optional<QString> CutText(const QWidget& widget) {
    // Too little room in either direction counts as cut.
    const auto cut = [&](const QSize& needed, const QSize& room) -> std::optional<QString> {
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return std::nullopt;
        return QString("%1 needs %2 but has %3").arg(Describe(widget), Describe(needed), Describe(room));
    };
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // QLabel's own measure, not that of a label class that may keep one of its own.
        if (label->wordWrap())
            return cut({0, label->QLabel::heightForWidth(label->width())}, {0, label->height()});
        // An unwrapped label needs its full size hint. For a wrapped one, above, only the height
        // matters, so both widths are given as 0.
        return cut(label->QLabel::sizeHint(), label->size());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return std::nullopt;
            return cut(tool->sizeHint(), tool->size());
        }
        // TextShowMnemonic leaves out the ampersand that marks a shortcut, so "&Save" is measured
        // as "Save".
        return cut(button->fontMetrics().size(Qt::TextShowMnemonic, button->text()), TextRoom(*button));
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return cut(group->QGroupBox::minimumSizeHint(), group->size());
    return std::nullopt;
}

// Where a widget must lie within its parent to be seen: inside it, but for the contents of a scroll area,
// which need only stay inside in the directions in which the area doesn't scroll.
QRect Room(const QWidget& widget) {
    // The widget must have a parent. The contents of a scroll area are children of its viewport,
    // so the area itself is the parent's parent.
    const QWidget* parent = widget.parentWidget();
    // About a million pixels either way stands for "no limit", and a width across both still fits
    // an int.
    constexpr int kFar = 1 << 20;
    if (const auto* pane = qobject_cast<const QScrollArea*>(parent ? parent->parentWidget() : nullptr);
        pane && pane->widget() == &widget) {
        QRect room = parent->rect();
        if (pane->horizontalScrollBar()->isVisible())
            room.setLeft(-kFar), room.setRight(kFar);
        if (pane->verticalScrollBar()->isVisible())
            room.setTop(-kFar), room.setBottom(kFar);
        return room;
    }
    return parent->rect();
}

// Lists, tables and text fields scroll their insides themselves; combos and spin boxes are one control.
bool HoldsItsOwnParts(const QWidget& widget) {
    return (qobject_cast<const QAbstractScrollArea*>(&widget) &&
            !qobject_cast<const QScrollArea*>(&widget)) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget);
}

// Walks down the tree. A list or combo box is still checked itself for place and text by the call
// for its parent; only its insides are skipped.
void CollectPlacementFaults(const QWidget& widget, QStringList& faults) {
    if (HoldsItsOwnParts(widget))
        return;
    for (const QObject* object : widget.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // A child that is a window of its own, such as a dialog, is placed on the screen and not
        // within this parent.
        if (!child || child->isWindow() || !child->isVisible() || child->size().isEmpty())
            continue;  // nothing of an empty widget shows
        if (!Room(*child).contains(child->geometry())) {
            faults << QString("%1 at %2 lies outside %3 of %4")
                          .arg(Describe(*child), Describe(child->geometry()), Describe(Room(*child)),
                               Describe(widget));
            continue;  // what it holds is cut with it
        }
        if (const std::optional<QString> cut = CutText(*child))
            faults << *cut;
        CollectPlacementFaults(*child, faults);
    }
}

// A pane scrolls needlessly in a direction in which the window, grown by what the pane keeps out of view and
// by the other scroll bar where that shows, would fit the screen's free area.
void CollectNeedlessScrolling(const QWidget& window, QStringList& faults) {
    const QSize room = window.screen()->availableGeometry().size();
    for (const QScrollArea* pane : window.findChildren<QScrollArea*>()) {
        const QWidget* contents = pane->widget();
        const QScrollBar* across = pane->horizontalScrollBar();
        const QScrollBar* down = pane->verticalScrollBar();
        // findChildren also goes into dialogs that belong to the window, and their panes are
        // judged against their own window.
        if (pane->window() != &window || !pane->isVisible() || !contents ||
            !(across->isVisible() || down->isVisible()))
            continue;
        const QSize needed = contents->sizeHint().expandedTo(contents->minimumSizeHint());
        const QSize bars(down->isVisible() ? down->width() : 0, across->isVisible() ? across->height() : 0);
        // maximumViewportSize is the viewport's size without scroll bars. A framed window of
        // 800x600 whose pane offers 700x500 for contents of 700x900, with a vertical bar 16 wide,
        // comes to 816x1000. On a free area of 1920x1040 its scrolling down is needless.
        const QSize whole =
            window.size().grownBy(WindowFrame(window)) + (needed - pane->maximumViewportSize()) + bars;
        const bool acrossNeedless = across->isVisible() && whole.width() <= room.width();
        const bool downNeedless = down->isVisible() && whole.height() <= room.height();
        if (acrossNeedless || downNeedless)
            faults << QString(
                          "%1 scrolls %2 although the screen of %3 holds the window, at %4, that way "
                          "(contents %5 in %6)")
                          .arg(Describe(*pane), acrossNeedless ? "across" : "down", Describe(room),
                               Describe(whole), Describe(needed), Describe(pane->viewport()->size()));
    }
}

}  // namespace

// An empty list means that no fault was found, and also that the window is hidden or minimized.
QStringList FitFaults(const QWidget& window) {
    QStringList faults;
    if (!window.isVisible() || window.isMinimized())
        return faults;  // nothing of it shows
    const QRect area = window.screen()->availableGeometry();
    // Counts the frame too, so a title bar beyond the screen's edge is a fault even if the
    // contents fit.
    if (!area.contains(FramedGeometry(window)))
        faults << QString("frame %1 lies outside the screen's %2")
                      .arg(Describe(FramedGeometry(window)), Describe(area));
    CollectNeedlessScrolling(window, faults);
    CollectPlacementFaults(window, faults);
    const QString name = window.objectName().isEmpty() ? window.windowTitle() : window.objectName();
    // Tells the windows apart when a test joins the faults of several.
    for (QString& fault : faults)
        fault.prepend(name + ": ");
    return faults;
}

void Snapshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("NEXO_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    Settle(window);
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(name + ".png");
    const QRect frame = window.frameGeometry();
    // Without a window manager there is no frame to picture, so the window is rendered directly.
    if (QGuiApplication::platformName() == "offscreen" || frame.isEmpty()) {
        EXPECT_TRUE(window.grab().save(file));
        return;
    }
    // From the screen, so that the window manager's frame and title are in the picture.
    window.raise();
    // What follows is read from the screen, where another window could cover this one and new
    // content takes a moment to appear. Hence raising, repainting and a short wait.
    window.repaint();
    QTest::qWait(50);
    EXPECT_TRUE(
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file));
}

// Has to exist before the dialog opens. The timer also fires inside the event loop of the dialog's
// exec(), while the test's own code is stuck in the call that opened it.
NextDialog::NextDialog(std::function<void(QDialog&)> drive) : drive_(std::move(drive)) {
    Watchers().push_back(this);
    auto* timer = new QTimer(this);
    timer->callOnTimeout(this, &NextDialog::Poll);
    timer->start(1);
}

// Leaves the list first, so that no other object's Poll finds a dead pointer, and then records a
// failure if no dialog came.
NextDialog::~NextDialog() {
    std::erase(Watchers(), this);
    EXPECT_TRUE(seen_) << "the expected dialog never opened";
}

void NextDialog::Poll() {
    // The QPointer turns null if the dialog is deleted while it is driven, which the last check
    // relies on.
    const QPointer dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Only the oldest object that has had no dialog may act: of two, the first takes the first
    // dialog and the second the next.
    const auto next = std::ranges::find(Watchers(), false, &NextDialog::seen_);
    if (!dialog || next == Watchers().end() || *next != this)
        return;
    // A dialog stays the active one while its drive_ runs an event loop, and the next object must
    // not take it as well. A dialog opened on top of it is a different one and gets through.
    if (std::ranges::find(Watchers(), dialog.data(), &NextDialog::driving_) != Watchers().end())
        return;

    // Set before drive_ runs, so that a dialog opened from within it already falls to the next
    // object in the list.
    seen_ = true;
    driving_ = dialog;
    try {
        drive_(*dialog);
    } catch (const std::exception& error) {  // An exception must not cross the event loop.
        ADD_FAILURE() << error.what();
    }
    driving_ = nullptr;
    // A dialog left open would keep its exec() from returning and hang the test, so it is
    // rejected.
    if (dialog && dialog->isVisible())
        dialog->done(QDialog::Rejected);
}

}  // namespace nexo
