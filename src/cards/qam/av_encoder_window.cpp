#include "cards/qam/av_encoder_window.h"

#include "cards/qam/av_encoder_page.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/channel_names.h"
#include "measurement/level_adjustment.h"

namespace nexo {
namespace {

// One bit of the four error-info bytes.
struct HardwareFault {
    int byte;
    int bit;
    const char* text;
};

constexpr HardwareFault kHardwareFaults[] = {
    {1, 2, "HD-Encoder\n"},
    {2, 7, "SRAM Interface 1\n"},
    {2, 3, "Processor-TSP Interface\n"},
    {2, 2, "TSP Software version\n"},
    {2, 1, "TSP Software\n"},
    {2, 0, "TSP Hardware\n"},
    {3, 6, "Prozessor-Flash Interface\n"},
    {3, 5, "Oszillator frequency\n"},
    {3, 4, "Copy protection\n"},
    {3, 0, "RF-Converter A"},
};

}  // namespace

Karte_AV_QAM_Dlg::Karte_AV_QAM_Dlg(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.programShownFrom = 10}, parent) {
    AddPage(new AvEncoderPage(context, slot, [this] { ShowAvErrorInfo(); }));
    AddResetButton();
    AddButton("level", "&Level", [this] { OpenTiltAdjustment(); });
}

bool Karte_AV_QAM_Dlg::Read(CardRun& run) {
    const bool read = run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() &&
                      run.OfferTakeOver() && run.At(30) && run.StepUpTo(70, 5) &&
                      ReadTsCardTables(run.link, slot_, run.progress).Ok() && run.At(70) &&
                      run.ReadParameters() && run.At(90) && ReadCardState(run.link, slot_).Ok() &&
                      run.At(100);
    if (read)
        FrequencyToChannelName(context_.project, slot_, Channel::A, ChannelColumn::Centre);
    return read;
}

bool Karte_AV_QAM_Dlg::Program(CardRun& run) {
    const bool programmed = run.IdentifyUnit() && run.At(20) && run.SupplyUnit() && run.At(30) &&
                            run.ReadIdentity() && run.RequirePlannedType() && run.StepUpTo(75, 5) &&
                            WriteTsCardTables(run.link, slot_, run.progress).Ok() && run.SayStored() &&
                            run.At(80) && run.WriteParameters() && run.Wait(3s) && run.At(90) &&
                            run.SayRestarted() && run.At(100) && run.Wait(1500ms);
    // The card has its settings by now: what its status says afterwards is shown, and no failure of the run.
    // The user's No to a reply that contradicted an answer taken before it is: what the run did on from that
    // answer stands on nothing.
    if (!programmed)
        return false;
    const ContradictionWatch watch(context_.link);
    std::ignore = ReadStatus();
    return !watch.Declined();
}

// After programming the page keeps what it shows, as typed ("auto" for the ASI rate, "6,9" for the symbol
// rate); only the card's status, which the run has shown, is new.
void Karte_AV_QAM_Dlg::ShowPagesAfterProgramming(bool /*programmed*/) {}

bool Karte_AV_QAM_Dlg::ReadStatus() {
    return ReadCardState(context_.link, slot_).Ok() && ReadStatusTable(context_.link, slot_).Ok();
}

void Karte_AV_QAM_Dlg::ShowAvErrorInfo() {
    const BusyGuard guard(context_.busy);
    if (!ReadStatus())
        return;
    ShowStatus();

    const SlotStatus& status = context_.project.Status(slot_);
    const std::array info{status.errorInfo[0], status.errorInfo[1], status.errorInfoExtra[0],
                          status.errorInfoExtra[1]};
    QString text;
    for (const HardwareFault& fault : kHardwareFaults) {
        if (info[fault.byte] >> fault.bit & 1)
            text += fault.text;
    }
    context_.prompter.Inform(text, QString::asprintf("Error info (0x%.2X/0x%.2X/0x%.2X/0x%.2X)", info[0],
                                                     info[1], info[2], info[3]));
}

void Karte_AV_QAM_Dlg::OpenTiltAdjustment() {
    Pegel_Tilt levels(context_, slot_, this);
    RunTool(levels);
}

}  // namespace nexo
