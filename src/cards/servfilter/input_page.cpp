#include "cards/servfilter/input_page.h"

#include "cards/routing/input_filters.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/servfilter/stream_status.h"
#include "cards/window/channel_lists.h"
#include "cards/window/form_grid.h"
#include "cards/window/value_fields.h"
#include "core/project/card_stream_record.h"
#include "measurement/signal_quality_dialogs.h"
#include "ui/card_combos.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasAsiInputs{196, 250, 252};
constexpr int kAsiNameLength = 20;

QString Suffix(int input) {
    return QChar('A' + input);
}

}  // namespace

Karte_ServFilter_Input::Karte_ServFilter_Input(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      // A switch of the base stores the identifiers typed, in the base they were shown in.
      ids_(context.project.hexDisplay, bindings_,
           {.decimalDigits = 4, .switchStores = true, .switchStored = [this] { CopyInputIds(); }}),
      errorInfo_(MakeButton("errorInfo", "Error info", [this] { ShowErrorInfo(); })) {
    errorInfo_->hide();
    setLayout(Column({Row({MakeInputGroup(0), MakeInputGroup(1)}), Row({kStretch, errorInfo_}), kStretch}));
    bindings_.Add([] {},
                  [this] {
                      CopyInputIds();
                      return true;
                  });
}

// The stream records keep a copy of the identities.
void Karte_ServFilter_Input::CopyInputIds() {
    for (int input = 0; input < 2; ++input) {
        const ConstChannelFields fields = std::as_const(card_)[kBothChannels[input]];
        stream_.tuning[input].tsId = fields.tsId;
        stream_.tuning[input].onId = fields.onId;
    }
}

QGroupBox* Karte_ServFilter_Input::MakeInputGroup(int input) {
    InputControls& controls = inputs_[input];
    const QString suffix = Suffix(input);
    const Channel channel = kBothChannels[input];
    const ChannelFields fields = card_[channel];
    BaseUnitRecord* unit = &context_.project.baseUnits[slot_.unit];

    controls.programName = controls.tuner.AddLabel(MakeValueLabel("programName" + suffix),
                                                   [fields] { return fields.programName.Text(); });
    controls.asiName = controls.asi.Bind(MakeEdit("asiName" + suffix, kAsiNameLength), fields.programName);
    controls.asiName->setMaxLength(kAsiNameLength);
    std::vector<FormRow>& rows = controls.rows;
    rows.push_back({"Program packet:", Panel("programPacket" + suffix,
                                             Row({controls.programName, controls.asiName, kStretch}))});

    QLineEdit* satIf = controls.tuner.Bind(MakeEdit("satIfFrequency" + suffix, 5), fields.inputFrequency,
                                           SatIfFrequencyText(), context_.prompter);
    AddTunerRow(input, "SAT-IF-Freq.:", satIf, "MHz");

    QComboBox* satInput = MakeCombo("input" + suffix);
    FillInputCombo(satInput, unit->unitType, card_.cardType);
    controls.tuner.Bind(
        satInput,
        FieldAccess<int>{
            [this, unit, channel] { return unit->SatInputOf(slot_.slot, channel); },
            [this, unit, channel](int index) { unit->SetSatInputOf(slot_.slot, channel, index); }},
        Unlisted::Kept());
    AddTunerRow(input, "Input:", satInput);

    controls.searchMode = MakeCombo("searchMode" + suffix);
    FillSearchModeCombo(controls.searchMode);
    AddTunerRow(input, "Search mode:", controls.searchMode);

    QLineEdit* symbolRate = controls.tuner.Bind(MakeEdit("symbolRate" + suffix, 6), fields.inputSymbolRate,
                                                InputSymbolRateText(), context_.prompter);
    AddTunerRow(input, "Symbol rate:", symbolRate, "MS/s");

    // The tuners find the code rate themselves.
    QComboBox* viterbi = MakeCombo("viterbiRate" + suffix);
    FillViterbiRateCombo(viterbi, true);
    viterbi->setCurrentIndex(0);
    viterbi->setEnabled(false);
    controls.tuner.Add([] {},
                       [fields] {
                           fields.codeRate = {};
                           return true;
                       });
    AddTunerRow(input, "Viterbi rate:", viterbi);

    const auto [tsId, onId, idBase] = ids_.AddPair({"tsId" + suffix, "onId" + suffix}, "decHex" + suffix,
                                                   IdEdits::kAnyLength, fields.tsId, fields.onId);
    const int firstId = static_cast<int>(rows.size());
    rows.push_back({"TS-ID:", tsId, {}});
    rows.push_back({"ON-ID:", onId, {}});
    QGridLayout* form = FormGrid(rows);
    // The switch stands beside both identifiers, as it changes how both are written.
    form->addWidget(idBase, firstId, 2, 2, 1, Qt::AlignLeft);

    controls.lock = MakeCheckBox("lock" + suffix, "Lock on TS-/ ON-ID");
    controls.active =
        MakeCheckBox("frontendActive" + suffix, "Frontend active", [this, input] { SwitchFrontend(input); });
    QPushButton* signalQuality = MakeButton("signalQuality" + suffix, "Check signal quality",
                                            [this, input] { OpenBitErrorMeasurement(input); });
    controls.status = MakeStatusField("status" + suffix);

    controls.enabledWhenActive = {
        controls.asiName,    satIf,         symbolRate,   satInput, tsId, onId, idBase,
        controls.searchMode, controls.lock, signalQuality};
    return Group("Input " + suffix,
                 Column({form, controls.lock, controls.active, Row({signalQuality, kStretch}),
                         Form({{"Status:", controls.status, {}}}), kStretch}));
}

void Karte_ServFilter_Input::AddTunerRow(int input, const QString& label, QWidget* field,
                                         const QString& unit) {
    inputs_[input].rows.push_back({label, field, unit});
    inputs_[input].tunerFields.push_back(field);
}

void Karte_ServFilter_Input::Load() {
    CardPage::Load();
    const bool tunerA = ShownModeOf(0) != InputMode::Asi;
    ShowInput(0, tunerA);
    const InputMode modeB = ShownModeOf(1);
    ShowInput(1, modeB == InputMode::Satellite || (modeB != InputMode::Asi && tunerA));
}

void Karte_ServFilter_Input::ShowInput(int input, bool tunerShown) {
    InputControls& controls = inputs_[input];
    const Flags<InputFlag> flags = stream_.inputFlags[input];
    const bool asi = ShownModeOf(input) == InputMode::Asi;
    if (asi)
        controls.asi.Load();
    else
        controls.tuner.Load();
    controls.asiName->setVisible(asi);
    controls.programName->setVisible(tunerShown);
    for (QWidget* field : controls.tunerFields)
        SetGridRowVisible(field, tunerShown);
    Unlisted::Kept().Select(controls.searchMode, flags.Field(InputFlag::SearchMode));

    // A TS splitter feeds input B from input A.
    const bool split = input == 1 && stream_.mode.options.Has(HardwareOption::TsSplitter);
    controls.active->setChecked(flags.Has(InputFlag::Active) && !split);
    controls.active->setEnabled(!split);
    controls.lock->setChecked(flags.Has(InputFlag::Lock));
    for (QWidget* widget : controls.enabledWhenActive)
        widget->setEnabled(controls.active->isChecked());
}

bool Karte_ServFilter_Input::StoreRules() {
    return StoreInput(0) && StoreInput(1);
}

// An ASI input keeps its tuning in the card record as it was, and its flags word holds only the two
// switches. A tuner's word holds the search mode too; the page writes every other bit as 0.
bool Karte_ServFilter_Input::StoreInput(int input) {
    InputControls& controls = inputs_[input];
    Flags<InputFlag>& flags = stream_.inputFlags[input];
    const InputMode mode = ModeOf(input);
    const bool tuner = !HasAsiInputs(card_.cardType) || mode == InputMode::Satellite;
    if (tuner ? !controls.tuner.Store() : mode == InputMode::Asi && !controls.asi.Store())
        return false;

    Flags<InputFlag> stored;
    // A search mode that the list lacks (only a card can report one) is kept, as the list can't show it.
    if (tuner)
        stored.SetField(InputFlag::SearchMode,
                        Unlisted::Stored(controls.searchMode, flags.Field(InputFlag::SearchMode)));
    stored.Set(InputFlag::Active, controls.active->isChecked());
    stored.Set(InputFlag::Lock, controls.lock->isChecked());
    flags = stored;
    return true;
}

InputMode Karte_ServFilter_Input::ModeOf(int input) const {
    return stream_.mode.input[input].Mode();
}

// A card without ASI inputs has tuners whatever its mode bytes say, and the page shows, and so stores, the
// tuning of each. Shown as an ASI input, its tuning would be stored from fields never loaded, and the card
// programmed with values that its window did not show.
InputMode Karte_ServFilter_Input::ShownModeOf(int input) const {
    const InputMode mode = ModeOf(input);
    return mode == InputMode::Asi && !HasAsiInputs(card_.cardType) ? InputMode::Satellite : mode;
}

void Karte_ServFilter_Input::ShowStatus() {
    ShowInputStatusLines(std::array{inputs_[0].status, inputs_[1].status}, errorInfo_, context_.project,
                         slot_);
}

// Without its front end an input feeds no output, so its filters go too.
void Karte_ServFilter_Input::SwitchFrontend(int input) {
    QCheckBox* active = inputs_[input].active;
    if (!ConfirmDeleteInputPidFilters(context_.prompter, stream_, input, active->isChecked())) {
        active->setChecked(true);
        return;
    }
    Store();
    Load();
}

void Karte_ServFilter_Input::OpenBitErrorMeasurement(int input) {
    BitfehlermessungDlg measurement(context_, slot_, input, window());
    RunModal(measurement);
    ShowStatus();
}

// The faults of the card's tuners and demodulators, as the card reports them now.
void Karte_ServFilter_Input::ShowErrorInfo() {
    if (ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Frontend))
        ShowStatus();
}

}  // namespace nexo
