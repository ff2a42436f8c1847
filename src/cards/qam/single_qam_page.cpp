#include "cards/qam/single_qam_page.h"

#include "cards/window/channel_controls.h"
#include "cards/window/value_fields.h"
#include "core/project/modulation.h"
#include "ui/card_combos.h"

namespace nexo {
namespace {

// The output symbol rate at which the QAM channel carries the whole satellite stream. In kBd, like the
// input's.
double TransparentSymbolRate(int inputSymbolRate, CodeRateCode codeRate, ModulationCode modulation) {
    return inputSymbolRate * BitsPerSymbol(ModulationCode::Qpsk) * CodeRateFactor(codeRate) /
           BitsPerSymbol(modulation);
}

}  // namespace

SingleQamPage::SingleQamPage(Context& context, SlotId slot) : CardPage(context, slot) {
    const ChannelControls controls(context, slot, Channel::A, bindings_);
    controls.ClearFlagsExcept({ChannelFlag::SpectrumInverted, ChannelFlag::Transparent});
    transparent_ = MakeCheckBox("transparent", "Transparent", [this] { OnTransparentClicked(); });

    QFormLayout* input = Form({
        {"Program packet:", controls.ProgramNameLabel()},
        {"SAT-IF frequency:", controls.SatIfFrequency(), "MHz"},
        {"Input:", controls.Input()},
        {"Symbol rate:", inputSymbolRate_ = controls.InputSymbolRate(), "MS/s"},
        {"Viterbi rate:", codeRate_ = controls.CodeRate()},
        {"Data transmission:", bindings_.Bind(transparent_, card_.flagsA, ChannelFlag::Transparent)},
    });
    QFormLayout* output = Form({
        {"Output channel:", controls.OutputChannel()},
        {"Frequency:", controls.OutputFrequency(ChannelControls::ServiceDecimal::Shown), "MHz"},
        {"RF-Output:", controls.Active("active")},
        {"Spectrum:", controls.Spectrum()},
        // Shown as it stands, leading zeros and all.
        {"Symbol rate:", outputSymbolRate_ = controls.OutputSymbolRate(LeadingZeros::ShowAsStored), "MS/s"},
        {"Modulation:", modulation_ = controls.Modulation()},
    });
    setLayout(
        Column({Row({Group("Input parameter", input), Group("RF-Output parameter", output)}), status_}));

    // The derived rate follows the input rate, code rate and modulation as the page shows them, and the
    // page is not shown anew from the record: derived from what is stored, the card would get a rate that
    // doesn't carry the input the window shows, and every field typed since the last store would be lost.
    connect(inputSymbolRate_, &QLineEdit::textEdited, this, &SingleQamPage::ShowTransparentSymbolRate);
    connect(codeRate_, &QComboBox::activated, this, &SingleQamPage::ShowTransparentSymbolRate);
    connect(modulation_, &QComboBox::activated, this, &SingleQamPage::OnModulationChanged);
}

void SingleQamPage::Load() {
    CardPage::Load();
    ShowTransparentSymbolRate();
}

void SingleQamPage::ShowStatus() {
    status_->ShowChannel(context_.project, slot_, 0);
}

// The transparent mode and the modulation reach the record at once: leaving with Escape keeps them.
void SingleQamPage::OnTransparentClicked() {
    card_.flagsA.Set(ChannelFlag::Transparent, transparent_->isChecked());
    if (!transparent_->isChecked())
        SelectValue(outputSymbolRate_, kUsualOutputSymbolRate);
    ShowTransparentSymbolRate();
}

void SingleQamPage::OnModulationChanged() {
    if (const std::optional<ModulationCode> modulation = SelectedValue<ModulationCode>(modulation_)) {
        ModulationByte byte{};
        byte.SetCode(*modulation);
        card_.modulationA = byte;
    }
    ShowTransparentSymbolRate();
}

void SingleQamPage::ShowTransparentSymbolRate() {
    outputSymbolRate_->setEnabled(!transparent_->isChecked());
    const std::optional<ModulationCode> modulation = SelectedValue<ModulationCode>(modulation_);
    if (!transparent_->isChecked() || !modulation)
        return;

    const double rate = TransparentSymbolRate(
        ParseDecimal(inputSymbolRate_->text(), 3).value_or(0),
        SelectedValue<CodeRateCode>(codeRate_).value_or(CodeRateCode::Auto), *modulation);
    outputSymbolRate_->setCurrentIndex(-1);
    outputSymbolRate_->setEditText(FormatDecimal(qRound(rate * 10), 4).left(5));
}

}  // namespace nexo
