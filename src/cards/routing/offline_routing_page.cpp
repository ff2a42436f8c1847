/*
 * Shows the stored routing of a card's outputs in editable lists and writes the lists back into
 * the project's stream record. The sheet holds a page per output; loading it fills the pages
 * through ShowOfflinePage, and StoreRules collects them through StoreOfflinePage before it looks
 * for duplicates. What the user edits stays in the widgets until a page is stored, which happens
 * when the sheet is stored or another input is chosen. Two numbers steer a page: selectedInput_
 * follows the radio button, while shownInput_ names the input whose values the lists hold.
 */
#include "cards/routing/offline_routing_page.h"

#include "cards/window/output_tabs.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr int kServiceLimit = 128;
constexpr int kPidLimit = 255;

// The PIDs that a list may take; the null packet PID only as the target of nothing.
bool AcceptPid(Prompter& prompter, std::uint16_t pid) {
    // Both ends are excluded: 0x0001 and 0x1FFE are taken, while 0x0000 and the null PID 0x1FFF
    // bring the warning and are refused.
    if (pid != 0 && pid < kNullPid)
        return true;
    prompter.Warn(QString("The entered PID (0x%1) is invalid!\n\nValid PID-Values: 0x0001 to 0x1FFE")
                      .arg(FormatHex4(pid)),
                  "Information");
    return false;
}

// With `pids` set, typed values go through AcceptPid; service lists get no such check here. The
// callback holds the prompter by reference, so the prompter has to outlive the list.
IdListEditor* MakeList(const QString& name, const IdListKind& kind, Prompter& prompter, bool pids) {
    auto* list = new IdListEditor(name, kind, prompter);
    if (pids)
        list->acceptsTyped = [&prompter](std::uint16_t pid) { return AcceptPid(prompter, pid); };
    return list;
}

}  // namespace

OfflineRoutingPage::OfflineRoutingPage(Context& context, SlotId slot, int output,
                                       const OfflineRoutingStyle& style, QWidget* parent)
    : QWidget(parent),
      context_(context),
      stream_(context.project.Stream(slot)),
      output_(output),
      inputGroup_(new QGroupBox("SID/PID-Parameter of the selected input")),
      drop_(MakeRadioButton("dropFilter", "Drop-Filter", [this] { ConfirmFilterMode(Filter::Drop); })),
      pass_(MakeRadioButton("passFilter", "Pass-Filter", [this] { ConfirmFilterMode(Filter::Pass); })),
      inputButtons_(new QButtonGroup(this)),
      filterButtons_(new QButtonGroup(this)),
      serviceIds_(
          MakeList("serviceIds", {kServiceLimit, "IDs", "New Service-ID (hex):"}, context.prompter, false)),
      pids_(MakeList("pids", {kPidLimit, "PIDs", "New PID (hex):"}, context.prompter, true)),
      serviceRemaps_(MakeList("serviceRemaps",
                              {kServiceLimit, "ID-Remappings",
                               "SID-Remapping für Service-ID (hex):", "New Service-ID for ID (0x%1):"},
                              context.prompter, false)),
      pidRemaps_(MakeList(
          "pidRemaps",
          {kPidLimit, "ID-Remappings", "PID-Remapping für PID (hex):", "New PID value for PID (0x%1):"},
          context.prompter, true)) {
    QHBoxLayout* inputRow = Row({});
    for (int input = 0; input < kStreamInputCount; ++input) {
        inputs_[input] = MakeRadioButton("input" + PortLetter(input), "Input " + PortLetter(input),
                                         [this, input] { SelectInput(input); });
        // A button group can have its exclusivity lifted, which ShowOfflinePage needs in order to
        // leave no input checked.
        inputButtons_->addButton(inputs_[input]);
        inputRow->addWidget(inputs_[input]);
    }
    inputRow->addStretch(1);
    filterButtons_->addButton(drop_);
    filterButtons_->addButton(pass_);

    QVBoxLayout* filter = Column({Row({drop_, pass_, kStretch})});
    filter->addLayout(Form({{"Service-ID:", serviceIds_, "hex"}, {"PIDs:", pids_, "hex"}}));
    QGroupBox* remapping = Group(
        "SID/PID-Remapping", Form({{"Service-ID:", serviceRemaps_, "hex"}, {"PIDs:", pidRemaps_, "hex"}}));
    inputGroup_->setLayout(Column({inputRow, Group("SID/PID-Filter", filter), remapping}));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inputGroup_);
    // Without the limitation secondaryPids_ stays null, and showing and storing both test for
    // that.
    if (style.dataRateLimit) {
        secondaryPids_ = MakeList("secondaryPids", {1, "PID", "New PID (hex):"}, context.prompter, true);
        layout->addWidget(Group("Data rate limitation", Form({{"Secundary PID:", secondaryPids_, "hex"}})));
    }
    layout->addStretch(1);
}

