/*
 * Shows one output's SI/PSI settings as a table of controls and stores them back into the card's
 * stream record. Clicks and edits that can affect other controls are passed to the sheet instead
 * of being answered here; ShowSiConfigPage turns the record into control states, and
 * StoreSiConfigPage turns control states into the record. Showing also writes: it fills in default
 * PIDs and rates and makes dependent sources follow the one they depend on. The two share
 * siProcessingWasOn_ and eitProcessingWasOn_, which a store after a toggle sets and the next show
 * uses up. Output A's page also writes the NIT settings of the other outputs.
 */
#include "cards/routing/tsr_output_page.h"

#include <QGridLayout>

#include "cards/routing/tsr_configuration_page.h"
#include "cards/window/output_tabs.h"
#include "cards/window/value_fields.h"
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

using TableRow = TsrConfigurationPage::TableRow;
constexpr int kRowCount = TsrConfigurationPage::kRowCount;

using enum SiSwitch;

// The smallest rate that CheckRepeatRate accepts. Its warning spells the 25 out, so the two change
// together.
constexpr int kFirstRate = 25;  // ms
// These PIDs are fixed by the MPEG and DVB standards. ShowSiConfigPage writes the PAT and SDT ones
// into the record at each show, and the CAT one where the CAT is on auto or has no PID yet.
constexpr std::uint16_t kPatPid = 0x00;
constexpr std::uint16_t kCatPid = 0x01;
// The BAT travels on the same PID as the SDT, so its row uses this constant too.
constexpr std::uint16_t kSdtPid = 0x11;
constexpr std::uint16_t kTimePid = 0x14;
constexpr int kGlobal = static_cast<int>(TableSource::Global);
// The part of an EIT other source word that holds the selection. The priority input sits above it,
// in bits 4 to 6.
constexpr std::uint16_t kLowNibble = 0x000F;

// Each flag says whether the constructor makes that control for the row.
struct RowInfo {
    const char* label;
    bool source, pid, rate, priority;
};

// Indexed by the numeric value of TableRow, so the order here, the order of the enumerators and
// the order of kNames in the constructor have to agree. A row out of place would get another
// table's label and controls.
constexpr std::array<RowInfo, kRowCount> kRows = {{
    {"TDT/TOT", true, true, false, false},
    {"PAT", true, true, true, false},
    {"PMT", false, false, true, false},
    {"CAT", true, true, true, false},
    {"SDTactual", true, true, true, false},
    {"SDTother", true, true, true, false},
    {"BAT", true, true, true, false},
    {"NIT", true, true, true, false},
    {"EITactual (pf)", true, true, true, false},
    {"EITactual (sch)", true, true, true, false},
    {"EITother (pf)", true, true, true, true},
    {"EITother (sch)", true, true, true, true},
}};

// A repetition rate: where it lives, its largest value and its default, which is also its standard value.
struct RateInfo {
    TableRow row;
    // A pointer to member lets one loop go through the rates of whichever output's record it is
    // applied to.
    Le16 RepetitionRateRecord::*field;
    int maximum;
    int standard;
};

// TDT/TOT is the one row without a rate. StoreSiConfigPage repeats these maxima in its own checks;
// a limit changed here alone would let the page show a rate that the store refuses, or the
// reverse.
constexpr std::array<RateInfo, 11> kRates = {{
    {TableRow::Pat, &RepetitionRateRecord::pat, 500, 200},
    {TableRow::Pmt, &RepetitionRateRecord::pmt, 500, 200},
    {TableRow::Cat, &RepetitionRateRecord::cat, 500, 200},
    {TableRow::Nit, &RepetitionRateRecord::nit, 10000, 5000},
    {TableRow::Bat, &RepetitionRateRecord::bat, 10000, 5000},
    {TableRow::SdtActual, &RepetitionRateRecord::sdtActual, 2000, 1000},
    {TableRow::SdtOther, &RepetitionRateRecord::sdtOther, 10000, 5000},
    {TableRow::EitActualPf, &RepetitionRateRecord::eitActualPf, 2000, 1000},
    {TableRow::EitOtherPf, &RepetitionRateRecord::eitOtherPf, 10000, 5000},
    {TableRow::EitActualSch, &RepetitionRateRecord::eitActualSchedule, 10000, 5000},
    {TableRow::EitOtherSch, &RepetitionRateRecord::eitOtherSchedule, 10000, 5000},
}};

// The item value is the input number counted from 1, as source words hold it: input A is 1 and
// input D is 4. That leaves 0 for "auto" or none set.
void AddInputItems(QComboBox* combo) {
    for (int input = 0; input < kStreamInputCount; ++input)
        combo->addItem("Input " + PortLetter(input), input + 1);
}

// Shows or hides a table row, and its rate.
void ShowTableRow(const TsrConfigurationPage::TableControls& row, bool shown, bool rate) {
    // PMT has neither a source list nor a PID field, hence the test for null.
    for (QWidget* widget : std::initializer_list<QWidget*>{row.label, row.source, row.pid}) {
        if (widget)
            widget->setVisible(shown);
    }
    // The rate is separate because it also depends on the rate mode: with automatic rates the row
    // stays and its rate field goes.
    if (row.rate)
        row.rate->setVisible(rate);
}

// Selects the item of this value, or the fallback's when there is none.
void SelectOr(QComboBox* combo, int value, std::optional<int> fallback) {
    if (!SelectValue(combo, value) && fallback)
        SelectValue(combo, *fallback);
}

int SourceOf(const Flags<TableSource>& source) {
    return source.Field(TableSource::Selection);
}

