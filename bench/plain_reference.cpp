/*
 * Reads a live window into a tree of plain values, and builds from that tree a dialog of stock Qt
 * widgets with the same layouts, texts and states. On the way in, WidgetOf and LayoutOf call each
 * other down the window through ReadKind, ChildrenOf and PlacedIn; on the way out, Build and
 * BuildLayout do the same through Make and Fill. The halves share nothing but the WidgetShape
 * tree, so a dialog can be built many times, even after the window has gone. CountsOf stands apart
 * and counts in a live window directly.
 */
#include "bench/plain_reference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace nexo::bench {

// The stock widget that stands for a widget of the window. ReadKind chooses it and Make has a case
// for each; a new kind needs both. ControlsIn counts all of them but Container as a control.
enum class Kind {
    Container,  // holds other widgets in its layout
    Tabs,
    Group,
    Scroll,
    Label,
    LineEdit,
    Combo,
    CheckBox,
    Radio,
    Button,
    SpinBox,
    Tree,
    Table,
    List,
    Text,
    Progress,
    Frame,  // a line, or a widget that draws itself
};

// One row of a view with the rows below it. An invalid `check` means that the row has no check
// box, which differs from one that is unchecked.
struct ItemShape {
    QStringList texts;  // one a column
    QVariant check;     // its check state, where it has one
    bool expanded = false;
    std::vector<ItemShape> children;
};

// The two shapes contain each other. A layout's item holds a whole WidgetShape, so a widget can
// hold its layout through a pointer only, for which this declaration is enough.
struct LayoutShape;

// One struct serves all kinds, and fields that a kind has no use for keep their defaults. It holds
// values and no pointer to a widget, which is what lets it outlive the window.
struct WidgetShape {
    Kind kind = Kind::Container;
    bool hidden = false;
    bool enabled = true;
    QSize minimumSize;
    QSize maximumSize{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QSizePolicy sizePolicy;
    std::optional<QFont> font;  // where the window gave it one of its own
    QString text;               // of a label, button, edit or group
    // For tabs, entry i is the title of page i.
    QStringList entries;        // a combo box's entries, the tabs' titles, a view's column titles
    int current = -1;           // the entry or tab chosen
    bool checked = false;
    // ReadKind also uses this for a group box, where it tells whether the box can be checked.
    bool editable = false;  // a combo box that can be typed into, a line edit that is not read-only
    bool headerHidden = false;
    bool rowHeaderHidden = false;
    int frameStyle = 0;
    std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy> scrollBars;  // across and down
    std::shared_ptr<const LayoutShape> layout;                       // of a container or group
    std::vector<WidgetShape> placed;  // its children that stand outside its layout
    QRect place;                      // of such a child
    std::vector<WidgetShape> pages;   // of a tab widget; a scroll area's one
    std::vector<ItemShape> items;     // a view's rows
};

struct LayoutShape {
    enum class Type { Vertical, Horizontal, Grid, Form, Stacked };
    // At most one of widget, layout and spacer is set. Which of the other fields count depends on
    // the layout's type; the rest keep their defaults.
    struct Item {
        std::optional<WidgetShape> widget;
        std::shared_ptr<const LayoutShape> layout;
        std::optional<QSpacerItem> spacer;
        int row = 0;  // in a grid or form
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
        QFormLayout::ItemRole role = QFormLayout::SpanningRole;
        int stretch = 0;  // in a row or column
        Qt::Alignment alignment;
    };

