#include "ui/ip_address_edit.h"

#include <QRegularExpressionValidator>

#include "core/project/number_text.h"

namespace nexo {

QLineEdit* MakeIpAddressEdit(const QString& name) {
    QLineEdit* edit = MakeEdit(name, 15);
    const QString number = R"((25[0-5]|2[0-4]\d|[01]?\d?\d?))";
    const QRegularExpression address(QString(R"(%1(\.%1){0,3})").arg(number));
    edit->setValidator(new QRegularExpressionValidator(address, edit));
    edit->setPlaceholderText("0.0.0.0");
    return edit;
}

QString NormalizedIpAddress(const QString& text) {
    const QStringList entered = text.split('.');
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers << QString::number(LowByte(LeadingInt(entered.value(i))));
    return numbers.join('.');
}

}  // namespace nexo
