#include "cards/router/input_page.h"

#include "cards/router/router_status.h"
#include "cards/routing/offline_routing.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/channel_controls.h"
#include "cards/window/form_grid.h"
#include "cards/window/output_tabs.h"
#include "ui/card_combos.h"

namespace nexo {
namespace {

constexpr int kProgramNameLength = 20;

}  // namespace

// The controls of one input. Tuner rows exist for inputs A and B only.
struct Karte_Router_Page::Input {
    QGroupBox* group = nullptr;
    QLineEdit* programName = nullptr;  // of an ASI input
    std::vector<QWidget*> tunerFields;
    std::vector<QWidget*> followActive;  // enabled while the frontend is active
    QCheckBox* active = nullptr;
    QCheckBox* lock = nullptr;
    CLabel* status = nullptr;
};

Karte_Router_Page::Karte_Router_Page(Context& context, SlotId slot, std::function<void(int)> checkSignal)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      checkSignal_(std::move(checkSignal)),
      // A switch of the base stores the identifiers typed, in the base they were shown in.
      ids_(context.project.hexDisplay, bindings_, {.decimalDigits = 4, .switchStores = true}),
      errorInfo_(MakeButton("errorInfo", "Error info",
                            [this] { ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Frontend); })) {
    auto* grid = new QGridLayout;
    for (int input = 0; input < kStreamInputCount; ++input)
        grid->addWidget(MakeInputGroup(input), input / 2, input % 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(Row({kStretch, errorInfo_}));
    layout->addStretch(1);
    errorInfo_->hide();
}

Karte_Router_Page::~Karte_Router_Page() = default;

QGroupBox* Karte_Router_Page::MakeInputGroup(int input) {
    auto& controls = *inputs_.emplace_back(std::make_unique<Input>());
    const bool extension = input >= kFirstExtensionChannel;
    static const std::array<const char*, kStreamInputCount> kTitles = {"Input A", "Input B", "Input C (ASI)",
                                                                       "Input D (ASI)"};
    controls.group = new QGroupBox(kTitles[input]);

    ProgramName& name = extension    ? stream_.tuning[input].name
                        : input == 0 ? card_.programNameA
                                     : card_.programNameB;
    controls.programName =
        Suffixed(bindings_.Bind(MakeEdit("programNameEdit", kProgramNameLength), name), input);
    controls.programName->setMaxLength(kProgramNameLength);
    controls.followActive.push_back(controls.programName);

    std::vector<FormRow> rows;
    if (!extension)
        AddTunerRows(rows, controls, input);
    rows.push_back({"Program packet:", controls.programName});

    Flags<InputFlag>& flags = stream_.inputFlags[input];
    controls.active = Suffixed(MakeCheckBox("frontendActive", "Frontend active",
                                            [this, input] { ConfirmDeleteInputPidFilters(input); }),
                               input);
    bindings_.Bind(controls.active, flags, InputFlag::Active);
    controls.lock =
        Suffixed(bindings_.Bind(MakeCheckBox("lock", "Lock on TS-/ ON-ID"), flags, InputFlag::Lock), input);
    QPushButton* quality = Suffixed(
        MakeButton("signalQuality", "Check signal quality", [this, input] { checkSignal_(input); }), input);
    controls.followActive.insert(controls.followActive.end(), {controls.lock, quality});

    Le16& tsId = extension ? stream_.tuning[input].tsId : input == 0 ? card_.tsIdA : card_.tsIdB;
    Le16& onId = extension ? stream_.tuning[input].onId : input == 0 ? card_.onIdA : card_.onIdB;
    const QString letter = PortLetter(input);
    const auto [tsIdEdit, onIdEdit, idBase] =
        ids_.AddPair({"tsId" + letter, "onId" + letter}, "decHex" + letter, IdEdits::kAnyLength, tsId, onId);
    controls.followActive.insert(controls.followActive.end(), {tsIdEdit, onIdEdit, idBase});

    rows.push_back({{}, Panel("switches" + letter, Row({controls.active, controls.lock, kStretch}))});
    const int firstId = static_cast<int>(rows.size());
    rows.push_back({"TS-ID:", tsIdEdit});
    rows.push_back({"ON-ID:", onIdEdit});
    QGridLayout* form = FormGrid(rows);
    // The switch stands beside both identifiers, as it changes how both are written.
    form->addWidget(idBase, firstId, 2, 2, 1, Qt::AlignLeft);
    controls.status = Suffixed(Named<CLabel>("status"), input);
    controls.group->setLayout(Column({form, Form({{"Status:", controls.status}}), Row({kStretch, quality})}));
    return controls.group;
}

// An ASI input keeps the tuning bytes of the tuner it may become again: its name and switches are all that
// the page shows of it.
void Karte_Router_Page::AddTunerRows(std::vector<FormRow>& rows, Input& controls, int input) {
    const Channel channel = input == 0 ? Channel::A : Channel::B;
    bindings_.OnlyWhile([this, input] { return !IsAsi(input); });
    const ChannelControls tuner(context_, slot_, channel, bindings_);
    ChannelFields fields = card_[channel];

    QLabel* programName = Suffixed(tuner.ProgramNameLabel(), input);
    QLineEdit* frequency = Suffixed(tuner.SatIfFrequency(), input);
    QComboBox* satInput = Suffixed(tuner.Input(), input);
    QComboBox* searchMode = Suffixed(MakeCombo("searchMode"), input);
    FillSearchModeCombo(searchMode);
    bindings_.Bind(searchMode, stream_.inputFlags[input], InputFlag::SearchMode);
    QLineEdit* symbolRate = Suffixed(tuner.InputSymbolRate(), input);

    // The card finds the code rate itself.
    QComboBox* codeRate = Suffixed(MakeCombo("codeRate"), input);
    FillViterbiRateCombo(codeRate, true);
    codeRate->setEnabled(false);
    bindings_.Add([codeRate] { codeRate->setCurrentIndex(0); },
                  [fields] {
                      fields.codeRate = CodeRateCode::Auto;
                      return true;
                  });

    rows.insert(rows.end(), {{"Program packet:", programName},
                             {"SAT-IF-Freq.:", frequency, "MHz"},
                             {"Input:", satInput},
                             {"Search mode:", searchMode},
                             {"Symbol rate:", symbolRate, "MS/s"},
                             {"Viterbi rate:", codeRate}});
    bindings_.OnlyWhile({});
    controls.tunerFields = {programName, frequency, satInput, searchMode, symbolRate, codeRate};
    // The installer tunes the router's inputs here, so these follow the frontend alone.
    controls.followActive.insert(controls.followActive.end(), {frequency, satInput, searchMode, symbolRate});
}

void Karte_Router_Page::Load() {
    // Input D is the global stream while the card processes SDT other and EIT other with one ASI input.
    if (!HasInputD())
        stream_.inputFlags[3].Set(InputFlag::Active, false);
    CardPage::Load();
    for (int input = 0; input < kStreamInputCount; ++input) {
        const Input& controls = *inputs_[input];
        for (QWidget* field : controls.tunerFields)
            SetGridRowVisible(field, !IsAsi(input));
        SetGridRowVisible(controls.programName, IsAsi(input));
        EnableInput(controls, controls.active->isChecked());
    }
    inputs_[3]->group->setVisible(HasInputD());
}

// The flags word keeps what the page shows: the switches, and the search mode of a tuner.
bool Karte_Router_Page::StoreRules() {
    for (int input = 0; input < kStreamInputCount; ++input) {
        Flags<InputFlag> shown;
        shown.Set(InputFlag::Active);
        shown.Set(InputFlag::Lock);
        if (!IsAsi(input))
            shown.Set(InputFlag::SearchMode);
        Flags<InputFlag>& flags = stream_.inputFlags[input];
        flags.SetRaw(flags.Raw() & shown.Raw());
    }
    return true;
}

void Karte_Router_Page::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int input = 0; input < kStreamInputCount; ++input) {
        const std::optional<Byte> code = RouterInputStatusCode(status, input);
        if (!code)
            continue;
        const Byte errorInfo = input < kFirstExtensionChannel ? status.tsAuxState[input] : 0;
        const RouterStatusLine line = DescribeRouterStatus(context_.project, slot_, *code, errorInfo, input);
        inputs_[input]->status->setText(line.text);
        inputs_[input]->status->SetFontBold(line.bold);
    }
    errorInfo_->setVisible(HasErrorInfo(status, RouterSide::Input));
}

