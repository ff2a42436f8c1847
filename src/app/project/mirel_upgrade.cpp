/*
 * Rewrites the cards of type 117 in place as type 118, filling the MTP view from the old PID
 * filter.
 */
#include "app/project/mirel_upgrade.h"

#include "core/project/modulator_views.h"
#include "core/project/mtp_lists.h"

namespace nexo {
namespace {

constexpr CardTypeCode kMirel41 = 117;
constexpr CardTypeCode kMirel42 = 118;

void Upgrade(CardRecord& card) {
    card.cardType = kMirel42;
    MtpView& mtp = card.As<MtpView>();
    // Cleared first, so that SiProcessingOff is the one flag set.
    mtp.flags = {};
    mtp.flags.Set(MtpFlag::SiProcessingOff);
    for (const Channel channel : kBothChannels) {
        mtp[channel].pids.Clear();
        for (const Le16 entry : card.As<PidFilterView>()[channel]) {
            // Entries without the marker bit are not carried over.
            if ((entry & kPidMarker) != 0)
                mtp[channel].pids.Add(entry);
        }
    }
}

}  // namespace

void UpgradeMirelCards(ProjectData& project) {
    for (BaseUnitRecord& unit : project.baseUnits) {
        for (CardRecord& card : unit.card) {
            if (card.cardType == kMirel41)
                Upgrade(card);
        }
    }
    // Runs even when no card was converted.
    project.projectData.nitFlags.Clear(NitFlag::CableNit);
}

}  // namespace nexo
