/*
 * Builds one large project for the figures to share, by reading a simulated head-end over a pty.
 * The constructor first adds units to the sample head-end until each type with a window has a
 * card, enters those units in the project and reads them all over the link. It then repeats the
 * cards that were read until the largest project is full, notes one slot for each type, enlarges
 * the satellite database and saves the project. The steps depend on this order, and a failed one
 * throws.
 */
#include "bench/full_project.h"

#include <set>

#include "bench/figures.h"
#include "core/files/project_file.h"
#include "core/link/kobo4_session.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_types.h"
#include "databases/satellites/satellite_folder.h"
#include "demo/sample_database.h"
#include "demo/sample_project.h"
#include "planning/overview/card_windows.h"
#include "planning/runs/unit_reading.h"
#include "simulator/sample_head_end.h"

namespace nexo::bench {
namespace {

constexpr int kSampleUnits = 2;
constexpr int kFirstAddress = 1;

bool HasWindow(CardTypeCode type) {
    return std::ranges::any_of(AllCardWindows(), [&](const CardWindowRow& row) { return row.family(type); });
}

// Every type with a window, in the order of the type table.
std::vector<CardTypeCode> TypesWithWindows() {
    // The type table may list a code more than once; the set lets just its first entry through,
    // while the vector keeps the table's order.
    std::set<CardTypeCode> seen;
    std::vector<CardTypeCode> types;
    for (const CardTypeEntry& entry : CardTypes()) {
        if (HasWindow(entry.code) && seen.insert(entry.code).second)
            types.push_back(entry.code);
    }
    return types;
}

// Units after the sample's, with a card of every type; the last unit's empty slots get the first types again.
int AddUnitsOfEveryType(sim::HeadEnd& headEnd) {
    const std::vector<CardTypeCode> types = TypesWithWindows();
    int units = kSampleUnits;
    // `next` runs on through whole units and wraps at the end of the list. With 20 types and eight
    // slots a unit, three units are added, the last four slots take types 0 to 3 again, and the
    // result is 5 with the sample's two.
    for (std::size_t next = 0; next < types.size(); ++units) {
        sim::BaseUnit& unit = headEnd.AddUnit(kFirstAddress + units, sim::UnitKind::Lisse);
        for (int slot = 0; slot < kSlotsPerUnit; ++slot)
            sim::FillWithSamples(unit.Insert(slot, types[next++ % types.size()]));
    }
    Require(units <= kMaxUnits, "fit every card type into the units");
    return units;
}

std::vector<SlotId> OccupiedSlots(const ProjectData& project) {
    std::vector<SlotId> occupied = project.AllSlots();
    std::erase_if(occupied, [&](SlotId slot) { return project.TypeOf(slot) == kUnknownCard; });
    return occupied;
}

// The cards that were read, over and over, in all slots of all units.
void FillEverySlot(ProjectData& project) {
    // The loop overwrites the very slots it copies from, so it reads from a copy made beforehand.
    // At least one card must have been read, as the modulo below divides by their number.
    const auto read = std::make_unique<const ProjectData>(project);
    const std::vector<SlotId> cards = OccupiedSlots(*read);
    project.projectData.unitCount = kMaxUnits;
    for (std::size_t next = 0; const SlotId slot : project.AllSlots()) {
        const SlotId source = cards[next++ % cards.size()];
        project.baseUnits[slot.unit] = read->baseUnits[source.unit % read->UnitCount()];
        project.projectData.busAddress[slot.unit] = kFirstUnitAddress + slot.unit;
        project.Card(slot) = read->Card(source);
        project.SlotInfo(slot) = read->SlotInfo(source);
        // Asked after the card and its slot info are in place, so that the type is the new card's
        // and not that of the card it replaces.
        if (IsStreamCard(project.TypeOf(slot)))
            project.Stream(slot) = read->Stream(source);
    }
}

// A real satellite offers far more than the sample.
void EnlargeDatabase(demo::Workbench& bench) {
    constexpr int kPackets = 400;
    SatelliteDatabase database = demo::SampleDatabase();
    // Copies may be copied in turn, so `i` stays within the list as it grows, given a sample with
    // at least one packet. The names are scattered, not ascending: 0, 919, 838 and so on, with no
    // repeat among the numbers for under 1000 copies.
    for (int i = 0; std::ssize(database.digital) < kPackets; ++i) {
        SatDigitalPacketRecord packet = database.digital[i];
        packet.name.Set(QString("Packet %1").arg(i * 7919 % 1000));
        database.digital.push_back(packet);
    }
    const QString path = SatelliteFolder(bench.folder, DatabaseSource::Local).PathOf(demo::kSampleSatellite);
    Require(WriteSatelliteFile(bench.user, path, database), "write the database");
}

}  // namespace

FullProject& FullProject::Get() {
    static FullProject project;
    return project;
}

FullProject::FullProject() {
    sim::BuildSampleHeadEnd(headEnd_);
    const int units = AddUnitsOfEveryType(headEnd_);
    Require(demo::WriteSample(bench_), "read the sample head-end");

    ProjectData& project = bench_.project;
    // The added units are not in the project that the sample gave, so each starts as a copy of
    // unit 0 with its own bus address before the system is read.
    for (int unit = kSampleUnits; unit < units; ++unit) {
        project.baseUnits[unit] = project.baseUnits[0];
        project.projectData.busAddress[unit] = kFirstUnitAddress + unit;
    }
    project.projectData.unitCount = units;
    Progress unseen;
    ReadSystem(UnitRun(bench_.link, bench_.settings, unseen), [](int) {});
    CloseConnections(bench_.link);
    Require(bench_.user.complaints.isEmpty(),
            "read every card type: " + bench_.user.complaints.join("; ").toStdString());

    FillEverySlot(project);
    // The slots are gone through after the filling, so each type is noted at its first place in
    // the full project.
    std::set<CardTypeCode> seen;
    for (const SlotId slot : OccupiedSlots(project)) {
        if (seen.insert(project.TypeOf(slot)).second)
            slotOfEachType_.push_back(slot);
    }
    EnlargeDatabase(bench_);
    Require(WriteProjectFile(bench_.link, SavedPath(), false), "save the full project");
}

}  // namespace nexo::bench