// Switching an input off empties what the outputs route from it, once the user has agreed.
void Karte_Router_Page::ConfirmDeleteInputPidFilters(int input) {
    const Input& controls = *inputs_[input];
    if (!controls.active->isChecked() && HasRoutingEntries(stream_, input)) {
        if (!context_.prompter.AskOkCancel(
                QString("All PID-Filter for Input %1 will be deleted!").arg(PortLetter(input)), "Information",
                Icon::Information)) {
            controls.active->setChecked(true);
            return;
        }
        ClearRoutesOfInput(stream_, input);
    }
    // A refused value (a symbol rate of 100 MS/s or more) leaves the page as it stands, the refused text
    // editable: showing the page again would put the stored value in place of what the user typed. The
    // controls of the input still follow its box.
    if (Store())
        Load();
    else
        EnableInput(controls, controls.active->isChecked());
}

void Karte_Router_Page::EnableInput(const Input& controls, bool active) const {
    for (QWidget* field : controls.followActive)
        field->setEnabled(active);
}

bool Karte_Router_Page::IsAsi(int input) const {
    return input >= kFirstExtensionChannel || stream_.mode.input[input].Mode() == InputMode::Asi;
}

bool Karte_Router_Page::HasInputD() const {
    return !stream_.mode.options.Has(HardwareOption::GlobalSiProcessing) ||
           stream_.mode.asiMode.Has(AsiModeFlag::TwoAsiInputs);
}

}  // namespace nexo
