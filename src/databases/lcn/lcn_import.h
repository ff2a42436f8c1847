// Fills the LCN selection with the programs that the head-end's cards receive.
#pragma once

#include <QListWidget>

#include "databases/lcn/received_programs.h"
#include "ui/dialog.h"

namespace nexo {

class LCN_ImportDlg : public Dialog {
public:
    LCN_ImportDlg(Context& context, std::vector<LcnProgram>& selection, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTransponderList();
    // Looks at the current transponder after each mouse click in the list, and only then.
    void UncheckUnsupportedTransponder(QListWidgetItem* item);
    void ReadSelectedTransponders();
    void ShowReadInLcnInformation(const std::vector<LcnProgram>& programs);
    void ImportLcnInformations();

    Context& context_;
    std::vector<LcnProgram>& selection_;
    std::vector<Transponder> transponders_;
    std::vector<LcnProgram> programs_;
    std::vector<bool> shaded_;  // for each program; the transponders take turns

    QListWidget* list_ = Named<QListWidget>("transponders");
    QLabel* progress_ = MakeValueLabel("progress");
    QTreeWidget* grid_;
    QGroupBox* gridBox_;
};

}  // namespace nexo