// The text the user typed, in the number base shown. A decimal text with hexadecimal digits is refused.
bool ParseHexOrDecimal(Prompter& prompter, bool hex, const QString& text, Le16& field) {
    static const QRegularExpression kHexDigits("[a-fA-F]");
    if (!hex && text.contains(kHexDigits)) {
        // For example, "1F" is refused in decimal but read as 31 in hexadecimal. The field isn't
        // touched.
        prompter.Warn("Characters are not allowed by the decimal input!");
        return false;
    }
    // A text that ParseId gives no value for leaves the field at its previous value, and the store
    // goes on.
    if (const std::optional<std::uint16_t> value = ParseId(text, hex ? IdBase::Hex : IdBase::Decimal))
        field = *value;
    return true;
}

// The SDT other and EIT other lists: a source that the list lacks (global while the card processes no
// global SDT other and EIT other, or a value beyond it) shows no item and stays global.
int OtherSource(QComboBox* combo) {
    return SelectedValue(combo).value_or(kGlobal);
}

// Decimal values are padded to four digits but not cut: 17 gives "0017" and 65535 keeps its five
// digits.
QString FormatId(bool hex, unsigned value) {
    return hex ? FormatHex4(value) : QString::asprintf("%.4u", value & 0xFFFF);
}

}  // namespace

// Creates the controls without values; ShowSiConfigPage supplies those. The SI and EIT processing
// switches and the NIT buffering report through ProcessingToggled, most other controls that affect
// the page through Refresh.
TsrConfigurationPage::TsrConfigurationPage(Context& context, SlotId slot, int output,
                                           TsrConfigurationSheet& sheet)
    : QWidget(&sheet),
      context_(context),
      stream_(context.project.Stream(slot)),
      output_(output),
      sheet_(sheet),
      siBuffering_(
          MakeCheckBox("siBuffering", "Buffering of the SI-/PSI-Tables", [this] { sheet_.Refresh(); })),
      siProcessing_(
          MakeCheckBox("siProcessing", "SI-/PSI-Processing", [this] { sheet_.ProcessingToggled(output_); })),
      nitBuffering_(MakeCheckBox("nitBuffering", "Buffering of the NIT",
                                 [this] {
                                     // Comes before the sheet hears of the toggle, so that
                                     // NitChanged has been called, or the user told that the NIT
                                     // is locked, by the time the sheet acts on it.
                                     CheckNitProcessingLocked("Die 'Zwischenspeicherung der NIT");
                                     sheet_.ProcessingToggled(output_);
                                 })),
      nitProcessing_(MakeCheckBox("nitProcessing", "NIT-Processing",
                                  [this] {
                                      CheckNitProcessingLocked("Das 'NIT-Processing'");
                                      sheet_.Refresh();
                                  })),
      eitBuffering_(MakeCheckBox("eitBuffering", "Buffering of the EIT", [this] { sheet_.Refresh(); })),
      eitProcessing_(
          MakeCheckBox("eitProcessing", "EIT-Processing", [this] { sheet_.ProcessingToggled(output_); })),
      loadTsr_(MakeButton("loadTsr", "Load TSR-Configuration (incl. SID/PID-Filter)",
                          [this] { sheet_.LoadTsrConfiguration(output_); })),
      saveTsr_(MakeButton("saveTsr", "Save TSR-Configuration (incl. SID/PID-Filter)",
                          [this] { sheet_.SaveTsrConfiguration(output_); })),
      catConfiguration_(MakeCheckBox("catConfiguration", {}, [this] { sheet_.Refresh(); })),
      catButton_(
          MakeButton("catButton", "CAT-Configuration", [this] { sheet_.RunCatConfigDialog(output_); })),
      ratesHeading_(new TextLabel("Repeat rates [ms]")),
      priorityHeading_(new TextLabel("Priority")),
      rateMode_(MakeCombo("rateMode", Numbered({"auto", "manuell"}), [this] { sheet_.Refresh(); })),
      standardRates_(
          MakeButton("standardRates", "Set standard repeat rates", [this] { SetStandardRepeatRates(); })),
      pidBase_(MakeButton("pidBase", "[dez]", [this] { sheet_.ToggleNumberBase(); })),
      tsId_(MakeEdit("manualTsId", 5)),
      onId_(MakeEdit("manualOnId", 5)),
      idBase_(MakeButton("idBase", "dez.\n\ndez.", [this] { sheet_.ToggleNumberBase(); })),
      manualIds_(MakeCheckBox("manualIds", "manual insertion", [this] { sheet_.Refresh(); })) {
    // The stems of the controls' object names, such as "patSource" and "patPid", in the order of
    // TableRow.
    static const std::array<const char*, kRowCount> kNames = {
        "time", "pat", "pmt",         "cat",          "sdtActual",  "sdtOther",
        "bat",  "nit", "eitActualPf", "eitActualSch", "eitOtherPf", "eitOtherSch"};
    auto* grid = new QGridLayout;
    grid->addWidget(new TextLabel("Mode"), 0, 1);
    grid->addWidget(Panel("pidHeading", Row({new TextLabel("PID"), pidBase_, kStretch})), 0, 2);
    grid->addWidget(ratesHeading_, 0, 3);
    grid->addWidget(priorityHeading_, 0, 4);
    // Grid row 0 holds the headings, so the table row with number index lands in grid row index +
    // 1.
    for (int index = 0; index < kRowCount; ++index) {
        const RowInfo& info = kRows[index];
        TableControls& row = rows_[index];
        const QString name = kNames[index];
        const TableRow table = static_cast<TableRow>(index);
        row.label = new TextLabel(info.label);
        grid->addWidget(row.label, index + 1, 0);
        const auto refresh = [this] { sheet_.Refresh(); };
        if (info.source) {
            // These lists decide more than their own value. CAT on auto fixes its PID, for
            // example, and EITactual (pf) decides the schedule row and can decide the EITother
            // rows. PAT and TDT/TOT decide nothing else on the page, so a choice there isn't
            // reported.
            const bool reacts = table == TableRow::Cat || table == TableRow::SdtActual ||
                                table == TableRow::SdtOther || table == TableRow::Nit ||
                                table == TableRow::EitActualPf || table == TableRow::EitOtherPf;
            // The list starts empty because its items depend on the processing switches;
            // FillTableSourceCombo rebuilds it at each show.
            row.source = MakeCombo(name + "Source", {}, reacts ? Action(refresh) : Action());
            grid->addWidget(row.source, index + 1, 1);
        }
        if (info.pid) {
            row.pid = MakeEdit(name + "Pid", 5);
            grid->addWidget(row.pid, index + 1, 2);
        }
        if (info.rate) {
            row.rate = MakeEdit(name + "Rate", 5);
            grid->addWidget(row.rate, index + 1, 3);
        }
        if (info.priority) {
            row.priority =
                MakeCombo(name + "Priority", {}, table == TableRow::EitOtherPf ? Action(refresh) : Action());
            grid->addWidget(row.priority, index + 1, 4);
        }
        // PMT has no source list, so its label leads to the rate field instead.
        row.label->setBuddy(row.source ? static_cast<QWidget*>(row.source) : row.rate);
    }
    // CAT has no priority list, which leaves column 4 of its row free for its own switch and
    // button.
    grid->addWidget(Panel("catRow", Row({catConfiguration_, catButton_, kStretch})),
                    static_cast<int>(TableRow::Cat) + 1, 4);
    grid->setColumnStretch(5, 1);

    // What the card makes itself, or what one setting decides for all, can't be edited.
    for (const TableRow fixed :
         {TableRow::Time, TableRow::Pat, TableRow::SdtActual, TableRow::SdtOther, TableRow::Bat,
          TableRow::EitActualSch, TableRow::EitOtherPf, TableRow::EitOtherSch})
        At(fixed).pid->setEnabled(false);
    // Each of these follows another row: BAT follows SDTactual, EITactual (sch) follows EITactual
    // (pf), and EITother (sch) takes its source and priority from EITother (pf) and its rate from
    // EITactual (sch).
    for (QWidget* fixed : std::initializer_list<QWidget*>{
             At(TableRow::Bat).source, At(TableRow::EitActualSch).source, At(TableRow::EitOtherSch).source,
             At(TableRow::EitOtherSch).rate, At(TableRow::EitOtherSch).priority})
        fixed->setEnabled(false);
    // textEdited is sent for typing but not for setText, so showing the page doesn't count as a
    // change of the NIT PID.
    connect(At(TableRow::Nit).pid, &QLineEdit::textEdited, this, [this] {
        if (output_ == 0)
            sheet_.NitChanged();
    });
    // Other rows repeat these two values: the EIT PID appears in all four EIT rows, and the
    // schedule rate is also that of EITother (sch).
    for (QLineEdit* edit : {At(TableRow::EitActualPf).pid, At(TableRow::EitActualSch).rate})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished also comes when the field merely loses the focus. setText clears the
            // modified mark, so a refresh follows only if the user has typed since the field was
            // last filled.
            if (edit->isModified())
                sheet_.Refresh();
        });

    QGroupBox* switches = Group(
        "SI-/PSI-Configuration",
        Column({Row({siBuffering_, siProcessing_, kStretch}), Row({nitBuffering_, nitProcessing_, kStretch}),
                Row({eitBuffering_, eitProcessing_, kStretch}), Row({loadTsr_, saveTsr_, kStretch})}));
    QGroupBox* tables = Group("Configuration of the SI-/PSI-Tables",
                              Column({grid, Row({rateMode_, standardRates_, kStretch})}));
    QGroupBox* ids =
        Group("TS-Identification",
              Row({Form({{"TS-ID:", tsId_}, {"ON-ID:", onId_}}), idBase_, manualIds_, kStretch}));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(switches);
    layout->addWidget(tables);
    layout->addWidget(ids);
    layout->addStretch(1);
}

