// Stands in for an installer who clicks everything: drives each modal dialog that opens.
#pragma once

#include <QTimer>

#include "support/widgets.h"
#include "ui/busy_guard.h"

namespace nexo {

// Drives each modal dialog that opens: every page, every button apart from those that close it, and the
// dialogs that those open in turn. Qt fires no timer again while its handler runs, so each level of nested
// dialogs is watched by a timer of its own.
class DialogSweeper : public QObject {
public:
    explicit DialogSweeper(QString pictures) : pictures_(std::move(pictures)) { Watch(); }

    QStringList visited;  // the class, or title, of every dialog driven, in order
    QStringList pressed;  // the names of the buttons pressed
    QStringList faults;   // what of each page didn't fit: see FitFaults

private:
    static constexpr int kMaxDepth = 5;
    static constexpr const char* kClosers[] = {"close", "ok", "cancel"};

    void Watch() {
        auto* timer = new QTimer(this);
        timer->callOnTimeout(this, &DialogSweeper::Poll);
        timer->start(1);
        timers_.push_back(timer);
    }

    void Poll() {
        const QPointer dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || driving_.contains(dialog.data()))
            return;
        QDialog* const driven = dialog;
        driving_.push_back(driven);
        Watch();  // also for what the closing button opens
        Drive(dialog);
        if (dialog && dialog->isVisible() && !PressCloser(*dialog))
            dialog->done(QDialog::Rejected);
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
        delete timers_.back();
        timers_.pop_back();
        driving_.removeOne(driven);
    }

    void Drive(const QPointer<QDialog>& dialog) {
        const QString name = Name(*dialog);
        visited << name;
        if (driving_.size() > kMaxDepth) {
            ADD_FAILURE() << "dialogs nest deeper than " << kMaxDepth << ": "
                          << visited.join(" > ").toStdString();
            return;
        }
        Settle(*dialog);
        std::set<const QAbstractButton*> done;
        VisitPages(dialog, name, done);
    }

    // Turns the pages of the outermost tab widget not yet being turned, and within each page those of the
    // next; the buttons of what shows are pressed once each.
    void VisitPages(const QPointer<QDialog>& dialog, const QString& name,
                    std::set<const QAbstractButton*>& done) {
        QPointer<QTabWidget> tabs;
        for (QTabWidget* candidate : dialog->findChildren<QTabWidget*>()) {
            if (candidate->isVisibleTo(dialog) && !turning_.contains(candidate)) {
                tabs = candidate;
                break;
            }
        }
        if (!tabs) {
            Picture(*dialog, name);
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const QString& fault : FitFaults(*dialog))
                faults << name + ' ' + fault;
            PressButtons(dialog, done);
            // Read, Program and the like show the window anew, and what they show must fit too.
            if (dialog && dialog->isVisible()) {
                Picture(*dialog, name + "_pressed");
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                for (const QString& fault : FitFaults(*dialog))
                    faults << name + " after its buttons " + fault;
            }
            return;
        }
        turning_.push_back(tabs);
        for (int page = 0; tabs && page < tabs->count() && dialog && dialog->isVisible(); ++page) {
            tabs->setCurrentIndex(page);
            if (tabs->currentIndex() == page)  // else the page host kept the user on an invalid page
                VisitPages(dialog, QString("%1_page%2").arg(name).arg(page), done);
        }
        turning_.removeOne(tabs.data());
    }

    // Buttons are collected before any is pressed, as a press may rebuild the page.
    void PressButtons(const QPointer<QDialog>& dialog, std::set<const QAbstractButton*>& done) {
        SelectFirstRows(*dialog);
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) {
                if (!std::ranges::count(kClosers, button->objectName()))
                    buttons << button;
            }
        }
        for (const QPointer<QAbstractButton>& button : buttons) {
            if (!dialog || !dialog->isVisible())
                return;
            if (button && button->isVisibleTo(dialog) && button->isEnabled() && done.insert(button).second) {
                SCOPED_TRACE(button->objectName().toStdString());
                pressed << button->objectName();
                button->click();
                QApplication::processEvents();
                LetTimersTick(dialog);
            }
        }
    }

    // Buttons that act on a selected row would otherwise only say that none is selected.
    static void SelectFirstRows(QDialog& dialog) {
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
            const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
            if (view->isVisibleTo(&dialog) && first.isValid() && !view->currentIndex().isValid())
                view->setCurrentIndex(first);
        }
    }

    // Many windows serve a button on their next timer tick; this is the user waiting for it.
    static void LetTimersTick(const QPointer<QDialog>& dialog) {
        QList<QPointer<IdleTimer>> timers;
        for (IdleTimer* timer : dialog->findChildren<IdleTimer*>())
            timers << timer;
        for (const QPointer<IdleTimer>& timer : timers) {
            if (dialog && dialog->isVisible() && timer && timer->isActive()) {
                QTimerEvent tick(timer->timerId());
                QCoreApplication::sendEvent(timer, &tick);
            }
        }
    }

    // Leaves with the button that stores, as a user would, once the rest has been tried.
    static bool PressCloser(QDialog& dialog) {
        for (const char* name : {"close", "ok"}) {
            auto* button = dialog.findChild<QPushButton*>(name);
            if (button && button->isVisibleTo(&dialog) && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }

    // Plain dialogs go by their title.
    static QString Name(const QDialog& dialog) {
        QString name = dialog.metaObject()->className();
        name.remove("nexo::");
        if (name == "Dialog")
            name = dialog.windowTitle().simplified().replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        return name;
    }

    void Picture(QDialog& dialog, const QString& name) {
        if (pictures_.isEmpty())
            return;
        const int taken = pictured_[name]++;
        Snapshot(dialog,
                 taken ? QString("%1_%2_%3").arg(pictures_, name).arg(taken) : pictures_ + '_' + name);
    }

    QString pictures_;
    std::map<QString, int> pictured_;
    QList<QDialog*> driving_;
    QList<QTabWidget*> turning_;
    std::vector<QTimer*> timers_;
};

}  // namespace nexo
