#include "cards/fm/quad_fm_input_page.h"

#include <QGridLayout>

#include "cards/fm/fm_signal_quality.h"
#include "cards/fm/quad_fm_view.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/exchange/groups/fm_converter_groups.h"
#include "core/project/number_text.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

// What the card shows of a program's name.
constexpr int kLongestInputName = 12;
constexpr int kFrequencyLength = 6;  // "108,00"
constexpr Byte kSignalQualityBit = 0x01;

Choices AttenuationChoices() {
    Choices choices;
    for (int step = 0; step <= kHighestAttenuation; ++step)
        choices.emplace_back(FormatDecimal(step * 5, 1, '.') + " dB", step);
    return choices;
}

}  // namespace

Karte_Quad_FMC_Input::Karte_Quad_FMC_Input(Context& context, SlotId slot) : CardPage(context, slot) {
    auto* grid = new QGridLayout;
    for (int input = 0; input < kQuadFmChannels; ++input)
        grid->addWidget(MakeInputGroup(input), input / 2, input % 2);
    setLayout(Column({
        grid,
        Row({MakeButton("takeOverRdsNames", "Take over the program names of RDS-Data",
                        [this] { TakeOverRdsProgramNames(); }),
             kStretch}),
        kStretch,
    }));

    for (int input = 0; input < kQuadFmChannels; ++input) {
        const QuadFmInput fields = QuadFmInputOf(card_, input);
        bindings_.Bind(inputs_[input].frequency, fields.frequency, FrequencyText(FrequencyForm::Fm),
                       context_.prompter);
        bindings_.Bind(inputs_[input].attenuation, fields.attenuation);
    }
}

QGroupBox* Karte_Quad_FMC_Input::MakeInputGroup(int input) {
    const QString number = QString::number(input + 1);
    Input& controls = inputs_[input];
    // The edit takes the 20 characters of the record, not only the 12 that the page accepts: an edit that
    // took 12 would cut a longer name taken over from RDS without a word, where the page is to refuse it
    // when it is left, so that the user sees the whole name and shortens it.
    controls.name = MakeEdit("programName" + number, ProgramName::kMaxLength);
    controls.frequency = MakeEdit("inputFrequency" + number, kFrequencyLength);
    controls.attenuation = MakeCombo("attenuation" + number, AttenuationChoices());
    controls.attenuation->setCurrentIndex(0);
    controls.status = new CLabel;
    controls.status->setObjectName("status" + number);
    QPushButton* quality = MakeButton("signalQuality" + number, "Check signal quality",
                                      [this, input] { ShowFmInputSignalQuality(input); });
    return Group("Input " + number, Column({
                                        Form({
                                            {"Program:", controls.name},
                                            {"Input frequency:", controls.frequency, "MHz"},
                                            {"Input attenuation:", controls.attenuation},
                                            {"Status:", controls.status},
                                        }),
                                        Row({kStretch, quality}),
                                    }));
}

// The edit of a name too long to show keeps its text, as the card window always did.
void Karte_Quad_FMC_Input::Load() {
    for (int input = 0; input < kQuadFmChannels; ++input) {
        Input& controls = inputs_[input];
        const QString name = QuadFmShownName(card_, input).Text();
        controls.nameShown = name.size() <= kLongestInputName;
        if (controls.nameShown)
            controls.name->setText(name);
        controls.name->setModified(false);
    }
    CardPage::Load();
}

// A stored name of 13 to 20 characters, which the edit can't show, stays as it is until the user types a
// new one: storing the edit's text, empty or left from before, would write it over the name.
bool Karte_Quad_FMC_Input::NameKept(int input) const {
    const Input& controls = inputs_[input];
    return !controls.nameShown && !controls.name->isModified();
}

// The names are checked before any is stored: storing first would leave a refused name in the record,
// where it stays after Escape and goes to the card with the next programming.
bool Karte_Quad_FMC_Input::StoreRules() {
    for (const Input& controls : inputs_) {
        if (controls.name->text().size() > kLongestInputName) {
            controls.name->setFocus();
            context_.prompter.Warn(
                QString("Please enter no more than %1 characters.").arg(kLongestInputName));
            return false;
        }
    }
    for (int input = 0; input < kQuadFmChannels; ++input) {
        if (NameKept(input))
            continue;
        const QuadFmInput fields = QuadFmInputOf(card_, input);
        fields.name.Set(inputs_[input].name->text());
        if (fields.overviewName)
            fields.overviewName->Set(inputs_[input].name->text());
    }
    return true;
}

std::array<QString, 4> Karte_Quad_FMC_Input::ProgramNames() const {
    std::array<QString, kQuadFmChannels> names;
    for (int input = 0; input < kQuadFmChannels; ++input)
        names[input] = NameKept(input) ? QuadFmShownName(card_, input).Text() : inputs_[input].name->text();
    return names;
}

void Karte_Quad_FMC_Input::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int input = 0; input < kQuadFmChannels; ++input) {
        if (status.statusRead[input]) {
            const Byte shown = status.channelStatus[input] & ~kSignalQualityBit;
            ShowInputStatusLine(inputs_[input].status, context_.project, slot_, shown, 0);
        }
    }
}

void Karte_Quad_FMC_Input::ShowFmInputSignalQuality(int input) {
    Bitfehler_UKW_Dlg quality(context_, slot_, input, this);
    RunModal(quality);
}

void Karte_Quad_FMC_Input::TakeOverRdsProgramNames() {
    std::array<std::optional<QString>, kQuadFmChannels> received;
    {
        const BusyGuard guard(context_.busy);
        for (int input = 0; input < kQuadFmChannels; ++input) {
            const std::optional<RdsReception> reception = ReadRdsReception(context_.link, slot_, input);
            if (!reception)
                return;
            received[input] = reception->programName;
        }
    }

    QString lines;
    for (int input = 0; input < kQuadFmChannels; ++input) {
        if (received[input])
            lines += QString("Input %1:  %2\n").arg(input + 1).arg(*received[input]);
    }
    if (lines.isEmpty()) {
        context_.prompter.Show({"No RDS-Programm names found!", "Information", Icon::Information});
        return;
    }
    if (!context_.prompter.AskYesNo("Take over the RDS-Program names for the following inputs?\n\n" + lines,
                                    "Take over of RDS-Program names"))
        return;
    // Only the names taken over change: showing the page again from the record would throw away the
    // frequencies and names typed since it was last stored.
    for (int input = 0; input < kQuadFmChannels; ++input) {
        if (received[input]) {
            inputs_[input].name->setText(*received[input]);
            inputs_[input].name->setModified(true);
        }
    }
}

}  // namespace nexo