// Rebuilds the source list of a row and selects the item for value, an input counted from 1 or 0
// for none. "auto" is offered only while the processing is on, so the same 0 shows "auto" then and
// input A otherwise. The row must have a source list, which PMT doesn't.
void TsrConfigurationPage::FillTableSourceCombo(TableRow row, int value, bool processingOn) {
    QComboBox* combo = At(row).source;
    combo->clear();
    // None set shows input A; a source that the list lacks shows no item and is stored as 0, none set.
    const std::optional<int> noneSetShowsA = value == 0 ? std::optional(1) : std::nullopt;
    switch (row) {
    case TableRow::Pat:
    case TableRow::SdtActual:
    case TableRow::Bat:
        // With SI processing on, the stored value plays no part: "auto" is the one item and is
        // selected outright.
        if (processingOn) {
            combo->addItem("auto", 0);
            combo->setCurrentIndex(0);
        } else {
            AddInputItems(combo);
            SelectOr(combo, value, noneSetShowsA);
        }
        // The BAT list was disabled by the constructor and stays so, because the BAT source
        // follows SDTactual.
        if (row != TableRow::Bat)
            combo->setEnabled(!processingOn);
        return;
    case TableRow::Cat:
    case TableRow::EitActualPf:
    case TableRow::EitActualSch:
        if (processingOn)
            combo->addItem("auto", 0);
        AddInputItems(combo);
        // With processing on, a value of 0 finds the "auto" item by itself and needs no fallback.
        SelectOr(combo, value, processingOn ? std::nullopt : noneSetShowsA);
        return;
    case TableRow::Nit:
        if (CableNit()) {
            combo->addItem("statisch", static_cast<int>(TableSource::StaticNit));
            combo->addItem("dynamisch", static_cast<int>(TableSource::DynamicNit));
            // The project's NIT flag picks the item, not the value passed in. Index 0 is the
            // static item and 1 the dynamic one, so the order of the two addItem calls matters.
            combo->setCurrentIndex(context_.project.projectData.nitFlags.Has(NitFlag::Dynamic) ? 1 : 0);
            combo->setEnabled(false);
        } else {
            AddInputItems(combo);
            SelectValue(combo, value);
            // This holds for output A; ShowNitRow disables the list again for the other outputs.
            combo->setEnabled(true);
        }
        return;
    case TableRow::Time:
        AddInputItems(combo);
        SelectOr(combo, value, noneSetShowsA);
        return;
    case TableRow::SdtOther:
    case TableRow::EitOtherPf:
    case TableRow::EitOtherSch:
        if (processingOn) {
            // SDTother is enabled here because nothing else does it. For EITother (pf),
            // ShowSiConfigPage decides before it calls this method, and EITother (sch) is left
            // disabled.
            if (row == TableRow::SdtOther)
                combo->setEnabled(true);
            combo->addItem("auto", 0);
            AddInputItems(combo);
            if (GlobalProcessing()) {
                combo->addItem("global", kGlobal);
                // Has the last word for EITother (pf) too, because ShowSiConfigPage enables that
                // list before it fills it.
                combo->setEnabled(false);
            }
            // Values 1 to 4 are inputs and 0 is "auto"; anything larger is taken as global, so a 6
            // looks for the global item rather than for an item of its own.
            SelectOr(combo, value > kStreamInputCount ? kGlobal : value, std::nullopt);
        } else {
            combo->setEnabled(false);
            AddInputItems(combo);
            // Without processing there is neither "auto" nor "global", so any value that isn't an
            // input shows input A.
            SelectOr(combo, value, 1);
        }
        return;
    default: return;
    }
}

