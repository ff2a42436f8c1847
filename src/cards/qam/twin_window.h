// The window of the twin QAM modulators: two inputs, each to a QAM output of its own.
#pragma once

#include "cards/qam/twin_window_base.h"

namespace nexo {

class Karte_D_TWIN_Sheet : public TwinWindowBase {
    Q_OBJECT

public:
    Karte_D_TWIN_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

    void ProgramCardToDevice() override;

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    bool UpdateCardFromPages() override;
    // The options pages show the record again; the channel pages keep what they show.
    void ShowPagesAfterProgramming(bool programmed) override;

private:
    bool ReadSettings(CardRun& run);
    bool ReadOptionGroups(CardRun& run);
    bool WriteOptionGroups(CardRun& run);
    bool ForEachChannel(const std::function<bool(Channel)>& step) const;
};

}  // namespace nexo
