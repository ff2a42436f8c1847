#include "hardware/splitter_dialog.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr int kAttenuatorSteps = 32;  // of 0.5 dB

Choices Attenuations() {
    Choices choices;
    for (int step = 0; step <= kAttenuatorSteps; ++step)
        choices.emplace_back(FormatDecimal(step * 5, 1, '.') + " dB", step);
    return choices;
}

Choices Thresholds(int lowest, int highest) {
    Choices choices;
    for (int step = lowest; step <= highest; ++step)
        choices.emplace_back(FormatCurrent(step * kThresholdStep), step);
    return choices;
}

}  // namespace

Fenna_KonfigurationDlg::Fenna_KonfigurationDlg(Context& context, QWidget* parent)
    : Dialog({}, parent), context_(context) {
    const QStringList satellites = ListSatellites(context);
    Body().addLayout(Column(
        {MakeDeviceGroup(), Row({MakeInputGroup(0, satellites), MakeInputGroup(1, satellites)}), progress_}));
    AddButton("read", "Read SAT IF Splitter", [this] {
        if (Run(&SplitterExchange::ReadSatIfSplitter))
            ShowSatIfSplitter();
    });
    AddButton("program", "Program SAT IF Splitter", [this] {
        Store();
        Run(&SplitterExchange::ProgramSatIfSplitter);
    });
    AddCloseButton();
    ShowSatIfSplitter();
}

QGroupBox* Fenna_KonfigurationDlg::MakeDeviceGroup() {
    QStringList names;
    for (int index = 0; index < context_.project.SplitterCount(); ++index)
        names << QString("%1. Fennas - bus address: %2")
                     .arg(index + 1)
                     .arg(context_.project.satIfSplitters[index].busAddress);
    splitters_ = MakeCombo("splitter", Numbered(names), [this] { SelectSatIfSplitter(); });
    SelectValue(splitters_, shown_);
    modules_ = MakeCombo("modules", Numbered({"1", "2"}), [this] { UpdateSplitterControlStates(); });
    return Group(
        "Device configuration",
        Row({splitters_,
             Form({{"SAT-Inputs:", bindings_.Bind(modules_, edited_.flags, SplitterFlag::SecondModule)}}),
             kStretch, version_}));
}

QGroupBox* Fenna_KonfigurationDlg::MakeInputGroup(int input, const QStringList& satellites) {
    const QString letter = input == 0 ? "X" : "Y";
    QFormLayout* form = Form({});
    SatInputRow& row =
        rows_.emplace_back(letter, satellites, Action{}, SatInputRow::SatelliteMatch::Beginning);
    row.AddTo(*form);
    SatInputRecord& satInput = edited_.satInput[input];
    bindings_.Add(
        [this, &row, &satInput, input] {
            row.ShowInput(satInput);
            // The code that showing a band of no entry sets is in the project at once, however the
            // window ends.
            context_.project.satIfSplitters[shown_].satInput[input].bandCode = satInput.bandCode;
        },
        [&] { return row.StoreInput(satInput); });

    SplitterInputSettings& settings = edited_.settings[input];
    QComboBox* attenuator =
        bindings_.Bind(MakeCombo("attenuator" + letter, Attenuations()), settings.attenuator);
    QCheckBox* equaliser =
        bindings_.Bind(MakeCheckBox("equaliser" + letter, "Equaliser"), settings.equaliser);
    QCheckBox* monitoring =
        bindings_.Bind(MakeCheckBox("monitoring" + letter, "Monitoring of remote supply powering",
                                    [this] { UpdateSplitterControlStates(); }),
                       settings.monitoring);
    // A stored threshold that no entry holds, such as a new record's higher one of 0, leaves its list without
    // a selection and is kept: storing the empty selection's position would write a threshold nobody chose.
    QComboBox* lower =
        bindings_.Bind(MakeCombo("lower" + letter, Thresholds(0, 28)), settings.lowerThreshold);
    QComboBox* higher =
        bindings_.Bind(MakeCombo("higher" + letter, Thresholds(2, 30)), settings.higherThreshold);
    inputs_[input] = {
        {attenuator, equaliser, monitoring}, monitoring, {lower, higher}, MakeValueLabel("current" + letter)};

    AddFormRow(form, {"Attenuator:", attenuator});
    form->addRow(equaliser);
    form->addRow(monitoring);
    AddFormRow(form, {"Lower alarm threshold:", lower});
    AddFormRow(form, {"Higher alarm threshold:", higher});
    AddFormRow(form, {"actual remote current:", inputs_[input].current});
    return Group(letter + "-Input", form);
}

bool Fenna_KonfigurationDlg::Store() {
    bindings_.Store();
    context_.project.satIfSplitters[shown_] = edited_;
    return true;
}

void Fenna_KonfigurationDlg::SelectSatIfSplitter() {
    Store();
    shown_ = SelectedValue(splitters_).value_or(shown_);
    ShowSatIfSplitter();
}

void Fenna_KonfigurationDlg::ShowSatIfSplitter() {
    edited_ = context_.project.satIfSplitters[shown_];
    const QString address =
        context_.project.HasBusSystem() ? QString(" ( Bus address: %1 )").arg(edited_.busAddress) : QString();
    setWindowTitle(QString("%1. SAT IF Splitter").arg(shown_ + 1) + address);
    bindings_.Load();
    UpdateSplitterControlStates();
}

void Fenna_KonfigurationDlg::UpdateSplitterControlStates() {
    for (int input = 0; input < std::ssize(inputs_); ++input) {
        const bool present = input <= SelectedValue(modules_);
        for (QWidget* control : inputs_[input].ofModule)
            control->setEnabled(present);
        for (QWidget* threshold : inputs_[input].thresholds)
            threshold->setEnabled(present && inputs_[input].monitoring->isChecked());
    }
}

bool Fenna_KonfigurationDlg::Run(bool (SplitterExchange::*operation)()) {
    const BusyGuard guard(context_.busy);
    const SplitterReadings readings{
        .version =
            [this](DeviceVersion version) {
                version_->setText("Version: " +
                                  BcdToAscii({version.firmware, version.second}).insert(2, '.'));
            },
        .remoteCurrent = [this](int input,
                                int current) { inputs_[input].current->setText(FormatCurrent(current)); },
    };
    SplitterExchange exchange(context_.link, shown_, *progress_, readings);
    const bool done = (exchange.*operation)();
    progress_->Clear();
    return done;
}

}  // namespace nexo