void TsrConfigurationPage::ShowTablePid(TableRow row, Le16& pid, bool enabled) {
    if (QLineEdit* edit = At(row).pid) {
        edit->setText(FormatId(Hex(), pid));
        // Just these three rows have a PID that the user may type. For the others enabled is
        // ignored, and the field stays disabled as the constructor left it.
        if (row == TableRow::Cat || row == TableRow::Nit || row == TableRow::EitActualPf)
            edit->setEnabled(enabled);
    }
}

// Works out what is visible from the check boxes and the rate mode, not from the record, so those
// must be set before the call. A processing switch is shown only along with its buffering switch,
// and rate fields only in manual mode. The TDT/TOT row is in none of the lists and isn't touched
// here.
void TsrConfigurationPage::ShowTsrPageControls() {
    const bool b = siBuffering_->isChecked();
    const bool c = siProcessing_->isChecked();
    const bool e = eitBuffering_->isChecked();
    const bool p = eitProcessing_->isChecked();
    const bool m = rateMode_->currentIndex() == 1;
    siProcessing_->setVisible(b);
    eitProcessing_->setVisible(e);
    for (const TableRow row : {TableRow::Pat, TableRow::Pmt, TableRow::Cat, TableRow::SdtActual,
                               TableRow::SdtOther, TableRow::Bat})
        ShowTableRow(At(row), b, b && m);
    for (const TableRow row :
         {TableRow::EitActualPf, TableRow::EitActualSch, TableRow::EitOtherPf, TableRow::EitOtherSch})
        ShowTableRow(At(row), e, e && m);
    ShowNitRowControls();
    catConfiguration_->setVisible(b && c);
    catButton_->setVisible(b && c);
    // ShowSiConfigPage may hide these again later, when the EITother source leaves nothing to
    // prioritise.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             priorityHeading_, At(TableRow::EitOtherPf).priority, At(TableRow::EitOtherSch).priority})
        widget->setVisible(e && p);
}

// What the NIT buffering shows: the NIT processing, the NIT row, and with the other buffering switches the
// rate mode.
void TsrConfigurationPage::ShowNitRowControls() {
    const bool n = nitBuffering_->isChecked();
    nitProcessing_->setVisible(n);
    ShowTableRow(At(TableRow::Nit), n, n && rateMode_->currentIndex() == 1);
    // The rate mode serves the SI, NIT and EIT rows together, so it goes only when all three
    // bufferings are off.
    for (QWidget* widget : std::initializer_list<QWidget*>{ratesHeading_, rateMode_, standardRates_})
        widget->setVisible(siBuffering_->isChecked() || n || eitBuffering_->isChecked());
}

// The other outputs' fields keep what the user typed into them: a change of output A's NIT settings changes
// their NIT rows alone.
void TsrConfigurationPage::ShowNitRows() {
    SiConfigRecord& si = stream_.siConfig[output_];
    // A cable NIT forces both boxes on whatever the record says.
    nitBuffering_->setChecked(si.switches.Has(NitBuffering) || CableNit());
    nitProcessing_->setChecked(si.switches.Has(NitProcessing) || CableNit());
    ShowNitRowControls();
    ShowNitRow();
}

void TsrConfigurationPage::ShowNitRow() {
    SiConfigRecord& si = stream_.siConfig[output_];
    FillTableSourceCombo(TableRow::Nit, SourceOf(si.nit.source), siProcessing_->isChecked());
    // Writes to the record, not just to the field: a PID of 0 counts as not set, and a cable NIT
    // replaces any PID with the standard one.
    if (si.nit.pid == 0 || CableNit())
        si.nit.pid = kNitPid;
    ShowTablePid(TableRow::Nit, si.nit.pid, !CableNit());
    // Must come after the list is filled and the PID shown, since both of those can enable their
    // control. Outputs B, C and D take their NIT from output A.
    if (output_ != 0) {
        At(TableRow::Nit).source->setEnabled(false);
        At(TableRow::Nit).pid->setEnabled(false);
    }
}

