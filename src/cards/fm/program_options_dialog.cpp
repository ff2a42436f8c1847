#include "cards/fm/program_options_dialog.h"

#include <QRegularExpressionValidator>

#include "core/project/fm_views.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr int kPidDigits = 4;
constexpr std::uint16_t kPidMask = 0x1FFF;

QLineEdit* MakePidEdit(const QString& name) {
    QLineEdit* edit = MakeEdit(name, kPidDigits);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]*"), edit));
    return edit;
}

// A PID has 13 bits, so every store clears the top three. A field that was emptied keeps the PID it had.
void StorePid(const QLineEdit* edit, Be16& pid) {
    pid = ParseHexWord(edit->text()).value_or(pid) & kPidMask;
}

}  // namespace

Karte_Quarnel_Optionen::Karte_Quarnel_Optionen(Context& context, SlotId slot, int program, QWidget* parent)
    : Dialog(QString("Options of the %1. Program").arg(program + 1), parent),
      context_(context),
      slot_(slot),
      program_(program),
      rds_(MakeCheckBox("rds", "RDS")),
      rdsFromPid_(MakeCheckBox("rdsFromPid", "RDS aus PID:", [this] { EnablePidFields(); })),
      rdsPid_(MakePidEdit("rdsPid")),
      manual_(MakeCheckBox("manual", "aktiv", [this] { EnablePidFields(); })),
      audioPid_(MakePidEdit("audioPid")),
      pcrPid_(MakePidEdit("pcrPid")) {
    QGroupBox* services =
        Group("Data Services", Column({rds_, Row({rdsFromPid_, rdsPid_, "hex", kStretch})}));
    QGroupBox* manual =
        Group("Manual program selection",
              Column({manual_, Form({{"Audio PID:", audioPid_, "hex"}, {"PCR PID:", pcrPid_, "hex"}})}));
    Body().addLayout(Row({services, manual}));
    AddCloseButton();
    ShowProgramOptions();
}

void Karte_Quarnel_Optionen::ShowProgramOptions() {
    const FmView& fm = context_.project.Card(slot_).As<FmView>();
    const FmProgramOptions& options = fm.options.at(program_);
    rds_->setChecked(options.flags.Has(FmOption::Rds));
    rdsFromPid_->setChecked(options.flags.Has(FmOption::RdsFromOwnPid));
    manual_->setChecked(options.flags.Has(FmOption::ManualPids));
    rdsPid_->setText(FormatHex4(fm.rdsPids.at(program_)));
    audioPid_->setText(FormatHex4(options.audioPid));
    pcrPid_->setText(FormatHex4(options.pcrPid));
    EnablePidFields();
}

// The PIDs are kept also while their box is clear, for later.
bool Karte_Quarnel_Optionen::Store() {
    FmView& fm = context_.project.Card(slot_).As<FmView>();
    FmProgramOptions& options = fm.options.at(program_);
    Flags<FmOption> flags;
    flags.Set(FmOption::Rds, rds_->isChecked());
    flags.Set(FmOption::RdsFromOwnPid, rdsFromPid_->isChecked());
    flags.Set(FmOption::ManualPids, manual_->isChecked());
    options.flags = flags;
    StorePid(rdsPid_, fm.rdsPids.at(program_));
    StorePid(audioPid_, options.audioPid);
    StorePid(pcrPid_, options.pcrPid);
    return true;
}

void Karte_Quarnel_Optionen::EnablePidFields() {
    rdsPid_->setEnabled(rdsFromPid_->isChecked());
    audioPid_->setEnabled(manual_->isChecked());
    pcrPid_->setEnabled(manual_->isChecked());
}

}  // namespace nexo
