// Opens the window of every card type that has one, visits every page and presses every button that an
// installer could press, in every dialog that opens on the way. What this catches are crashes, hangs, dialogs
// left open and, in the sanitizer build, memory errors and leaks.
#include <QTimer>

#include "app/damage_fixture.h"
#include "planning/overview/card_dispatcher.h"
#include "planning/overview/card_windows.h"

namespace nexo {
namespace {

enum class Scene { EmptyProject, EmptyProjectDeadLink, FullProject, FullProjectDeadLink };

// Drives each modal dialog that opens: every page, every button apart from those that close it, and the
// dialogs that those open in turn. Qt fires no timer again while its handler runs, so each level of nested
// dialogs is watched by a timer of its own.
class DialogSweeper : public QObject {
public:
    explicit DialogSweeper(QString pictures) : pictures_(std::move(pictures)) { Watch(); }

    QStringList visited;  // the class of every dialog driven, in order
    QStringList pressed;  // the names of the buttons pressed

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
        driving_.push_back(dialog);
        Watch();
        Drive(dialog);
        delete timers_.back();
        timers_.pop_back();
        driving_.removeOne(dialog.data());
        if (dialog && dialog->isVisible() && !PressCloser(*dialog))
            dialog->done(QDialog::Rejected);
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }

    void Drive(const QPointer<QDialog>& dialog) {
        const QString name = Name(*dialog);
        visited << name;
        if (driving_.size() > kMaxDepth) {
            ADD_FAILURE() << "dialogs nest deeper than " << kMaxDepth << ": "
                          << visited.join(" > ").toStdString();
            return;
        }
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
            PressButtons(dialog, done);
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

class CardWindowSweep : public DamageFixture, public testing::WithParamInterface<Scene> {
protected:
    CardWindowSweep() {
        const bool full = GetParam() >= Scene::FullProject;
        int index = 0;
        for (const CardTypeCode type : TypesWithWindows()) {
            const SlotId slot{index / kSlotsPerUnit, index % kSlotsPerUnit};
            if (full)
                Plan(slot, type);
            else  // as little as the window needs to open
                AddCard(slot, type), project.Card(slot)[Channel::A].channelName.Set("K 21");
            planned.emplace_back(slot, type);
            ++index;
        }
        if (full) {
            AddSplitter();
            AddController(BusControllerType::Kobo3);
        }
        if (GetParam() == Scene::EmptyProjectDeadLink || GetParam() == Scene::FullProjectDeadLink)
            headEnd.Inject(sim::Fault::Silence).Always();
        project.MarkSaved();
    }

    static std::vector<CardTypeCode> TypesWithWindows() {
        std::set<CardTypeCode> codes;
        for (const auto& type : CardTypes()) {
            if (std::ranges::any_of(AllCardWindows(),
                                    [&](const CardWindowRow& row) { return row.family(type.code); }))
                codes.insert(type.code);
        }
        return {codes.begin(), codes.end()};
    }

    static std::vector<QWidget*> OpenWindows() {
        std::vector<QWidget*> open;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                open.push_back(window);
        }
        return open;
    }

    std::vector<std::pair<SlotId, CardTypeCode>> planned;
};

TEST_P(CardWindowSweep, EveryButtonOfEveryCardWindowReturns) {
    const QString pictures = GetParam() == Scene::FullProject ? "card" : "";
    const CardWindows windows = AllCardWindows();
    const bool agreeing = GetParam() == Scene::FullProject || GetParam() == Scene::FullProjectDeadLink;
    int driven = 0;
    qsizetype pressed = 0;
    for (const auto& [slot, type] : planned) {
        SCOPED_TRACE(QString("type %1 in %2.%3").arg(int(type)).arg(slot.unit).arg(slot.slot).toStdString());
        // In half the scenes the user says yes to the questions of each window, so that the roads behind
        // both answers are taken; but not forever, or a dead link would be asked again and again.
        prompter.agreements = agreeing ? 25 : 0;
        prompter.messages.clear();
        DialogSweeper sweeper(pictures.isEmpty() ? "" : QString("%1_%2").arg(pictures).arg(int(type)));
        OpenCardDialog(context, slot, windows, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_THAT(OpenWindows(), testing::IsEmpty()) << sweeper.visited.join(", ").toStdString();
        EXPECT_FALSE(busy.IsActive());
        if (!sweeper.visited.isEmpty())
            ++driven;
        pressed += sweeper.pressed.size();
    }
    EXPECT_EQ(driven, std::ssize(planned)) << "a card type's window did not open";
    EXPECT_GT(pressed, 4 * driven);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CardWindowSweep,
                         testing::Values(Scene::EmptyProject, Scene::EmptyProjectDeadLink, Scene::FullProject,
                                         Scene::FullProjectDeadLink));

}  // namespace
}  // namespace nexo
