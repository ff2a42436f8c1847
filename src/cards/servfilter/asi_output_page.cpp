#include "cards/servfilter/asi_output_page.h"

#include "cards/routing/ts_page_helpers.h"
#include "cards/routing/ts_status_codes.h"
#include "cards/servfilter/stream_status.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/card_stream_record.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr int kStreamCount = 2;
constexpr int kHighestRate = 100000;  // kbit/s

QChar Letter(int index) {
    return QChar('A' + index);
}

QWidget* RadioPair(const QString& name, QRadioButton* first, QRadioButton* second) {
    return Panel(name, Row({first, second, kStretch}));
}

}  // namespace

Karte_ServFilter_ASI_Output::Karte_ServFilter_ASI_Output(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      errorInfo_(MakeButton("errorInfo", "Error info", [this] { ShowErrorInfo(); })) {
    errorInfo_->hide();
    setLayout(Column({
        Row({Column({MakeStreamGroup(0), MakeStreamGroup(1), kStretch}),
             Column({MakeOutputGroup(0), MakeOutputGroup(1), MakeOutputGroup(2), MakeOutputGroup(3)})}),
        Row({kStretch, errorInfo_}),
        kStretch,
    }));
}

QGroupBox* Karte_ServFilter_ASI_Output::MakeStreamGroup(int stream) {
    StreamControls& controls = streams_[stream];
    const QString suffix = Letter(stream);
    controls.dataRate = MakeEdit("dataRate" + suffix, 9);
    controls.shownRate = {controls.dataRate, AsiRateText(stream)};
    controls.continuous = MakeRadioButton("continuous" + suffix, "Continuous");
    controls.burst = MakeRadioButton("burst" + suffix, "Packet (burst)");
    controls.short188 = MakeRadioButton("packets188" + suffix, "188 Bytes");
    controls.long204 = MakeRadioButton("packets204" + suffix, "204 Bytes");
    return Group(
        "Transport stream " + suffix,
        Form({
            {"Data rate:", controls.dataRate, "Mbit/s"},
            {"TS-Format:", RadioPair("tsFormat" + suffix, controls.continuous, controls.burst), {}},
            {"Packet length:", RadioPair("packetLength" + suffix, controls.short188, controls.long204), {}},
        }));
}

QGroupBox* Karte_ServFilter_ASI_Output::MakeOutputGroup(int output) {
    OutputControls& controls = outputs_[output];
    const QString suffix = Letter(output);
    controls.streamA = MakeRadioButton("streamA" + suffix, "Transport stream A");
    controls.streamB = MakeRadioButton("streamB" + suffix, "Transport stream B");
    controls.active = MakeCheckBox("active" + suffix, "active");
    controls.status = MakeStatusField("status" + suffix);
    return Group(
        QString("Output %1 (ASI)").arg(suffix),
        Form({
            {"TS-Selection:", RadioPair("tsSelection" + suffix, controls.streamA, controls.streamB), {}},
            {"", controls.active, {}},
            {"Status:", controls.status, {}},
        }));
}

// A rate above what the card can send is taken down to it.
void Karte_ServFilter_ASI_Output::Load() {
    for (int output = 0; output < kStreamOutputCount; ++output) {
        const Flags<OutputFlag> flags = stream_.output[output].flags;
        OutputControls& controls = outputs_[output];
        (flags.Has(OutputFlag::CarriesStreamB) ? controls.streamB : controls.streamA)->setChecked(true);
        controls.active->setChecked(flags.Has(OutputFlag::Active));
        if (output >= kStreamCount)
            continue;

        StreamControls& stream = streams_[output];
        (flags.Has(OutputFlag::PacketBurst) ? stream.burst : stream.continuous)->setChecked(true);
        (flags.Has(OutputFlag::LongPackets) ? stream.long204 : stream.short188)->setChecked(true);
        Le32& rate = stream_.output[output].dataRate;
        if (rate > kHighestRate)
            rate = kHighestRate;
        stream.shownRate.Show(rate);
    }
    CardPage::Load();
}

// Outputs C and D carry one of the two streams as it is, so only A and B have a rate and a format; the
// others' are written as 0. A refused rate leaves the outputs after it as they were.
bool Karte_ServFilter_ASI_Output::StoreRules() {
    card_.flagsA.Clear(ChannelFlag::SwitchedOff);
    card_.flagsB.Clear(ChannelFlag::SwitchedOff);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        OutputControlRecord& record = stream_.output[output];
        const OutputControls& controls = outputs_[output];
        Flags<OutputFlag> flags;
        flags.Set(OutputFlag::CarriesStreamB, controls.streamB->isChecked());
        flags.Set(OutputFlag::Active, controls.active->isChecked());
        if (output >= kStreamCount) {
            record.flags = flags;
            record.dataRate = 0;
            continue;
        }
        const StreamControls& stream = streams_[output];
        flags.Set(OutputFlag::PacketBurst, stream.burst->isChecked());
        flags.Set(OutputFlag::LongPackets, stream.long204->isChecked());
        record.flags = flags;
        if (LeavesAsiRate(stream.dataRate->text()))
            continue;  // leaves the rate as it is
        // A refused rate is not written into the record: kept there, it would be saved with the project and
        // sent, cut to 100 Mbit/s, at the next programming, a rate that the user never chose.
        const std::optional<std::int32_t> rate = stream.shownRate.Take(context_.prompter, record.dataRate);
        if (!rate)
            return false;
        record.dataRate = *rate;
    }
    return true;
}

void Karte_ServFilter_ASI_Output::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (status.statusRead[output])
            ShowInputStatusLine(outputs_[output].status, context_.project, slot_,
                                TsOutputStatusCode(status.tsOutputState[output]), 0);
    }
    errorInfo_->setVisible(status.statusRead[0] &&
                           (status.errorInfoExtra[0] != 0 || status.errorInfoExtra[1] != 0));
}

// The faults of the card's board, as the card reports them now.
void Karte_ServFilter_ASI_Output::ShowErrorInfo() {
    if (ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Board))
        ShowStatus();
}

}  // namespace nexo
