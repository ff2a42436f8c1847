// The window in which the bus controller is set up, read and programmed.
#pragma once

#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"
#include "ui/project_commands.h"

namespace nexo {

// Edits live in the controls alone until Store or Program takes them over. The context and the
// commands are held by reference and must outlive the window.
class ModemConfigDlg : public Dialog {
    Q_OBJECT

public:
    ModemConfigDlg(Context& context, ProjectCommands& commands, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGroupBox* MakeDeviceGroup();
    QGroupBox* MakeParameterGroup();

    void ShowBusControllerConfig();
    void ShowDevices();
    void EnableBusControllerControls();
    // The project's record with what the enabled controls say.
    BusControllerRecord Entered() const;

    void OpenAlarmSettings();
    void Read();
    // True only when the controller was programmed completely; the transmission to a Kobo 4 goes
    // by this result.
    bool Program();
    void SaveAndTransmitKobo4Project();

    Context& context_;
    ProjectCommands& commands_;

    QLabel* controllerType_ = MakeValueLabel("controllerType");
    QLabel* version_ = MakeValueLabel("version");
    QLabel* modemCaption_ = MakeValueLabel("modemCaption");
    QLabel* modem_ = MakeValueLabel("modem");
    QComboBox* answerAfter_ = nullptr;
    // The length limit comes from the record's own field, so it follows when the field changes.
    QLineEdit* identCode_ = MakeEdit("identCode", decltype(BusControllerRecord::identCode)::kMaxLength);
    QLineEdit* simPin_ = MakeEdit("simPin", decltype(BusControllerRecord::simPin)::kMaxLength);
    QPushButton* alarms_ = nullptr;
    QPushButton* timeSharing_ = nullptr;
    ProgressLine* progress_ = new ProgressLine;
    // Either the first two buttons are visible or, for a Kobo 4, only the third.
    QPushButton* program_;
    QPushButton* read_;
    QPushButton* transmit_;
};

}  // namespace nexo
