/*
 * Writes a card's status codes into labels: the channel variant masks the reported byte and hands
 * the result to the common one, which sets text and weight together.
 */
#include "cards/common/input_status_line.h"

#include "core/project/card_status_text.h"

namespace nexo {
namespace {

constexpr Byte kHighestPlainCode = 15;

}  // namespace

void ShowInputStatusLine(CLabel& label, const ProjectData& project, SlotId slot, Byte code) {
    const CardStatusTexts texts = DescribeCardErrorFlags(project, slot, code);
    // Code 15 shows its message alone, 16 also gets the code in front.
    label.setText(code > kHighestPlainCode ? " (0x" + texts.errorCode + ") -> " + texts.message
                                           : texts.message);
    label.SetFontBold(code != 0);
}

void ShowChannelStatusLine(CLabel& label, const ProjectData& project, SlotId slot, int channel, Byte mask) {
    const SlotStatus& status = project.Status(slot);
    // Masking comes first, so 0x81 under mask 0x0F is described as code 1.
    if (status.statusRead[channel])
        ShowInputStatusLine(label, project, slot, status.channelStatus[channel] & mask);
}

CLabel* MakeStatusLine(const QString& name) {
    auto* label = new CLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(" (0x00) -> Hardware configuration!"));
    return label;
}

}  // namespace nexo
