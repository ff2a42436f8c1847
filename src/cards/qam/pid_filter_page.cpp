/*
 * Lets the user edit a card's drop and pass PID lists and watch its FIFO. Both lists live in the
 * card record as marked entries packed at the front; the combos show a sorted copy, so after each
 * edit they are filled again from the record. ConfirmPassFilters() compares the two lists before
 * they are programmed. Independently of that, a repeating measurement reads the FIFO until it is
 * stopped, a reading fails or the page is left.
 */
#include "cards/qam/pid_filter_page.h"

#include <QHideEvent>

#include "core/exchange/groups/parameter_groups.h"
#include "core/link/password_gate.h"
#include "core/project/modulator_views.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

using Pids = std::vector<std::uint16_t>;

constexpr int kPacketSize = 188;
// The limit follows the record's list size, but the message in AddPid() spells out 10 and has to
// change along with it.
constexpr std::size_t kMaxPids = std::tuple_size_v<PidFilterList>;

struct ListTexts {
    const char* name;
    const char* title;
    const char* prompt;
    const char* deleteText;
};

// Indexed by IndexOf(channel), so the drop texts must stay first. The delete buttons use different
// shortcut letters because both are on the page together.
constexpr ListTexts kListTexts[] = {
    {"drop", "Drop-Filter for Channel A", "New Drop-PID (hex):", "&Delete"},
    {"pass", "Pass-Filter for Channel B", "New Pass-PID (hex):", "D&elete"},
};

// In ascending order.
Pids PidsInUse(const PidFilterList& list) {
    // The first entry without the marker ends the list, so whatever stands behind a gap is not
    // seen.
    Pids pids;
    for (const std::uint16_t entry : list) {
        if ((entry & kPidMarker) == 0)
            break;
        pids.push_back(PidWithoutMarker(entry));
    }
    // ConfirmPassFilters() searches this result by bisection, and DeletePid() matches combo rows
    // to it; both need the order.
    std::ranges::sort(pids);
    return pids;
}

void StorePids(const Pids& pids, PidFilterList& list) {
    // Clearing first removes the marker from the slots behind the last PID. The caller must pass
    // no more than kMaxPids entries.
    list = {};
    std::ranges::transform(pids, list.begin(), [](std::uint16_t pid) { return Le16(pid | kPidMarker); });
}

void FillPidListCombo(QComboBox* combo, const PidFilterList& list) {
    combo->clear();
    for (const std::uint16_t pid : PidsInUse(list))
        combo->addItem(FormatHex4(pid));
    if (combo->count() == 0)
        combo->addItem("none");
}

QString FillLevelText(int bytes) {
    // One packet is taken off the whole packets, and the result stops at 0: 940 bytes give 940 /
    // 188 - 1 = 4, while 100 bytes give 0 and not -1.
    return QString::number(std::max(bytes / kPacketSize - 1, 0));
}

}  // namespace

Karte_D_Twin4_Page_Opt::Karte_D_Twin4_Page_Opt(Context& context, SlotId slot)
    : CardPage(context, slot),
      measure_(MakeButton("measureFifo", "&Start measurement", [this] { ToggleFifoMeasurement(); })),
      fifoTimer_(context.busy, 1s, [this] { MeasureFifo(); }) {
    setLayout(Column({
        Row({MakeListGroup(Channel::A), MakeListGroup(Channel::B)}),
        Row({MakeButton("programPidFilters", "&Program PID-Filter", [this] { ProgramPidFilters(); }),
             MakeButton("takeOverPidFilters", "&Take over the PID-Filter in all Mirel 4.1",
                        [this] { TakeOverPidFilters(); }),
             kStretch}),
        MakeFifoGroup(),
        kStretch,
    }));
}

void Karte_D_Twin4_Page_Opt::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, such as minimising, and lets the
    // measurement go on. Changing to another page ends it.
    if (!event->spontaneous() && fifoTimer_.isActive())
        StopFifoMeasurement();
}

QGroupBox* Karte_D_Twin4_Page_Opt::MakeListGroup(Channel channel) {
    const ListTexts& texts = kListTexts[IndexOf(channel)];
    const QString name = texts.name;
    QComboBox* list = lists_[IndexOf(channel)] = MakeCombo(name + "Pids");
    QPushButton* add = MakeButton(name + "Add", "&Add", [=, this] { AddPid(channel); });
    QPushButton* remove = MakeButton(name + "Delete", texts.deleteText, [=, this] { DeletePid(channel); });
    return Group(texts.title, Column({Form({{"PIDs:", list, "hex"}}), Row({kStretch, add, remove})}));
}

QGroupBox* Karte_D_Twin4_Page_Opt::MakeFifoGroup() {
    QFormLayout* values = Form({
        {"Fill level max.", peakFill_},
        {"Fill level actual:", actualFill_},
        {"Lost packets:", lostPackets_},
    });
    return Group("FIFO-Informations", Column({values, Row({kStretch, measure_})}));
}

