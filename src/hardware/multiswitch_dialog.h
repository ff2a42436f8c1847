// What a multiswitch box does for each of its five external inputs.
#pragma once

#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// `box` is 0 for A and 1 for B. The frames can't tell the two apart: whichever box is connected answers.
class DiseqcDlg : public Dialog {
    Q_OBJECT

public:
    DiseqcDlg(Context& context, int unit, int box, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    void ShowMultiswitchRecord();
    void EnableSystemLists();
    void ReadMultiswitchBox();
    void ProgramMultiswitchBox();

    Context& context_;
    const int unit_;
    MultiswitchBlock::Settings& settings_;
    Bindings bindings_;
    QCheckBox* diseqc_;
    std::vector<QComboBox*> systems_;
};

}  // namespace nexo
