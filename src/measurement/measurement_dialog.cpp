#include "measurement/measurement_dialog.h"

#include "core/link/device_link.h"
#include "ui/double_click.h"

namespace nexo {

MeasurementDialog::MeasurementDialog(Context& context, SlotId slot, QWidget* parent)
    : Dialog("Signal quality", parent),
      context_(context),
      slot_(slot),
      timer_(context.busy, context.link.modemRemoteActive ? 2s : 1s, [this] { Tick(); }) {
    Body().addLayout(form_);
    AddCloseButton("&Stop measurement");
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // Rows come and go with the kind of reception.
    timer_.start();
}

void MeasurementDialog::Tick() {
    const BusyGuard guard(context_.busy, {.stillUsable = this, .waitCursor = false});
    if (!Poll())
        accept();
}

void MeasurementDialog::done(int result) {
    timer_.stop();
    context_.busy.WhenIdle(this, [=, this] { Dialog::done(result); });
}

void MeasurementDialog::ShowRows(const QString& title, const std::vector<MeasurementRow>& rows) {
    setWindowTitle(title);
    for (const MeasurementRow& row : rows) {
        auto* value = findChild<QLineEdit*>(row.name);
        if (!value)
            value = AddRow(row);
        value->setText(row.text);
        static_cast<QLabel*>(form_->labelForField(value))->setText(row.label);
        SetRowVisible(value, row.shown);
    }
}

QLineEdit* MeasurementDialog::AddRow(const MeasurementRow& row) {
    constexpr int kLongestValue = 24;  // leaves room for the title too
    QLineEdit* value = MakeEdit(row.name, kLongestValue);
    value->setReadOnly(true);
    AddFormRow(form_, {row.label, value});
    OnDoubleClick(form_->labelForField(value), [this, name = row.name] { emit LabelDoubleClicked(name); });
    return value;
}

}  // namespace nexo
