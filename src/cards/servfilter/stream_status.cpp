#include "cards/servfilter/stream_status.h"

#include "cards/common/input_status_line.h"
#include "core/project/card_status_text.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr Byte kFirstDeviceError = 0x10;

}  // namespace

Byte InputStatusCode(Byte state, Byte detail) {
    return LowByte((state & 0x22) | (detail & 0x01) << 5 | (detail & 0x02) << 2);
}

Byte OutputStatusCode(Byte state) {
    return LowByte((state >> 4 & 0x01) | (state & 0x01) << 7);
}

StatusLine DescribeStatusLine(const ProjectData& project, SlotId slot, Byte code, Byte hardwareFlags) {
    const CardStatusTexts texts = DescribeCardErrorFlags(project, slot, code, hardwareFlags);
    if (code < kFirstDeviceError)
        return {texts.message, code != 0};
    return {QString(" (0x%1) -> %2").arg(texts.errorCode, texts.message), true};
}

void ShowStatusLine(CLabel* line, const ProjectData& project, SlotId slot, Byte code, Byte hardwareFlags) {
    const StatusLine described = DescribeStatusLine(project, slot, code, hardwareFlags);
    line->setText(described.text);
    line->SetFontBold(described.bold);
}

CLabel* MakeStatusField(const QString& name) {
    CLabel* field = MakeStatusLine(name);
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}

}  // namespace nexo