// The input that feeds the output whole, else the output's own.
int TsrConfigurationPage::FeedingInput() const {
    // The result counts from 1 like a source word. With no input flagged, output B gives 2; with
    // input C flagged, it gives 3. If several are flagged, the first wins.
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (stream_.serviceFilter[output_][input].flags.Has(FilterFlag::Drop))
            return input + 1;
    }
    return output_ + 1;
}

// Brings the page in line with the record and, on the way, the record in line with its own rules.
// Switches and rate mode come first because the visibility and the lists are derived from the
// check boxes. After that, a source that other rows follow is settled before the rows that follow
// it.
void TsrConfigurationPage::ShowSiConfigPage() {
    SiConfigRecord& si = stream_.siConfig[output_];
    RepetitionRateRecord& rates = stream_.repetitionRates[output_];
    loadTsr_->setVisible(output_ < kFirstExtensionChannel);
    saveTsr_->setVisible(output_ < kFirstExtensionChannel);

    siBuffering_->setChecked(si.switches.Has(SiBuffering));
    siProcessing_->setChecked(si.switches.Has(SiProcessing));
    nitBuffering_->setChecked(si.switches.Has(NitBuffering) || CableNit());
    nitProcessing_->setChecked(si.switches.Has(NitProcessing) || CableNit());
    eitBuffering_->setChecked(si.switches.Has(EitBuffering));
    eitProcessing_->setChecked(si.switches.Has(EitProcessing));
    catConfiguration_->setChecked(si.switches.Has(CatConfiguration));
    // Output A decides the NIT switches for the other outputs, so their boxes are for display.
    nitBuffering_->setEnabled(output_ == 0);
    nitProcessing_->setEnabled(output_ == 0);
    catButton_->setEnabled(si.switches.Has(CatConfiguration));
    rateMode_->setCurrentIndex(rates.mode.Has(RepetitionMode::Manual) ? 1 : 0);
    ShowTsrPageControls();

    // The labels and the numbers are written in the same base, the one ParseHexOrDecimal will read
    // them in. Were the base changed without showing the page again, a decimal "0017" would be
    // stored as 23.
    idBase_->setText(Hex() ? "hex.\n\nhex." : "dez.\n\ndez.");
    pidBase_->setText(Hex() ? "[hex]" : "[dez]");
    const OutputIdOverrideRecord& ids = stream_.idOverride[output_];
    tsId_->setText(FormatId(Hex(), ids.tsId));
    onId_->setText(FormatId(Hex(), ids.onId));
    // The fields open up only once the record holds the override, not at the moment the box is
    // clicked.
    tsId_->setEnabled(ids.on != 0);
    onId_->setEnabled(ids.on != 0);
    manualIds_->setChecked(ids.on != 0);

    const bool siOn = siProcessing_->isChecked();
    const bool eitOn = eitProcessing_->isChecked();
    const int feeding = FeedingInput();
    // The store before this show found SI processing on and so wrote 0, meaning auto, for these
    // tables. They now get the feeding input, so that lists without an "auto" item have a real
    // input to select. The exchange clears the flag, so later shows keep what the user picks.
    if (std::exchange(siProcessingWasOn_, false)) {
        si.pat.source.SetRaw(feeding);
        si.sdtActual.source.SetRaw(feeding);
        si.bat.source.SetRaw(feeding);
        // The CAT can have an input of its own even under processing, so it is replaced only if it
        // has none. While processing is still on, its auto is a valid choice and stays.
        if (!siOn && SourceInput(si.cat.source) < 0)
            si.cat.source.SetRaw(feeding);
    }

    FillTableSourceCombo(TableRow::Pat, SourceOf(si.pat.source), siOn);
    si.pat.pid = kPatPid;
    ShowTablePid(TableRow::Pat, si.pat.pid, false);
    // A source beyond input D, which a file or a card can hold, counts as "auto", as everywhere: the list
    // shows it so and the page stores it so, rather than showing no item and storing "auto" regardless.
    const int catInput = SourceInput(si.cat.source) + 1;
    FillTableSourceCombo(TableRow::Cat, catInput, siOn);
    if (si.cat.pid == 0)
        si.cat.pid = kCatPid;
    // On auto the CAT goes out on its standard PID, so a PID typed earlier is overwritten and the
    // field locked. With an input chosen, the user's PID stays and can be edited.
    const bool catFixed = catInput == 0 && siOn;
    if (catFixed)
        si.cat.pid = kCatPid;
    ShowTablePid(TableRow::Cat, si.cat.pid, !catFixed);
    ShowNitRow();

    FillTableSourceCombo(TableRow::SdtActual, SourceOf(si.sdtActual.source), siOn);
    si.sdtActual.pid = kSdtPid;
    ShowTablePid(TableRow::SdtActual, si.sdtActual.pid, false);
    // Without processing, SDTother comes from wherever SDTactual does; with global processing it
    // is global. Otherwise the stored choice stands. This has to be settled before the list is
    // filled from it.
    if (!siOn)
        si.sdtOther.source = si.sdtActual.source;
    else if (GlobalProcessing())
        si.sdtOther.source.SetRaw(kGlobal);
    FillTableSourceCombo(TableRow::SdtOther, SourceOf(si.sdtOther.source), siOn);
    si.sdtOther.pid = kSdtPid;
    ShowTablePid(TableRow::SdtOther, si.sdtOther.pid, false);
    FillTableSourceCombo(TableRow::Bat, SourceOf(si.bat.source), siOn);
    si.bat.pid = kSdtPid;
    ShowTablePid(TableRow::Bat, si.bat.pid, false);

    // The same one-time replacement as for the SI tables. SetRaw sets the whole word, so the
    // priority of EITother (pf) is cleared along with its source.
    if (std::exchange(eitProcessingWasOn_, false)) {
        si.eitActualPf.source.SetRaw(feeding);
        si.eitActualSchedule.source.SetRaw(feeding);
        si.eitOtherPf.source.SetRaw(feeding);
    }
    FillTableSourceCombo(TableRow::EitActualPf, SourceOf(si.eitActualPf.source), eitOn);
    if (si.eitActualPf.pid == 0)
        si.eitActualPf.pid = kEitPid;
    // As with the CAT, auto under processing fixes the PID and locks the field.
    const bool eitFixed = SourceOf(si.eitActualPf.source) == 0 && eitOn;
    if (eitFixed)
        si.eitActualPf.pid = kEitPid;
    ShowTablePid(TableRow::EitActualPf, si.eitActualPf.pid, !eitFixed);
    // The schedule has no setting of its own on this page; it takes the source and the PID of the
    // pf row.
    si.eitActualSchedule.source = si.eitActualPf.source;
    FillTableSourceCombo(TableRow::EitActualSch, SourceOf(si.eitActualSchedule.source), eitOn);
    si.eitActualSchedule.pid = si.eitActualPf.pid;
    ShowTablePid(TableRow::EitActualSch, si.eitActualSchedule.pid, false);

    // Replaces the selection and keeps the rest of the word, so the priority survives a change of
    // source. For example, 0x23 with a low part of 1 becomes 0x21.
    const auto setLow = [](Flags<TableSource>& word, int low) {
        word.SetRaw(static_cast<std::uint16_t>((word.Raw() & ~kLowNibble) | (low & kLowNibble)));
    };
    QComboBox* otherPf = At(TableRow::EitOtherPf).source;
    // Without EIT processing, EITother takes the input of EITactual.
    if (!eitOn) {
        setLow(si.eitOtherPf.source, si.eitActualPf.source.Raw());
        si.eitOtherSchedule.source = si.eitOtherPf.source;
    } else {
        // Any option set in the mode word makes both EITother sources global, while their priority
        // bits stay.
        if (stream_.mode.options.Raw() != 0) {
            setLow(si.eitOtherPf.source, kGlobal);
            setLow(si.eitOtherSchedule.source, kGlobal);
        }
        // EITother can be chosen freely only while EITactual is on auto or an option is set. Once
        // EITactual names an input, both EITother rows follow it and the list is locked.
        if (SourceOf(si.eitActualPf.source) == 0 || stream_.mode.options.Raw() != 0) {
            otherPf->setEnabled(true);
        } else {
            setLow(si.eitOtherPf.source, si.eitActualPf.source.Raw());
            si.eitOtherSchedule.source = si.eitOtherPf.source;
            otherPf->setEnabled(false);
        }
    }
    FillTableSourceCombo(TableRow::EitOtherPf, si.eitOtherPf.source.Raw() & kLowNibble, eitOn);
    FillTableSourceCombo(TableRow::EitOtherSch, si.eitOtherSchedule.source.Raw() & kLowNibble, eitOn);
    At(TableRow::EitOtherSch).source->setEnabled(false);
    si.eitOtherPf.pid = si.eitActualPf.pid;
    si.eitOtherSchedule.pid = si.eitActualPf.pid;
    ShowTablePid(TableRow::EitOtherPf, si.eitOtherPf.pid, false);
    ShowTablePid(TableRow::EitOtherSch, si.eitOtherSchedule.pid, false);

    // The priority matters here only for a source on auto; with an input or global chosen, it is
    // hidden. This must come after ShowTsrPageControls, which makes the lists visible whenever the
    // EIT is buffered and processed.
    if (eitOn && siOn && (si.eitOtherPf.source.Raw() & kLowNibble) != 0) {
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 priorityHeading_, At(TableRow::EitOtherPf).priority, At(TableRow::EitOtherSch).priority})
            widget->hide();
    }
    for (const auto& [row, word] : {std::pair{TableRow::EitOtherPf, &si.eitOtherPf.source},
                                    std::pair{TableRow::EitOtherSch, &si.eitOtherSchedule.source}}) {
        QComboBox* priority = At(row).priority;
        priority->clear();
        AddInputItems(priority);
        // A priority of 2 selects input B. With 0, none set, the list shows input A, and the next
        // store then writes that as the priority.
        const int input = word->Field(TableSource::PriorityInput);
        SelectOr(priority, input, input == 0 ? std::optional(1) : std::nullopt);
    }

    // The items of this list don't depend on eitOn; a source of 0 shows input A.
    FillTableSourceCombo(TableRow::Time, si.timeSource.Raw(), eitOn);
    At(TableRow::Time).pid->setText(FormatId(Hex(), kTimePid));

    for (const RateInfo& rate : kRates) {
        Le16& field = rates.*rate.field;
        // A stored PAT rate of 0 or 600 becomes 200, since its maximum is 500. This is done in
        // manual and automatic mode alike, so every rate field has a usable number when it
        // appears.
        if (field == 0 || field > rate.maximum)
            field = rate.standard;
        At(rate.row).rate->setText(QString::number(field));
    }
}

