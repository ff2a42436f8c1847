#include "planning/overview/card_windows.h"

#include "cards/analog/analog_windows.h"
#include "cards/dvbpal/dvb_pal_windows.h"
#include "cards/fm/eight_program_window.h"
#include "cards/fm/quad_fm_window.h"
#include "cards/qam/av_encoder_window.h"
#include "cards/qam/single_qam_window.h"
#include "cards/qam/twin4_window.h"
#include "cards/qam/twin_window.h"
#include "cards/quadr/quad_r_window.h"
#include "cards/quadsf/quad_sf_window.h"
#include "cards/quadtc/quad_tc_window.h"
#include "cards/router/router_window.h"
#include "cards/servfilter/servfilter_window.h"

namespace nexo {
namespace {

template <typename Window>
CardWindowOutcome Run(Context& context, SlotId slot, const CardWindowStart& start, QWidget* parent) {
    return Window(context, slot, parent).Run(start);
}

}  // namespace

CardWindows AllCardWindows() {
    return {
        {IsSingleQamCard, Run<Karte_D_Dlg>},
        {IsTwinQamCard, Run<Karte_D_TWIN_Sheet>},
        {IsTwin4Card, Run<Karte_D_Twin4_Sheet>},
        {IsAvEncoderCard, Run<Karte_AV_QAM_Dlg>},
        {IsAnalogSingleCard, Run<Karte_A_Dlg>},
        {IsAnalogTwinCard, Run<Karte_A_TWIN_Sheet>},
        {IsAdrTwinCard, Run<Karte_ADR_Twin_Sheet>},
        {IsTerrestrialCard, Run<Karte_Terr_Twin_Sheet>},
        {IsDvbPalTwinCard, Run<Karte_DVB_PAL_Twin_Sheet>},
        {IsQpskPalCard, Run<Karte_QPSK_PAL>},
        {IsDvbtPalCard, Run<Karte_DVBT_PAL>},
        {IsServiceFilterCard, Run<Karte_ServFilter_Sheet>},
        {IsQuadFmCard, Run<Karte_Quad_FMC_Sheet>},
        {IsQuadSfCard, Run<Karte_Quad_SF_Sheet>},
        {IsRouterCard, Run<Karte_Router_Sheet>},
        {IsQuadRCard, Run<Karte_Quad_R_Sheet>},
        {IsQuadTcCard, Run<Karte_Quad_TC_Sheet>},
        {IsEightProgramFmCard, Run<Karte_Quarnel_Sheet>},
    };
}

}  // namespace nexo
