/*
 * Turns a reported status byte into the text and weight of a label. The functions that start from
 * a slot mask its stored status first, then share one path that words the message, and they leave
 * a label alone while its channel has no status read.
 */
#include "cards/window/input_status_line.h"

#include "core/project/card_status_text.h"

namespace nexo {
namespace {

// Codes above this are the device's own errors, shown with their number.
constexpr Byte kDeviceErrorAbove = 15;

}  // namespace

InputStatusLine DescribeInputStatusLine(const ProjectData& project, SlotId slot, Byte status, int input,
                                        Byte hardwareFlags) {
    // The hardware flags go before the input here, the reverse of this function's own order.
    const CardStatusTexts texts = DescribeCardErrorFlags(project, slot, status, hardwareFlags, input);
    // Status 0x12 is 18 and shows its code; 2 shows the message alone, but still in bold; 0 is
    // plain.
    if (status > kDeviceErrorAbove)
        return {" (0x" + texts.errorCode + ") -> " + texts.message, true};
    return {texts.message, status != 0};
}

void ShowInputStatusLine(CLabel* label, const ProjectData& project, SlotId slot, Byte status, int input,
                         Byte hardwareFlags) {
    const InputStatusLine line = DescribeInputStatusLine(project, slot, status, input, hardwareFlags);
    label->setText(line.text);
    // Set on each call, so that a line loses its bold once the fault is gone.
    label->SetFontBold(line.bold);
}

void ShowInputStatus(std::span<CLabel* const, 2> labels, const ProjectData& project, SlotId slot) {
    const SlotStatus& status = project.Status(slot);
    for (int input = 0; input < 2; ++input) {
        if (status.statusRead[input]) {
            // Masking first decides the weight as well: 0x0D has none of these bits, becomes 0 and
            // shows as no fault.
            const Byte masked = status.channelStatus[input] & kMultiStandardStatusBits;
            ShowInputStatusLine(labels[input], project, slot, masked, input);
        }
    }
}

void ShowChannelStatusLine(CLabel& label, const ProjectData& project, SlotId slot, int channel, Byte mask) {
    const SlotStatus& status = project.Status(slot);
    if (status.statusRead[channel])
        ShowInputStatusLine(&label, project, slot, status.channelStatus[channel] & mask, 0);
}

CLabel* MakeStatusLine(const QString& name) {
    auto* label = new CLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(" (0x00) -> Hardware configuration!"));
    return label;
}

}  // namespace nexo
