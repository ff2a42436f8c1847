#include "databases/satellites/synchronization.h"

#include "core/project/card_stream_record.h"
#include "core/project/program_lookup.h"
#include "databases/satellites/program_lists.h"
#include "databases/satellites/program_tuning.h"

namespace nexo {
namespace {

// Beyond the cards without a program choice, these have no satellite input to keep up to date. Cards and
// channels without a satellite tuner (encoders, ASI, terrestrial and cable inputs) are passed over too: a
// name of theirs that matches a satellite program would otherwise put that program's frequency and rate into
// an input that receives no satellite.
constexpr CardTypeSet IsNeverSynchronized{75, {82, 84}, 86, 88, 154, 155};
constexpr CardTypeSet ReceivesDigital{{96, 255}};
// 85 and 87 among them: twin cards, whose channel B takes its program from the database as channel A does;
// passed over here, its copy would go stale unasked.
constexpr CardTypeSet HasSecondTuner{80, 81, 85, 87, {112, 255}};
constexpr CardTypeSet HasFourTuners{{149, 151}, 192, 195};
constexpr CardTypeSet HasFourTunersOnSideA{151};
// The Quad-TC and service-filter inputs among them keep their standard in the stream record like the others:
// left out, a fixed DVB-S would stay when the database moves the transponder to DVB-S2.
constexpr CardTypeSet HasSearchMode = TakesSearchMode | CardTypeSet{{149, 153}, {192, 195}};
constexpr CardTypeSet CanDetectStandard{242, {244, 247}};
constexpr auto kDetectStandard = static_cast<CodeRateCode>(0x80);

// Synchronising compares and writes the first four digits of the rate in kBd, padded to five: 27505 gives
// 2750 and 9000 gives 0900, in 10 kBd. Choosing a program in a card window rounds instead, so a card set
// there to 27505 may differ from the database by 10 kBd.
Bcd4 SynchronizedSymbolRate(int kBd) {
    QString digits = QString::number(kBd);
    if (kBd < 10000)
        digits.prepend('0');
    return Bcd4::FromInt(digits.left(4).toInt());
}

QString ChannelLabel(CardTypeCode type, int channel) {
    using Labels = std::array<const char*, kMaxCardChannels>;
    if (HasFourTunersOnSideA(type))
        return Labels{"A1", "A2", "A3", "A4"}[channel];
    return (HasFourTuners(type) ? Labels{"A1", "A2", "B1", "B2"} : Labels{"A", "B"})[channel];
}

class SlotSynchronizer {
public:
    SlotSynchronizer(Prompter& prompter, ProjectData& project, SlotId slot)
        : prompter_(prompter), project_(project), slot_(slot), card_(project.Card(slot)) {}

    // The number of channels updated.
    int Run() {
        if (IsNeverSynchronized(card_.cardType))
            return 0;
        int updated = 0;
        for (const SatProgramEntryRecord& entry : project_.satPrograms[slot_.unit]) {
            // An analogue program may share its name with a digital packet. Compared across kinds, a digital
            // channel would be offered the analogue program's frequency with symbol rate and identifiers 0.
            if (entry.IsDigital() != ReceivesDigital(card_.cardType))
                continue;
            for (int channel = 0; channel < ChannelCount(); ++channel)
                updated += Receives(channel, entry) && Update(channel, entry);
        }
        return updated;
    }

private:
    int ChannelCount() const {
        if (!HasSecondTuner(card_.cardType) || card_.programNameB.IsEmpty())
            return 1;
        return HasFourTuners(card_.cardType) ? kMaxCardChannels : kFirstExtensionChannel;
    }

    bool Receives(int channel, const SatProgramEntryRecord& entry) const {
        const bool extension = channel >= kFirstExtensionChannel;
        const ProgramName& name =
            extension ? project_.Stream(slot_).tuning[channel].name : card_[Channel(channel)].programName;
        return name == entry.name.View() && SatInputOfChannel(project_, slot_, channel) == entry.input &&
               (extension || HasProgramChoice(project_, slot_, Channel(channel)));
    }

    bool Update(int channel, const SatProgramEntryRecord& entry) {
        if (HasSearchMode(card_.cardType)) {
            // A fixed standard follows the database unasked; automatic search stays.
            Flags<InputFlag>& flags = project_.Stream(slot_).inputFlags[channel];
            if (flags.Has(InputFlag::SearchMode))
                SetSearchMode(flags, entry);
        }
        return channel < kFirstExtensionChannel ? UpdateCardChannel(Channel(channel), entry)
                                                : UpdateExtensionChannel(channel, entry);
    }

