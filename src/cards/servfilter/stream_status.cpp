#include "cards/servfilter/stream_status.h"

#include "cards/window/input_status_line.h"
#include "ui/label.h"

namespace nexo {

CLabel* MakeStatusField(const QString& name) {
    CLabel* field = MakeStatusLine(name);
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}

}  // namespace nexo
