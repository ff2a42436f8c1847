// A sunken field that shows a status in words and colour.
#pragma once

#include "supervision/status/status_rules.h"
#include "ui/label.h"

namespace nexo {

class StatusLabel : public CLabel {
public:
    // `subject` tells a screen reader what the field reports on; it is as wide as `widest` in bold.
    StatusLabel(const QString& name, const QString& subject, const QString& widest, const StatusLine& line);

    void Show(const StatusLine& line);

private:
    QString subject_;
};

}  // namespace nexo
