// The "Hardware configuration" of an eight-slot or one-slot base unit.
#pragma once

#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// Edits the record of one base unit, picked by number at construction. Fields reach the record
// through the bindings, and the record is held by reference, so it must outlive the dialog.
class BaseUnitConfiguration : public Dialog {
    Q_OBJECT

public:
    BaseUnitConfiguration(Context& context, int unit, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGroupBox* MakeSettingsGroup();
    void AddOptionGroups(QVBoxLayout& column);
    QGroupBox* MakePowerSupplyGroup();
    QGroupBox* MakeAddressGroup();

    void OnSwitchInstalled(bool installed);
    void OnSettingChanged();
    void OnProgramChangesNow();
    void OnProgramBusAddress();

    Context& context_;
    const int unit_;
    BaseUnitRecord& record_;
    Bindings bindings_;
    QPushButton* programChanges_;
    // Created ahead of the constructor body, which can therefore already place and bind it.
    QLineEdit* address_ = MakeEdit("address", 5);
};

}  // namespace nexo
