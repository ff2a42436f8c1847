// The one, two or four outputs of a converter card, side by side.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/card_status_box.h"
#include "core/project/slot_outputs.h"

namespace nexo {

// What the window opens for a channel.
struct ConverterTools {
    std::function<void(Channel)> checkSignal;
    std::function<void(Channel)> rdsData;
};

// Control names end in the output's letter: "activeA", "outputFrequencyB", "activeA2".
class ConverterPage : public CardPage {
    Q_OBJECT

public:
    ConverterPage(Context& context, SlotId slot, ConverterTools tools);

    void ShowStatus() override;

private:
    struct Output;

    QGroupBox* MakeOutputGroup(const Output& output);
    void AddInputRows(QFormLayout* form, const Output& output);
    void AddOutputRows(QFormLayout* form, const Output& output);
    QLabel* MakeShown(const QString& name, OutputPort port, QString (*text)(const SlotOutput&));

    void AddToolRow(QFormLayout* form, const Output& output);

    ConverterTools tools_;
    std::vector<CardStatusBox*> status_;  // by channel
};

}  // namespace nexo
