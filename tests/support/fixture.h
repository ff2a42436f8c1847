// What nearly every test needs: a project, a data folder of its own, virtual time, a scripted user,
// and a link to a simulated head-end.
#pragma once

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "core/files/settings.h"
#include "core/link/device_link.h"
#include "core/project/live_readings.h"
#include "core/project/project_data.h"
#include "support/scripted_prompter.h"
#include "support/simulated_ports.h"
#include "support/virtual_clock.h"

namespace nexo {

class Fixture : public testing::Test {
protected:
    // Files below the data folder. Writing creates the folders on the way and returns the path.
    QString WriteFile(const QString& relative, std::string_view contents) const;
    std::string ReadFile(const QString& relative) const;

    // These put the same device into the project and into the head-end. Unit n gets bus address n + 1.
    sim::BaseUnit& AddUnit(BaseUnitType type = BaseUnitType::Lisse);
    // Adds units up to the slot's where they are missing. The project knows the card's type and version.
    sim::Card& AddCard(SlotId slot, CardTypeCode type, sim::Version firmware = sim::kCurrentCardFirmware);
    sim::Splitter& AddSplitter();
    sim::Controller& AddController(BusControllerType type);
    // A Kobo 4 that is controlled over the network, with the answer for one login lined up.
    sim::Controller& AddNetworkController();

    QTemporaryDir home;
    DataFolder folder{home.path()};
    Settings settings;
    ProjectData project;
    VirtualClock clock;
    ScriptedPrompter prompter;
    RecordedProgress progress;
    LiveReadings live;
    sim::HeadEnd headEnd;
    SimulatedPorts ports{headEnd, clock};
    DeviceLink link{project, live, clock, prompter, folder, ports};
};

// "55 AA 03" as bytes.
Bytes Hex(const char* digits);

// Readable when two records differ: "byte 504: 00 -> 01".
QStringList Differences(ByteView before, ByteView after);

}  // namespace nexo
