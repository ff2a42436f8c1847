#include "cards/qam/twin_channel_page.h"

namespace nexo {
namespace {

// Of a channel's status byte.
constexpr Byte kHardwareFaults = 0x90;
constexpr Byte kLastInputFault = 0x0F;

// The bits of the two error-info bytes, from the first byte's highest on.
constexpr std::array kErrorBits{
    "TSP-SRAM interface",
    "TSP-DCM",
    "TSP-Modulator B interface",
    "TSP-Modulator A interface",
    "Processor-TSP interface",
    "TSP: Software version",
    "TSP: Software",
    "TSP: Hardware",
    "Modulator: No software",
    "Processor-Flash interface",
    "Oszillator frequency",
    "Copy protection",
    "Modulator: I2C-Bus",
    "Modulator: Software version",
    "Modulator: Wrong Software",
    "Modulator: Hardware",
};

std::uint16_t ErrorInfo(const SlotStatus& status) {
    return MakeWord(status.cardStateExtra[0], status.cardStateExtra[1]);
}

}  // namespace

Karte_D_Twin_Page::Karte_D_Twin_Page(Context& context, SlotId slot, Channel channel)
    : CardPage(context, slot),
      channel_(channel),
      input_(new TwinInputBox(context, slot, channel, bindings_)),
      output_(new TwinOutputBox(context, slot, channel, bindings_)),
      errorInfo_(status_->AddErrorInfoButton("Error info", [this] { ShowModulatorErrorInfo(); })) {
    const ChannelControls controls(context, slot, channel, bindings_);
    if (channel == Channel::A && twin::FeaturesOf(card_.cardType).Has(twin::kRfFilter))
        controls.ClearFlagsExcept({ChannelFlag::SpectrumInverted, ChannelFlag::RfFilterOff});
    else
        controls.ClearFlagsExcept({ChannelFlag::SpectrumInverted});

    QHBoxLayout* sides = Row({input_, output_});
    sides->setStretch(0, 1);
    sides->setStretch(1, 1);
    setLayout(Column({sides, status_}));
}

// The card reports the faults that concern both channels with channel A.
void Karte_D_Twin_Page::ShowStatus() {
    if (!status_->ShowChannel(context_.project, slot_, IndexOf(channel_)))
        return;
    const SlotStatus& status = context_.project.Status(slot_);
    const Byte statusA = status.channelStatus[IndexOf(Channel::A)];
    if ((statusA & kHardwareFaults) == 0)
        errorInfo_->hide();
    else if (ErrorInfo(status) != 0)
        errorInfo_->show();

    if (IsTwin4Card(card_.cardType) && statusA <= kLastInputFault && card_[channel_].inputFrequency == Bcd4{})
        status_->ShowTexts({.message = "no SAT-Program selected!"}, LampState::Unknown);
}

void Karte_D_Twin_Page::ShowModulatorErrorInfo() {
    const std::uint16_t bits = ErrorInfo(context_.project.Status(slot_));
    QString text;
    for (std::size_t i = 0; i < kErrorBits.size(); ++i) {
        if (bits >> (kErrorBits.size() - 1 - i) & 1)
            text += QString(kErrorBits[i]) + '\n';
    }
    context_.prompter.Inform(text,
                             QString::asprintf("Error info (0x%.2X/0x%.2X)", HighByte(bits), LowByte(bits)));
}

}  // namespace nexo
