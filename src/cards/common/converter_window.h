// The window of the cards with analogue TV or FM outputs: DVB-to-PAL converters, modulators, audio and
// terrestrial converters. It edits what the overview can't; all other settings stay as they were read.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class ConverterWindow : public CardWindow {
    Q_OBJECT

protected:
    // The level button is there only for the cards that have levels.
    ConverterWindow(Context& context, SlotId slot, const QString& levelButton, QWidget* parent);

    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;

private:
    bool Identify(CardRun& run) const;
    bool ReadStatus(CardRun& run);
    void OpenBitErrorMeasurement(Channel channel);
    void OpenRdsData(Channel channel);
};

}  // namespace nexo
