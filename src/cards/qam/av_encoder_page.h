// The controls of an AV encoder card.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/card_status_box.h"
#include "cards/window/id_edits.h"
#include "core/project/card_stream_record.h"

namespace nexo {

class AvEncoderPage : public CardPage {
    Q_OBJECT

public:
    AvEncoderPage(Context& context, SlotId slot, Action showErrorInfo);

    void Load() override;
    void ShowStatus() override;

private:
    QGroupBox* MakeEncoderGroup();
    QGroupBox* MakeServiceGroup();
    QGroupBox* MakeRfGroup();
    void AddCofdmRows(QFormLayout* form);
    QGroupBox* MakeAsiGroup();

    void ApplyDefaults();
    // What storing writes beyond the controls, at its place among them.
    void AddStoreRule(Action rule);
    void UpdateEncoderControls();
    void CopyIds();

    CardStreamRecord& stream_;
    AvEncoderRecord& encoder_;
    IdEdits ids_;
    QComboBox* videoInput_ = nullptr;
    QComboBox* audioHub_ = nullptr;
    CardStatusBox* status_ = new CardStatusBox;
    QPushButton* errorInfo_;
};

}  // namespace nexo