// Stores sources first, then switches, PIDs, IDs and rates. Returns false at the first text
// refused; what was stored before that point remains in the record. afterToggle tells that the
// call follows a click on a processing switch.
bool TsrConfigurationPage::StoreSiConfigPage(bool afterToggle) {
    SiConfigRecord& si = stream_.siConfig[output_];
    // After a click on a processing switch, the lists still show what they showed before it.
    const bool siOn = afterToggle ? si.switches.Has(SiProcessing) : siProcessing_->isChecked();
    // The record still holds the switches from before the click, because they are written further
    // down. Reading the check boxes instead would match the old lists with the new state.
    const bool eitOn = afterToggle ? si.switches.Has(EitProcessing) : eitProcessing_->isChecked();
    // Tells the next show which processing was on before the click. A store that doesn't follow a
    // toggle clears both flags.
    siProcessingWasOn_ = afterToggle && siOn;
    eitProcessingWasOn_ = afterToggle && eitOn;
    const auto selected = [](QComboBox* combo) { return SelectedValue(combo).value_or(0); };

    si.pat.source.SetRaw(siOn ? 0 : selected(At(TableRow::Pat).source));
    const int catInput = selected(At(TableRow::Cat).source);
    // An input is stored together with the CatFromInput bit, while auto is a plain 0 without it.
    si.cat.source.SetRaw(static_cast<std::uint16_t>(
        catInput == 0 ? 0 : catInput | static_cast<int>(TableSource::CatFromInput)));
    // The input chosen for the CAT passes its CA system IDs and operator IDs on to all inputs of
    // this output. With input B chosen, catInput is 2 and the entries at index 1 are copied; the
    // lists that the other inputs had are overwritten.
    if (catInput > 0) {
        for (int input = 0; input < kStreamInputCount; ++input) {
            stream_.caSystemIds[output_][input] = stream_.caSystemIds[output_][catInput - 1];
            stream_.operatorIds[output_][input] = stream_.operatorIds[output_][catInput - 1];
        }
    }
    if (output_ == 0) {
        const ProjectDataRecord& network = context_.project.projectData;
        if (CableNit())
            si.nit.source.SetRaw(static_cast<std::uint16_t>(
                network.nitFlags.Has(NitFlag::Dynamic) ? TableSource::DynamicNit : TableSource::StaticNit));
        else
            si.nit.source.SetRaw(selected(At(TableRow::Nit).source));
        // Output A's NIT is the NIT of every output the card has; those it lacks keep theirs.
        for (int other = 1; other < kStreamOutputCount; ++other) {
            if (stream_.mode.HasOutput(other))
                stream_.siConfig[other].nit.source = si.nit.source;
        }
    }
    si.sdtActual.source.SetRaw(siOn ? 0 : selected(At(TableRow::SdtActual).source));
    // The same rule as in ShowSiConfigPage: SDTother has a source of its own only under
    // processing.
    if (!siOn)
        si.sdtOther.source = si.sdtActual.source;
    else
        si.sdtOther.source.SetRaw(static_cast<std::uint16_t>(OtherSource(At(TableRow::SdtOther).source)));
    // The BAT list is never editable, so its word is taken from SDTactual rather than from the
    // list.
    si.bat.source = si.sdtActual.source;
    si.eitActualPf.source.SetRaw(selected(At(TableRow::EitActualPf).source));
    si.eitActualSchedule.source = si.eitActualPf.source;
    // While the EIT is processed the word is the selection, and then the priority; a bit 7 that a file or the
    // card left in it goes. Without processing the list shows no choice, and the word keeps what it holds.
    if (eitOn)
        si.eitOtherPf.source.SetRaw(static_cast<std::uint16_t>(OtherSource(At(TableRow::EitOtherPf).source)));
    // A priority or time source that its list lacks shows no item and is stored as 0: no priority, auto.
    const std::uint16_t otherPf = si.eitOtherPf.source.Raw();
    const int priority = SelectedValue(At(TableRow::EitOtherPf).priority).value_or(0);
    // 0x8F keeps bits 0 to 3 and bit 7 and makes room for the priority in bits 4 to 6. For
    // example, 0x12 with priority 3 becomes 0x32: still input B, now with input C as priority.
    si.eitOtherPf.source.SetRaw(static_cast<std::uint16_t>((otherPf & 0x8F) | (priority << 4)));
    si.eitOtherSchedule.source = si.eitOtherPf.source;
    si.timeSource.SetRaw(static_cast<std::uint16_t>(SelectedValue(At(TableRow::Time).source).value_or(0)));

    // Built from an empty word, so bits other than the seven switches set here don't survive the
    // store.
    Flags<SiSwitch> switches;
    if (output_ != 0) {
        // Output A's page owns these two, so they are carried over from the record and not read
        // from this page's boxes.
        switches.Set(NitProcessing, si.switches.Has(NitProcessing));
        switches.Set(NitBuffering, si.switches.Has(NitBuffering));
    }
    switches.Set(SiBuffering, siBuffering_->isChecked());
    switches.Set(SiProcessing, siProcessing_->isChecked());
    switches.Set(EitBuffering, eitBuffering_->isChecked());
    switches.Set(EitProcessing, eitProcessing_->isChecked());
    switches.Set(CatConfiguration, catConfiguration_->isChecked());
    if (output_ == 0) {
        switches.Set(NitBuffering, nitBuffering_->isChecked());
        switches.Set(NitProcessing, nitProcessing_->isChecked());
        for (int other = 1; other < kStreamOutputCount; ++other) {
            if (!stream_.mode.HasOutput(other))
                continue;
            // Written straight into the other outputs' records, because their own pages only carry
            // these switches over.
            stream_.siConfig[other].switches.Set(NitBuffering, switches.Has(NitBuffering));
            stream_.siConfig[other].switches.Set(NitProcessing, switches.Has(NitProcessing));
        }
    }
    // Assigned only now, since the code above still needed the old switches.
    si.switches = switches;

    Prompter& prompter = context_.prompter;
    if (!ParseHexOrDecimal(prompter, Hex(), At(TableRow::Cat).pid->text(), si.cat.pid))
        return false;
    if (output_ == 0) {
        if (!ParseHexOrDecimal(prompter, Hex(), At(TableRow::Nit).pid->text(), si.nit.pid))
            return false;
        // Reached only when the PID was accepted, so a refused text doesn't spread to the other
        // outputs.
        for (int other = 1; other < kStreamOutputCount; ++other) {
            if (stream_.mode.HasOutput(other))
                stream_.siConfig[other].nit.pid = si.nit.pid;
        }
    }
    // Each output keeps an EIT PID of its own.
    if (!ParseHexOrDecimal(prompter, Hex(), At(TableRow::EitActualPf).pid->text(), si.eitActualPf.pid))
        return false;
    si.eitActualSchedule.pid = si.eitActualPf.pid;
    si.eitOtherPf.pid = si.eitActualPf.pid;

    OutputIdOverrideRecord& ids = stream_.idOverride[output_];
    ids.on = manualIds_->isChecked() ? 1 : 0;
    // The IDs are read only while the override is on; when it is off, the stored ones stay for the
    // next time. A refused TS-ID ends the check before the ON-ID is looked at, so there is one
    // warning at most.
    if (ids.on != 0 && (!ParseHexOrDecimal(prompter, Hex(), tsId_->text(), ids.tsId) ||
                        !ParseHexOrDecimal(prompter, Hex(), onId_->text(), ids.onId)))
        return false;

    RepetitionRateRecord& rates = stream_.repetitionRates[output_];
    const bool manual = rateMode_->currentIndex() == 1;
    rates.mode.Set(RepetitionMode::Manual, manual);
    // In automatic mode the rate fields aren't read, and the record keeps its manual rates.
    if (!manual)
        return true;
    const auto check = [&](TableRow row, Le16 RepetitionRateRecord::*field, int maximum) {
        return CheckRepeatRate(kRows[static_cast<int>(row)].label, At(row).rate->text(), maximum,
                               rates.*field);
    };
    // Rates are checked only for tables whose buffering is on, since the fields of the others are
    // hidden and the user couldn't correct them. The chain stops at the first bad rate, which
    // gives a single warning.
    if (siBuffering_->isChecked() && !(check(TableRow::Pat, &RepetitionRateRecord::pat, 500) &&
                                       check(TableRow::Pmt, &RepetitionRateRecord::pmt, 500) &&
                                       check(TableRow::Cat, &RepetitionRateRecord::cat, 500) &&
                                       check(TableRow::Bat, &RepetitionRateRecord::bat, 10000) &&
                                       check(TableRow::SdtActual, &RepetitionRateRecord::sdtActual, 2000) &&
                                       check(TableRow::SdtOther, &RepetitionRateRecord::sdtOther, 10000)))
        return false;
    if (nitBuffering_->isChecked() && !check(TableRow::Nit, &RepetitionRateRecord::nit, 10000))
        return false;
    if (eitBuffering_->isChecked()) {
        if (!check(TableRow::EitActualPf, &RepetitionRateRecord::eitActualPf, 2000) ||
            !check(TableRow::EitActualSch, &RepetitionRateRecord::eitActualSchedule, 10000))
            return false;
        // The rate field of EITother (sch) is locked, so its rate is taken from EITactual (sch)
        // once that has passed its check.
        rates.eitOtherSchedule = rates.eitActualSchedule;
        if (!check(TableRow::EitOtherPf, &RepetitionRateRecord::eitOtherPf, 10000))
            return false;
    }
    return true;
}

