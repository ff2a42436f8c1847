/*
 * Turns a tuner's status byte into text and shows it in a box with an error-info button. Show
 * takes the slot's status from the project, DescribeQuarnelStatus picks one message for the
 * tuner's byte, and the button depends on the audio decoder bit together with the card's service
 * error byte.
 */
#include "cards/fm/tuner_status.h"

#include "core/project/fm_views.h"

namespace nexo {
namespace {

enum TunerStatus : Byte {
    TsTableError = 0x01,
    NoSignal = 0x02,
    AudioDecoderError = 0x04,
    FirstHardwareError = 0x10,
};

}  // namespace

std::optional<QString> DescribeQuarnelStatus(Byte status) {
    // The first match wins, so the order ranks the errors: 0x12 is a hardware error despite its
    // no-signal bit, and 0x03 reads as no signal. The one value that falls through to no message
    // is 0x08.
    if (status >= FirstHardwareError)
        return "Hardware error!";
    if (status == 0)
        return "OK";
    if (status & NoSignal)
        return "No Input-Signal!";
    if (status & TsTableError)
        return "TS-Table errorl!";
    if (status & AudioDecoderError)
        return "Audio decoder error!";
    return std::nullopt;
}

QString DescribeServiceErrors(Byte serviceErrors, CardTypeCode type) {
    QString text = "Service not available:\n\n";
    for (int program = 0; program < FmProgramCount(type); ++program) {
        // The shift binds before the &: 0x05 lists programs 1 and 3.
        if (serviceErrors & 1 << program)
            text += QString("%1. Program\n").arg(program + 1);
    }
    return text;
}

TunerStatusBox::TunerStatusBox(Channel tuner, Action errorInfo)
    : QGroupBox(tuner == Channel::A ? "Status tuner A" : "Status tuner B"),
      tuner_(tuner),
      errorCode_(MakeValueLabel("errorCode")),
      message_(MakeValueLabel("message")),
      errorInfo_(MakeButton("errorInfo", "Error info", std::move(errorInfo))) {
    setObjectName(tuner == Channel::A ? "statusA" : "statusB");
    errorCode_->setMinimumWidth(fontMetrics().horizontalAdvance("WWW"));
    errorCode_->setFrameShape(QFrame::StyledPanel);
    message_->setFrameShape(QFrame::StyledPanel);
    message_->setMinimumWidth(fontMetrics().horizontalAdvance("Audio decoder error!WW"));
    errorInfo_->hide();
    setLayout(Row({"Error code:", errorCode_, message_, kStretch, errorInfo_}));
}

// The error-info button stays as it was while the tuner reports no decoder error and all services are there.
void TunerStatusBox::Show(const ProjectData& project, SlotId slot) {
    const SlotStatus& status = project.Status(slot);
    const int channel = IndexOf(tuner_);
    const Byte flags = status.channelStatus[channel];
    if (status.statusRead[channel]) {
        errorCode_->setText(QString::asprintf("%.2X", flags));
        if (const std::optional<QString> message = DescribeQuarnelStatus(flags))
            message_->setText(*message);
    }
    const Byte serviceErrors = status.cardStateExtra[0];
    // With the decoder bit clear the button is hidden; with it set but no service errors, the
    // button stays as it is.
    if (!(flags & AudioDecoderError))
        errorInfo_->hide();
    else if (serviceErrors != 0)
        errorInfo_->show();
}

}  // namespace nexo