void OfflineRoutingPage::ShowOfflinePage() {
    // An input out of use hands both the radio and the lists to the first input in use. Were the lists left
    // with the input out of use while the radio moved on, what the user adds under the ticked input would
    // be stored into the one out of use, whose routes the same store then empties: the edits would be lost.
    if (const int inUse = ShownRoutingInput(stream_, selectedInput_); inUse != selectedInput_)
        selectedInput_ = shownInput_ = inUse;
    for (int input = 0; input < kStreamInputCount; ++input)
        inputs_[input]->setEnabled(IsInputInUse(stream_, input));

    const std::optional<int> bypass = BypassedInput(stream_, output_);
    for (QWidget* control :
         std::initializer_list<QWidget*>{drop_, pass_, serviceIds_, pids_, serviceRemaps_, pidRemaps_})
        control->setEnabled(!bypass);
    // The lists are emptied for display alone: StoreOfflinePage returns early for a bypassed
    // output, so the empty lists don't overwrite the routes in the record.
    if (bypass) {
        for (QRadioButton* radio : inputs_)
            radio->setEnabled(false);
        inputGroup_->setTitle(QString("Bypass: Input %1 !").arg(PortLetter(*bypass)));
        // An exclusive group keeps one button checked once there is one, so exclusivity is lifted
        // while all are unchecked.
        inputButtons_->setExclusive(false);
        for (QRadioButton* radio : inputs_)
            radio->setChecked(false);
        inputButtons_->setExclusive(true);
        SetFilterMode(std::nullopt);
        for (IdListEditor* list : {serviceIds_, pids_, serviceRemaps_, pidRemaps_})
            list->ShowNothing();
        return;
    }

    inputGroup_->setTitle("SID/PID-Parameter of the selected input");
    inputs_[selectedInput_]->setChecked(true);
    const OfflineRoute route = ReadOfflineRoute(stream_, output_, shownInput_);
    // The mode read from the record counts as confirmed, so ConfirmFilterMode asks only about a
    // change away from it.
    confirmedFilter_ = route.drop ? Filter::Drop : Filter::Pass;
    SetFilterMode(confirmedFilter_);
    const auto words = [](const std::vector<std::uint16_t>& values) {
        return std::vector<Le16>(values.begin(), values.end());
    };
    serviceIds_->ShowIds(words(route.serviceIds));
    pids_->ShowIds(words(route.pids));
    serviceRemaps_->ShowRemaps(route.serviceRemaps);
    pidRemaps_->ShowRemaps(route.pidRemaps);
    if (secondaryPids_) {
        std::vector<Le16> secondary;
        // The record's PIDs carry a marker bit, which is masked off so that the list shows the
        // plain PID.
        for (const DataRateLimitEntry& entry : stream_.dataRateLimit[output_].InUse())
            secondary.push_back(static_cast<std::uint16_t>(entry.secondaryPid & ~kPidMarker));
        secondaryPids_->ShowIds(secondary);
    }
}

void OfflineRoutingPage::StoreOfflinePage() {
    if (BypassedInput(stream_, output_))
        return;
    OfflineRoute route{.drop = drop_->isChecked()};
    for (const std::uint16_t id : serviceIds_->Ids())
        route.serviceIds.push_back(id);
    for (const std::uint16_t pid : pids_->Ids())
        route.pids.push_back(pid);
    route.serviceRemaps = serviceRemaps_->Remaps();
    route.pidRemaps = pidRemaps_->Remaps();
    // The lists belong to shownInput_, not to selectedInput_: during a change of input the radio
    // button already names the next one.
    StoreOfflineRoute(stream_, output_, shownInput_, route);
    if (secondaryPids_)
        StoreSecondaryPids(stream_.dataRateLimit[output_], secondaryPids_->Ids());
    // Comes after the store, so that lists just written to an input out of use are emptied as
    // well.
    ClearRoutesOfUnusedInputs(stream_, output_);
}

