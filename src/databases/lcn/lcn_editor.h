// Plans the logical channel numbers of a saved project. Nothing is written before Close.
#pragma once

#include "databases/lcn/lcn_plan.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

class LCN_Dlg : public Dialog {
public:
    explicit LCN_Dlg(Context& context, QWidget* parent = nullptr);

private:
    QWidget* MakeSelectionSide();
    QWidget* MakePlannedSide();
    void LoadLcnTables();
    void ShowTables();

    bool Store() override;
    bool SaveSelection();
    bool Write(const QString& path, ByteView contents);
    QString DatabasePath(const QString& suffix) const;

    // The selected one of `count` programs; without one, the user is asked to select it.
    std::optional<int> RequireRow(const QTreeWidget* grid, std::size_t count);
    bool HasRoomInPlan();
    bool ConfirmDuplicates(const LcnProgram& program);
    void AssumeProgram();
    void EditPlannedLcn();
    void DeletePlannedProgram();
    void MovePlannedProgram(int direction);

    void SortLcnSelection();
    void ShowSorted(const LcnProgram& selected);
    void AddSelectionProgram();
    void EditSelectionProgram();
    void DeleteSelectionProgram();
    void ImportSelectionPrograms();
    void ToggleIdFormat();

    Context& context_;
    std::vector<LcnProgram> selection_;
    LcnPlan plan_;
    // A damaged file is shown as far as it can be read, and never written.
    bool selectionDamaged_ = false;
    bool planDamaged_ = false;

    QTreeWidget* selectionGrid_;
    QTreeWidget* plannedGrid_;
    QLabel* plannedCaption_ = MakeValueLabel("plannedCaption");
    QRadioButton* norDig_ = MakeRadioButton("norDig", "NorDig v1");
    QRadioButton* iec_ = MakeRadioButton("iec", "IEC 62216-1");
};

}  // namespace nexo
