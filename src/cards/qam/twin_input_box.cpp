#include "cards/qam/twin_input_box.h"

#include <QRegularExpressionValidator>

#include "cards/window/channel_lists.h"
#include "cards/window/value_fields.h"
#include "ui/card_combos.h"

namespace nexo {
namespace {

using namespace twin;

constexpr int kFreeFrequency = 0;
constexpr int kFirstEightMHzChannel = 3000;  // 0.1 MHz

enum class Bandwidth { Six, Seven, Eight };

QString FormatIdDecHex(unsigned id) {
    return QString::asprintf("%.4u  (%.4X hex)", id, id);
}

}  // namespace

TwinInputBox::TwinInputBox(Context& context, SlotId slot, Channel channel, Bindings& bindings)
    : context_(context),
      slot_(slot),
      channel_(channel),
      bindings_(bindings),
      features_(FeaturesOf(context.project.TypeOf(slot))),
      controls_(context, slot, channel, bindings),
      fields_(context.project.Card(slot)[channel]),
      bytes_(context.project.Card(slot).As<ChannelView>()[channel]) {
    if (features_.HasSatInput()) {
        setTitle("SAT-Input parameters");
        AddSatRows();
        if (features_.layout == Layout::TwoInputsOneOutput && channel == Channel::B)
            AddStreamIdRows();
        return;
    }

    setTitle("Input parameters");
    programName_ = bindings_.Bind(MakeEdit("programName", ProgramName::kMaxLength), fields_.programName);
    AddRows({{"Program packet:", programName_}});
    if (features_.input == Input::Asi)
        AddAsiRows();
    else if (features_.input == Input::Terrestrial)
        AddTerrestrialRows();
    else
        AddCableRows();
}

void TwinInputBox::StoreProgramName() {
    if (programName_)
        fields_.programName.Set(programName_->text());
}

void TwinInputBox::AddSatRows() {
    QLineEdit* frequency = controls_.SatIfFrequency();
    if (features_.layout == Layout::TwoInputsOneOutput && channel_ == Channel::B)
        frequency->setEnabled(false);
    QComboBox* input = controls_.Input();
    input->setEnabled(true);

    QComboBox* codeRate = nullptr;
    if (features_.input == Input::SatViterbi) {
        codeRate = controls_.CodeRate();
    } else {
        codeRate = MakeCombo("codeRate", Numbered({"auto"}));
        codeRate->setCurrentIndex(0);
        codeRate->setEnabled(false);
    }

    AddRows({
        {"Program packet:", controls_.ProgramNameLabel()},
        {"SAT-IF-Freq.:", frequency, "MHz"},
        {"Input:", input},
        {"Symbol rate:", controls_.InputSymbolRate(), "MS/s"},
        {"Viterbi rate:", codeRate},
        {"Search mode:", MakeSearchMode()},
    });
}

QComboBox* TwinInputBox::MakeSearchMode() {
    using enum SearchMode;
    QComboBox* combo = MakeCombo("searchMode", {{"auto", Auto}, {"DVB-S", DvbS}, {"DVB-S2", DvbS2}});
    if (features_.input == Input::SatViterbi) {
        SelectValue(combo, DvbS);
        combo->setEnabled(false);
        return combo;
    }
    // As with a code rate, a byte that no item stands for shows "auto", and is stored so.
    return bindings_.Bind(combo, bytes_.searchMode, Unlisted::Shows(Auto));
}

void TwinInputBox::AddStreamIdRows() {
    const auto idLabel = [this](const QString& name, const Le16& id) {
        return bindings_.AddLabel(MakeValueLabel(name), [&id] { return FormatIdDecHex(id); });
    };
    AddRows({{"TS-ID:", idLabel("tsId", fields_.tsId)}, {"ON-ID:", idLabel("onId", fields_.onId)}});
}

void TwinInputBox::AddAsiRows() {
    QComboBox* input = MakeCombo("input", Numbered({"ASI"}));
    input->setEnabled(false);
    bindings_.Add([input] { input->setCurrentIndex(0); },
                  [this] {
                      context_.project.baseUnits[slot_.unit].SetSatInputOf(slot_.slot, channel_, 0);
                      return true;
                  });
    AddRows({{"Input:", input}});
}

void TwinInputBox::AddTunerRows() {
    inputChannel_ = MakeCombo("inputChannel", {}, [this] { ApplyInputChannelSelection(); });
    FillChannelCombo(inputChannel_, context_.project.channelPlan, features_.type);
    inputFrequency_ = controls_.InputFrequency();
    bindings_.Add(
        [this] {
            if (!SelectValue(inputChannel_, fields_.inputFrequency.ToInt()))
                SelectValue(inputChannel_, kFreeFrequency);
            inputFrequency_->setEnabled(SelectedValue(inputChannel_) == kFreeFrequency);
        },
        [] { return true; });
    AddRows({{"Input Channel:", inputChannel_}, {"Frequency:", inputFrequency_, "MHz"}});
}

void TwinInputBox::AddTerrestrialRows() {
    using enum TerrestrialField;
    AddTunerRows();
    bandwidth_ = MakeCombo("bandwidth", Numbered({"6 MHz", "7 MHz", "8 MHz"}));
    QComboBox* fftMode = MakeCombo("fftMode", Numbered({"2k", "8k", "auto"}));
    QComboBox* guardInterval = MakeCombo("guardInterval");
    FillGuardIntervalCombo(guardInterval, features_.type);
    // A code without an item shows none and is kept; the bit that no list shows is cleared.
    AddRows({
        {"Bandwidth:", bindings_.Bind(bandwidth_, bytes_.terrestrial, Bandwidth, Unlisted::Kept())},
        {"FFT-Mode:", bindings_.Bind(fftMode, bytes_.terrestrial, FftMode, Unlisted::Kept())},
        {"Guardinterval:",
         bindings_.Bind(guardInterval, bytes_.terrestrial, GuardInterval, Unlisted::Kept())},
    });
    bindings_.Add([] {},
                  [this] {
                      bytes_.terrestrial.Clear(Unused);
                      return true;
                  });
}

void TwinInputBox::AddCableRows() {
    AddTunerRows();
    QLineEdit* symbolRate = bindings_.Bind(MakeEdit("inputSymbolRate", 4), fields_.inputSymbolRate,
                                           BcdDigitsText(), context_.prompter);
    symbolRate->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), symbolRate));
    QComboBox* modulation = MakeCombo("inputModulation");
    FillModulationCombo(modulation, features_.type);
    // A code without an item shows none and is kept; the bits beside it are cleared.
    AddRows({
        {"Symbol rate:", symbolRate, "kS/s"},
        {"Modulation:", bindings_.Bind(modulation, bytes_.cable, CableField::Modulation, Unlisted::Kept())},
    });
    bindings_.Add([] {},
                  [this] {
                      bytes_.cable.Clear(CableField::Unused);
                      return true;
                  });
}

void TwinInputBox::AddRows(const std::vector<FormRow>& rows) {
    for (const FormRow& row : rows)
        AddFormRow(form_, row);
}

void TwinInputBox::ApplyInputChannelSelection() {
    const int frequency = SelectedValue(inputChannel_).value_or(kFreeFrequency);
    inputFrequency_->setEnabled(frequency == kFreeFrequency);
    if (frequency == kFreeFrequency)
        return;
    inputFrequency_->setText(FormatBcdFrequency(Bcd4::FromInt(frequency)));
    if (bandwidth_)
        SelectValue(bandwidth_, frequency < kFirstEightMHzChannel ? Bandwidth::Seven : Bandwidth::Eight);
}

}  // namespace nexo