// The lists of the input shown are stored before those of the new one are shown.
void OfflineRoutingPage::SelectInput(int input) {
    // Going from input 0 to input 2 sets selectedInput_ to 2 while shownInput_ is still 0, so the
    // store below writes the lists to input 0; only then does shownInput_ become 2 and the lists
    // are filled anew.
    selectedInput_ = input;
    if (selectedInput_ == shownInput_)
        return;
    StoreOfflinePage();
    shownInput_ = selectedInput_;
    ShowOfflinePage();
}

// The radio button has already moved when this runs, so a refusal has to move it back. Only the
// buttons and confirmedFilter_ change here; the record gets the mode when the page is stored.
void OfflineRoutingPage::ConfirmFilterMode(Filter chosen) {
    if (chosen == confirmedFilter_)
        return;
    const bool confirmed =
        chosen == Filter::Drop
            ? context_.prompter.AskYesNo(
                  QString("Attention, the Pass-Filter of Input %1 will be chanded into a "
                          "Drop-Filter!\n\nDo it?")
                      .arg(PortLetter(selectedInput_)),
                  "SIP/PID-Filterconfiguration!")
            : context_.prompter.AskYesNo(
                  "Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?",
                  "SID/PID-Filterconfiguration!");
    if (confirmed)
        confirmedFilter_ = chosen;
    // Runs after either answer: after No, confirmedFilter_ is still the old mode and its button is
    // checked again.
    SetFilterMode(confirmedFilter_);
}

// An empty `filter` equals neither mode, so both buttons end up unchecked, as a bypassed output
// shows them. Exclusivity is lifted for that and restored afterwards.
void OfflineRoutingPage::SetFilterMode(std::optional<Filter> filter) {
    filterButtons_->setExclusive(false);
    drop_->setChecked(filter == Filter::Drop);
    pass_->setChecked(filter == Filter::Pass);
    filterButtons_->setExclusive(true);
}

OfflineRoutingSheet::OfflineRoutingSheet(Context& context, SlotId slot, const OfflineRoutingStyle& style)
    : CardPage(context, slot),
      style_(style),
      stream_(context.project.Stream(slot)),
      outputs_(Named<QTabWidget>("offlineOutputs")) {
    // Pages are made up front, even for outputs C and D that the card lacks at the moment, and
    // stay hidden children of the sheet. With two outputs the other entries of pages_ remain null.
    for (int output = 0; output < (style.outputsCAndD ? kStreamOutputCount : 2); ++output) {
        pages_[output] = new OfflineRoutingPage(context, slot, output, style, this);
        pages_[output]->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outputs_);
    RememberShownOutput(outputs_, this, context_.project.activeOutputTab);
}

void OfflineRoutingSheet::Load() {
    ShowOutputPages(
        outputs_, pages_, [this](int output) { return HasOutput(output); },
        [](OfflineRoutingPage& page) { page.ShowOfflinePage(); });
    ShowRememberedOutput(outputs_, context_.project.activeOutputTab);
}

// Outputs C and D are checked whether or not the card has them now: their routes still go to the card.
bool OfflineRoutingSheet::StoreRules() {
    // A tab's position serves as the output's number, so the tabs have to stand for the first
    // outputs without a gap.
    for (int output = 0; output < outputs_->count(); ++output)
        pages_[output]->StoreOfflinePage();
    const int checked = style_.outputsCAndD ? kStreamOutputCount : 2;
    // When the user cancels the warnings, the shown tab is not recorded here; the routes are
    // stored by then in either case.
    if (CheckOfflineDuplicates(context_.prompter, stream_, checked))
        context_.project.activeOutputTab = outputs_->currentIndex();
    return true;
}

bool OfflineRoutingSheet::HasOutput(int output) const {
    return output < 2 || (style_.outputsCAndD && stream_.mode.HasOutput(output));
}

}  // namespace nexo
