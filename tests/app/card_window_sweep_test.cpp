// Opens the window of every card type that has one, visits every page and presses every button that an
// installer could press, in every dialog that opens on the way. What this catches are crashes, hangs, dialogs
// left open and, in the sanitizer build, memory errors and leaks.
#include "app/damage_fixture.h"
#include "app/dialog_sweeper.h"
#include "planning/overview/card_dispatcher.h"
#include "planning/overview/card_windows.h"

namespace nexo {
namespace {

enum class Scene { EmptyProject, EmptyProjectDeadLink, FullProject, FullProjectDeadLink };

class CardWindowSweep : public DamageFixture, public testing::WithParamInterface<Scene> {
protected:
    CardWindowSweep() {
        const bool full = GetParam() >= Scene::FullProject;
        int index = 0;
        for (const CardTypeCode type : TypesWithWindows()) {
            const SlotId slot{index / kSlotsPerUnit, index % kSlotsPerUnit};
            if (full) {
                Plan(slot, type);
            } else {  // as little as the window needs to open
                AddCard(slot, type);
                project.Card(slot)[Channel::A].channelName.Set("K 21");
            }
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
        EXPECT_THAT(sweeper.faults, testing::IsEmpty()) << sweeper.faults.join('\n').toStdString();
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
