// The inputs A and B of a service-filter card: satellite tuners or ASI inputs, as the hardware page set
// them, each with the stream identities it locks on.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/id_edits.h"
#include "core/project/card_stream_record.h"

namespace nexo {

class CLabel;

class Karte_ServFilter_Input : public CardPage {
    Q_OBJECT

public:
    Karte_ServFilter_Input(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

protected:
    bool StoreRules() override;

private:
    struct InputControls {
        std::vector<FormRow> rows;
        QLabel* programName = nullptr;
        QLineEdit* asiName = nullptr;
        std::vector<QWidget*> tunerFields;
        std::vector<QWidget*> enabledWhenActive;
        QComboBox* searchMode = nullptr;
        QCheckBox* lock = nullptr;
        QCheckBox* active = nullptr;
        CLabel* status = nullptr;
        Bindings tuner;
        Bindings asi;
    };

    QGroupBox* MakeInputGroup(int input);
    void AddTunerRow(int input, const QString& label, QWidget* field, const QString& unit = {});
    void ShowInput(int input, bool tunerShown);
    bool StoreInput(int input);
    void CopyInputIds();
    InputMode ModeOf(int input) const;
    InputMode ShownModeOf(int input) const;
    void SwitchFrontend(int input);
    void OpenBitErrorMeasurement(int input);
    void ShowErrorInfo();

    CardStreamRecord& stream_;
    IdEdits ids_;
    std::array<InputControls, 2> inputs_;
    QPushButton* errorInfo_;
};

}  // namespace nexo