bool TsrConfigurationPage::CheckRepeatRate(const QString& name, const QString& text, int maximum,
                                           Le16& field) {
    // Takes the number at the start and ignores what follows: "200 ms" gives 200.
    static const QRegularExpression kNumber(R"(^\s*([+-]?\d+))");
    const QRegularExpressionMatch match = kNumber.match(text);
    // A text without a number becomes -1, and a number too long for 64 bits converts to 0. Both
    // lie below the lower limit, so they are refused like any other value out of range.
    const qint64 value = match.hasMatch() ? match.captured(1).toLongLong() : -1;
    if (value >= kFirstRate && value <= maximum) {
        // Written only when accepted; a refused text leaves the earlier rate in the record. The
        // largest maximum, 10000, fits into 16 bits.
        field = static_cast<std::uint16_t>(value);
        return true;
    }
    context_.prompter.Warn(
        QString("Die Wiederholrate der %1 von HF-Ausgang %2 ist ungültig!\n\nGültiger Bereich : 25...%3 ms")
            .arg(name, PortLetter(output_))
            .arg(maximum),
        "Information");
    return false;
}

// The network dialog's cable NIT needs the card to buffer and process the NIT.
void TsrConfigurationPage::CheckNitProcessingLocked(const QString& what) {
    // With a cable NIT the click is only answered with a message. The box isn't set back here; the
    // next show checks it again, because it counts CableNit() as switched on.
    if (!CableNit()) {
        sheet_.NitChanged();
        return;
    }
    context_.prompter.Inform(
        what +
            "' kann nicht deaktiviert werden!\n\nEs wurde eine statische/dynamische NIT im Dialog "
            "'Netzwerk (NIT)' konfiguriert!\n",
        "Information");
}

// Changes the texts only. The record gets the values at the next store in manual mode, through the
// same checks as typed ones.
void TsrConfigurationPage::SetStandardRepeatRates() {
    for (const RateInfo& rate : kRates)
        At(rate.row).rate->setText(QString::number(rate.standard));
}

}  // namespace nexo
