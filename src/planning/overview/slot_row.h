// One line of the overview: the lists, lamps and Details button of a slot. It shows what the records hold
// and stores each choice at once, so it has nothing of its own that could be lost but the channels that
// it proposes, which wait for the user to confirm them.
#pragma once

#include <QGridLayout>

#include "core/project/output_channels.h"
#include "planning/overview/channel_proposal.h"
#include "planning/overview/slot_programs.h"
#include "ui/context.h"
#include "ui/controls.h"
#include "ui/lamp.h"

namespace nexo {

class SlotRow : public QObject {
    Q_OBJECT

public:
    // Its controls go into the grid, below the headings, and are named "type1", "programA1", "outputB1",
    // "details1" and so on.
    SlotRow(Context& context, const ProgramCatalog& programs, int slot, QGridLayout& grid, QObject* parent);

    static void AddHeadings(QGridLayout& grid);

    void Show(int unit);
    void Hide(bool keepRoom);
    // Until the row is shown again.
    void LockProgramB();

    int MissingProgramNameCount() const { return missingProgramNames_; }
    // Those that are left once the card's window has closed, to be shown until the user confirms them.
    void TakeProposals(const ChannelProposals& proposals);

signals:
    void Edited();
    void DetailsRequested();
    // Empty once the user has attended to it.
    void HintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QComboBox* SetUpList(QComboBox* list, const QString& name, const QString& subject, int characters,
                         Action activated);
    QWidget* MakeStatusCell();

    void ShowCardType();
    void ShowPrograms(Channel channel);
    void ShowOutputChannels(Channel channel);
    void ShowStatus();
    void ShowEdit();

    void OnCardTypeChanged();
    void OnProgramChosen(Channel channel);
    void OnOutputChannelChosen(Channel channel);
    bool StoreOutputChoice(Channel channel);
    void OnDetails();
    void OnOutputChannelLeft();
    void RequestOutputChannel();
    void OpenOutputList(Channel channel);

    Context& context_;
    const ProgramCatalog& programs_;
    SlotId slot_;
    int missingProgramNames_ = 0;
    bool proposalUnchecked_ = false;  // channel A was picked by the program, and the user hasn't answered
    ChannelProposals proposals_;      // shown, but not stored until the user confirms them

    QComboBox* type_;
    std::array<QComboBox*, 2> program_;
    std::array<QComboBox*, 2> output_;
    std::array<Lamp*, kMaxCardChannels> lamps_;
    QLabel* replacement_;
    QPushButton* details_;
    QWidgetList cells_;
};

}  // namespace nexo
