/*
 * Shows the state of one card channel as a lamp, a message, an error code and advice. ShowChannel
 * turns the stored status byte into texts and a lamp state and passes them to ShowTexts, which a
 * page can also call directly with texts of its own.
 */
#include "cards/window/card_status_box.h"

namespace nexo {

CardStatusBox::CardStatusBox()
    : QGroupBox("Card status"),
      lamp_(new Lamp("Card status")),
      message_(MakeValueLabel("message")),
      errorCode_(MakeValueLabel("errorCode")),
      advice_(MakeValueLabel("advice")),
      headline_(Row({lamp_, message_, kStretch, "Error code:", errorCode_})) {
    errorCode_->setMinimumWidth(fontMetrics().horizontalAdvance("WW"));
    advice_->setWordWrap(true);
    advice_->setAlignment(Qt::AlignTop);
    // Room for two lines is kept from the start, so that advice that wraps once does not push the
    // page's other controls about.
    advice_->setMinimumHeight(2 * fontMetrics().lineSpacing());
    lamp_->SetState(LampState::Unknown);
    setLayout(Column({headline_, advice_}));
}

bool CardStatusBox::ShowChannel(const ProjectData& project, SlotId slot, int channel) {
    const SlotStatus& status = project.Status(slot);
    // Returns before any label is touched, so the box keeps what it showed last, or the unknown
    // lamp of a new box.
    if (!status.statusRead[channel])
        return false;
    const Byte flags = status.channelStatus[channel];
    ShowTexts(DescribeCardErrorFlags(project, slot, flags), flags == 0 ? LampState::Good : LampState::Fault);
    return true;
}

void CardStatusBox::ShowTexts(const CardStatusTexts& texts, LampState state) {
    lamp_->SetState(state);
    errorCode_->setText(texts.errorCode);
    // Texts may ask to leave the message or the advice standing; the lamp and the error code are
    // replaced on every call.
    if (!texts.keepsMessage)
        message_->setText(texts.message);
    if (!texts.keepsAdvice)
        advice_->setText(texts.advice);
}

QPushButton* CardStatusBox::AddErrorInfoButton(const QString& text, Action clicked) {
    QPushButton* button = MakeButton("errorInfo", text, std::move(clicked));
    headline_->addWidget(button);
    button->hide();
    return button;
}

}  // namespace nexo
