/*
 * Builds two equal groups of controls, one for each satellite frontend, and ties them to the
 * project's records. MakeFrontend registers a way to show and a way to store each value with the
 * page's bindings, which Load and Store then run. The "Frontend active" box decides which controls
 * can be used: a click stores the page and loads it again, and Load ends with Reshow, which
 * follows the box. Status lines are refreshed apart from this, by ShowStatus.
 */
#include "cards/quadtc/two_tuner_input_page.h"

#include "cards/window/channel_lists.h"
#include "cards/window/form_grid.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/stream_channels.h"
#include "measurement/signal_quality_dialogs.h"
#include "ui/card_combos.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

// Of the input's status byte, what its line reports.
constexpr Byte kInputStatusMask = 0xF2;

}  // namespace

// ids_ registers its fields with bindings_, which belongs to the CardPage base and so exists
// before ids_ is made. Both must be ready before MakeFrontend runs.
Karte_Quad_TC_Input::Karte_Quad_TC_Input(Context& context, SlotId slot)
    : CardPage(context, slot), ids_(context.project.hexDisplay, bindings_, {.decimalDigits = 4}) {
    setLayout(Column({Row({MakeFrontend(0), MakeFrontend(1)}), kStretch}));
}

// Input 0 gives the controls ending in "A", input 1 those ending in "B". The functions registered
// here run long after this one has returned. They may hold inputFlags and unit by reference
// because these refer to project records, not to locals; the records must therefore outlive the
// page.
QGroupBox* Karte_Quad_TC_Input::MakeFrontend(int input) {
    const Channel channel = ChannelAt(input);
    const ChannelFields fields = card_[channel];
    Flags<InputFlag>& inputFlags = context_.project.Stream(slot_).inputFlags[input];
    BaseUnitRecord& unit = context_.project.baseUnits[slot_.unit];
    const QString suffix(QChar('A' + input));
    Frontend& frontend = frontends_[input];

    QLabel* programName = bindings_.AddLabel(MakeValueLabel("programName" + suffix),
                                             [fields] { return fields.programName.Text(); });
    QLineEdit* frequency = bindings_.Bind(MakeEdit("satIfFrequency" + suffix, 4), fields.inputFrequency,
                                          SatIfFrequencyText(), context_.prompter);
    QComboBox* cardInput = MakeCombo("cardInput" + suffix);
    FillInputCombo(cardInput, unit.unitType, card_.cardType);
    // The card input is kept in the base unit's record by slot and channel, not with the card's
    // other fields, so it is read and written through a pair of functions.
    bindings_.Bind(cardInput,
                   FieldAccess<int>{
                       [&unit, this, channel] { return unit.SatInputOf(slot_.slot, channel); },
                       [&unit, this, channel](int value) { unit.SetSatInputOf(slot_.slot, channel, value); }},
                   Unlisted::Kept());
    QLineEdit* symbolRate = bindings_.Bind(MakeEdit("symbolRate" + suffix, 5), fields.inputSymbolRate,
                                           InputSymbolRateText(), context_.prompter);
    // The card finds the code rate itself.
    QComboBox* viterbi = MakeCombo("viterbiRate" + suffix);
    FillViterbiRateCombo(viterbi, true);
    viterbi->setEnabled(false);
    // The stored rate is not looked at: the list shows its first item, and each store writes Auto
    // over whatever rate the record held.
    bindings_.Add([viterbi] { viterbi->setCurrentIndex(0); },
                  [fields] {
                      fields.codeRate = CodeRateCode::Auto;
                      return true;
                  });
    QComboBox* searchMode = MakeCombo("searchMode" + suffix);
    FillSearchModeCombo(searchMode);
    // Storing comes first, as Load would replace unsaved entries with the stored values. If Store
    // refuses a value, the page isn't loaded again and the typed text stays.
    frontend.active = MakeCheckBox("frontendActive" + suffix, "Frontend active", [this] {
        if (Store())
            Load();
    });
    // Only the switch and the search mode are kept in the word; its other bits are cleared. A search mode
    // that no item stands for shows none and stays until one is chosen: stored as the 0 of an empty list, it
    // would send the card searching in "auto" mode that nobody chose.
    bindings_.Add(
        [=, &inputFlags] {
            Unlisted::Kept().Select(searchMode, inputFlags.Field(InputFlag::SearchMode));
            frontend.active->setChecked(inputFlags.Has(InputFlag::Active));
        },
        [=, &inputFlags] {
            Flags<InputFlag> stored;
            // This still reads the old word, to keep a search mode that has no item. The new word
            // is therefore built aside and assigned last.
            stored.SetField(InputFlag::SearchMode,
                            Unlisted::Stored(searchMode, inputFlags.Field(InputFlag::SearchMode)));
            stored.Set(InputFlag::Active, frontend.active->isChecked());
            inputFlags = stored;
            return true;
        });

    // Shown only: the card finds them in the stream.
    const IdEdits::Pair ids = ids_.AddPair({"tsId" + suffix, "onId" + suffix}, "tsId" + suffix + "Base",
                                           IdEdits::kAnyLength, fields.tsId, fields.onId);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget* shownOnly : {static_cast<QWidget*>(ids.first), static_cast<QWidget*>(ids.second),
                               static_cast<QWidget*>(ids.base)})
        shownOnly->setEnabled(false);
    QPushButton* quality = MakeButton("checkSignalQuality" + suffix, "Check signal quality", [this, input] {
        BitfehlermessungDlg measurement(context_, slot_, input, window());
        RunModal(measurement);
        ShowStatus();
    });
    frontend.status = MakeStatusLine("inputStatus" + suffix);
    // The Viterbi rate and the identifiers are left out on purpose: Reshow enables everything
    // listed here when the frontend is on, and those must stay disabled.
    frontend.switched = {frequency, cardInput, searchMode, symbolRate, quality};

    const std::vector<FormRow> rows{
        {"Program packet:", programName},
        {"SAT-IF-Freq.:", frequency, "MHz"},
        {"Input:", cardInput},
        {"Search mode:", searchMode},
        {"Symbol rate:", symbolRate, "MS/s"},
        {"Viterbi rate:", viterbi},
        {"TS-ID:", ids.first},
        {"ON-ID:", ids.second},
        {"Status:", frontend.status},
    };
    QGridLayout* form = FormGrid(rows);
    // The row is looked up by its field, so rows can be added above without changing a number.
    // Here it is row 6, and the base switch spans rows 6 and 7 beside both identifiers.
    const auto tsIdRow = std::ranges::find(rows, ids.first, &FormRow::field) - rows.begin();
    form->addWidget(ids.base, int(tsIdRow), 2, 2, 1);
    return Group("Input " + suffix, Column({frontend.active, form, Row({kStretch, quality})}));
}

// Reshow has to come second, since it reads the boxes that CardPage::Load has just set.
void Karte_Quad_TC_Input::Load() {
    CardPage::Load();
    Reshow();
}

void Karte_Quad_TC_Input::Reshow() {
    for (const Frontend& frontend : frontends_) {
        for (QWidget* control : frontend.switched)
            control->setEnabled(frontend.active->isChecked());
    }
}

void Karte_Quad_TC_Input::ShowStatus() {
    for (int input = 0; input < std::ssize(frontends_); ++input)
        ShowChannelStatusLine(*frontends_[input].status, context_.project, slot_, input, kInputStatusMask);
}

}  // namespace nexo