    Type type = Type::Vertical;
    QMargins margins;
    // -1 leaves the spacing to Qt's default, which the vertical layout made up by ChildrenOf
    // relies on.
    int horizontalSpacing = -1;
    int verticalSpacing = -1;
    std::vector<int> rowStretches;  // of a grid
    std::vector<int> columnStretches;
    int current = 0;  // of a stack
    std::vector<Item> items;
};

namespace {

// Reading the window.

std::vector<ItemShape> ItemsOf(const QAbstractItemModel& model, const QModelIndex& parent,
                               const QTreeView* tree) {
    std::vector<ItemShape> items;
    const int columns = model.columnCount(parent);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        ItemShape item;
        for (int column = 0; column < columns; ++column)
            item.texts << model.index(row, column, parent).data().toString();
        // Qt's tree views hang a row's children on its first column, so that index stands for the
        // whole row.
        const QModelIndex first = model.index(row, 0, parent);
        item.check = first.data(Qt::CheckStateRole);
        // Without a tree, as for a table or a list, the rows stay one level deep. In a tree,
        // collapsed rows are read along with their children too, so that the copy holds as many
        // items.
        if (tree && model.hasChildren(first)) {
            item.expanded = tree->isExpanded(first);
            item.children = ItemsOf(model, first, tree);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Starts from the view's root index, since a view may show just a part of its model. A view
// without a model keeps no titles and no rows.
void ReadView(WidgetShape& shape, const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(view.rootIndex()); ++column)
        shape.entries << model->headerData(column, Qt::Horizontal).toString();
    shape.items = ItemsOf(*model, view.rootIndex(), qobject_cast<const QTreeView*>(&view));
}

WidgetShape WidgetOf(const QWidget& widget);

// At most one of the three casts succeeds, and the pointers are used again for each item below. A
// layout of some other class stays Vertical and so shows its items one below the other.
std::shared_ptr<const LayoutShape> LayoutOf(const QLayout& layout) {
    auto shape = std::make_shared<LayoutShape>();
    shape->margins = layout.contentsMargins();
    // Right for a box or a stack, which has one spacing. A grid or form answers -1 here when its
    // two spacings differ, so both are read separately below.
    shape->horizontalSpacing = shape->verticalSpacing = layout.spacing();
    const auto* grid = qobject_cast<const QGridLayout*>(&layout);
    const auto* form = qobject_cast<const QFormLayout*>(&layout);
    const auto* box = qobject_cast<const QBoxLayout*>(&layout);
    if (grid) {
        shape->type = LayoutShape::Type::Grid;
        shape->horizontalSpacing = grid->horizontalSpacing();
        shape->verticalSpacing = grid->verticalSpacing();
        for (int row = 0; row < grid->rowCount(); ++row)
            shape->rowStretches.push_back(grid->rowStretch(row));
        for (int column = 0; column < grid->columnCount(); ++column)
            shape->columnStretches.push_back(grid->columnStretch(column));
    } else if (form) {
        shape->type = LayoutShape::Type::Form;
        shape->horizontalSpacing = form->horizontalSpacing();
        shape->verticalSpacing = form->verticalSpacing();
    } else if (box) {
        // A reversed box counts as its plain counterpart: RightToLeft becomes Horizontal and
        // BottomToTop becomes Vertical.
        const bool across =
            box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
        shape->type = across ? LayoutShape::Type::Horizontal : LayoutShape::Type::Vertical;
    } else if (const auto* stack = qobject_cast<const QStackedLayout*>(&layout)) {
        shape->type = LayoutShape::Type::Stacked;
        shape->current = stack->currentIndex();
    }
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        LayoutShape::Item mirrored;
        if (grid)
            grid->getItemPosition(i, &mirrored.row, &mirrored.column, &mirrored.rowSpan,
                                  &mirrored.columnSpan);
        if (form)
            form->getItemPosition(i, &mirrored.row, &mirrored.role);
        if (box)
            mirrored.stretch = box->stretch(i);
        mirrored.alignment = item->alignment();
        if (const QWidget* widget = item->widget())
            mirrored.widget = WidgetOf(*widget);
        else if (const QLayout* inner = item->layout())
            mirrored.layout = LayoutOf(*inner);
        else if (const QSpacerItem* spacer = item->spacerItem())
            mirrored.spacer = *spacer;
        shape->items.push_back(std::move(mirrored));
    }
    return shape;
}

// A widget that holds others without a layout shows them one below the other.
std::shared_ptr<const LayoutShape> ChildrenOf(const QWidget& widget) {
    if (widget.layout())
        return LayoutOf(*widget.layout());
    // The made-up layout is vertical, with no margins and the default spacing.
    auto shape = std::make_shared<LayoutShape>();
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Dialogs and popups can be children too, but they open on their own and take no room in
        // this widget.
        if (!child->isWindow())
            shape->items.push_back({.widget = WidgetOf(*child)});
    }
    return shape;
}

// Goes into nested layouts because Qt makes their widgets children of the widget that owns the
// outermost layout. PlacedIn would otherwise take a field in an inner row for one that stands
// outside the layout.
void AddManaged(const QLayout& layout, QSet<const QWidget*>& managed) {
    for (int i = 0; i < layout.count(); ++i) {
        if (const QWidget* widget = layout.itemAt(i)->widget())
            managed.insert(widget);
        else if (const QLayout* inner = layout.itemAt(i)->layout())
            AddManaged(*inner, managed);
    }
}

// Finds the children that the widget's layout does not manage, with their geometry, as nothing
// else would place them in the copy. Without a layout the answer is empty: ChildrenOf then takes
// all children, and they would be built twice.
std::vector<WidgetShape> PlacedIn(const QWidget& widget) {
    if (!widget.layout())
        return {};
    QSet<const QWidget*> managed;
    AddManaged(*widget.layout(), managed);
    std::vector<WidgetShape> placed;
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || managed.contains(child))
            continue;
        placed.push_back(WidgetOf(*child));
        placed.back().place = child->geometry();
    }
    return placed;
}

