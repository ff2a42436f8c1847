#include "cards/fm/eight_program_window.h"

#include "cards/fm/fm_level_dialog.h"
#include "cards/fm/program_page.h"
#include "cards/fm/tuner_input_page.h"
#include "cards/fm/tuner_status.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/groups/fm_groups.h"
#include "core/exchange/groups/level_groups.h"
#include "core/link/replacements.h"
#include "core/project/program_lookup.h"
#include "measurement/signal_quality_dialogs.h"

namespace nexo {
namespace {

// Only the satellite tuners take their stream names from the unit's satellite programs.
constexpr CardTypeSet HasSatelliteTuners{130, 131, 221};

// The caption of a spare that stands in for a failed card, by the bus controller's web interface.
QString ReplacementCaption(const ProjectData& project, SlotId slot) {
    const WebReplacement& replacement = project.Status(slot).replacement;
    if (!project.replacementsActive || !replacement.spare)
        return {};
    return QString("%1. Plug in card -> Aktive replace card for #%2 in Addr.%3!")
        .arg(slot.SlotNumber())
        .arg(replacement.partner.SlotNumber())
        .arg(project.AddressOf(replacement.partner.unit));
}

}  // namespace

Karte_Quarnel_Sheet::Karte_Quarnel_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {}, parent) {
    if (const QString caption = ReplacementCaption(context.project, slot); !caption.isEmpty())
        setWindowTitle(caption);
    SetProgramDefaults();
    inputPage_ = AddPage(
        new Karte_Quarnel_Page(context, slot,
                               {.checkSignalQuality = [this](Channel tuner) { CheckSignalQuality(tuner); },
                                .showErrorInfo = [this] { ShowServiceErrorInfo(); }}),
        "Input parameter");
    programPage_ = AddPage(
        new Karte_Quarnel_pAusgang(context, slot, services_,
                                   {.selectService = [this](int program) { SelectProgramService(program); },
                                    .searchServices = [this] { RunServiceSearch(); },
                                    .showErrorInfo = [this] { ShowServiceErrorInfo(); },
                                    .openLevels = [this] { OpenFmLevelDialog(context_, slot_, this); }}),
        "Program overview");
    AddResetButton("&Resets card");
}

// Programs that never had a service start in stereo at 0 dB deviation: all eight rows of the record, also
// those that the card type doesn't have.
void Karte_Quarnel_Sheet::SetProgramDefaults() {
    FmView& fm = card_.As<FmView>();
    for (int program = 0; program < kMaxFmPrograms; ++program) {
        if (!fm.names[program].IsEmpty())
            continue;
        const auto setDefaults = [](Flags<FmProgramFlag>& flags, Byte& hub) {
            if (flags.Field(FmProgramFlag::AudioMode) == 0)  // leaves auto as it is, rather than make it 3
                flags.SetField(FmProgramFlag::AudioMode, 1);
            hub = FmProgram::kNeutralHub;
        };
        setDefaults(fm.programs[program].flags, fm.programs[program].hub);
        if (program < 2) {
            FmView::Mirror& mirror = fm.MirrorOf(kBothChannels[program]);
            setDefaults(mirror.flags, mirror.hub);
        }
    }
}

bool Karte_Quarnel_Sheet::IdentifyUnit(CardRun& run) {
    const bool before = context_.project.replacementsActive;
    const bool identified = run.IdentifyUnit();
    if (before || !context_.project.replacementsActive)
        return identified;
    context_.busy.WhenIdle(this, [this] { done(Accepted); });
    context_.prompter.Inform(
        "The detail dialog has to be closed because first\nthe active replacements has to be set in the "
        "system "
        "view!");
    return false;
}

bool Karte_Quarnel_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    if (!(run.At(10) && run.StepUpTo(100, 1) && IdentifyUnit(run) && run.At(20) && run.ReadIdentity() &&
          run.OfferTakeOver() && run.ReadParameters() && run.At(50)))
        return false;
    // The card reports its first two programs in the parameter block; without taking them over, the
    // program rows would show, and the next programming send, what they held before the read.
    TakeFmProgramsFromParameters(card_);
    if (HasSatelliteTuners(card_.cardType)) {
        LookUpProgramName(context_.project, slot_, Channel::A);
        LookUpProgramName(context_.project, slot_, Channel::B);
    }
    if (!(ReadProgramNames(link, slot_, run.progress) && ReadProgramGroup26(link, slot_, run.progress) &&
          run.At(70) && ReadFmCardGroup00(link, slot_) && run.At(75) && ReadCardGroupA4(link, slot_) &&
          run.At(80) && ReadProgramGroup22(link, slot_, run.progress) && run.At(100)))
        return false;
    // A failed state read fails no read, but the user's No to a reply that contradicted an answer taken
    // earlier in it does: that answer was a copy.
    const ContradictionWatch watch(link);
    std::ignore = ReadCardState(link, slot_);
    return !watch.Declined();
}

