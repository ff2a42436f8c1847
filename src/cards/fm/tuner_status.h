// The status of the two tuners of an eight-program FM card, as both pages of its window show it.
#pragma once

#include "core/project/project_data.h"
#include "ui/controls.h"

namespace nexo {

// The message for a tuner's status byte; nothing for a status that leaves the last message standing.
std::optional<QString> DescribeQuarnelStatus(Byte status);

// Lists the programs whose service the card could not find, by the bits of its service error byte.
QString DescribeServiceErrors(Byte serviceErrors, CardTypeCode type);

class TunerStatusBox : public QGroupBox {
    Q_OBJECT

public:
    TunerStatusBox(Channel tuner, Action errorInfo);

    void Show(const ProjectData& project, SlotId slot);

private:
    const Channel tuner_;
    QLabel* errorCode_;
    QLabel* message_;
    QPushButton* errorInfo_;
};

}  // namespace nexo
