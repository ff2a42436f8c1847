// The RDS data of one FM carrier: the programme service name, type and identification, the traffic flag
// and, on the multi-program FM cards, what the card takes from the received stream instead.
#pragma once

#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/label.h"

namespace nexo {

struct RdsCodes;

struct RdsTarget {
    int program = 0;               // of a multi-program FM card: program or output, from 0
    Channel channel = Channel::A;  // of the cards with two FM channels
    bool editOnly = true;          // false: the window programs the card itself
};

class RDS_InfomationenDlg : public Dialog {
    Q_OBJECT

public:
    RDS_InfomationenDlg(Context& context, SlotId slot, const RdsTarget& target, QWidget* parent = nullptr);

private:
    struct Stream {
        QCheckBox* box;
        CLabel* label;
    };

    bool IsFmCard() const;
    RdsCodes& Codes() const;

    void MakeControls();
    void ShowRdsSettings();
    bool Store() override;

    void SyncPiCode();
    void EnablePiInputs();
    void EnableServiceNameInputs();
    void OnUseSdtServiceName();
    void OnPsExtension();
    void AnalyseRdsStream();
    void ProgramRdsData();
    void MarkPresent(CLabel* label, bool present);

    Context& context_;
    const SlotId slot_;
    const CardTypeCode type_;
    const RdsTarget target_;

    QCheckBox* psFromSdt_;
    QLineEdit* ps_;
    QCheckBox* psExtensionOn_;
    QLineEdit* psExtension_;
    QCheckBox* trafficProgram_;
    QCheckBox* clockTime_;
    QComboBox* programType_;
    QComboBox* musicSpeech_;
    QComboBox* country_;
    QComboBox* area_;
    QLineEdit* reference_;
    QCheckBox* hexInput_;
    QLineEdit* piCode_;
    std::array<Stream, 5> streams_{};  // PS, PTY, RT, PI, M/S
    CLabel* clockLabel_;
    QGroupBox* streamGroup_;
    QLabel* greenNote_;
    QPushButton* analyse_;
    QPushButton* program_;

    int referenceValue_ = 1;
};

}  // namespace nexo
