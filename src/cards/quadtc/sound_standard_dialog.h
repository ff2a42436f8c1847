// The sound standard of one transcoder output: the standard, and the frequency and level of both carriers.
#pragma once

#include "core/project/transcoder_records.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

class SoundStandardDialog : public Dialog {
    Q_OBJECT

public:
    SoundStandardDialog(Context& context, TcOutputRecord& output, const QString& caption,
                        QWidget* parent = nullptr);

private:
    bool Store() override;
    std::optional<int> CheckedLevel(int carrier);

    Context& context_;
    TcOutputRecord& output_;
    std::array<QRadioButton*, 3> standards_{};
    std::array<QComboBox*, 2> frequencies_{};
    std::array<QLineEdit*, 2> levels_{};
};

}  // namespace nexo
