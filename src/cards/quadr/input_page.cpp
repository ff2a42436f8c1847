/*
 * Configures the shared four-channel input page with locking onto IDs and the Quad-R's own status
 * functions.
 */
#include "cards/quadr/input_page.h"

#include "cards/quadr/quad_r_status.h"

namespace nexo {

Karte_Quad_R_Input::Karte_Quad_R_Input(Context& context, SlotId slot)
    : Karte_Quad_TC_Input_4(
          context, slot,
          {.lockOnIds = true, .statusCode = QuadRChannelStatusCode, .hasErrorInfo = HasInputErrorInfo}) {}

}  // namespace nexo
