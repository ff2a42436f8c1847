/*
 * Runs the window of a twin card whose type decides between two sets of filters: the MTP settings
 * or the plain PID lists. The same test picks the page and the steps for reading and programming.
 * Each sequence is a chain of && steps, so the first failure ends it and leaves the later steps
 * undone. MTP mode is switched on before the MTP groups are exchanged and before a bit error
 * measurement, and stays on until Store() switches it off.
 */
#include "cards/qam/twin4_window.h"

#include "cards/qam/mtp/mtp_page.h"
#include "cards/qam/pid_filter_page.h"
#include "core/exchange/card_checks.h"
#include "core/exchange/groups/mtp_groups.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/exchange/groups/stream_ids.h"
#include "core/exchange/network_handshake.h"
#include "core/exchange/output_services.h"
#include "core/exchange/service_filters.h"

namespace nexo {
namespace {

using enum Channel;

bool ReadUsefulStreamIds(DeviceLink& link, SlotId slot) {
    const std::optional<StreamIdReports> reports = QueryStreamIds(link, slot);
    // Only a missing reply is a failure. A reply whose first report isn't valid leaves the stored
    // IDs as they were, and reading goes on.
    if (reports && reports->front().state.Has(StreamIdState::Valid))
        StoreStreamIds(link.project, slot, IndexOf(A), reports->front());
    return reports.has_value();
}

bool SetMtpMode(Context& context, SlotId slot, MtpMode mode) {
    const BusyGuard guard(context.busy);
    return WriteMtpGroup79(context.link, slot, mode);
}

}  // namespace

Karte_D_Twin4_Sheet::Karte_D_Twin4_Sheet(Context& context, SlotId slot, QWidget* parent)
    : TwinWindowBase(context, slot, {.passwordGate = true}, parent) {
    // Just one of the two pages is added, so later code tests the page pointers to learn which
    // kind of card it has.
    if (HasMtpFunction(card_.cardType))
        AddMtpPage();
    else
        pidFilterPage_ = AddPage(new Karte_D_Twin4_Page_Opt(context, slot), "Options");
    AddSignalQualityButton("Check signal quality");
}

bool Karte_D_Twin4_Sheet::Read(CardRun& run) {
    return IdentifyForReading(run) && ReadChannels(run) &&
           (HasMtpFunction(card_.cardType) ? ReadMtpSettings(run) : ReadPidFilters(run)) &&
           FinishReading(run, FirmwareAdvice::Skip);
}

bool Karte_D_Twin4_Sheet::Program(CardRun& run) {
    const bool written = IdentifyForProgramming(run) &&
                         (HasMtpFunction(card_.cardType) ? WriteMtpSettings(run) : WritePidFilters(run)) &&
                         WriteLevelsAndParameters(run);
    // Marked before the restart is awaited: the filters have been written by then, and a failed
    // restart must not make Store() offer them again.
    if (written && mtpPage_)
        mtpPage_->MarkFiltersSent();
    return written && AwaitRestart(run, FirmwareAdvice::Skip);
}

bool Karte_D_Twin4_Sheet::Store() {
    if (!UpdateCardFromPages())
        return false;
    // A Yes programs the card and returns false whatever the outcome, so this call doesn't reach
    // the switch-off below. A No carries on to it.
    if (mtpPage_ && mtpPage_->FiltersChanged() &&
        context_.prompter.AskYesNo("Transmit the Service-/ PID-Filter parameters  into the plug-in card?",
                                   "Service-/ PID-Filter changed!")) {
        ProgramCardToDevice();
        return false;
    }
    // Without card access nothing is sent and storing succeeds; with it, a failed switch-off fails
    // the store.
    return !context_.link.cardAccessState || SetMtpMode(context_, slot_, MtpMode::Off);
}

void Karte_D_Twin4_Sheet::ShowPagesAfterProgramming(bool programmed) {
    if (programmed && pidFilterPage_)
        pidFilterPage_->Load();
}

void Karte_D_Twin4_Sheet::OpenBitErrorMeasurement(Channel channel) {
    // The measurement opens only if the card accepted the mode.
    if (SetMtpMode(context_, slot_, MtpMode::On))
        TwinWindowBase::OpenBitErrorMeasurement(channel);
}

// Coming to the page opens the stream-information tool. Queued, so that the page is in front by then.
void Karte_D_Twin4_Sheet::AddMtpPage() {
    mtpPage_ = AddPage(new Karte_D_Twin4_Page_Tree(context_, slot_), "MTP-Function");
    const auto openTool = [this](int index) {
        // The call is queued, so by the time it runs the user may have moved to another page or an
        // exchange may have begun; then the tool stays closed.
        if (Pages().PageAt(index) == mtpPage_ && mtpPage_->isVisible() && !context_.busy.IsActive())
            mtpPage_->OpenStreamTool();
    };
    connect(&Pages(), &PageHost::PageEntered, this, openTool, Qt::QueuedConnection);
}

bool Karte_D_Twin4_Sheet::ReadPidFilters(CardRun& run) {
    return run.At(60) && ExchangeParameterGroup(run.link, slot_, ParameterGroup::ReadPidFilter, A) &&
           run.At(80) && ExchangeParameterGroup(run.link, slot_, ParameterGroup::ReadPidFilter, B);
}

bool Karte_D_Twin4_Sheet::WritePidFilters(CardRun& run) {
    return run.At(30) && ExchangeParameterGroup(run.link, slot_, ParameterGroup::WritePidFilter, A) &&
           run.At(35) && ExchangeParameterGroup(run.link, slot_, ParameterGroup::WritePidFilter, B);
}

bool Karte_D_Twin4_Sheet::ReadMtpSettings(CardRun& run) {
    DeviceLink& link = run.link;
    // The stream IDs are queried before the mode is switched on, the groups after it.
    return run.At(60) && ReadUsefulStreamIds(link, slot_) && WriteMtpGroup79(link, slot_, MtpMode::On) &&
           run.At(63) && ReadMtpGroup68(link, slot_, A) && run.At(65) && ReadMtpGroup6A(link, slot_, A) &&
           run.At(70) && ReadMtpGroup6A(link, slot_, B) && run.At(75) && ReadMtpGroup6C(link, slot_, B) &&
           run.At(80) && ReadMtpGroup74(link, slot_, A) && ReadMtpGroup76(link, slot_) &&
           ExchangeParameterGroup(link, slot_, ParameterGroup::ReadCaDescriptor);
}

bool Karte_D_Twin4_Sheet::WriteMtpSettings(CardRun& run) {
    DeviceLink& link = run.link;
    // The PID filter check stands before the first settings group, so a failed check leaves the
    // card's settings unwritten, though the mode is already on. Most groups written are one above
    // their counterpart in ReadMtpSettings(), for the same channels: 69 for 68, 6B for 6A, up to
    // 77 for 76.
    return WriteMtpGroup79(link, slot_, MtpMode::On) && CheckPidFilter(link, slot_) && run.At(30) &&
           WriteMtpGroup69(link, slot_, A) && run.At(35) && WriteMtpGroup6B(link, slot_, A) && run.At(40) &&
           WriteMtpGroup6B(link, slot_, B) && run.At(45) && WriteMtpGroup6D(link, slot_, B) && run.At(50) &&
           WriteMtpGroup75(link, slot_, A) && run.At(55) && WriteMtpGroup77(link, slot_) &&
           WriteMtpGroup49(link, slot_) &&
           ExchangeParameterGroup(link, slot_, ParameterGroup::WriteCaDescriptor) &&
           WriteMtpNetworkSettings(run);
}

// A card that passes the Barker channel's NIT on makes none of its own.
bool Karte_D_Twin4_Sheet::WriteMtpNetworkSettings(CardRun& run) {
    // Both conditions are needed for the handshake and the network information. If the project has
    // no static NIT, or the card passes the NIT's PID, only the network settings group is written.
    if (UsesStaticNit(context_.project.projectData) && !CardPassesNitPid(card_))
        return RunNetworkHandshake(run.link, slot_, run.progress) && WriteNetworkInformation(run);
    return ExchangeParameterGroup(run.link, slot_, ParameterGroup::WriteNetworkSettings, 0);
}

}  // namespace nexo
