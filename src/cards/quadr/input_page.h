// The input page of the Quad-R card: the four receiving channels of the transcoder's input page, each of
// which can also be locked onto its TS-ID and ON-ID.
#pragma once

#include "cards/common/four_channel_input_page.h"

namespace nexo {

class Karte_Quad_R_Input : public Karte_Quad_TC_Input_4 {
    Q_OBJECT

public:
    Karte_Quad_R_Input(Context& context, SlotId slot);
};

}  // namespace nexo
