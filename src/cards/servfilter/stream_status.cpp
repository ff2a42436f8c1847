#include "cards/servfilter/stream_status.h"

#include "cards/common/input_status_line.h"
#include "ui/label.h"

namespace nexo {

Byte InputStatusCode(Byte state, Byte detail) {
    return LowByte((state & 0x22) | (detail & 0x01) << 5 | (detail & 0x02) << 2);
}

Byte OutputStatusCode(Byte state) {
    return LowByte((state >> 4 & 0x01) | (state & 0x01) << 7);
}

CLabel* MakeStatusField(const QString& name) {
    CLabel* field = MakeStatusLine(name);
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}

}  // namespace nexo
