// The windows of the analogue TV and audio cards.
#pragma once

#include "cards/common/converter_window.h"

namespace nexo {

// One TV channel.
class Karte_A_Dlg : public ConverterWindow {
public:
    Karte_A_Dlg(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "Level", parent) {}
};

// Two or four TV channels.
class Karte_A_TWIN_Sheet : public ConverterWindow {
public:
    Karte_A_TWIN_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "Level", parent) {}
};

// Two radio programs to FM.
class Karte_ADR_Twin_Sheet : public ConverterWindow {
public:
    Karte_ADR_Twin_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "Level", parent) {}
};

// One or two terrestrial channels, moved to other frequencies.
class Karte_Terr_Twin_Sheet : public ConverterWindow {
public:
    Karte_Terr_Twin_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr)
        : ConverterWindow(context, slot, "Level", parent) {}
};

}  // namespace nexo
