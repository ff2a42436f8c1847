/*
 * Shows and stores the router's tuner type, its global SDT/EIT processing with the ASI mode, and
 * the bypass sources of outputs C and D. Load turns the project's mode block into list selections,
 * labels and visibility; StoreRules turns the selections back into that block. A change to the
 * tuner type, the processing box or the ASI mode stores the page and loads it again, so the port
 * rows fit the new settings. A new tuner type also emits RebuildRequested. The flag tunerChosen_
 * tells StoreRules whether a multi-standard mode may be overwritten.
 */
#include "cards/router/hardware_page.h"

#include <QGridLayout>

#include "core/project/card_stream_record.h"
#include "ui/label.h"

namespace nexo {
namespace {

enum class TunerType { DvbS2, Asi };
enum class AsiMode { OneInOneOut, TwoInputs };

const Choices kTunerTypes = {{"DVB-S2", TunerType::DvbS2}, {"ASI", TunerType::Asi}};
const Choices kAsiModes = {{"1 ASI-Input  / 1 ASI-Output", AsiMode::OneInOneOut},
                           {"2 ASI-Inputs / No ASI-Output", AsiMode::TwoInputs}};

// Every mode but ASI shows as DVB-S2, multi-standard included. The list alone can't tell these
// apart, which is why StoreRules looks at the stored mode as well.
TunerType TunerTypeOf(InputModeByte mode) {
    return mode.Mode() == InputMode::Asi ? TunerType::Asi : TunerType::DvbS2;
}

}  // namespace

// mode_ and inputFlagsD_ refer straight into the project's stream record, so what StoreRules
// assigns is in the project at once. Index 3 is input D. The bypass lists start empty and are
// filled by Load.
Karte_Router_Hardware_Page::Karte_Router_Hardware_Page(Context& context, SlotId slot)
    : CardPage(context, slot),
      mode_(context.project.Stream(slot).mode),
      inputFlagsD_(context.project.Stream(slot).inputFlags[3]),
      tunerA_(MakeCombo("tunerTypeA", kTunerTypes, [this] { OnTunerTypeChanged(); })),
      tunerB_(MakeCombo("tunerTypeB", kTunerTypes)),
      globalProcessing_(MakeCheckBox("globalProcessing", "Global SDTother/EITother-Processing",
                                     [this] { StoreAndShow(); })),
      asiModeLabel_(new TextLabel("Mode:")),
      asiMode_(MakeCombo("asiMode", kAsiModes, [this] { StoreAndShow(); })),
      bypassHeading_(new TextLabel("Bypass")),
      firstPort_(MakeValueLabel("firstPort")),
      bypassD_(MakeCombo(
          "bypassD", {},
          [this] { RemindOfFilters(bypassD_, "Please check the SID/PID-Parameter of output D!"); })),
      secondPort_(MakeValueLabel("secondPort")),
      bypassC_(MakeCombo(
          "bypassC", {},
          [this] { RemindOfFilters(bypassC_, "Please check the SID/PID-Parameter of output C!"); })),
      fourthPort_(MakeValueLabel("fourthPort")) {
    // Input B has no choice of its own: Load shows input A's type in both lists, and StoreRules
    // gives both inputs the type picked for A.
    tunerB_->setEnabled(false);
    asiModeLabel_->setBuddy(asiMode_);

    auto* ports = new QGridLayout;
    ports->addWidget(bypassHeading_, 0, 1);
    ports->addWidget(firstPort_, 1, 0);
    ports->addWidget(bypassD_, 1, 1);
    ports->addWidget(secondPort_, 2, 0);
    ports->addWidget(bypassC_, 2, 1);
    ports->addWidget(new TextLabel("Input C"), 3, 0);
    ports->addWidget(fourthPort_, 4, 0);
    // The empty third column takes the spare width, so labels and lists stay together on the left.
    ports->setColumnStretch(2, 1);
    // The rows keep their height while a list is hidden.
    for (int row = 1; row < 5; ++row)
        ports->setRowMinimumHeight(row, bypassD_->sizeHint().height());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group("Tuner type", Form({{"Input A:", tunerA_}, {"Input B:", tunerB_}})));
    layout->addWidget(
        Group("ASI-Configuration", Column({globalProcessing_, Row({asiModeLabel_, asiMode_, kStretch})})));
    layout->addWidget(Group("Port-Assignment", ports));
    layout->addStretch(1);
}

