// The "Spare equipment" window: which card has failed, and which is to take over.
#pragma once

#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

class Ersatzkartenschaltung : public Dialog {
    Q_OBJECT

public:
    explicit Ersatzkartenschaltung(Context& context, QWidget* parent = nullptr);

private:
    struct CardChoice {
        QComboBox* unit = nullptr;
        QComboBox* card = nullptr;

        std::optional<SlotId> Selected() const;
    };

    QGroupBox* MakeChoice(CardChoice& choice, const QString& name, const QString& title);
    void FillCardList(const CardChoice& choice, std::optional<SlotId> selected = {}) const;
    void Activate();

    Context& context_;
    CardChoice failed_;
    CardChoice spare_;
    QCheckBox* useProjectData_;
    ProgressLine* progress_ = new ProgressLine;
};

}  // namespace nexo
