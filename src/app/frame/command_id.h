// The numbers of the main window's commands. Other programs use them with --command, so they never change.
#pragma once

#include <array>

#include "core/project/slot_id.h"

namespace nexo {

enum class CommandId {
    Separator = 0,

    New = 32779,
    Open = 32776,
    Save = 32777,
    SaveAs = 32778,
    ArchiveProject = 32917,
    ImportArchive = 32920,
    Print = 32806,
    FirstRecentProject = 32907,
    Exit = 57665,

    ProjectParameters = 32824,
    UnitAddresses = 32811,
    SplitterAddresses = 32864,
    Network = 32825,
    ReadCardTypes = 32782,
    ReadBaseUnit = 32783,
    ProgramBaseUnit = 32785,

    ControllerConfiguration = 32878,
    TransmitProject = 32883,
    ImportFromController = 32879,
    Login = 32877,
    Logout = 32880,
    RemoteProgramming = 32815,

    EditAnalog = 32780,
    EditDigital = 32781,
    FtpDownload = 32895,
    EditImportedAnalog = 32874,
    EditImportedDigital = 32875,
    SwitchDatabases = 32876,

    Splitters = 32862,
    SpareEquipment = 32826,
    HeadEndStatus = 32860,

    FavouredCards = 32859,
    MtpPassword = 32865,
    SynchronizePrograms = 32823,
    SelectInterface = 32773,

    ChannelOverview = 32797,
    ToolBar = 59392,
    StatusBar = 59393,
    PlaceWindows = 32902,

    Help = 57670,
    ContextHelp = 57669,
    About = 57664,

    TraceOn = 32820,
    TraceOff = 32821,
    DebugInfoOn = 32870,
    EnduranceTest = 32871,
    ReplacementTest = 32881,
    MirelUpgrade = 32868,
    ExportBesList = 32867,
    ExportFmsList = 32866,
    ExportFmsListToDataFolder = 32869,
};

constexpr CommandId RecentProjectCommand(int index) {
    return CommandId{static_cast<int>(CommandId::FirstRecentProject) + index};
}

constexpr CommandId DisplayUnitCommand(int unit) {
    constexpr std::array<int, kMaxUnits> kIds = {32786, 32787, 32788, 32789, 32792, 32793, 32827,
                                                 32828, 32830, 32832, 32842, 32843, 32844, 32852,
                                                 32846, 32853, 32848, 32854, 32850, 32855};
    return CommandId{kIds[unit]};
}

}  // namespace nexo
