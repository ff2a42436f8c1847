/*
 * Polls a card for the reception values of one input and shows them through a meter. Each Poll
 * reads from the card first, then lets the meter format context_.live.signalQuality, then shows
 * the rows. A failed read ends the poll before the meter or the rows are touched. The choice
 * between XML, tables and a parameter group depends on the card type alone.
 */
#include "measurement/signal_quality_dialogs.h"

#include "core/exchange/groups/parameter_groups.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

// The other twins report both channels in channel A's reply.
constexpr CardTypeSet AsksChannelBApart{{128, 132}, {144, 148}, {208, 211}, 213, {215, 222},
                                        225,        226,        228,        230, 231};

}  // namespace

InputQualityDialog::InputQualityDialog(Context& context, SlotId slot, int channelIndex, QWidget* parent)
    : MeasurementDialog(context, slot, parent),
      type_(context.project.TypeOf(slot)),
      channelIndex_(channelIndex) {
    // The toggle only sets a flag. CaptionPart reads it, so the title changes with the next
    // successful poll.
    connect(this, &MeasurementDialog::LabelDoubleClicked, [this](const QString& rowName) {
        if (rowName == "cn")
            showTemperature_ = !showTemperature_;
    });
}

bool InputQualityDialog::ReadStreamInput(bool extended) {
    DeviceLink& link = context_.link;
    // One XML section covers the whole reading here, so `extended` makes no difference on these
    // cards.
    if (IsQuadTcCard(type_))
        return TransferCardXml(link, slot_, XmlDirection::Read, {XmlSection::InputQuality, channelIndex_})
            .Ok();

    const auto read = [&](TableTag tag) {
        return ReadTable(link, slot_, TableClass::Status, OfInput(tag, channelIndex_)).Ok();
    };
    // The chain stops at the first table that fails. The status table comes last and is read
    // whether or not `extended` is set.
    return read(TableTag::SignalQuality) && (!extended || read(TableTag::ExtendedSignalQuality)) &&
           ReadStatusTable(link, slot_).Ok();
}

QString InputQualityDialog::CaptionPart(const QString& inputName) const {
    if (!showTemperature_ || !IsQuadTcCard(type_))
        return inputName;
    const SignalQualityRecord& quality = context_.live.signalQuality;
    return QString::asprintf("%.1f°C - ", quality.temperature) + quality.upTime.Text();
}

const ModeBlock& InputQualityDialog::Mode() const {
    return std::as_const(context_.project).Stream(slot_).mode;
}

BitfehlermessungDlg::BitfehlermessungDlg(Context& context, SlotId slot, int channelIndex, QWidget* parent)
    : InputQualityDialog(context, slot, channelIndex, parent),
      meter_(type_, channelIndex, Mode()),
      resetPer_(AddButton("resetPer", "&Reset PER", [this] { resetPerRequest_ = true; })) {
    ShowDisplay();
}

bool BitfehlermessungDlg::Poll() {
    // MeasuresByTable leaves out the Quad-TC cards, so they are added back here. It leaves out the
    // AV encoders too, and nothing adds those back.
    if (!(MeasuresByTable(type_) || IsQuadTcCard(type_) ? ReadStreamInput(false) : ReadGroup()))
        return false;
    meter_.FormatMeasurement(context_.live.signalQuality,
                             CaptionPart(MeasuredInputName(type_, channelIndex_)));
    ShowDisplay();
    return true;
}

bool BitfehlermessungDlg::ReadGroup() {
    // Clears the request before the exchange, so one click leads to one reset, which takes the
    // place of that poll's plain read. If the exchange fails, the reset is not repeated.
    const bool reset = std::exchange(resetPerRequest_, false);
    // For channelIndex_ 1, type 213 is asked on channel B, while type 227 is not in the set and is
    // asked on channel A.
    const Channel channel = channelIndex_ == 1 && AsksChannelBApart(type_) ? Channel::B : Channel::A;
    return ExchangeParameterGroup(
        context_.link, slot_, reset ? ParameterGroup::ResetSignalQuality : ParameterGroup::ReadSignalQuality,
        channel);
}

void BitfehlermessungDlg::ShowDisplay() {
    const SignalDisplay& display = meter_.Display();
    ShowRows(display.title, display.Rows());
    resetPer_->setVisible(display.offersPerReset);
}

Bitfehler_Multi_Dlg::Bitfehler_Multi_Dlg(Context& context, SlotId slot, int channelIndex, QWidget* parent)
    : InputQualityDialog(context, slot, channelIndex, parent),
      meter_(type_, channelIndex, Mode().input.at(channelIndex)) {
    ShowDisplay();
}

bool Bitfehler_Multi_Dlg::Poll() {
    // CanMeasure is tested first, so an input that cannot be measured causes no traffic.
    if (!meter_.CanMeasure() || !ReadStreamInput(meter_.IsMultiStandardInput()))
        return false;
    meter_.FormatMultiMeasurement(context_.live.signalQuality, CaptionPart(meter_.InputName()));
    ShowDisplay();
    return true;
}

}  // namespace nexo
