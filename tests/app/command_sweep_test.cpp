// Runs every command of the main window, and reads the head-end from every window that it opens. What this
// catches are crashes, hangs and, in the sanitizer build, memory errors.
#include <QTimer>

#include "frame_fixture.h"

namespace nexo {
namespace {

enum class Scene { EmptyProject, EmptyProjectDeadLink, FullProject, FullProjectDeadLink };

class CommandSweep : public FrameFixture, public testing::WithParamInterface<Scene> {
protected:
    CommandSweep() {
        if (GetParam() >= Scene::FullProject) {
            constexpr CardTypeCode kTypes[] = {66,  88,  103, 112, 118, 131, 150, 160,
                                               192, 193, 202, 211, 242, 244, 248, 81};
            for (int index = 0; index < std::ssize(kTypes); ++index)
                AddCard({index / kSlotsPerUnit, index % kSlotsPerUnit}, kTypes[index]);
            AddSplitter();
            AddController(BusControllerType::Kobo3);
            arguments << StoreProject("full.ksx");
        }
        if (GetParam() == Scene::EmptyProjectDeadLink || GetParam() == Scene::FullProjectDeadLink)
            headEnd.Inject(sim::Fault::Silence).Always();
    }

    void VisitDialog(const Command& command) {
        const QPointer dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        if (GetParam() == Scene::FullProject)
            Snapshot(*dialog, QString("command_%1").arg(static_cast<int>(command.id)));
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text().remove('&').startsWith("Read"))
                button->click();
        }
        if (dialog)
            dialog->done(QDialog::Rejected);
    }

    QStringList arguments;
    int dialogs = 0;
};

TEST_P(CommandSweep, EveryCommandReturns) {
    for (const Command& command : CommandTable()) {
        SCOPED_TRACE(command.text.toStdString());
        EXPECT_TRUE(command.run) << "the command does nothing";
        Start(arguments);

        QTimer visitor;
        visitor.callOnTimeout([&] { VisitDialog(command); });
        visitor.start(1);
        Run(command.id);
        QApplication::processEvents();
        frame->OnTimer();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        project.MarkSaved();
    }
    EXPECT_GT(dialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CommandSweep,
                         testing::Values(Scene::EmptyProject, Scene::EmptyProjectDeadLink, Scene::FullProject,
                                         Scene::FullProjectDeadLink));

}  // namespace
}  // namespace nexo
