#include "cards/fm/program_page.h"

#include "cards/common/rds_dialog.h"
#include "cards/fm/clock_source_dialog.h"
#include "cards/fm/program_options_dialog.h"
#include "cards/fm/tuner_status.h"
#include "cards/window/value_fields.h"
#include "core/project/fm_views.h"
#include "ui/card_combos.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr int kNoEntry = -1;
constexpr std::size_t kPrefixLength = 4;        // "[A] "
constexpr std::size_t kMarkedPrefixLength = 6;  // "! [A] "

QString ServiceLine(bool tunerB, const QString& name, bool missing = false) {
    return QString(missing ? "! [%1] %2" : "[%1] %2").arg(tunerB ? 'B' : 'A').arg(name);
}

}  // namespace

Karte_Quarnel_pAusgang::Karte_Quarnel_pAusgang(Context& context, SlotId slot, const ServiceList& services,
                                               const ProgramPageActions& actions)
    : CardPage(context, slot),
      services_(services),
      actions_(actions),
      programs_(FmProgramCount(card_.cardType)) {
    auto* grid = new QGridLayout;
    const QStringList headings{"[Tuner] Program", "active", "Output- frequency", "Audio Mode", "Audio Hub"};
    for (int column = 0; column < headings.size(); ++column)
        grid->addWidget(new TextLabel(headings[column]), 0, column + 1);
    for (int program = 0; program < programs_; ++program)
        MakeRow(grid, program);
    grid->setColumnStretch(1, 1);

    QPushButton* search = MakeButton("channelSearch", "&Channel search", actions.searchServices);
    QPushButton* levels = MakeButton("levelControl", "&Level control", actions.openLevels);
    QPushButton* clock = MakeButton("clockSource", "&RDS clock time source",
                                    [this] { OpenClockSourceDialog(context_, slot_, this); });
    for (const Channel tuner : kBothChannels)
        status_[IndexOf(tuner)] = new TunerStatusBox(tuner, actions.showErrorInfo);

    setLayout(Column({grid, ::nexo::Row({search, levels, clock, kStretch}),
                      ::nexo::Row({status_[0], status_[1]}), kStretch}));
}

void Karte_Quarnel_pAusgang::MakeRow(QGridLayout* grid, int program) {
    const QString number = QString::number(program + 1);
    Row row{
        .service = MakeCombo("service" + number, {}, [this, program] { actions_.selectService(program); }),
        .active = MakeCheckBox("active" + number, {}),
        .frequency = {MakeEdit("frequency" + number, 6), FrequencyText(FrequencyForm::Fm)},
        .audioMode = MakeCombo("audioMode" + number),
        .hub = MakeCombo("hub" + number)};
    row.service->setEnabled(false);
    row.service->setMinimumContentsLength(QuarnelServiceEntry::kMaxNameLength + kMarkedPrefixLength);
    FillAudioModeCombo(row.audioMode, card_.cardType);
    FillLevelCombo(row.hub, card_.cardType, true);
    QPushButton* rds = MakeButton("rds" + number, "RDS", [this, program] { OpenProgramRds(program); });
    QPushButton* options =
        MakeButton("options" + number, "Options", [this, program] { OpenProgramOptions(program); });

    for (QWidget* compact : std::initializer_list<QWidget*>{row.frequency.control(), rds, options})
        compact->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    const int line = program + 1;
    grid->addWidget(new TextLabel(number + ":"), line, 0);
    grid->addWidget(row.service, line, 1);
    grid->addWidget(row.active, line, 2, Qt::AlignCenter);
    grid->addLayout(::nexo::Row({row.frequency.control(), "MHz", kStretch}), line, 3);
    grid->addWidget(row.audioMode, line, 4);
    grid->addWidget(row.hub, line, 5);
    grid->addWidget(rds, line, 6);
    grid->addWidget(options, line, 7);
    rows_.push_back(row);
}

