#include "cards/qam/mtp/data_rate_box.h"

#include "cards/qam/twin_features.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/project/number_text.h"
#include "ui/label.h"

namespace nexo::mtp {
namespace {

struct RowTexts {
    const char* name;
    const char* caption;
    const char* unit;
};

constexpr RowTexts kRowTexts[] = {
    {"channelA", "Channel A:", "MBit/s"},   {"channelB", "Channel B:", "MBit/s"},
    {"output", "Output:", "MBit/s"},        {"pid", "Selected PID:", "MBit/s"},
    {"fifo", "FIFO fill level:", "Pakete"},
};

QLabel* MakeReadout(const QString& name, Qt::Alignment alignment) {
    auto* label = Named<CLabel>(name);
    label->SetBkColor(QColor(0xC0, 0xC0, 0xC0));
    label->SetTextColor(Qt::black);
    label->SetFontBold(true);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMargin(2);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(" > 5400! "));
    return label;
}

}  // namespace

DataRateBox::DataRateBox(Context& context, SlotId slot)
    : QGroupBox("Data rate measurement"),
      context_(context),
      slot_(slot),
      toggle_(MakeButton("measure", "Start &measurement", [this] { OnToggleMeasurement(); })),
      timer_(context.busy, 2s, [this] { emit MeasurementDue(); }) {
    setObjectName("dataRates");
    auto* grid = new QGridLayout;
    for (int row = 0; row < kRowCount; ++row) {
        const RowTexts& texts = kRowTexts[row];
        const QString name = texts.name;
        rows_[row] = {MakeValueLabel(name + "Caption", texts.caption),
                      MakeReadout(name + "Percent", Qt::AlignHCenter),
                      MakeReadout(name + "Value", Qt::AlignRight)};
        grid->addWidget(rows_[row].caption, row, 0);
        grid->addWidget(rows_[row].percent, row, 1);
        grid->addWidget(rows_[row].value, row, 2);
        grid->addWidget(new TextLabel(texts.unit), row, 3);
    }
    setLayout(Column({grid, Row({kStretch, toggle_})}));
}

void DataRateBox::OnToggleMeasurement() {
    const bool starting = !IsRunning();
    if (!starting)
        Stop();
    const BusyGuard guard(context_.busy);
    if (!WriteMtpGroup79(context_.link, slot_, MtpMode::On) || !starting)
        return;
    measured_.reset();
    toggle_->setText("&Messung stoppen");
    timer_.start();
}

void DataRateBox::UpdateDataRateDisplay(const std::optional<SelectedPid>& selected) {
    const BusyGuard guard(context_.busy, {.waitCursor = false});
    std::array<PacketCounters, 2> counters;
    for (const Channel channel : kBothChannels) {
        const std::optional<PacketCounters> read = ReadPacketCounters(context_.link, slot_, channel);
        if (!read)
            return;
        counters[IndexOf(channel)] = *read;
    }
    const std::optional<FifoStatus> fifo = ReadFifoStatus(context_.link, slot_);
    if (!fifo)
        return;

    const Rate capacity = OutputCapacity(context_.project.Card(slot_));
    std::array<Rate, 2> inputRates;
    for (const Channel channel : kBothChannels) {
        const std::optional<Rate> rate = ReadInputRate(channel);
        if (!rate)
            return;
        const int index = IndexOf(channel);
        inputRates[index] = *rate;
        ShowRow(kChannelA + index, ShareTexts(RateOfPackets(counters[index].total, *rate), capacity));
    }
    ShowRow(kOutput, OutputTexts(RateOfPackets(counters.front().total, inputRates.front()), capacity, *fifo));
    ShowRow(kFifo, FifoTexts(fifo->fillBytes));

    if (selected && selected != measured_) {
        Measure(*selected);
    } else if (measured_) {
        const int index = IndexOf(measured_->channel);
        ShowRow(kPid, ShareTexts(RateOfPackets(counters[index].measuredPid, inputRates[index]), capacity));
    } else {
        ShowNoPid();
    }
}

void DataRateBox::Stop() {
    timer_.stop();
    for (int row = 0; row < kRowCount; ++row)
        ShowRow(row, {});
    ShowNoPid();
    toggle_->setText("&Messung starten");
}

// Nothing when the exchange failed; an unknown rate is a result.
std::optional<Rate> DataRateBox::ReadInputRate(Channel channel) {
    const CardRecord& card = context_.project.Card(slot_);
    if (twin::FeaturesOf(card.cardType).input != twin::Input::SatSearch)
        return std::make_optional(InputRate(card[channel]));
    if (!ExchangeParameterGroup(context_.link, slot_, ParameterGroup::ReadSignalQuality))
        return std::nullopt;
    return std::make_optional(
        InputRate(card[channel], context_.live.signalQuality.channel[IndexOf(channel)].status));
}

// The values follow with the next tick. A PID that the card refused stays the measured one, so that it is
// asked for once and not again on every tick; the row then keeps its caption.
void DataRateBox::Measure(const SelectedPid& selected) {
    measured_ = selected;
    if (!SetMeasuredPid(context_.link, slot_, selected.channel, selected.pid))
        return;
    rows_[kPid].caption->setText("PID (0x" + FormatHex4(selected.pid) + "):");
    ShowRow(kPid, {});
}

void DataRateBox::ShowRow(int row, const RateTexts& texts) {
    rows_[row].percent->setText(texts.percent);
    rows_[row].value->setText(texts.value);
}

void DataRateBox::ShowNoPid() {
    rows_[kPid].caption->setText("Selektierte PID:");
    ShowRow(kPid, {});
}

}  // namespace nexo::mtp
