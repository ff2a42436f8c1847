/*
 * Edits the CA lists of one output, one input at a time, straight in the project's stream record.
 * FillCatLists shows the lists of input_ and StoreCatLists writes the editors back to that same
 * input, so a change of input stores first, then moves input_, then fills. The record therefore
 * changes with each switch of input, and not only when the dialog stores.
 */
#include "cards/routing/cat_dialog.h"

#include "cards/routing/live_routing.h"
#include "cards/routing/offline_routing.h"

namespace nexo {
namespace {

constexpr int kListRoom = 16;
constexpr const char* kFull = "Max. 16 CA_System_IDs möglich";

}  // namespace

Karte_Router_Offline_CAT::Karte_Router_Offline_CAT(Context& context, SlotId slot, int output, QWidget* parent)
    : Dialog("CAT-Configuration", parent),
      context_(context),
      stream_(context.project.Stream(slot)),
      output_(output),
      caSystemIds_(new IdListEditor("caSystemIds",
                                    {.limit = kListRoom,
                                     .plural = "CA_System_IDs",
                                     .prompt = "New CA_System_ID (hex):",
                                     .placeholder = "all",
                                     .fullText = kFull},
                                    context.prompter)),
      descriptors_(new IdListEditor("descriptors",
                                    {.limit = kListRoom,
                                     .plural = "CA_System_IDs",
                                     .prompt = "New CA_System_ID (hex):",
                                     .remapPrompt = "Operator_ID für CA_system_ID (0x%1):",
                                     .pairText = "%1 (%2)",
                                     .fullText = kFull},
                                    context.prompter)) {
    auto* group = new QButtonGroup(this);
    QHBoxLayout* radios = Row({});
    for (int input = 0; input < kStreamInputCount; ++input) {
        inputs_[input] = MakeRadioButton(QString("input%1").arg(QChar('A' + input)),
                                         QString("Input %1").arg(QChar('A' + input)),
                                         [this, input] { SwitchCatInput(input); });
        inputs_[input]->setEnabled(IsInputInUse(stream_, input));
        group->addButton(inputs_[input]);
        radios->addWidget(inputs_[input]);
    }
    radios->addStretch(1);

    // A source of 5 to 7 names no input and counts as "auto" (see SourceInput): taking it less one as the
    // current input would write past the output's four inputs into the records of the next output.
    if (const int catInput = SourceInput(stream_.siConfig[output].cat.source); catInput >= 0) {
        // With a source given, the dialog opens on that input and the radios of the others are
        // locked. With "auto", input_ keeps its 0 and input A is shown first.
        input_ = catInput;
        for (int other = 0; other < kStreamInputCount; ++other) {
            if (other == input_)
                continue;
            inputs_[other]->setEnabled(false);
            // The record changes here, as the dialog opens, and not when it is closed. AllSystems
            // with a count of 0 is the same state that StoreCatLists writes for an empty list.
            CaSystemIdSelectRecord& passed = stream_.caSystemIds[output][other];
            passed.flags.Set(CaSelectFlag::AllSystems);
            passed.count = 0;
        }
    }

    QGroupBox* pass = Group("Pass-Filter CA_system_ID", Form({{"CA_system_ID:", caSystemIds_}}));
    QGroupBox* modify = Group("Parameter of the CA-Descriptors() to be modified",
                              Form({{"CA_system_ID (Operator_ID)", descriptors_}}));
    Body().addWidget(Group("CAT Parameter of the selected input", Column({radios, pass, modify})));
    AddCloseButton();
    FillCatLists();
}

void Karte_Router_Offline_CAT::FillCatLists() {
    inputs_[input_]->setChecked(true);
    const CaSystemIdSelectRecord& passed = stream_.caSystemIds[output_][input_];
    // AllSystems appears as an empty list, for which the editor shows its placeholder "all";
    // entries that may still stand in the record are ignored.
    if (passed.flags.Has(CaSelectFlag::AllSystems))
        caSystemIds_->ShowIds({});
    else
        caSystemIds_->ShowIds(passed.InUse());
    std::vector<RemapPair> pairs;
    for (const OperatorIdPair& pair : stream_.operatorIds[output_][input_].InUse())
        pairs.push_back({pair.caSystemId, pair.operatorId});
    descriptors_->ShowRemaps(pairs);
}

bool Karte_Router_Offline_CAT::StoreCatLists() {
    CaSystemIdSelectRecord& passed = stream_.caSystemIds[output_][input_];
    const std::vector<Le16> ids = caSystemIds_->Ids();
    // An empty list means that all systems pass, not that none does. With nothing listed the flag
    // is set and the count becomes 0; with 0x0100 alone the flag is cleared and the count becomes
    // 1.
    passed.flags.Set(CaSelectFlag::AllSystems, ids.empty());
    passed.count = LowByte(std::min(ids.size(), passed.entry.size()));
    std::copy_n(ids.begin(), passed.count, passed.entry.begin());

    OperatorIdListRecord& modified = stream_.operatorIds[output_][input_];
    const std::vector<RemapPair> pairs = descriptors_->Remaps();
    modified.count = LowByte(std::min(pairs.size(), modified.entry.size()));
    for (std::size_t k = 0; k < modified.count; ++k)
        modified.entry[k] = {pairs[k].from, pairs[k].to};

    // Both lists are already in the record when this check runs, so a result of false reports a
    // mismatch but undoes nothing.
    if (passed.flags.Has(CaSelectFlag::AllSystems))
        return true;
    // With 0x0100 and 0x0500 passing, a pair for 0x0600 finds no match and brings the warning. The
    // first such pair ends the check, so there is one warning at most.
    for (const OperatorIdPair& pair : modified.InUse()) {
        if (std::ranges::none_of(passed.InUse(), [&](std::uint16_t id) { return id == pair.caSystemId; })) {
            context_.prompter.Warn("Achtung, nicht alle zu bearbeitenden CA-Descriptoren() werden gepasst!",
                                   "Information");
            return false;
        }
    }
    return true;
}

// Also a click on the input already shown stores its lists first, so no edit is lost. A refusal keeps the
// lists as the user left them, and the radio of the input they belong to.
void Karte_Router_Offline_CAT::SwitchCatInput(int input) {
    if (!StoreCatLists()) {
        inputs_[input_]->setChecked(true);
        return;
    }
    // Only now may input_ change: StoreCatLists had to write to the input it named before.
    input_ = input;
    FillCatLists();
}

}  // namespace nexo