void Karte_Quarnel_pAusgang::Load() {
    for (int program = 0; program < programs_; ++program) {
        SelectStoredService(program);
        ShowProgramRow(program);
    }
    ShowStatus();
}

bool Karte_Quarnel_pAusgang::StoreRules() {
    for (int program = 0; program < programs_; ++program)
        StoreProgramService(program);
    for (int program = 0; program < programs_; ++program) {
        if (!StoreProgramRow(program))
            return false;
    }
    return true;
}

void Karte_Quarnel_pAusgang::ShowStatus() {
    for (TunerStatusBox* box : status_)
        box->Show(context_.project, slot_);
}

FmProgram Karte_Quarnel_pAusgang::StoredRow(int program) const {
    const FmProgramFields fields = FmProgramAt(card_, program);
    return {fields.flags, fields.hub, fields.outputFrequency};
}

bool Karte_Quarnel_pAusgang::FromTunerB(int program) const {
    return StoredRow(program).flags.Has(FmProgramFlag::FromTunerB);
}

int Karte_Quarnel_pAusgang::FindService(int program) const {
    const std::uint16_t id = card_.As<FmView>().serviceIds[program];
    const auto found = std::ranges::find_if(services_.entries, [&](const QuarnelServiceEntry& entry) {
        return entry.serviceId == id && entry.OnTunerB() == FromTunerB(program);
    });
    return found == services_.entries.end() ? kNoEntry : static_cast<int>(found - services_.entries.begin());
}

bool Karte_Quarnel_pAusgang::FillProgramServiceCombos() {
    bool missing = false;
    for (int program = 0; program < programs_; ++program)
        missing |= FillProgramServiceCombo(program);
    return missing;
}

// Each line carries the index of its entry, as entries without a name get none.
bool Karte_Quarnel_pAusgang::FillProgramServiceCombo(int program) {
    Row& row = rows_[program];
    QComboBox* combo = row.service;
    combo->clear();
    for (std::size_t i = 0; i < services_.entries.size(); ++i) {
        const QuarnelServiceEntry& entry = services_.entries[i];
        if (!entry.name.isEmpty())
            combo->addItem(ServiceLine(entry.OnTunerB(), entry.name), static_cast<int>(i));
    }
    // A program without a service shows none, rather than a line that the card does not carry.
    combo->setCurrentIndex(-1);
    combo->setEnabled(true);
    const ProgramName& name = card_.As<FmView>().names[program];
    bool missing = false;
    if (!name.IsEmpty()) {
        const int found = combo->findData(FindService(program));
        missing = found < 0;
        if (missing)
            combo->addItem(ServiceLine(FromTunerB(program), name.Text(), true), kNoEntry);
        combo->setCurrentIndex(missing ? combo->count() - 1 : found);
    }
    return missing;
}

// Programs 1 and 2 show their copies in the parameter block, which their rows take over, tuner bit and all.
void Karte_Quarnel_pAusgang::SelectStoredService(int program) {
    FmView& fm = card_.As<FmView>();
    if (program < kFmProgramsInParameterBlock)
        fm.programs[program].flags = fm.MirrorOf(kBothChannels[program]).flags;
    Row& row = rows_[program];
    QComboBox* combo = row.service;
    const ProgramName& name = fm.names[program];
    if (!name.IsEmpty()) {
        const int found = combo->findData(FindService(program));
        if (FindService(program) != kNoEntry && found >= 0) {
            combo->setCurrentIndex(found);
            if (combo->itemText(combo->count() - 1).startsWith('!'))
                combo->removeItem(combo->count() - 1);
        } else {
            const QString line = ServiceLine(FromTunerB(program), name.Text(), services_.entries.size() > 1);
            if (combo->findText(line) < 0)
                combo->addItem(line, kNoEntry);
            combo->setCurrentIndex(combo->findText(line));
        }
    }
}

