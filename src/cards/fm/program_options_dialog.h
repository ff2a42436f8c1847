// The options of one program of an eight-program FM card: its RDS data service, and a choice of the
// program by its PIDs in place of the service that the search found.
#pragma once

#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

class Karte_Quarnel_Optionen : public Dialog {
    Q_OBJECT

public:
    Karte_Quarnel_Optionen(Context& context, SlotId slot, int program, QWidget* parent = nullptr);

private:
    void ShowProgramOptions();
    bool Store() override;
    void EnablePidFields();

    Context& context_;
    const SlotId slot_;
    const int program_;
    QCheckBox* rds_;
    QCheckBox* rdsFromPid_;
    QLineEdit* rdsPid_;
    QCheckBox* manual_;
    QLineEdit* audioPid_;
    QLineEdit* pcrPid_;
};

}  // namespace nexo
