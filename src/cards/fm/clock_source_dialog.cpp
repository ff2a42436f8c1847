#include "cards/fm/clock_source_dialog.h"

#include <QDate>

#include "core/exchange/groups/fm_groups.h"
#include "core/link/card_commands.h"
#include "core/project/fm_views.h"
#include "core/project/live_readings.h"
#include "core/project/number_text.h"
#include "ui/bindings.h"

namespace nexo {
namespace {

constexpr Byte kFirstClockFirmware = 0x18;
constexpr int kJulianDayOfMjd0 = 2400001;

Flags<ClockSource>& SourceOf(ProjectData& project, SlotId slot) {
    return project.Card(slot).As<FmView>().clockSource;
}

}  // namespace

QString DescribeClockSynchronisation(bool synchronised, const CardClock& clock) {
    if (!synchronised)
        return "Last Time synchronization: ??.??.?? - ??:??";
    const QString digits = BcdToAscii(Bcd4(clock.hour, clock.minute));
    const QString time = digits.left(2) + ":" + digits.mid(2);
    if (clock.dayNumber == 0)
        return "Last Time synchronization: ??.??.?? - " + time;
    // The day number is converted by the calendar, which agrees with the broadcast standard's formula
    // wherever that formula holds (1 March 1900 on); before then the formula gives dates that do not exist,
    // such as a 29 February 1900, or a day 0.
    const QDate date = QDate::fromJulianDay(clock.dayNumber + kJulianDayOfMjd0);
    return QString::asprintf("Last Time synchronization: %02d.%02d.%04d - ", date.day(), date.month(),
                             date.year()) +
           time;
}

RDS_Zeitsignal::RDS_Zeitsignal(Context& context, SlotId slot, QWidget* parent)
    : Dialog("Source for the RDS-Time signal (CT)", parent), context_(context), slot_(slot) {
    const CardTypeCode type = context.project.TypeOf(slot);
    useTunerTdt_ = MakeCheckBox(
        "useTunerTdt",
        "Generate the RDS-Time signal out of Transport stream (TDT) of Tuner:", [this] { EnableLists(); });
    tuner_ = MakeCombo("tuner", Numbered({"[A]", "[B]"}));
    useProgramRds_ =
        MakeCheckBox("useProgramRds",
                     "Use the RDS-Time signal out of RDS-Data stream of program:", [this] { EnableLists(); });
    QStringList programs;
    for (int program = 1; program <= FmProgramCount(type); ++program)
        programs << QString::number(program);
    program_ = MakeCombo("program", Numbered(programs));
    lastSynchronisation_ = MakeValueLabel("lastSynchronisation");

    auto* choices = new QGridLayout;
    choices->addWidget(useTunerTdt_, 0, 0);
    choices->addWidget(tuner_, 0, 1);
    choices->addWidget(useProgramRds_, 1, 0);
    choices->addWidget(program_, 1, 1);
    Body().addLayout(choices);
    Body().addWidget(lastSynchronisation_);

    AddButton("readClock", "&Read CT-Configuration", [this] { ReadClockSource(); });
    AddButton("writeClock", "&Set CT-Configuration", [this] { WriteClockSource(); });
    AddCloseButton();

    // The converter takes its time from its programs only. Its stored tuner bits stay as they are.
    useTunerTdt_->setVisible(!IsQuadFmCard(type));
    tuner_->setVisible(!IsQuadFmCard(type));
    ShowClockSource();
}

void RDS_Zeitsignal::ShowClockSource() {
    const Flags<ClockSource> source = SourceOf(context_.project, slot_);
    useProgramRds_->setChecked(source.Has(ClockSource::FromRds));
    Unlisted::Kept().Select(program_, source.Field(ClockSource::Program));
    useTunerTdt_->setChecked(source.Has(ClockSource::FromTdt));
    SelectValue(tuner_, source.Has(ClockSource::TunerB) ? 1 : 0);
    EnableLists();
}

// A program beyond the card's list shows no selection, and keeps its stored number.
Byte RDS_Zeitsignal::ShownSource() const {
    const Flags<ClockSource> stored = SourceOf(context_.project, slot_);
    Flags<ClockSource> source;
    source.Set(ClockSource::FromRds, useProgramRds_->isChecked());
    source.SetField(ClockSource::Program, Unlisted::Stored(program_, stored.Field(ClockSource::Program)));
    source.Set(ClockSource::FromTdt, useTunerTdt_->isChecked());
    source.Set(ClockSource::TunerB, SelectedValue(tuner_).value_or(0) == 1);
    return source.Raw();
}

// The byte as shown. The card's synchronised mark goes with it, as the card sets it again itself.
bool RDS_Zeitsignal::Store() {
    SourceOf(context_.project, slot_).SetRaw(ShownSource());
    return true;
}

void RDS_Zeitsignal::EnableLists() {
    program_->setEnabled(useProgramRds_->isChecked());
    tuner_->setEnabled(useTunerTdt_->isChecked());
}

bool RDS_Zeitsignal::CheckClockSupport() {
    if (IsQuadFmCard(context_.project.TypeOf(slot_)))
        return true;
    if (ReadCardIdentity(context_.link, slot_).Failed())
        return false;
    if (context_.project.SlotInfo(slot_).firmwareMinor >= kFirstClockFirmware)
        return true;
    context_.prompter.Inform("Please use the software version xx.18 or greater for the time clock!",
                             "Information");
    return false;
}

void RDS_Zeitsignal::ReadClockSource() {
    const BusyGuard guard(context_.busy);
    Progress none;
    if (!CheckClockSupport() || !ReadCardGroupA2(context_.link, slot_, none))
        return;
    const Flags<ClockSource> source = SourceOf(context_.project, slot_);
    lastSynchronisation_->setText(
        DescribeClockSynchronisation(source.Has(ClockSource::Synchronised), context_.live.cardClock));
    ShowClockSource();
}

void RDS_Zeitsignal::WriteClockSource() {
    const BusyGuard guard(context_.busy);
    if (!CheckClockSupport())
        return;
    SourceOf(context_.project, slot_).SetRaw(ShownSource());
    Progress none;
    std::ignore = WriteCardGroupA3(context_.link, slot_, none);
}

void OpenClockSourceDialog(Context& context, SlotId slot, QWidget* parent) {
    RDS_Zeitsignal(context, slot, parent).exec();
}

}  // namespace nexo