void Karte_D_Twin4_Page_Opt::ShowPidFilterLists() {
    for (const Channel channel : kBothChannels)
        FillPidListCombo(lists_[IndexOf(channel)], card_.As<PidFilterView>()[channel]);
    // Adding or deleting a PID comes through here too, so it also blanks the FIFO values until the
    // next reading.
    for (QLabel* value : {peakFill_, actualFill_, lostPackets_})
        value->clear();
}

void Karte_D_Twin4_Page_Opt::AddPid(Channel channel) {
    PidFilterList& list = card_.As<PidFilterView>()[channel];
    const std::size_t count = PidsInUse(list).size();
    if (count == kMaxPids) {
        context_.prompter.Inform("Max. 10 PIDs possible!", "Information");
    } else {
        const std::optional<QString> text =
            context_.prompter.AskText({"Data Input", kListTexts[IndexOf(channel)].prompt});
        if (!text)
            return;
        // The used entries have no gaps, so their count is the index of the first free slot: with
        // three PIDs the new one goes to list[3]. The marker makes it count as used, even for PID
        // 0.
        list[count] = ParseHexWord(*text).value_or(0) | kPidMarker;
        ShowPidFilterLists();
    }
    lists_[IndexOf(channel)]->showPopup();
}

void Karte_D_Twin4_Page_Opt::DeletePid(Channel channel) {
    PidFilterList& list = card_.As<PidFilterView>()[channel];
    QComboBox* combo = lists_[IndexOf(channel)];
    Pids pids = PidsInUse(list);
    // An empty list still shows "none" at row 0; the size check keeps that row from being erased
    // as a PID.
    if (const int selected = combo->currentIndex(); selected >= 0 && selected < std::ssize(pids))
        pids.erase(pids.begin() + selected);
    StorePids(pids, list);
    ShowPidFilterLists();
    combo->showPopup();
}

// A PID that channel B passes and channel A doesn't drop would be in the output twice.
bool Karte_D_Twin4_Page_Opt::ConfirmPassFilters() {
    // Both lists are rewritten in ascending order whatever the user answers. With 0x100 and 0x200
    // dropped, passing 0x100 raises no question, but passing 0x300 does. An empty pass list never
    // asks.
    PidFilterView& filters = card_.As<PidFilterView>();
    const Pids dropped = PidsInUse(filters.dropA);
    const Pids passed = PidsInUse(filters.passB);
    StorePids(dropped, filters.dropA);
    StorePids(passed, filters.passB);

    const auto isDropped = [&](std::uint16_t pid) { return std::ranges::binary_search(dropped, pid); };
    return std::ranges::all_of(passed, isDropped) ||
           context_.prompter.AskYesNo("All Pass-Filters are not drop!\n\nContinue?", "PID-Filter Warning!");
}

void Karte_D_Twin4_Page_Opt::ProgramPidFilters() {
    if (!CheckProgrammingPassword(context_.project, context_.prompter) || !ConfirmPassFilters())
        return;
    const BusyGuard guard(context_.busy);
    for (const Channel channel : kBothChannels) {
        if (!ExchangeParameterGroup(context_.link, slot_, ParameterGroup::WritePidFilter, channel))
            return;
    }
    context_.prompter.Show({"PID-Filter erfolgreich programmiert!", "Information"});
}

void Karte_D_Twin4_Page_Opt::TakeOverPidFilters() {
    if (!context_.prompter.AskYesNo("Take over Drop- und Pass-Filter\nin all Mirel 4.1 ?", "PID-Filter!"))
        return;
    for (const SlotId slot : kEverySlot) {
        // Only the project's records of other cards of the same type change; nothing is sent to a
        // device here.
        if (slot == slot_ || context_.project.TypeOf(slot) != card_.cardType)
            continue;
        for (const Channel channel : kBothChannels)
            context_.project.Card(slot).As<PidFilterView>()[channel] = card_.As<PidFilterView>()[channel];
    }
}

void Karte_D_Twin4_Page_Opt::ToggleFifoMeasurement() {
    if (fifoTimer_.isActive()) {
        StopFifoMeasurement();
        return;
    }
    // The text is set before the first reading because a failed reading sets it back through
    // StopFifoMeasurement().
    measure_->setText("Messung stoppen!");
    MeasureFifo();
}

void Karte_D_Twin4_Page_Opt::StopFifoMeasurement() {
    fifoTimer_.stop();
    measure_->setText("Messung starten");
}

void Karte_D_Twin4_Page_Opt::MeasureFifo() {
    const BusyGuard guard(context_.busy, {.waitCursor = false});
    const std::optional<FifoStatistics> fifo = ReadFifoStatistics(context_.link, slot_);
    if (!fifo) {
        StopFifoMeasurement();
        return;
    }
    peakFill_->setText(FillLevelText(fifo->peakBytes));
    actualFill_->setText(FillLevelText(fifo->fillBytes));
    lostPackets_->setNum(fifo->lostPackets);
    // Only a successful reading starts the timer, which is also what ToggleFifoMeasurement() takes
    // as the sign of a running measurement.
    fifoTimer_.start();
}

}  // namespace nexo
