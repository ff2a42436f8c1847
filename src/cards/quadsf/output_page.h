// The RF outputs of a Quad-SF card: per output its channel or a free frequency, modulation, symbol rate,
// spectrum and on switch; per pair of outputs the channel grid and the RF filter.
#pragma once

#include "cards/quadsf/output_rules.h"
#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_Quad_SF_Output : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_SF_Output(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

    // Off while the window sets itself up, so that only what the user typed is range-checked.
    void CheckFrequencies(bool check) { checkFrequency_ = check; }

private:
    struct Output {
        QGroupBox* box = nullptr;
        QComboBox* channel = nullptr;
        QLineEdit* frequency = nullptr;
        QComboBox* modulation = nullptr;
        QComboBox* symbolRate = nullptr;
        ShownValue<Bcd4, QLineEdit> shownFrequency;
        ShownValue<Bcd4, QComboBox> shownSymbolRate;
        QRadioButton* normal = nullptr;
        QRadioButton* inverted = nullptr;
        QCheckBox* active = nullptr;
        CLabel* status = nullptr;
    };
    // A1 and A2, or B1 and B2.
    struct Pair {
        QComboBox* grid = nullptr;
        QComboBox* rfFilter = nullptr;
    };

    QGroupBox* MakeOutput(int index);
    void LayOut();
    void LoadOutput(int index);
    void LoadRfFilters();

    // Every output, edited or not. A refused value keeps what was stored and the user on the page; the
    // other values are stored all the same.
    bool StoreRules() override;
    bool StoreOutput(int index);
    bool StoreFrequency(int index);
    TextKind<Bcd4> OutputFrequencyText(int index) const;

    void ChooseChannel(int first);
    void FollowFirst(int pairIndex);
    void ApplyChannelGrid(int from, int to, const Pair& pair);
    // A frequency that follows from the user's choice of a channel or grid counts as edited.
    void SetEditedFrequency(Output& output, const QString& text);

    int PairOf(int output) const { return output / 2; }
    int GridItem(const Pair& pair) const;
    Flags<ChannelFlag>* CardFlags(int output) const;

    CardStreamRecord& stream_;
    const quadsf::OutputLayout layout_;
    std::array<Output, quadsf::kOutputCount> outputs_;
    std::array<Pair, 2> pairs_;
    QPushButton* errorInfo_;
    bool checkFrequency_ = false;
};

}  // namespace nexo