// The order of the tests matters, as a cast also succeeds for a base class: check boxes and radio
// buttons must come before QAbstractButton, and QFrame, a base of labels and scroll areas, is
// asked about last. The combo, spin box and view branches do not go into child widgets, so the
// line edit inside a spin box, which its stock twin makes for itself, is not recorded a second
// time.
void ReadKind(WidgetShape& shape, const QWidget& widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        shape.kind = Kind::Combo;
        for (int i = 0; i < combo->count(); ++i)
            shape.entries << combo->itemText(i);
        shape.current = combo->currentIndex();
        shape.editable = combo->isEditable();
        shape.text = combo->currentText();
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        // Takes in the whole family, such as spin boxes for fractions or dates, so just the shown
        // text is kept, with any prefix and suffix.
        shape.kind = Kind::SpinBox;
        shape.text = spin->text();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        shape.kind = Kind::LineEdit;
        shape.text = edit->text();
        shape.editable = !edit->isReadOnly();
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&widget)) {
        shape.kind = Kind::CheckBox;
        shape.text = check->text();
        shape.checked = check->isChecked();
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
        shape.kind = Kind::Radio;
        shape.text = radio->text();
        shape.checked = radio->isChecked();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        shape.kind = Kind::Button;
        // Tool buttons and other buttons end up here as well, and are built as push buttons.
        shape.text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        shape.kind = Kind::Label;
        shape.text = label->text();
    } else if (qobject_cast<const QProgressBar*>(&widget)) {
        shape.kind = Kind::Progress;
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
        shape.kind = Kind::Tabs;
        for (int i = 0; i < tabs->count(); ++i) {
            shape.entries << tabs->tabText(i);
            shape.pages.push_back(WidgetOf(*tabs->widget(i)));
        }
        shape.current = tabs->currentIndex();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        shape.kind = Kind::Group;
        shape.text = group->title();
        shape.editable = group->isCheckable();
        shape.checked = group->isChecked();
        shape.layout = ChildrenOf(widget);
        shape.placed = PlacedIn(widget);
    } else if (const auto* scroll = qobject_cast<const QScrollArea*>(&widget)) {
        shape.kind = Kind::Scroll;
        shape.frameStyle = scroll->frameStyle();
        shape.scrollBars = {scroll->horizontalScrollBarPolicy(), scroll->verticalScrollBarPolicy()};
        if (scroll->widget())
            shape.pages.push_back(WidgetOf(*scroll->widget()));
    } else if (const auto* tree = qobject_cast<const QTreeView*>(&widget)) {
        shape.kind = Kind::Tree;
        shape.headerHidden = tree->isHeaderHidden();
        ReadView(shape, *tree);
    } else if (const auto* table = qobject_cast<const QTableView*>(&widget)) {
        shape.kind = Kind::Table;
        shape.headerHidden = table->horizontalHeader()->isHidden();
        shape.rowHeaderHidden = table->verticalHeader()->isHidden();
        ReadView(shape, *table);
    } else if (const auto* list = qobject_cast<const QListView*>(&widget)) {
        shape.kind = Kind::List;
        ReadView(shape, *list);
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        shape.kind = Kind::Text;
        shape.text = plain->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        shape.kind = Kind::Text;
        shape.text = rich->toPlainText();
    } else {
        const bool holdsOthers =
            widget.layout() || !widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
        shape.kind = holdsOthers ? Kind::Container : Kind::Frame;
        // A widget without children has nothing to give its copy a size, so its size hint becomes
        // the minimum where it has none. A plain QWidget hints at (-1, -1), which is raised to (0,
        // 0). A minimum with one side set, such as (0, 20), is kept.
        if (holdsOthers) {
            shape.layout = ChildrenOf(widget);
            shape.placed = PlacedIn(widget);
        } else if (shape.minimumSize.isNull())
            shape.minimumSize = widget.sizeHint().expandedTo(QSize(0, 0));
        // The style holds the frame's shape and shadow, so a separator line stays one. Other
        // widgets keep 0, which draws no frame.
        if (const auto* frame = qobject_cast<const QFrame*>(&widget))
            shape.frameStyle = frame->frameStyle();
    }
}

