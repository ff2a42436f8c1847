// What a card window says about a channel's status byte, and about a card of another type than planned.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// For a status that means nothing on this card type message and advice are empty, and a window that shows
// them keeps what it showed before; the advice alone is kept beside some messages.
struct CardStatusTexts {
    QString errorCode;
    QString message;
    QString advice;
    bool keepsMessage = false;
    bool keepsAdvice = false;
};

// The last two arguments matter for transport-stream cards only.
CardStatusTexts DescribeCardErrorFlags(const ProjectData& project, SlotId slot, Byte status,
                                       Byte hardwareFlags = 0, int input = 0);

// On Yes the slot gets the type it was last identified as and keeps all its other settings. The caller then
// reopens the card's window, which reads the card.
bool AskTakeOverIdentifiedType(Prompter& prompter, ProjectData& project, SlotId slot);

}  // namespace nexo
