/*
 * Edits the SMS and e-mail alarm settings of a bus controller on a copy of its record. The
 * constructor builds four groups whose fields are bound to that copy, and then loads them all at
 * once. Store takes a fresh copy of the record, fills it from the fields and writes it back only
 * if every binding accepted its input, so a refused entry leaves the record as it was.
 */
#include "remote/controller/alarm_dialog.h"

#include <QRegularExpressionValidator>

namespace nexo {
namespace {

constexpr int kInfoTextPartLength = decltype(BusControllerRecord::infoText1)::kMaxLength;
constexpr std::array kAlarmCauses = {AlarmCause::HardwareError, AlarmCause::InputSignalError,
                                     AlarmCause::Temperature};

// The controller would cut the number at any other character.
bool IsSmsCallNumber(const QString& number) {
    // An empty number passes, so a call number can be cleared. The place of the "+" isn't checked.
    return std::ranges::all_of(number, [](QChar c) { return (c >= '0' && c <= '9') || c == '+'; });
}

// Builds the set anew from the causes this dialog offers, so that any other flag comes out unset.
Flags<AlarmCause> KnownCauses(Flags<AlarmCause> flags) {
    Flags<AlarmCause> known;
    for (const AlarmCause cause : kAlarmCauses)
        known.Set(cause, flags.Has(cause));
    return known;
}

}  // namespace

// The bindings keep references into edited_, so it has to live as long as they do. Load comes
// after the groups are made, because making them is what adds the bindings.
ModemConfigAlarmDlg::ModemConfigAlarmDlg(BusControllerRecord& controller, Prompter& prompter, QWidget* parent)
    : Dialog("SMS-Alarm", parent), controller_(controller), edited_(controller), prompter_(prompter) {
    Body().addLayout(Column({MakeSmsGroup(), MakeInfoGroup(), MakeCauseGroup(), MakeEmailGroup(), kStretch}));
    AddCloseButton();
    bindings_.Load();
}

QGroupBox* ModemConfigAlarmDlg::MakeSmsGroup() {
    QFormLayout* form = Form({});
    // The row numbers from 1 give both the label and the widget's name: "1. Call number:" and
    // "smsNumber1".
    for (int row = 1; auto& number : edited_.smsNumber) {
        AddFormRow(form, {QString("%1. Call number:").arg(row),
                          MakeCallNumberEdit(QString("smsNumber%1").arg(row), number)});
        ++row;
    }
    return Group("SMS call numbers", form);
}

QGroupBox* ModemConfigAlarmDlg::MakeCauseGroup() {
    const auto box = [this](const QString& name, const QString& text, AlarmCause cause) {
        return bindings_.Bind(MakeCheckBox(name, text), edited_.alarmFlags, cause);
    };
    return Group("SMS-Alarm by",
                 Column({box("hardwareAlarm", "Hardware errors", AlarmCause::HardwareError),
                         box("inputSignalAlarm", "Input-Signal errors", AlarmCause::InputSignalError),
                         Row({box("temperatureAlarm", "Temperature above", AlarmCause::Temperature),
                              MakeTemperatureEdit(), "°C  (only in Lisse / Karst).", kStretch})}));
}

QGroupBox* ModemConfigAlarmDlg::MakeInfoGroup() {
    // The text lies in two fields, shown joined and split again after the first field's length.
    QLineEdit* text = bindings_.AddEdit(
        MakeEdit("infoText", 2 * kInfoTextPartLength),
        [this] { return edited_.infoText1.Text() + edited_.infoText2.Text(); },
        [this](const QString& entered) {
            edited_.infoText1.Set(entered.left(kInfoTextPartLength));
            // For a text no longer than the first field, mid gives an empty one, so that no old
            // remainder stays in the second field.
            edited_.infoText2.Set(entered.mid(kInfoTextPartLength));
            return true;
        });
    return Group("Head-End info for SMS message", Form({{"Info text:", text}}));
}

QGroupBox* ModemConfigAlarmDlg::MakeEmailGroup() {
    QFormLayout* form =
        Form({{"e-mail service call no.:", MakeCallNumberEdit("emailService", edited_.emailServiceNumber)}});
    for (int row = 1; auto& address : edited_.emailAddress) {
        QLineEdit* edit = MakeEdit(QString("emailAddress%1").arg(row), address.kMaxLength);
        AddFormRow(form, {QString("%1. e-mail address:").arg(row), bindings_.Bind(edit, address)});
        ++row;
    }
    return Group("e-mail alarm by SMS",
                 Column({form, "Please type the \"@\" of each e-mail address as a star (\"*\")."}));
}

// The binding keeps `number` by reference, so it must be a field of edited_ and not a local copy.
QLineEdit* ModemConfigAlarmDlg::MakeCallNumberEdit(const QString& name, FixedText<21>& number) {
    QLineEdit* edit = MakeEdit(name, number.kMaxLength);
    bindings_.Add([edit, &number] { edit->setText(number.Text()); },
                  [this, edit, &number] {
                      // Checked when the field is stored, not while typing: "+49170" is taken,
                      // while "0170/12" is refused for its slash and edited_ keeps the number it
                      // had.
                      if (!IsSmsCallNumber(edit->text())) {
                          prompter_.Warn("The call number is invalid!\n\nPlease use digits and \"+\" only.",
                                         "Error!");
                          edit->setFocus();
                          return false;
                      }
                      number.Set(edit->text());
                      return true;
                  });
    return edit;
}

// Two digits can be typed; a stored limit may have three.
QLineEdit* ModemConfigAlarmDlg::MakeTemperatureEdit() {
    QLineEdit* edit = MakeEdit("temperatureLimit", 3);
    // The validator limits typing but not setText, so a stored 100 is shown in full, for which the
    // field has room for three characters. The edit owns the validator as its parent.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), edit));
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return bindings_.AddEdit(
        edit, [this] { return QString::number(edited_.temperatureLimit); },
        [this](const QString& entered) {
            // An empty field leaves the limit as it is, rather than setting it to 0.
            if (!entered.isEmpty())
                edited_.temperatureLimit = LowByte(entered.toInt());
            return true;
        });
}

bool ModemConfigAlarmDlg::Store() {
    // Starting from the record again keeps changes made to its other fields while the dialog was
    // open, and drops what an earlier, refused Store left in the copy. Assigning in place keeps
    // the fields at their addresses, which the bindings refer to.
    edited_ = controller_;
    if (!bindings_.Store())
        return false;
    // Flags that came with the record but have no check box here are cleared on saving.
    edited_.alarmFlags = KnownCauses(edited_.alarmFlags);
    controller_ = edited_;
    return true;
}

}  // namespace nexo
