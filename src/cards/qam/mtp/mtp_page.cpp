#include "cards/qam/mtp/mtp_page.h"

#include "cards/qam/mtp/mtp_file.h"
#include "cards/qam/mtp/mtp_printout.h"
#include "cards/qam/mtp/stream_tool.h"
#include "cards/window/card_run.h"
#include "core/exchange/card_checks.h"
#include "core/exchange/groups/mtp_groups.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/link/password_gate.h"
#include "core/project/modulator_views.h"
#include "core/project/mtp_lists.h"
#include "core/project/number_text.h"
#include "platform/safe_file.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

constexpr IdListKind kServiceIdList{mtp::kMaxServiceFilters, "IDs", "New Service-ID (hex):"};
constexpr IdListKind kDropPidList{mtp::kMaxPidFilters, "PIDs", "New Drop-PID (hex):"};
constexpr IdListKind kPassPidList{mtp::kMaxPidFilters, "PIDs", "New Pass-PID (hex):"};
constexpr IdListKind kRemapList{mtp::kMaxRemaps, "PID-Remappings",
                                "PID-Remapping für PID (hex):", "New PID value for PID (0x%1):"};
constexpr IdListKind kCaSystemIdList{4, "IDs", "New CA_System_ID (hex):", nullptr, "all"};

std::vector<Le16> WithoutMarkers(std::span<const Le16> pids) {
    std::vector<Le16> plain;
    for (const std::uint16_t pid : pids)
        plain.emplace_back(PidWithoutMarker(pid));
    return plain;
}

std::vector<RemapPair> WithoutMarkers(std::span<const RemapPair> remaps) {
    std::vector<RemapPair> plain;
    for (const RemapPair& pair : remaps)
        plain.push_back({PidWithoutMarker(pair.from), PidWithoutMarker(pair.to)});
    return plain;
}

}  // namespace

Karte_D_Twin4_Page_Tree::Karte_D_Twin4_Page_Tree(Context& context, SlotId slot)
    : CardPage(context, slot),
      serviceIds_(MakeList("serviceIds", kServiceIdList)),
      dropPids_(MakeList("dropPids", kDropPidList)),
      passPids_(MakeList("passPids", kPassPidList)),
      remaps_(MakeList("remaps", kRemapList)),
      caSystemIds_(MakeList("caSystemIds", kCaSystemIdList)),
      catProcessing_(MakeCheckBox("catProcessing", "CAT processing", [this] { ShowCatState(); })),
      caSystemId_(MakeEdit("caSystemId", 4)),
      operatorId_(MakeEdit("operatorId", 4)),
      caDescriptor_(MakeCaDescriptorGroup()) {
    remaps_->mayAdd = [this](std::uint16_t pid) { return PassRemappedPid(pid); };
    setLayout(Column({
        Row({Column({Group("Drop Service/PID-Filter Nutzkanal",
                           Form({{"Service-IDs:", serviceIds_}, {"PIDs:", dropPids_}})),
                     Group("Pass-Filter CA_system_ID (CAT)", Form({{"CA IDs:", caSystemIds_}}))}),
             Column({Group("Pass-Filter Barker", Form({{"PIDs:", passPids_}})),
                     Group("PID-Remapping Barker", Form({{"PIDs:", remaps_}}))})}),
        caDescriptor_,
        Row({MakeButton("setFilters", "&Set Service-/PID-Filter", [this] { SetMtpFilters(); }),
             MakeButton("printFilters", "&Print Service-/PID-Filter", [this] { PrintMtpFilters(); }),
             MakeButton("loadFilters", "&Load MTP-Configuration", [this] { LoadMtpConfiguration(); }),
             MakeButton("saveFilters", "S&ave MTP-Configuration", [this] { SaveMtpConfiguration(); }),
             kStretch}),
        kStretch,
    }));
}

void Karte_D_Twin4_Page_Tree::OpenStreamTool() {
    StoreMtpFilterLists();
    Karte_D_Twin4_SI tool(context_, slot_, this);
    RunModal(tool);
    // Added to, not replaced: taking the tool's flag alone would forget entries added on this page before
    // the tool opened, and Close would no longer offer to send them.
    filtersChanged_ = filtersChanged_ || tool.FiltersChanged();
    ShowMtpFilterLists();
}

IdListEditor* Karte_D_Twin4_Page_Tree::MakeList(const QString& name, const IdListKind& kind) {
    auto* list = new IdListEditor(name, kind, context_.prompter);
    connect(list, &IdListEditor::Edited, this, [this] { filtersChanged_ = true; });
    return list;
}

QGroupBox* Karte_D_Twin4_Page_Tree::MakeCaDescriptorGroup() {
    QFormLayout* ids = Form({{"CA_system_ID:", caSystemId_, "hex"}, {"Operator_ID:", operatorId_, "hex"}});
    return Group("Parameter of the processed CA_descriptor()",
                 Column({catProcessing_, Row({ids, kStretch})}));
}

// Only a PID that is passed can be remapped.
bool Karte_D_Twin4_Page_Tree::PassRemappedPid(std::uint16_t pid) {
    if (passPids_->Include(pid))
        return true;
    context_.prompter.Warn(
        "Der Pass-Filter für das Remapping kann nicht gesetzt werden!\n\n"
        "Bitte löschen Sie einen Pass-Filter und wiederholen die Eingabe.",
        "Max. 32 Pass-Filter möglich!");
    return false;
}

bool Karte_D_Twin4_Page_Tree::ProcessesOperatorIds() const {
    return context_.settings.cardSetupFlags.Has(CardSetupFlag::OperatorIdProcessing);
}

