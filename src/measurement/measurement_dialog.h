// The frame of the signal-quality windows: it polls a card until the user stops it or a read fails, and
// shows a table of rows.
#pragma once

#include "measurement/measurement_texts.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// The opener must not hold a busy guard while the window is open.
class MeasurementDialog : public Dialog {
    Q_OBJECT

public:
    // One poll: every second, or every two over the modem.
    void Tick();

    // Lets a running poll end first.
    void done(int result) override;

signals:
    void LabelDoubleClicked(const QString& rowName);

protected:
    MeasurementDialog(Context& context, SlotId slot, QWidget* parent);

    // Reads the card and shows the result. False closes the window.
    virtual bool Poll() = 0;

    // A row is added when its name first appears.
    void ShowRows(const QString& title, const std::vector<MeasurementRow>& rows);

    Context& context_;
    const SlotId slot_;

private:
    QLineEdit* AddRow(const MeasurementRow& row);

    QFormLayout* form_ = new QFormLayout;
    IdleTimer timer_;
};

}  // namespace nexo