void Karte_Quarnel_pAusgang::ShowProgramRow(int program) {
    const Row& row = rows_[program];
    const FmProgram stored = StoredRow(program);
    row.active->setChecked(!stored.flags.Has(FmProgramFlag::SwitchedOff));
    Unlisted::Kept().Select(row.audioMode, stored.flags.Field(FmProgramFlag::AudioMode));
    SelectValue(row.hub, FmProgram::HubToTenths(stored.hub));
    row.frequency.Show(stored.outputFrequency);
}

// The line shown names the program and its tuner; a list without a selection keeps them.
void Karte_Quarnel_pAusgang::StoreProgramService(int program) {
    const Row& row = rows_[program];
    if (row.service->currentIndex() < 0)
        return;
    FmView& fm = card_.As<FmView>();
    fm.names[program].Set(ChosenServiceName(program));
    const QString text = row.service->currentText();
    const QChar tuner = text.at(text.startsWith('!') ? 3 : 1);
    fm.programs[program].flags.Set(FmProgramFlag::FromTunerB, tuner != 'A');
    if (program < kFmProgramsInParameterBlock)
        fm.MirrorOf(kBothChannels[program]).flags = fm.programs[program].flags;
}

// The whole row, as shown: the flags keep only the tuner bit. A list without a selection keeps its stored
// value, and so does a frequency that its text can't show, until the user types in it.
bool Karte_Quarnel_pAusgang::StoreProgramRow(int program) {
    const Row& row = rows_[program];
    FmView& fm = card_.As<FmView>();
    FmProgram& stored = fm.programs[program];
    const FmProgram shown = StoredRow(program);

    Flags<FmProgramFlag> flags;
    flags.Set(FmProgramFlag::FromTunerB, stored.flags.Has(FmProgramFlag::FromTunerB));
    // An audio mode of 3 has no item and no other display: it shows none, and is kept.
    flags.SetField(FmProgramFlag::AudioMode,
                   Unlisted::Stored(row.audioMode, shown.flags.Field(FmProgramFlag::AudioMode)));
    flags.Set(FmProgramFlag::SwitchedOff, !row.active->isChecked());
    const Byte hub = SelectedValue(row.hub) ? FmProgram::TenthsToHub(*SelectedValue(row.hub)) : shown.hub;
    const std::optional<Bcd4> typed = row.frequency.Take(context_.prompter, shown.outputFrequency);
    if (!typed)
        return false;
    const Bcd4 frequency = *typed;

    stored = {flags, hub, frequency};
    if (program < kFmProgramsInParameterBlock) {
        const Channel channel = kBothChannels[program];
        card_[channel].flags.Clear(ChannelFlag::SwitchedOff);
        card_[channel].outputFrequency = frequency;
        fm.MirrorOf(channel) = {flags, hub};
    }
    return true;
}

const QuarnelServiceEntry* Karte_Quarnel_pAusgang::ChosenService(int program) const {
    const QComboBox* combo = rows_.at(program).service;
    const int index = combo->currentIndex() < 0 ? kNoEntry : combo->currentData().toInt();
    return index < 0 || index >= std::ssize(services_.entries) ? nullptr : &services_.entries[index];
}

QString Karte_Quarnel_pAusgang::ChosenServiceName(int program) const {
    const QString text = rows_.at(program).service->currentText();
    return text.mid(text.startsWith('!') ? kMarkedPrefixLength : kPrefixLength);
}

void Karte_Quarnel_pAusgang::OpenProgramRds(int program) {
    if (!card_.As<FmView>().options[program].flags.Has(FmOption::Rds)) {
        context_.prompter.Inform("The data service RDS is disabled!\n\n(see dialog options)", "Information");
        return;
    }
    RDS_InfomationenDlg(context_, slot_, {.program = program, .editOnly = true}, this).exec();
}

void Karte_Quarnel_pAusgang::OpenProgramOptions(int program) {
    Karte_Quarnel_Optionen(context_, slot_, program, this).exec();
}

}  // namespace nexo