void Karte_D_Twin4_Page_Tree::ShowMtpFilterLists() {
    const auto& view = card_.As<MtpView>();
    serviceIds_->ShowIds(view.useful.serviceIds.InUse());
    dropPids_->ShowIds(WithoutMarkers(view.useful.pids.InUse()));
    passPids_->ShowIds(WithoutMarkers(view.barker.pids.InUse()));
    remaps_->ShowRemaps(WithoutMarkers(view.barker.remaps.InUse()));
    caSystemIds_->ShowIds(view.useful.caSystemIds.InUse());

    const auto& options = card_.As<TwinOptionsView>();
    catProcessing_->setChecked(options.caProcessing.Has(CaProcessing::ChannelA));
    caSystemId_->setText(FormatHex4(options.caDescriptorA.caSystemId));
    operatorId_->setText(FormatHex4(options.caDescriptorA.operatorId));
    if (!ProcessesOperatorIds() && !catProcessing_->isChecked())
        caDescriptor_->hide();
    ShowCatState();
}

void Karte_D_Twin4_Page_Tree::StoreMtpFilterLists() {
    auto& view = card_.As<MtpView>();
    view.useful.serviceIds.Assign(serviceIds_->Ids());
    view.useful.pids.Assign(dropPids_->Ids());
    view.barker.pids.Assign(passPids_->Ids());
    view.barker.remaps.Assign(remaps_->Remaps());
    view.useful.caSystemIds.Assign(caSystemIds_->Ids());

    auto& options = card_.As<TwinOptionsView>();
    options.caProcessing = {};
    options.caProcessing.Set(CaProcessing::ChannelA, ProcessesOperatorIds() && catProcessing_->isChecked());
    OperatorIdPair& ids = options.caDescriptorA;
    ids.caSystemId = ParseHexWord(caSystemId_->text()).value_or(ids.caSystemId);
    ids.operatorId = ParseHexWord(operatorId_->text()).value_or(ids.operatorId);
}

void Karte_D_Twin4_Page_Tree::ShowCatState() {
    for (QLineEdit* edit : {caSystemId_, operatorId_})
        edit->setEnabled(catProcessing_->isChecked());
}

void Karte_D_Twin4_Page_Tree::SetMtpFilters() {
    if (!CheckProgrammingPassword(context_.project, context_.prompter))
        return;
    StoreMtpFilterLists();
    if (!CheckPidFilter(context_.link, slot_))
        return;

    const BusyGuard guard(context_.busy);
    Progress unseen;
    // The identified type is compared with the planned one, as "Program card" does: these groups mean
    // something else to another card type, which would take them as its own settings.
    const bool identified = ReadCardIdentity(context_.link, slot_).Ok();
    if (identified && !CardRun(context_.link, slot_, unseen).RequirePlannedType())
        return;
    if (!identified || !WriteFilters()) {
        context_.prompter.Warn("Service-/PID-Filter nicht gesetzt!", "Information");
        return;
    }
    MarkFiltersSent();
    context_.prompter.Show({"Service-/PID-Filter erfolgreich programmiert!", "Information"});
}

bool Karte_D_Twin4_Page_Tree::WriteFilters() {
    DeviceLink& link = context_.link;
    return WriteMtpGroup69(link, slot_, Channel::A) && mtp::WritePidLists(link, slot_) &&
           ExchangeParameterGroup(link, slot_, ParameterGroup::WriteCaDescriptor);
}

void Karte_D_Twin4_Page_Tree::PrintMtpFilters() {
    StoreMtpFilterLists();
    PrintDocument(context_.prompter,
                  [this](PrintCanvas& canvas) { mtp::DrawMtpFilterPage(canvas, context_, slot_); });
}

void Karte_D_Twin4_Page_Tree::LoadMtpConfiguration() {
    const auto path = ChooseFile(FileRequest::Purpose::Open, "TSR-Configuration (*.mtp)");
    if (!path)
        return;
    // A file that can't be read, or holds no configuration, is reported: ending without a word, the user
    // would take the lists shown for those of the file.
    QString why;
    const std::optional<Bytes> contents = ReadWholeFile(*path, kLargestFile, &why);
    if (!contents) {
        context_.prompter.ReportError(WithReason("The file could not be read:\n" + *path, why),
                                      "Information");
    } else if (!mtp::DecodeConfiguration(*contents, ProcessesOperatorIds(), card_)) {
        context_.prompter.ReportError("No valid MTP-configuration file!", "Information");
    } else {
        ShowMtpFilterLists();
        context_.prompter.Inform("MTP-Konfiguration loaded successful!", "Information");
    }
}

void Karte_D_Twin4_Page_Tree::SaveMtpConfiguration() {
    StoreMtpFilterLists();
    const auto path = ChooseFile(FileRequest::Purpose::Save, "MTP-Configuration (*.mtp)");
    if (!path)
        return;
    // A failed write is reported, so that no one counts on a file that isn't there.
    if (const WriteResult written = WriteWholeFile(*path, mtp::EncodeConfiguration(card_)))
        context_.prompter.Inform("MTP-Konfiguration saved successful!", "Information");
    else
        context_.prompter.ReportError(written.Explain("The file could not be written:\n" + *path),
                                      "Information");
}

std::optional<QString> Karte_D_Twin4_Page_Tree::ChooseFile(FileRequest::Purpose purpose,
                                                           const QString& filter) {
    QString& last = context_.settings.mtpFilePath;
    std::optional<QString> path = context_.prompter.ChooseFile(
        {purpose, {}, last.isEmpty() ? context_.folder.Root() : last, filter, "mtp"});
    if (path)
        last = *path;
    return path;
}

}  // namespace nexo
