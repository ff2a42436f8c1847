// The handlers that are too long for their row of the command table.
#pragma once

#include "app/frame/command_table.h"
#include "hardware/bus_addresses.h"

namespace nexo {

void DisplayBaseUnit(Shell& shell, int unit);
// These work on the unit that the overview shows, and open it on the first unit if need be.
void ReadDisplayedCardTypes(Shell& shell);
void ReadDisplayedUnit(Shell& shell);
void ProgramDisplayedUnit(Shell& shell);

// These two first give a project without such a device one.
void EditUnitAddresses(Shell& shell);
void EditSplitterAddresses(Shell& shell);
void ShowBusAddressDialog(Shell& shell, BusDeviceKind kind);

void SelectInterface(Shell& shell);

void ShowAboutDialog(Shell& shell);

void ShowHeadEndStatus(Shell& shell);

void TurnTraceOn(Shell& shell);
void SwitchTraceOff(Shell& shell);
void ToggleEnduranceTest(Shell& shell);
void OnMirelUpgrade(Shell& shell);

}  // namespace nexo
