// The windows that explain, line by line, what the last poll found. They ask no device.
#pragma once

#include "supervision/status/status_rules.h"
#include "ui/dialog.h"

namespace nexo {

class KopfstellenstatusdetailDlg : public Dialog {
public:
    KopfstellenstatusdetailDlg(const ProjectData& project, int unit, QWidget* parent = nullptr);
};

class KopfstellenstatusdetailFennaDlg : public Dialog {
public:
    KopfstellenstatusdetailFennaDlg(const ProjectData& project, int splitter, Flags<SplitterFault> status,
                                    QWidget* parent = nullptr);
};

}  // namespace nexo
