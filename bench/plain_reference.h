// A window's reference in plain Qt: a dialog with the same pages, the same number and kinds of controls, with
// their texts, entries and items, in layouts of the same kinds, at the window's size. It is read off the
// window itself, so that it keeps the window's shape as the window changes. Timed beside the window, it shows
// what the window costs beyond the Qt widgets that it shows.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

namespace nexo::bench {

struct WidgetShape;

class PlainReference {
public:
    // Of the window as it stands on the screen.
    explicit PlainReference(const QWidget& window);
    ~PlainReference();

    // A new dialog of the window's shape, not yet shown.
    std::unique_ptr<QDialog> Build() const;
    // How many controls it has; a reference with none would say nothing.
    int Controls() const;
    // The number of controls of each kind in a window, and of their entries and items, so that a reference
    // can be seen to have the window's.
    static QString CountsOf(const QWidget& window);

private:
    std::unique_ptr<WidgetShape> body_;
    QString title_;
    QSize size_;
};

}  // namespace nexo::bench