// Settles what the port rows mean. Without global processing they read Output D, Output C, Input
// C, Input D. With it and one ASI input they read Output Global, Output C, Input C, Input Global;
// with two ASI inputs the second row becomes Input D and both bypass lists are hidden.
void Karte_Router_Hardware_Page::Load() {
    tunerChosen_ = false;
    SelectValue(tunerA_, TunerTypeOf(mode_.input[0]));
    SelectValue(tunerB_, TunerTypeOf(mode_.input[0]));

    const bool global = mode_.options.Has(HardwareOption::GlobalSiProcessing);
    const bool twoAsiInputs = mode_.asiMode.Has(AsiModeFlag::TwoAsiInputs);
    globalProcessing_->setChecked(global);
    asiMode_->setVisible(global);
    asiModeLabel_->setVisible(global);
    SelectValue(asiMode_, twoAsiInputs ? AsiMode::TwoInputs : AsiMode::OneInOneOut);
    // The layout with two ASI inputs hides the heading further down, so it has to be brought back
    // on each load for the others.
    bypassHeading_->setVisible(true);

    // Input D comes in as the global stream, so it can't be passed on.
    const bool withInputD = !global || twoAsiInputs;
    // The lists are filled before a source is selected, because whether input D can be found
    // depends on the items offered.
    FillBypassCombo(bypassC_, withInputD);
    FillBypassCombo(bypassD_, withInputD);
    // A source that the list lacks shows and stores "None": input D, left out while it carries the global
    // stream, and the codes 5 to 7.
    for (const auto& [combo, bypass] :
         {std::pair{bypassC_, mode_.bypassC}, std::pair{bypassD_, mode_.bypassD}}) {
        if (!SelectValue(combo, bypass.Field(BypassField::Input)))
            combo->setCurrentIndex(0);
    }

    // What a hidden list shows is stored when the page is left, so it stores no bypass.
    if (global) {
        firstPort_->setText("Output Global");
        bypassD_->hide();
        bypassD_->setCurrentIndex(0);
        fourthPort_->setText("Input Global");
        if (twoAsiInputs) {
            secondPort_->setText("Input D");
            bypassC_->hide();
            bypassC_->setCurrentIndex(0);
            bypassHeading_->hide();
        } else {
            secondPort_->setText("Output C");
            bypassC_->show();
        }
    } else {
        firstPort_->setText("Output D");
        bypassD_->show();
        secondPort_->setText("Output C");
        bypassC_->show();
        fourthPort_->setText("Input D");
    }
}

// The four bytes after the input modes are written whole from what the page shows.
bool Karte_Router_Hardware_Page::StoreRules() {
    // A multi-standard tuner is something the card reports; it is not ours to change unasked.
    const bool keepsMode = !tunerChosen_ && mode_.input[0].Mode() == InputMode::MultiStandard &&
                           mode_.input[1].Mode() == InputMode::MultiStandard;
    // With multi-standard on both inputs the list shows DVB-S2, so storing it unasked would turn
    // them into plain satellite inputs. If just one of them is multi-standard, both are written.
    if (!keepsMode) {
        const InputMode mode =
            SelectedValue<TunerType>(tunerA_) == TunerType::Asi ? InputMode::Asi : InputMode::Satellite;
        for (InputModeByte& input : mode_.input)
            input.SetMode(mode);
    }
    const bool global = globalProcessing_->isChecked();
    const AsiMode asiMode = SelectedValue<AsiMode>(asiMode_).value_or(AsiMode::OneInOneOut);
    mode_.options = {};
    mode_.options.Set(HardwareOption::GlobalSiProcessing, global);
    mode_.asiMode = {};
    mode_.asiMode.Set(AsiModeFlag::TwoAsiInputs, asiMode == AsiMode::TwoInputs);
    // Input D carries the global stream here and can't be used as an input of its own. Its flag is
    // cleared but not set again on this page when the setting changes back.
    if (global && asiMode == AsiMode::OneInOneOut)
        inputFlagsD_.Set(InputFlag::Active, false);
    for (const auto& [bypass, combo] :
         {std::pair{&mode_.bypassC, bypassC_}, std::pair{&mode_.bypassD, bypassD_}}) {
        // Without a selection, as before the first Load, the stored source stays. Otherwise the
        // byte is cleared first and holds nothing but the source.
        if (const std::optional<int> input = SelectedValue(combo)) {
            *bypass = {};
            bypass->SetField(BypassField::Input, *input);
        }
    }
    return true;
}

// The flag must be set before Store, or a multi-standard mode would survive the user's choice;
// Load clears it again. The signal comes last, when the record already holds the new type.
void Karte_Router_Hardware_Page::OnTunerTypeChanged() {
    tunerChosen_ = true;
    Store();
    Load();
    emit RebuildRequested();
}

// Store must run before Load, which would otherwise undo the click by showing the old settings.
// Load also clears tunerChosen_, so its value is carried across.
void Karte_Router_Hardware_Page::StoreAndShow() {
    const bool chosen = tunerChosen_;
    Store();
    Load();
    tunerChosen_ = chosen;
}

// Speaks up when "None" is picked, value 0, as the output is then no longer fed by a bypass. A
// list without a selection has no value and gives no reminder.
void Karte_Router_Hardware_Page::RemindOfFilters(QComboBox* bypass, const QString& reminder) {
    if (SelectedValue(bypass) == 0)
        context_.prompter.Inform(reminder, "Information!");
}

// An item's position is the code that is stored: None is 0, Input A is 1 and Input D is 4. Input D
// stands last, so leaving it out doesn't shift the other codes.
void Karte_Router_Hardware_Page::FillBypassCombo(QComboBox* combo, bool withInputD) {
    QStringList texts = {"None", "Input A", "Input B", "Input C"};
    if (withInputD)
        texts << "Input D";
    Fill(combo, Numbered(texts));
}

}  // namespace nexo