WidgetShape WidgetOf(const QWidget& widget) {
    WidgetShape shape;
    // isHidden tells of the widget's own state. One that is unseen just because its parent is not
    // shown does not count as hidden, so the window can be read before it is shown.
    shape.hidden = widget.isHidden();
    // Also false below a disabled parent, so Build disables each widget in there by itself.
    shape.enabled = widget.isEnabled();
    shape.minimumSize = widget.minimumSize();
    shape.maximumSize = widget.maximumSize();
    shape.sizePolicy = widget.sizePolicy();
    // An inherited font is left out, so that the copy inherits its font too.
    if (widget.testAttribute(Qt::WA_SetFont))
        shape.font = widget.font();
    // Comes after the sizes, because for a childless widget it looks at the minimum size and may
    // replace it.
    ReadKind(shape, widget);
    return shape;
}

int ControlsIn(const WidgetShape& shape);

// Layouts and spacers count for nothing themselves; nested layouts are followed for the widgets in
// them.
int ControlsIn(const LayoutShape& layout) {
    int count = 0;
    for (const LayoutShape::Item& item : layout.items) {
        if (item.widget)
            count += ControlsIn(*item.widget);
        if (item.layout)
            count += ControlsIn(*item.layout);
    }
    return count;
}

// Counts the widget and all below it, by way of pages, placed children and layout. A container
// with a label and a group of two check boxes gives 0 + 1 + 1 + 2 = 4. The rows of a view and the
// entries of a combo box add nothing.
int ControlsIn(const WidgetShape& shape) {
    int count = shape.kind == Kind::Container ? 0 : 1;
    for (const WidgetShape& page : shape.pages)
        count += ControlsIn(page);
    for (const WidgetShape& child : shape.placed)
        count += ControlsIn(child);
    if (shape.layout)
        count += ControlsIn(*shape.layout);
    return count;
}

// Building the reference.

QWidget* Build(const WidgetShape& shape, QWidget* parent);

