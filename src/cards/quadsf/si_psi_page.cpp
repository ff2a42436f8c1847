#include "cards/quadsf/si_psi_page.h"

#include "cards/routing/id_list_editor.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr IdListKind kServiceIdList{128, "IDs", "New Service-ID (hex):"};
constexpr IdListKind kPidRemapList{
    8,      "ID-Remappings", "New PID-Remapping für PID (hex):", "New PID value for PID (0x%1):",
    "none", kNullPid};

constexpr int kCaIdLength = 4;
constexpr int kStreamIdLength = 5;

QLabel* MakeExplanation(const QString& text) {
    auto* label = new TextLabel(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace

Karte_Quad_SF_Config_Page::Karte_Quad_SF_Config_Page(int output, Prompter& prompter)
    : output(output),
      prompter_(prompter),
      siProcessing_(MakeCheckBox("siProcessing", "SI-/PSI-Processing", [this] { emit ProcessingChanged(); })),
      dropFilter_(MakeRadioButton("dropFilter", "Drop-Filter", [this] { ConfirmFilterMode(true); })),
      passFilter_(MakeRadioButton("passFilter", "Pass-Filter", [this] { ConfirmFilterMode(false); })),
      passUnreferencedPids_(MakeCheckBox("passUnreferencedPids", "transmit unreference PIDs")),
      serviceIds_(Named<IdListEditor>("serviceIdList", "serviceIds", kServiceIdList, prompter)),
      remapFilterNote_(new TextLabel("PID-Filter = PID-Remap to 1FFF")),
      pidRemaps_(Named<IdListEditor>("pidRemapList", "pidRemaps", kPidRemapList, prompter)),
      catProcessing_(MakeCheckBox("catProcessing", "CAT processing", [this] { emit ProcessingChanged(); })),
      caSystemId_(MakeEdit("caSystemId", kCaIdLength)),
      operatorId_(MakeEdit("operatorId", kCaIdLength)),
      manualInsertion_(
          MakeCheckBox("manualInsertion", "manual insertion", [this] { emit ManualInsertionChanged(); })),
      tsId_(MakeEdit("outputTsId", kStreamIdLength)),
      onId_(MakeEdit("outputOnId", kStreamIdLength)) {
    remapFilterNote_->setObjectName("remapFilterNote");
    serviceFilterGroup_ = MakeServiceFilterGroup();
    identificationGroup_ = MakeIdentificationGroup();
    setLayout(Column({
        Row({serviceFilterGroup_, Column({MakeRemappingGroup(), remapFilterNote_, MakeCaGroup(), kStretch})}),
        Row({identificationGroup_, kStretch}),
        kStretch,
    }));
}

QGroupBox* Karte_Quad_SF_Config_Page::MakeServiceFilterGroup() {
    auto* explanations = new QFormLayout;
    AddFormRow(explanations,
               {"Drop-Filter = ", MakeExplanation("The complete input transport stream will transmit without "
                                                  "the voted out services! ")});
    AddFormRow(explanations,
               {"Pass-Filter =", MakeExplanation("Exclusively the services selected at the time of "
                                                 "the programming will transmit!  ")});
    return Group("SID-Filter", Column({
                                   siProcessing_,
                                   Row({dropFilter_, passFilter_, kStretch}),
                                   passUnreferencedPids_,
                                   Form({{"Service-IDs:", serviceIds_}}),
                                   explanations,
                                   kStretch,
                               }));
}

QGroupBox* Karte_Quad_SF_Config_Page::MakeRemappingGroup() {
    return Group("PID-Remapping", Form({{"PIDs:", pidRemaps_}}));
}

QWidget* Karte_Quad_SF_Config_Page::MakeCaGroup() {
    QGroupBox* parameters =
        Group("Parameter of the processed CA_descriptors()", Form({
                                                                 {"CA_system_ID:", caSystemId_, "hex"},
                                                                 {"Operator_ID:", operatorId_, "hex"},
                                                             }));
    return Panel("caProcessing", Column({catProcessing_, parameters}));
}

QGroupBox* Karte_Quad_SF_Config_Page::MakeIdentificationGroup() {
    return Group("TS-Identification", Column({
                                          Form({
                                              {"TS-ID:", tsId_, "hex"},
                                              {"ON-ID:", onId_, "hex"},
                                          }),
                                          manualInsertion_,
                                      }));
}

void Karte_Quad_SF_Config_Page::Show(const SiPsiPageValues& values, bool showServiceFilter) {
    // A card without a service filter has none of these settings: their controls are hidden too, not only
    // their groups.
    for (QGroupBox* group : {serviceFilterGroup_, identificationGroup_}) {
        ShowOrHide(group, showServiceFilter);
        if (!showServiceFilter) {
            for (QWidget* control : group->findChildren<QWidget*>())
                control->hide();
        }
    }
    remapFilterNote_->setVisible(!showServiceFilter);

    const bool processing = values.siProcessing;
    for (QWidget* control : std::initializer_list<QWidget*>{dropFilter_, passFilter_, serviceIds_,
                                                            catProcessing_, passUnreferencedPids_})
        control->setEnabled(processing);
    siProcessing_->setChecked(processing);
    passUnreferencedPids_->setChecked(values.passUnreferencedPids);
    (values.dropFilter ? dropFilter_ : passFilter_)->setChecked(true);
    confirmedDrop_ = values.dropFilter;
    serviceIds_->ShowIds(values.serviceIds);

    catProcessing_->setChecked(values.catProcessing);
    caSystemId_->setEnabled(values.catProcessing);
    operatorId_->setEnabled(values.catProcessing);
    caSystemId_->setText(values.caSystemId);
    operatorId_->setText(values.operatorId);
    pidRemaps_->ShowRemaps(values.pidRemaps);

    tsId_->setText(values.tsId);
    onId_->setText(values.onId);
    tsId_->setEnabled(values.manualInsertion && processing);
    onId_->setEnabled(values.manualInsertion && processing);
    manualInsertion_->setChecked(values.manualInsertion);
    manualInsertion_->setEnabled(processing);
}

SiPsiPageValues Karte_Quad_SF_Config_Page::Values() const {
    return {
        .siProcessing = siProcessing_->isChecked(),
        .passUnreferencedPids = passUnreferencedPids_->isChecked(),
        .dropFilter = dropFilter_->isChecked(),
        .serviceIds = serviceIds_->Ids(),
        .catProcessing = catProcessing_->isChecked(),
        .caSystemId = caSystemId_->text(),
        .operatorId = operatorId_->text(),
        .pidRemaps = pidRemaps_->Remaps(),
        .manualInsertion = manualInsertion_->isChecked(),
        .tsId = tsId_->text(),
        .onId = onId_->text(),
    };
}

void Karte_Quad_SF_Config_Page::ConfirmFilterMode(bool drop) {
    if (drop == confirmedDrop_)
        return;
    const char* question =
        drop ? "Attention, the Pass-Filter will be chanded into a Drop-Filter!\n\nContinue?"
             : "Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?";
    if (prompter_.AskYesNo(question, "SID/PID-Filterconfiguration!"))
        confirmedDrop_ = drop;
    else
        (confirmedDrop_ ? dropFilter_ : passFilter_)->setChecked(true);
}

}  // namespace nexo
