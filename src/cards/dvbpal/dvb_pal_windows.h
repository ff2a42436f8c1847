// The windows of the cards that decode a DVB service to PAL, FM or ASI.
#pragma once

#include "cards/common/converter_window.h"

namespace nexo {

// Two services from any kind of tuner.
class Karte_DVB_PAL_Twin_Sheet : public ConverterWindow {
public:
    Karte_DVB_PAL_Twin_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "&Level / Frequency", parent) {}
};

// One service, from a terrestrial, cable or satellite tuner.
class Karte_DVBT_PAL : public ConverterWindow {
public:
    Karte_DVBT_PAL(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "&Level control", parent) {}
};

// One service, from the first satellite tuners.
class Karte_QPSK_PAL : public ConverterWindow {
public:
    Karte_QPSK_PAL(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "&Level", parent) {}
};

}  // namespace nexo