// The layout's widgets are made as children of `owner`, which the layout will lay out.
QLayout* BuildLayout(const LayoutShape& shape, QWidget* owner) {
    // Exactly one of grid, form, stack and box is made; the branches below go by which of them is
    // not null.
    QLayout* layout = nullptr;
    auto* grid = shape.type == LayoutShape::Type::Grid ? new QGridLayout : nullptr;
    auto* form = shape.type == LayoutShape::Type::Form ? new QFormLayout : nullptr;
    auto* stack = shape.type == LayoutShape::Type::Stacked ? new QStackedLayout : nullptr;
    QBoxLayout* box = nullptr;
    if (shape.type == LayoutShape::Type::Horizontal)
        box = new QHBoxLayout;
    else if (shape.type == LayoutShape::Type::Vertical)
        box = new QVBoxLayout;
    if (grid) {
        grid->setHorizontalSpacing(shape.horizontalSpacing);
        grid->setVerticalSpacing(shape.verticalSpacing);
        layout = grid;
    } else if (form) {
        form->setHorizontalSpacing(shape.horizontalSpacing);
        form->setVerticalSpacing(shape.verticalSpacing);
        layout = form;
    } else if (stack) {
        layout = stack;
    } else {
        // LayoutOf gives a box the same value for both spacings, so either would do.
        box->setSpacing(shape.horizontalSpacing);
        layout = box;
    }
    layout->setContentsMargins(shape.margins);
    for (const LayoutShape::Item& item : shape.items) {
        // Widgets of inner layouts get the same owner, as a layout cannot be a widget's parent. An
        // inner layout is made without one and is taken over by the layout it is added to.
        QWidget* widget = item.widget ? Build(*item.widget, owner) : nullptr;
        QLayout* inner = item.layout ? BuildLayout(*item.layout, owner) : nullptr;
        // The layout will delete its spacer, so it gets a copy and the shape stays whole for the
        // next dialog.
        QLayoutItem* spacer = item.spacer ? new QSpacerItem(*item.spacer) : nullptr;
        if (grid) {
            if (widget)
                grid->addWidget(widget, item.row, item.column, item.rowSpan, item.columnSpan, item.alignment);
            else if (inner)
                grid->addLayout(inner, item.row, item.column, item.rowSpan, item.columnSpan, item.alignment);
            else if (spacer)
                grid->addItem(spacer, item.row, item.column, item.rowSpan, item.columnSpan, item.alignment);
        } else if (form) {
            if (widget)
                form->setWidget(item.row, item.role, widget);
            else if (inner)
                form->setLayout(item.row, item.role, inner);
            else if (spacer)
                form->setItem(item.row, item.role, spacer);
        } else if (stack) {
            if (widget)
                stack->addWidget(widget);
        } else if (widget) {
            box->addWidget(widget, item.stretch, item.alignment);
        } else if (inner) {
            box->addLayout(inner, item.stretch);
        } else if (spacer) {
            box->addItem(spacer);
            // addItem takes no stretch, so it is set afterwards on the item just added: for the
            // third item, index 2.
            box->setStretch(box->count() - 1, item.stretch);
        }
    }
    // Done by index after the items, so that rows and columns that are empty but stretch get their
    // share too.
    for (int row = 0; grid && row < std::ssize(shape.rowStretches); ++row)
        grid->setRowStretch(row, shape.rowStretches[row]);
    for (int column = 0; grid && column < std::ssize(shape.columnStretches); ++column)
        grid->setColumnStretch(column, shape.columnStretches[column]);
    // Has to wait until the pages are in, since an index without a page is ignored.
    if (stack)
        stack->setCurrentIndex(shape.current);
    return layout;
}

// Adds the rows in order and calls itself for their children; a null parent means the top level.
// Each item is made inside its tree, which owns it from then on.
void AddItems(QTreeWidget& tree, QTreeWidgetItem* parent, const std::vector<ItemShape>& items) {
    for (const ItemShape& shape : items) {
        auto* item =
            parent ? new QTreeWidgetItem(parent, shape.texts) : new QTreeWidgetItem(&tree, shape.texts);
        // Setting any state, even unchecked, gives an item a check box, so rows without one are
        // left alone.
        if (shape.check.isValid())
            item->setCheckState(0, static_cast<Qt::CheckState>(shape.check.toInt()));
        AddItems(tree, item, shape.children);
        // Works just for an item that is already in a tree, which it is from its construction.
        item->setExpanded(shape.expanded);
    }
}

QTreeWidget* MakeTree(const WidgetShape& shape, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    // At least one column, so that rows still show when the view had no column titles. The <int>
    // is needed because the two arguments differ in type.
    tree->setColumnCount(std::max<int>(1, shape.entries.size()));
    tree->setHeaderLabels(shape.entries);
    tree->setHeaderHidden(shape.headerHidden);
    AddItems(*tree, nullptr, shape.items);
    return tree;
}