// The pages are stored before this runs, and a page that refuses a text (a frequency that is no number)
// stops it: programming on would send the card what the refused page never stored.
// After programming both pages show the record again, not only the one in front: the other would keep its
// texts as typed, which need not be what was stored and sent (a frequency typed 87,5 went out as 87,50).
bool Karte_Quarnel_Sheet::Program(CardRun& run) {
    DeviceLink& link = run.link;
    const bool written = run.At(20) && run.StepUpTo(100, 1) && IdentifyUnit(run) && run.At(30) &&
                         run.SupplyUnit() && run.At(40) && run.ProbeForProgramming() && run.At(45) &&
                         run.ReadIdentity() && ReadLevelsUnlessKnown(link, slot_) &&
                         WriteProgramGroup27(link, slot_, run.progress) && run.At(55) &&
                         WriteFmCardGroup01(link, slot_) && WriteProgramNames(link, slot_, run.progress) &&
                         WriteProgramGroup23(link, slot_, run.progress) &&
                         WriteCardGroupA3(link, slot_, run.progress) && WriteCardGroupA5(link, slot_) &&
                         run.Wait(100ms) && run.At(80) && run.SayStored() && run.WriteParameters() &&
                         run.Wait(2s) && run.At(85) && run.SayRestarted() && run.Wait(3s) && run.At(100);
    if (!written || ReadCardState(link, slot_).Failed())
        return written;
    const auto& names = card_.As<FmView>().names;
    const bool unassigned = std::any_of(names.begin(), names.begin() + FmProgramCount(card_.cardType),
                                        [](const ProgramName& name) { return name.IsEmpty(); });
    if (searchHint_ && unassigned) {
        searchHint_ = false;
        context_.prompter.Inform(
            "Please start the channel search in the program overview to select the programs!", "Information");
    }
    return true;
}

bool Karte_Quarnel_Sheet::Store() {
    if (!CardWindow::Store())
        return false;
    TransferToReplacedCard(context_.project, context_.prompter, slot_);
    return true;
}

void Karte_Quarnel_Sheet::RunServiceSearch() {
    searchHint_ = false;
    bool missing = false;
    RunSequence([&](CardRun& run) {
        const SearchEnd end = nexo::RunServiceSearch(run.link, slot_, run.progress, services_);
        if (end == SearchEnd::Completed)
            missing = programPage_->FillProgramServiceCombos();
        return end == SearchEnd::Completed || end == SearchEnd::NoSignal;
    });
    if (missing)
        context_.prompter.Inform(
            "In den Eingangs-Transportströmen sind nicht alle\neingestellten Programme vorhanden!\n\nDie "
            "entsprechenden Programme sind mit einem '!' markiert",
            "Information");
}

// The card takes the program at once; the record follows only when it has.
void Karte_Quarnel_Sheet::SelectProgramService(int program) {
    const QuarnelServiceEntry* entry = programPage_->ChosenService(program);
    if (!entry)
        return;
    if (!RunSequence([&](CardRun& run) { return SendProgramSelection(run.link, slot_, program, *entry); }))
        return;
    FmView& fm = card_.As<FmView>();
    const QString name = programPage_->ChosenServiceName(program);
    fm.serviceIds[program] = entry->serviceId;
    fm.streamWords[program] = entry->OnTunerB() ? card_.tsIdB : card_.tsIdA;
    fm.names[program].Set(name);
    // Only the PS: what follows it in the slot stays.
    std::span<Byte> ps = WritableBytesOf(fm.rdsNames[program]).first(9);
    std::ranges::fill(ps, 0);
    const std::string bytes = ToCp1252(name.left(8));
    std::ranges::copy(bytes, ps.begin());
    fm.rdsSources[program].Clear(RdsSource::PsExtension);
}

void Karte_Quarnel_Sheet::ShowServiceErrorInfo() {
    const Byte errors = context_.project.Status(slot_).cardStateExtra[0];
    context_.prompter.Inform(DescribeServiceErrors(errors, card_.cardType),
                             QString::asprintf("Error info (0x%.2X)", errors));
}

void Karte_Quarnel_Sheet::CheckSignalQuality(Channel tuner) {
    BitfehlermessungDlg measurement(context_, slot_, IndexOf(tuner), this);
    RunTool(measurement);
}

}  // namespace nexo
