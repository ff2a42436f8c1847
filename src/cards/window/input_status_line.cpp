#include "cards/window/input_status_line.h"

namespace nexo {

void ShowChannelStatusLine(CLabel& label, const ProjectData& project, SlotId slot, int channel, Byte mask) {
    const SlotStatus& status = project.Status(slot);
    if (status.statusRead[channel])
        ShowInputStatusLine(&label, project, slot, status.channelStatus[channel] & mask, channel);
}

CLabel* MakeStatusLine(const QString& name) {
    auto* label = new CLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(" (0x00) -> Hardware configuration!"));
    return label;
}

}  // namespace nexo