QTableWidget* MakeTable(const WidgetShape& shape, QWidget* parent) {
    // Both counts are fixed here because setItem does not enlarge the table. ItemsOf and ReadView
    // ask for the columns of the same root, so each row has as many texts as there are titles.
    auto* table = new QTableWidget(std::ssize(shape.items), shape.entries.size(), parent);
    table->setHorizontalHeaderLabels(shape.entries);
    table->horizontalHeader()->setHidden(shape.headerHidden);
    table->verticalHeader()->setHidden(shape.rowHeaderHidden);
    for (int row = 0; row < std::ssize(shape.items); ++row) {
        const QStringList& texts = shape.items[row].texts;
        for (int column = 0; column < texts.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    return table;
}

QListWidget* MakeList(const WidgetShape& shape, QWidget* parent) {
    auto* list = new QListWidget(parent);
    for (const ItemShape& item : shape.items) {
        // value(0) gives an empty text for a row without columns, where an index would be out of
        // range. Passing the list adds the item to it.
        auto* entry = new QListWidgetItem(item.texts.value(0), list);
        if (item.check.isValid())
            entry->setCheckState(static_cast<Qt::CheckState>(item.check.toInt()));
    }
    return list;
}

// A layout of the shape's, and the children that stand outside it, at their places.
void Fill(QWidget& widget, const WidgetShape& shape) {
    if (shape.layout)
        widget.setLayout(BuildLayout(*shape.layout, &widget));
    // The layout does not know these children, so the place given here holds. It is relative to
    // the parent, as it was when PlacedIn read it, and comes after Build has set the size limits
    // that setGeometry obeys.
    for (const WidgetShape& child : shape.placed)
        Build(child, &widget)->setGeometry(child.place);
}

// Makes the stock widget with what is particular to its kind; Build adds what all kinds share. A
// given parent owns the result, and without one the caller has to hand it on.
QWidget* Make(const WidgetShape& shape, QWidget* parent) {
    switch (shape.kind) {
    case Kind::Container:
    case Kind::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(shape.frameStyle);
        Fill(*frame, shape);
        return frame;
    }
    case Kind::Tabs: {
        auto* tabs = new QTabWidget(parent);
        // The pages are made without a parent because addTab gives them theirs. The current tab is
        // chosen once all are in.
        for (std::size_t i = 0; i < shape.pages.size(); ++i)
            tabs->addTab(Build(shape.pages[i], nullptr), shape.entries.value(static_cast<int>(i)));
        tabs->setCurrentIndex(shape.current);
        return tabs;
    }
    case Kind::Group: {
        auto* group = new QGroupBox(shape.text, parent);
        // Comes before setChecked, which has no effect on a group box that cannot be checked.
        group->setCheckable(shape.editable);
        group->setChecked(shape.checked);
        Fill(*group, shape);
        return group;
    }
    case Kind::Scroll: {
        auto* scroll = new QScrollArea(parent);
        scroll->setFrameStyle(shape.frameStyle);
        scroll->setHorizontalScrollBarPolicy(shape.scrollBars.first);
        scroll->setVerticalScrollBarPolicy(shape.scrollBars.second);
        scroll->setWidgetResizable(true);
        // ReadKind records one page at most. It is complete, with its layout, before setWidget
        // takes it over, as QScrollArea expects.
        if (!shape.pages.empty())
            scroll->setWidget(Build(shape.pages.front(), nullptr));
        return scroll;
    }
    case Kind::Label: return new QLabel(shape.text, parent);
    case Kind::LineEdit: {
        auto* edit = new QLineEdit(shape.text, parent);
        edit->setReadOnly(!shape.editable);
        return edit;
    }
    case Kind::Combo: {
        auto* combo = new QComboBox(parent);
        // This order matters. The typed text needs the line edit that setEditable makes, and
        // choosing an entry overwrites that text: with entries A and B, A chosen and C typed, C
        // has to be set last. Setting the index also undoes the choice of the first entry that
        // addItems makes when none was chosen, index -1.
        combo->setEditable(shape.editable);
        combo->addItems(shape.entries);
        combo->setCurrentIndex(shape.current);
        if (shape.editable)
            combo->setEditText(shape.text);
        return combo;
    }
    case Kind::CheckBox: {
        auto* check = new QCheckBox(shape.text, parent);
        check->setChecked(shape.checked);
        return check;
    }
    case Kind::Radio: {
        auto* radio = new QRadioButton(shape.text, parent);
        radio->setChecked(shape.checked);
        return radio;
    }
    case Kind::Button: return new QPushButton(shape.text, parent);
    case Kind::SpinBox: {
        auto* spin = new QSpinBox(parent);
        // A spin box starts with a range of 0 to 99, in which a value of 950 would become 99. Text
        // that is not a plain whole number gives 0.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setValue(shape.text.toInt());
        return spin;
    }
    case Kind::Tree: return MakeTree(shape, parent);
    case Kind::Table: return MakeTable(shape, parent);
    case Kind::List: return MakeList(shape, parent);
    case Kind::Text: return new QPlainTextEdit(shape.text, parent);
    case Kind::Progress: return new QProgressBar(parent);
    }
    // Not reached for any of the kinds above, each of which returns from its case.
    return new QWidget(parent);
}

// Makes the widget with all its contents, then sets what every kind has in common.
QWidget* Build(const WidgetShape& shape, QWidget* parent) {
    QWidget* widget = Make(shape, parent);
    widget->setMinimumSize(shape.minimumSize);
    widget->setMaximumSize(shape.maximumSize);
    widget->setSizePolicy(shape.sizePolicy);
    // A widget that is not hidden is not shown here either: it appears with its parent, and a
    // page, which has no parent yet, would open as a window of its own.
    if (shape.hidden)
        widget->hide();
    if (!shape.enabled)
        widget->setEnabled(false);
    if (shape.font)
        widget->setFont(*shape.font);
    return widget;
}

// Searches at every depth and counts derived classes too, giving a text such as "12 labels".
template <typename Control>
QString Count(const QWidget& window, const char* kind) {
    return QString("%1 %2").arg(window.findChildren<Control*>().size()).arg(kind);
}

}  // namespace

