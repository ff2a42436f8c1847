#include "cards/router/output_page.h"

#include "cards/router/router_status.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/channel_controls.h"
#include "cards/window/output_tabs.h"
#include "cards/window/value_fields.h"
#include "core/project/card_stream_record.h"
#include "core/project/output_channels.h"
#include "measurement/level_adjustment.h"
#include "ui/card_combos.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr int kLastPlannedChannel = 100;
constexpr int kHighestAsiRate = 100000;  // kbit/s

constexpr std::array<const char*, kStreamOutputCount> kTitles = {"Output A (RF)", "Output B (RF)",
                                                                 "Output C (ASI)", "Output D (ASI)"};

}  // namespace

Karte_Router_Output::Karte_Router_Output(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      errorInfo_(MakeButton("errorInfo", "Error info",
                            [this] { ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Board); })) {
    // Output by output, those that the card has. A refused value keeps what was stored and the user on the
    // page: leaving it would program the card with the old symbol rate just after the message that refused
    // the new one. Every other value is stored all the same.
    bindings_.SetAfterRefusal(Bindings::AfterRefusal::StoreRest);
    auto* grid = new QGridLayout;
    grid->addWidget(MakeRfOutput(Channel::A), 0, 0);
    grid->addWidget(MakeRfOutput(Channel::B), 0, 1);
    grid->addWidget(MakeAsiOutput(2), 1, 0);
    grid->addWidget(MakeAsiOutput(3), 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(Row({kStretch, errorInfo_}));
    layout->addStretch(1);
    errorInfo_->hide();
}

QGroupBox* Karte_Router_Output::MakeRfOutput(Channel channel) {
    const int output = IndexOf(channel);
    Bindings& bindings = bindings_;
    bindings.OnlyWhile([this, output] { return stream_.mode.HasOutput(output); });
    const ChannelControls controls(context_, slot_, channel, bindings);
    ChannelFields fields = card_[channel];

    QComboBox* channelCombo = Suffixed(MakeCombo("outputChannel"), output);
    FillOutputChannelCombo(channelCombo, context_.project.channelPlan, card_, channel,
                           {.column = ChannelColumn::Centre, .range = {0, kLastPlannedChannel}});
    QLineEdit* frequency = Suffixed(controls.OutputFrequency(), output);
    LinkChannelToFrequency(this, context_.project, channelCombo, frequency);
    bindings.Add([channelCombo, fields] { SelectStoredChannel(channelCombo, fields); }, [] { return true; });

    QComboBox* modulation = Suffixed(controls.Modulation(), output);
    QComboBox* symbolRate = Suffixed(controls.OutputSymbolRate(), output);
    symbolRate->setEditable(true);
    QCheckBox* active = Suffixed(controls.Active("active"), output);
    QWidget* spectrum = Suffixed(controls.Spectrum(), output);
    QComboBox* rfFilter = Suffixed(bindings.Bind(MakeCombo("rfFilter", {{"No", true}, {"Yes", false}}),
                                                 fields.flags, ChannelFlag::RfFilterOff, Unlisted::Kept()),
                                   output);
    bindings.Add([] {},
                 [fields] {
                     fields.flags.SetRaw(fields.flags.Raw() & 0x7F);
                     return true;
                 });

    QPushButton* level = Suffixed(
        MakeButton("level", "Level", [this] { OpenLevelAdjustment(context_, slot_, window()); }), output);
    status_[output] = Suffixed(Named<CLabel>("status"), output);
    QFormLayout* form = Form({
        {"Output channel:", Panel("channel" + PortLetter(output), Row({channelCombo, kStretch, active}))},
        {"Output frequency:", frequency, "MHz"},
        {"Modulation:", modulation},
        {"Symbol rate:", symbolRate, "MS/s"},
        {"Spectrum:", spectrum},
        {channel == Channel::A ? "RF-Filter:" : "RF-Filter", rfFilter},
        {"Status:", status_[output]},
    });
    groups_[output] = Group(kTitles[output], Column({form, Row({kStretch, level})}));
    return groups_[output];
}

QGroupBox* Karte_Router_Output::MakeAsiOutput(int output) {
    Bindings& bindings = bindings_;
    bindings.OnlyWhile([this, output] { return stream_.mode.HasOutput(output); });
    OutputControlRecord& record = stream_.output[output];
    const Flags<BypassField>& bypass = output == 2 ? stream_.mode.bypassC : stream_.mode.bypassD;

    QLineEdit* rate = Suffixed(MakeEdit("dataRate", 9), output);
    const ShownValue<std::int32_t, QLineEdit> shownRate(rate, AsiRateText(output));
    QLabel* unit = new TextLabel("Mbit/s");
    bindings.Add(
        [=, &record, &bypass] {
            const bool bypassed = bypass.Field(BypassField::Input) != 0;
            rate->setEnabled(!bypassed);
            unit->setVisible(!bypassed);
            if (bypassed) {
                rate->setText("auto");
                return;
            }
            if (record.dataRate > kHighestAsiRate)
                record.dataRate = kHighestAsiRate;
            shownRate.Show(record.dataRate);
        },
        [=, this, &record, &bypass] {
            if (output == 2)
                rateOfCRefused_ = false;
            // "auto" leaves the rate as it is.
            if (AsiStoreStopped(output) || bypass.Field(BypassField::Input) != 0 ||
                LeavesAsiRate(rate->text()))
                return true;
            const std::optional<std::int32_t> typed = shownRate.Take(context_.prompter, record.dataRate);
            if (typed)
                record.dataRate = *typed;
            else if (output == 2)
                rateOfCRefused_ = true;
            return typed.has_value();
        });

    QRadioButton* continuous = Suffixed(MakeRadioButton("continuous", "Continuous"), output);
    QRadioButton* packet = Suffixed(MakeRadioButton("packet", "Packet"), output);
    QRadioButton* short188 = Suffixed(MakeRadioButton("length188", "188 Bytes"), output);
    QRadioButton* long204 = Suffixed(MakeRadioButton("length204", "204 Bytes"), output);
    bindings.Add(
        [=, &record] {
            (record.flags.Has(OutputFlag::PacketBurst) ? packet : continuous)->setChecked(true);
            (record.flags.Has(OutputFlag::LongPackets) ? long204 : short188)->setChecked(true);
        },
        [=, this, &record] {
            if (AsiStoreStopped(output))
                return true;
            Flags<OutputFlag> flags;
            flags.Set(OutputFlag::Active);
            flags.Set(OutputFlag::PacketBurst, packet->isChecked());
            flags.Set(OutputFlag::LongPackets, long204->isChecked());
            record.flags = flags;
            return true;
        });

    status_[output] = Suffixed(Named<CLabel>("status"), output);
    QFormLayout* form = Form({
        {"Data rate:", Panel("rate" + PortLetter(output), Row({rate, unit, kStretch}))},
        {"TS-Format:", Panel("format" + PortLetter(output), Row({continuous, packet, kStretch}))},
        {"Packet Length:", Panel("length" + PortLetter(output), Row({short188, long204, kStretch}))},
        {"Status:", status_[output]},
    });
    groups_[output] = Group(kTitles[output], form);
    return groups_[output];
}

// A refused data rate of output C ends the store of the ASI outputs there: neither C's switches nor output
// D are stored, and the user stays on the page with what was typed. The refused rate itself is not written
// into the record, where the card would get it with the next programming although it was refused.
bool Karte_Router_Output::AsiStoreStopped(int output) const {
    return rateOfCRefused_ && output >= 2 && stream_.mode.HasOutput(2);
}

void Karte_Router_Output::Load() {
    for (int output = 0; output < kStreamOutputCount; ++output)
        groups_[output]->setVisible(stream_.mode.HasOutput(output));
    CardPage::Load();
}

void Karte_Router_Output::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        const std::optional<Byte> code = RouterOutputStatusCode(status, output);
        if (!code)
            continue;
        const RouterStatusLine line = DescribeRouterStatus(context_.project, slot_, *code, 0, 0);
        status_[output]->setText(line.text);
        status_[output]->SetFontBold(line.bold);
    }
    errorInfo_->setVisible(HasErrorInfo(status, RouterSide::Output));
}

}  // namespace nexo