    bool UpdateCardChannel(Channel channel, const SatProgramEntryRecord& entry) {
        // Tuned as assigning the program tunes it, code rate included: so 98 and 129 keep their DVB-S or
        // DVB-S2 marker in that byte, where the database's Viterbi code, such as 0x34, would mark neither.
        // Receivers that tune to 1 kBd take the fifth digit along: kept as it was, a rate moved from 27505 to
        // 27500 kBd would leave the card on the old one, as both give 2750 in 10 kBd.
        CardRecord tuned = card_;
        TuneToProgram(tuned, channel, entry);
        if (entry.IsDigital())
            tuned[channel].inputSymbolRate = SynchronizedSymbolRate(entry.symbolRate);
        const CodeRateCode codeRate = card_[channel].codeRate;
        if (HasSearchMode(card_.cardType) ||
            (CanDetectStandard(card_.cardType) && codeRate == kDetectStandard))
            tuned[channel].codeRate = codeRate;

        if (SameBytes(tuned, card_) || !Confirm(IndexOf(channel), entry))
            return false;
        card_ = tuned;
        return true;
    }

    bool UpdateExtensionChannel(int channel, const SatProgramEntryRecord& entry) {
        ExtendedInputRecord& input = project_.Stream(slot_).extensionInput[channel];
        InputTuningRecord& tuning = project_.Stream(slot_).tuning[channel];
        auto stored = std::tie(input.frequency, input.symbolRate, tuning.tsId, tuning.onId);
        // The IF is packed from its number, as the tuning packs it, so that one below 10 MHz compares right.
        const std::tuple wanted(Bcd4::FromInt(entry.ifFrequency), SynchronizedSymbolRate(entry.symbolRate),
                                entry.tsId, entry.onId);
        if (stored == wanted || !Confirm(channel, entry))
            return false;
        stored = wanted;
        return true;
    }

    bool Confirm(int channel, const SatProgramEntryRecord& entry) const {
        QString caption = QString("%1. Unit, %2. Card ").arg(slot_.UnitNumber()).arg(slot_.SlotNumber());
        if (HasSecondTuner(card_.cardType))
            caption += "(Channel " + ChannelLabel(card_.cardType, channel) + ") ";
        return prompter_.AskYesNo(
            "Should the actual card parameters be updated by\nthe parameters of the satellite database?",
            caption + "/ Program: " + entry.name.Text());
    }

    Prompter& prompter_;
    ProjectData& project_;
    SlotId slot_;
    CardRecord& card_;
};

QString ResultText(int updated) {
    if (updated == 0)
        return "No cards were updated!";
    return QString("The program parameters of %1").arg(updated) +
           (updated == 1 ? " channel was updated!" : " channels were updated!");
}

// All eight slots, whatever the unit's type: a card recorded in a slot that the type lacks keeps its copy
// of the database as any other.
std::vector<SlotId> EverySlot(const ProjectData& project) {
    std::vector<SlotId> every;
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        for (int slot = 0; slot < kSlotsPerUnit; ++slot)
            every.push_back({unit, slot});
    }
    return every;
}

}  // namespace

void SynchronizeProgramData(Prompter& prompter, const DataFolder& folder, ProjectData& project) {
    LoadAllSatellitePrograms(prompter, folder, project);
    int updated = 0;
    for (const SlotId slot : EverySlot(project))
        updated += SlotSynchronizer(prompter, project, slot).Run();
    prompter.Inform(ResultText(updated), "Information!");
}

// The question looks at the slots that the synchronisation goes through.
void AskVerifyCardsWithSatDatabase(Prompter& prompter, const DataFolder& folder, ProjectData& project) {
    const auto hasProgram = [&](SlotId slot) { return !project.Card(slot).programNameA.IsEmpty(); };
    if (std::ranges::any_of(EverySlot(project), hasProgram) &&
        prompter.AskYesNo("Should the actual program parameters of the cards\n\n"
                          "be verified with the program data of the satellite database?",
                          "Updating of program parameters!"))
        SynchronizeProgramData(prompter, folder, project);
}

}  // namespace nexo