// The whole window is read here and no reference to it is kept, so it must already be in the state
// to be copied. Later changes to it do not reach the dialogs.
PlainReference::PlainReference(const QWidget& window)
    : body_(std::make_unique<WidgetShape>(WidgetOf(window))),
      title_(window.windowTitle()),
      size_(window.size()) {}

// Defined here because deleting the WidgetShape needs its complete type.
PlainReference::~PlainReference() = default;

// Each call makes a new dialog, owned by the caller and not yet shown. Of the window's own shape
// just the layout and the placed children are used; its title and size come from the separate
// fields.
std::unique_ptr<QDialog> PlainReference::Build() const {
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(title_);
    Fill(*dialog, *body_);
    dialog->resize(size_);
    return dialog;
}

int PlainReference::Controls() const {
    return ControlsIn(*body_);
}

// Describes a window in one line, so that two windows can be compared by their contents. The
// numbers overlap: buttons include check boxes and radio buttons, and line edits include those
// inside spin boxes and editable combo boxes.
QString PlainReference::CountsOf(const QWidget& window) {
    int entries = 0;
    for (const QComboBox* combo : window.findChildren<QComboBox*>())
        entries += combo->count();
    int pages = 0;
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
        pages += tabs->count();
    // Counts the rows of the top level: a tree of 3 rows with 5 children each adds 3.
    std::size_t items = 0;
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (view->model() && view->window() == &window)  // not a combo box's list, made when first asked for
            items += ItemsOf(*view->model(), view->rootIndex(), qobject_cast<const QTreeView*>(view)).size();
    }
    return QStringList{
        Count<QLabel>(window, "labels"),           Count<QLineEdit>(window, "line edits"),
        Count<QComboBox>(window, "combo boxes"),   QString("%1 entries").arg(entries),
        Count<QCheckBox>(window, "check boxes"),   Count<QRadioButton>(window, "radio buttons"),
        Count<QAbstractButton>(window, "buttons"), Count<QTreeView>(window, "trees"),
        Count<QTableView>(window, "tables"),       QString("%1 items").arg(items),
        Count<QTabWidget>(window, "tab widgets"),  QString("%1 pages").arg(pages),
        Count<QGroupBox>(window, "group boxes")}
        .join(", ");
}

}  // namespace nexo::bench
