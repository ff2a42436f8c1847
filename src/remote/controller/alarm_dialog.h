// The window for the alarms that a bus controller with a GSM modem sends by SMS and e-mail.
#pragma once

#include "core/project/bus_controller_record.h"
#include "core/prompter.h"
#include "ui/bindings.h"
#include "ui/dialog.h"

namespace nexo {

class ModemConfigAlarmDlg : public Dialog {
    Q_OBJECT

public:
    ModemConfigAlarmDlg(BusControllerRecord& controller, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGroupBox* MakeSmsGroup();
    QGroupBox* MakeCauseGroup();
    QGroupBox* MakeInfoGroup();
    QGroupBox* MakeEmailGroup();
    QLineEdit* MakeCallNumberEdit(const QString& name, FixedText<21>& number);
    QLineEdit* MakeTemperatureEdit();

    BusControllerRecord& controller_;
    BusControllerRecord edited_;  // so that a refused entry leaves the project as it was
    Prompter& prompter_;
    Bindings bindings_;
};

}  // namespace nexo
