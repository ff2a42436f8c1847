// What the windows of the twin and the twin-4 modulators share: the channel pages, the signal-quality
// button, and the beginnings and ends of their sequences.
#pragma once

#include "cards/qam/twin_features.h"
#include "cards/window/card_window.h"
#include "core/exchange/card_steps.h"

namespace nexo {

class Karte_D_Twin_Page;

class TwinWindowBase : public CardWindow {
    Q_OBJECT

protected:
    TwinWindowBase(Context& context, SlotId slot, const CardWindowTraits& traits, QWidget* parent);

    std::span<const Channel> Channels() const;
    Karte_D_Twin_Page& ChannelPage(Channel channel) const;

    void AddSignalQualityButton(const QString& text);
    virtual void OpenBitErrorMeasurement(Channel channel);

    bool IdentifyForReading(CardRun& run);
    // With the names of the output channels and the satellite programs.
    bool ReadChannels(CardRun& run);
    bool FinishReading(CardRun& run, FirmwareAdvice advice);

    bool IdentifyForProgramming(CardRun& run);
    bool WriteNetworkInformation(CardRun& run);
    bool WriteLevelsAndParameters(CardRun& run);
    bool AwaitRestart(CardRun& run, FirmwareAdvice advice);

    const twin::Features& features_;
};

}  // namespace nexo
