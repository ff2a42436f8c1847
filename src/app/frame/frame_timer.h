// What the main window does once a second, unless a device operation is running.
#pragma once

#include "app/frame/command_table.h"

namespace nexo {

class FrameTimer {
public:
    explicit FrameTimer(Shell& shell) : shell_(shell) {}

    void OnTimer();

    // For a project whose file lacks the cards' levels: reading them is offered once its windows are up.
    void RequestSynchronisation(bool needed);

private:
    void ApplyReplacements();
    void OfferSynchronisation();
    void SuperviseSession();
    bool OfferTransmission();

    Shell& shell_;
    int ticksUntilSynchronisation_ = 0;  // 0: none is needed
};

}  // namespace nexo
