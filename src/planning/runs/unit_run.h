// What reading a unit, programming a unit and programming the head-end have in common.
#pragma once

#include "core/exchange/sequences/card_sequence.h"
#include "planning/overview/unit_detection.h"

namespace nexo {

// Cards without parameters, and the one QAM card that can't be reached over the bus.
inline constexpr CardTypeSet IsNeverAddressed{kCardWithoutParameters, 103};
inline constexpr CardTypeSet IsProgrammable = kEveryCard - IsNeverAddressed - CardTypeSet{kUnknownCard};

enum class Verdict { Take, LeaveOut, Abort };

class UnitRun {
public:
    UnitRun(DeviceLink& link, const Settings& settings, Progress& progress)
        : link(link), project(link.project), settings(settings), progress(progress) {}

    // Identifies a unit and makes it the one whose slots share the bar, which stands at 2 meanwhile and at
    // 5 afterwards, with steps of 1.
    [[nodiscard]] bool Detect(int unit, Detection detection);
    // The same without moving the bar.
    [[nodiscard]] bool Identify(int unit, Detection detection);
    // The bar's step for one slot: 1 on eight-slot units, more where there are fewer slots.
    int SlotStep() const { return model_.progressStepFactor; }
    // Those that both the device and the project have.
    std::vector<SlotId> Slots() const;
    // Lets the bar step up to the end of the slot's share, or moves it there, to the slot's mark.
    void BeginSlot(SlotId slot) const;
    void EndSlot(SlotId slot) const;
    int MarkOf(SlotId slot) const { return slot.SlotNumber() * model_.progressStepFactor * 10; }

    // Asks for the password where a card needs it, and insists on output channels. Sends nothing.
    [[nodiscard]] bool CheckPlan(std::span<const SlotId> planned) const;
    // Whether the installed card is the planned one and new enough for its settings. Asks if it isn't.
    Verdict CheckInstalledCard(SlotId slot, const QString& label) const;
    [[nodiscard]] bool AskNotAddressable(const QString& label) const;

    // Stores the card's status, and takes its type and sub code from the answer.
    CommandResult ReadBackStatusByte(SlotId slot) const;
    // Reads the identity and state of a card that reports them, and the status table of one configured by
    // tables. Waits a little for the inputs of the slowest ones; a card that stops answering meanwhile may
    // still be asked for its status table.
    enum class AfterFailedPoll { Stop, ReadStatusTable };
    bool ReadBackState(SlotId slot, const CardTypeSet& reportsState,
                       AfterFailedPoll afterFailedPoll = AfterFailedPoll::Stop);

    DeviceLink& link;
    ProjectData& project;
    const Settings& settings;
    Progress& progress;

private:
    bool AwaitInputSignals(SlotId slot);

    int unit_ = 0;
    UnitModel model_ = kUnitModels[0];
    int signalPollsLeft_ = 10;  // for the whole run
};

// "3. Plug-in card"
QString SlotLabel(SlotId slot);

}  // namespace nexo
