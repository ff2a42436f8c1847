#include "cards/servfilter/stream_status.h"

#include "cards/routing/ts_status_codes.h"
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

void ShowInputStatusLines(std::span<CLabel* const, 2> lines, QWidget* errorInfo, const ProjectData& project,
                          SlotId slot) {
    const SlotStatus& status = project.Status(slot);
    for (int input = 0; input < 2; ++input) {
        if (status.statusRead[input])
            ShowInputStatusLine(lines[input], project, slot,
                                TsInputStatusCode(status.channelStatus[input], status.tsAuxState[input]), 0,
                                status.tsAuxState[input]);
    }
    errorInfo->setVisible(status.statusRead[0] && (status.errorInfo[0] != 0 || status.errorInfo[1] != 0));
}

}  // namespace nexo
