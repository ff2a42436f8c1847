// The error code, message and advice of one channel of a card.
#pragma once

#include "core/project/card_status_text.h"
#include "ui/controls.h"
#include "ui/lamp.h"

namespace nexo {

class CardStatusBox : public QGroupBox {
    Q_OBJECT

public:
    CardStatusBox();

    // Describes the channel's status byte. A status that was never read shows nothing, and gives false.
    bool ShowChannel(const ProjectData& project, SlotId slot, int channel);
    void ShowTexts(const CardStatusTexts& texts, LampState state);

    // A button named "errorInfo", hidden until the page has something for it to report.
    QPushButton* AddErrorInfoButton(const QString& text, Action clicked);

private:
    Lamp* lamp_;
    QLabel* message_;
    QLabel* errorCode_;
    QLabel* advice_;
    QHBoxLayout* headline_;
};

}  // namespace nexo
