// One output of the online routing: on the left what the selected input carries, checked where this output
// passes it; on the right what the output sends, with its rates and conflicts. Its controls only raise
// requests, which the online page carries out on its next tick.
#pragma once

#include <QButtonGroup>

#include "cards/routing/online_editing.h"
#include "cards/routing/online_output_stream.h"
#include "cards/routing/online_sheet.h"
#include "cards/routing/online_stream_read.h"
#include "cards/routing/ts_page_helpers.h"
#include "ui/color_tree.h"
#include "ui/context.h"
#include "ui/label.h"

namespace nexo {

// What the output pages share with the online page that holds them.
struct OnlineRoutingState {
    const routing::OnlineReadState& read;
    routing::OnlineOutputs outputs;
    bool ratesValid = false;
    bool ratesOfRemappedServices = false;  // as the family's style says
    bool resolvesIdConflicts = false;      // likewise
};

class OnlineOutputPage : public QWidget, public OnlinePageRequests, public routing::PassListView {
    Q_OBJECT

public:
    OnlineOutputPage(Context& context, SlotId slot, int output, OnlineRoutingState& state);

    int Output() const { return output_; }
    int SelectedInput() const { return selectedInput_; }
    // Keeps the selected input among those in use, and offers only those.
    void ShowInputs();

    enum class Build { Rebuild, Refresh };
    void BuildInputPassListTree(Build build);
    void BuildOutputStreamTree(Build build);
    // On every tick: while the mouse rests on an item of the pass list, its current row is the chosen one;
    // off them, the list shows no selection, and the row chosen last stays the one that edits take.
    void FollowMouse();

    // The routing rules, on this output's live records.
    routing::OnlineEdit Edit();

    bool MeasureRates() const;
    void SetMeasureRates(bool on);

    // PassListView
    bool ServiceView() const override { return serviceView_; }
    bool Checked(const routing::PassListRow& row) const override;
    void SetChecked(const routing::PassListRow& row, bool checked) override;
    void SetText(const routing::PassListRow& row, const QString& text) override;
    void SetStyle(const routing::PassListRow& row, const TreeItemFlags& flags) override;
    std::optional<routing::PassListRow> Selected() const override;

    // Raised by the controls, served and cleared by the online page.
    bool remapRequest = false;
    bool resolveConflictRequest = false;
    bool syncRequest = false;
    bool doubleTableWarningArmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* ItemOf(const routing::PassListRow& row) const;
    QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, const routing::PassListRow& row);
    void ClearPassList();
    void SelectInput(int input);
    void ChooseView(bool serviceView);
    void ShowRateLabels(const routing::OutputStream& out, bool noServiceShown);
    void WarnOfDoubleTables(const routing::OutputStream& out);

    LiveServiceInfoRecord& Services() const;
    LivePidInfoRecord& Pids() const;

    Context& context_;
    const SlotId slot_;
    CardStreamRecord& stream_;
    const int output_;
    OnlineRoutingState& state_;
    int selectedInput_ = -1;
    bool serviceView_ = true;
    bool filling_ = false;
    std::optional<routing::PassListRow> chosenRow_;  // until the pass list is built anew

    std::array<QRadioButton*, kStreamInputCount> inputs_;
    QButtonGroup* inputButtons_;
    QRadioButton* serviceViewButton_;
    QRadioButton* pidViewButton_;
    QCheckBox* measureRates_;
    CTreeCtrlColor* passList_;
    CTreeCtrlColor* outputTree_;
    CLabel* conflictLabel_;
    QPushButton* resolve_ = nullptr;
    CLabel* maxRateLabel_;
    CLabel* overflowLabel_;
    CLabel* nullRateLabel_;

    // The pass list's items, by the records' entries they show: the input, its services and their
    // components, and its stream's PIDs.
    ServiceTreeItems passItems_;
    std::vector<QTreeWidgetItem*> pidItems_;
};

}  // namespace nexo
