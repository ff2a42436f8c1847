// The project-wide data: the head-end's place and size, how its bus controller is reached, and the TV norm.
#pragma once

#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// Controller type, modem type, TV norm and deleted base units are stored at once; the rest on closing.
class ProjektdatenDlg : public Dialog {
    Q_OBJECT

public:
    explicit ProjektdatenDlg(Context& context, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGroupBox* MakePlaceGroup();
    QGroupBox* MakeHeadEndGroup();
    QGroupBox* MakeBusSystemGroup();
    QGroupBox* MakeNetworkGroup();
    QCheckBox* BindSwitch(QCheckBox* box, Le32& field);

    void OnUnitCountChosen();
    void OnTvNormChosen();
    void OnBusSystemChanged();
    void OnSavePasswordClicked();
    void EnableControls();

    Context& context_;
    ProjectDataRecord& record_;
    Bindings bindings_;

    QComboBox* unitCount_;
    QComboBox* tvNorm_;
    QCheckBox* busSystem_;
    QComboBox* controllerType_;
    QComboBox* modemType_;
    QComboBox* modemPort_;
    QLineEdit* callNumber_;
    QLineEdit* identCode_;
    QCheckBox* controlByTcp_;
    QLineEdit* ipAddress_;
    QLineEdit* user_;
    QLineEdit* password_;
    QCheckBox* savePassword_;
};

}  // namespace nexo
