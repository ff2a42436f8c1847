/*
 * Lets the user pick a failed card and a spare, each by base unit and slot, and starts the switch
 * between them. Both choices are built by MakeChoice and filled by FillCardList, which runs again
 * when another unit is picked and after each switch. The checks on the pair itself, such as the
 * same slot chosen twice, are left to ActivateSpareCard.
 */
#include "supervision/spare/spare_dialog.h"

#include "supervision/spare/spare_switch.h"

namespace nexo {
namespace {

constexpr int kNoSelection = -1;
constexpr CardTypeSet HasSecondProgram{{80, 85}, 87, 88, 91, 92, {112, 255}};

QString NameOrUnknown(const ProgramName& name) {
    return name.IsEmpty() ? "unknown" : name.Text();
}

QString CardUse(const ProjectData& project, SlotId slot) {
    const WebReplacement& replacement = project.Status(slot).replacement;
    if (replacement.failed || replacement.spare) {
        // Card number and address are those of the partner, not of this slot. If both marks are
        // set, the failed one decides the text.
        return QString(replacement.failed ? "Replaced by Card #%1 in Addr.%2 (WEB-Interface)"
                                          : "Activated Replacement for Card #%1 in Addr.%2 (WEB-Interface)")
            .arg(replacement.partner.SlotNumber())
            .arg(project.AddressOf(replacement.partner.unit));
    }
    const CardRecord& card = project.Card(slot);
    return NameOrUnknown(card.programNameA) +
           (HasSecondProgram(card.cardType) ? " / " + NameOrUnknown(card.programNameB) : "");
}

}  // namespace

std::optional<SlotId> Ersatzkartenschaltung::CardChoice::Selected() const {
    // An empty list counts as no selection, so the unit is read only once a slot is known.
    const int slot = SelectedValue(card).value_or(kNoSelection);
    return slot == kNoSelection ? std::nullopt : std::optional(SlotId{*SelectedValue(unit), slot});
}

Ersatzkartenschaltung::Ersatzkartenschaltung(Context& context, QWidget* parent)
    : Dialog("Spare equipment", parent),
      context_(context),
      useProjectData_(MakeCheckBox(
          "useProjectData",
          "Do not read out the plug-in card, use the configuration data of the actual project!")) {
    Body().addLayout(Column({MakeChoice(failed_, "failed", "Failed plug-in card"), useProjectData_,
                             MakeChoice(spare_, "spare", "Spare plug-in card"), progress_}));
    AddButton("activate", "Activate the spare card", [this] { Activate(); });
    AddCloseButton();
}

QGroupBox* Ersatzkartenschaltung::MakeChoice(CardChoice& choice, const QString& name, const QString& title) {
    QStringList units;
    for (int unit = 0; unit < context_.project.UnitCount(); ++unit)
        units << QString("%1. Base-unit").arg(unit + 1);
    // The handler keeps a reference to the choice, which must therefore be a member of the dialog
    // and not a local.
    choice.unit = MakeCombo(name + "Unit", Numbered(units), [this, &choice] { FillCardList(choice); });
    choice.card = MakeCombo(name + "Card");
    choice.card->setMinimumContentsLength(48);
    // The card list can be filled only now, since FillCardList needs both boxes to exist.
    if (SelectValue(choice.unit, 0))
        FillCardList(choice);

    QHBoxLayout* row = Row({choice.unit, choice.card});
    row->setStretch(1, 1);
    return Group(title, row);
}

void Ersatzkartenschaltung::FillCardList(const CardChoice& choice, std::optional<SlotId> selected) const {
    const ProjectData& project = context_.project;
    Choices cards{{"no selection", kNoSelection}};
    for (const SlotId slot : project.SlotsOf(*SelectedValue(choice.unit))) {
        const QString type = CardTypeName(project.TypeOf(slot), '0');
        // The text shows the slot number, while the entry's value is the slot index from which
        // Selected builds the SlotId.
        cards.emplace_back(QString("%1. Card - %2 - %3")
                               .arg(QString::number(slot.SlotNumber()), type, CardUse(project, slot)),
                           slot.slot);
    }
    Fill(choice.card, cards);
    // Without a slot to restore, the list goes back to "no selection", so a card picked in one
    // unit is not carried over to another.
    SelectValue(choice.card, selected ? selected->slot : kNoSelection);
}

void Ersatzkartenschaltung::Activate() {
    const std::optional<SlotId> failed = failed_.Selected();
    const std::optional<SlotId> spare = spare_.Selected();
    // With both missing, the failed card is asked for first.
    if (!failed || !spare) {
        context_.prompter.Show(
            {failed ? "Please select the spare card!" : "Please select the failed plug-in card!",
             "Information!"});
        return;
    }

    // Held until the function returns, so it also covers the refilling of the lists.
    const BusyGuard guard(context_.busy);
    progress_->Start();
    ActivateSpareCard(context_.link, context_.settings, *progress_,
                      {*failed, *spare, useProjectData_->isChecked()});
    progress_->Clear();
    // Refilled whether or not the switch succeeded, because even a refused one may have read a
    // card into the project. The slots picked before are passed in, or both lists would lose their
    // selection.
    FillCardList(failed_, failed);
    FillCardList(spare_, spare);
}

}  // namespace nexo
