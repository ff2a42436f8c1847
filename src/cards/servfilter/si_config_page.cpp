#include "cards/servfilter/si_config_page.h"

#include "cards/routing/id_list_editor.h"
#include "cards/routing/offline_routing.h"
#include "core/project/card_stream_record.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr IdListKind kServiceIdList{128, "IDs", "New Service-ID (hex):"};
constexpr IdListKind kServiceRemapList{
    128, "ID-Remappings", "SID-Remapping für Service-ID (hex):", "New Service-ID for ID (0x%1):"};
constexpr IdListKind kPidRemapList{255, "ID-Remappings",
                                   "PID-Remapping für PID (hex):", "New PID value for PID (0x%1):"};

constexpr CardTypeSet HasOnlyAsiOutputs{196};

}  // namespace

Karte_ServFilter_Config_Page::Karte_ServFilter_Config_Page(Prompter& prompter, const QString& suffix)
    : prompter_(prompter), suffix_(suffix) {
    setLayout(Column({
        Row({MakeFilterGroup(), Column({MakeRemappingGroup(), MakeCaGroup(), MakeIdentificationGroup()})}),
        MakeModeTexts(),
        kStretch,
    }));
}

QGroupBox* Karte_ServFilter_Config_Page::MakeFilterGroup() {
    siPsiProcessing_ =
        MakeCheckBox("siPsiProcessing" + suffix_, "SI-/PSI-Processing", [this] { emit RefreshRequested(); });
    dropFilter_ = MakeRadioButton("dropFilter" + suffix_, "Drop-Filter", [this] {
        SwitchFilterMode(true, "Attention, the Pass-Filter will be chanded into a Drop-Filter!\n\nContinue?");
    });
    passFilter_ = MakeRadioButton("passFilter" + suffix_, "Pass-Filter", [this] {
        SwitchFilterMode(false,
                         "Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?");
    });
    passUnreferencedPids_ = MakeCheckBox("passUnreferencedPids" + suffix_, "transmit unreference PIDs");
    serviceIds_ = new IdListEditor("serviceIds" + suffix_, kServiceIdList, prompter_);
    return Group("SID-Filter", Column({
                                   siPsiProcessing_,
                                   Panel("filterMode" + suffix_, Row({dropFilter_, passFilter_, kStretch})),
                                   passUnreferencedPids_,
                                   Form({{"Service-IDs:", serviceIds_, "hex"}}),
                                   kStretch,
                               }));
}

QGroupBox* Karte_ServFilter_Config_Page::MakeRemappingGroup() {
    serviceRemaps_ = new IdListEditor("serviceRemaps" + suffix_, kServiceRemapList, prompter_);
    pidRemaps_ = new IdListEditor("pidRemaps" + suffix_, kPidRemapList, prompter_);
    return Group("SID/PID-Remapping", Form({{"SIDs:", serviceRemaps_, "hex"}, {"PIDs:", pidRemaps_, "hex"}}));
}

QGroupBox* Karte_ServFilter_Config_Page::MakeCaGroup() {
    catProcessing_ =
        MakeCheckBox("catProcessing" + suffix_, "CAT processing", [this] { emit RefreshRequested(); });
    caSystemId_ = MakeHexEdit("caSystemId" + suffix_, 4);
    operatorId_ = MakeHexEdit("operatorId" + suffix_, 4);
    return Group("Parameter of the processed CA_descriptors()",
                 Column({catProcessing_, Form({{"CA_system_ID:", caSystemId_, "hex"},
                                               {"Operator_ID:", operatorId_, "hex"}})}));
}

QGroupBox* Karte_ServFilter_Config_Page::MakeIdentificationGroup() {
    tsId_ = MakeHexEdit("tsId" + suffix_, 5);
    onId_ = MakeHexEdit("onId" + suffix_, 5);
    manualIds_ = MakeCheckBox("manualIds" + suffix_, "manual insertion", [this] { emit RefreshRequested(); });
    return Group("TS-Identification",
                 Row({Form({{"TS-ID:", tsId_, "hex"}, {"ON-ID:", onId_, "hex"}}), manualIds_, kStretch}));
}

QWidget* Karte_ServFilter_Config_Page::MakeModeTexts() {
    auto* form = new QFormLayout;
    AddFormRow(form, {"Drop-Filter = ", new TextLabel("The complete input transport stream will transmit "
                                                      "without the voted out services!  ")});
    AddFormRow(form, {"Pass-Filter =", new TextLabel("Exclusively the services selected at the time of the "
                                                     "programming will transmit!  ")});
    return Panel("modeTexts" + suffix_, form);
}

QLineEdit* Karte_ServFilter_Config_Page::MakeHexEdit(const QString& name, int maxLength) {
    QLineEdit* edit = MakeEdit(name, maxLength);
    edit->setMaxLength(maxLength);
    return edit;
}

void Karte_ServFilter_Config_Page::Show(const OutputSiSettings& settings) {
    siPsiProcessing_->setChecked(settings.siPsiProcessing);
    catProcessing_->setChecked(settings.catProcessing);
    passUnreferencedPids_->setChecked(settings.passUnreferencedPids);
    shownDrop_ = settings.dropFilter;
    (settings.dropFilter ? dropFilter_ : passFilter_)->setChecked(true);
    serviceIds_->ShowIds(settings.serviceIds);
    serviceRemaps_->ShowRemaps(settings.serviceRemaps);
    pidRemaps_->ShowRemaps(settings.pidRemaps);
    caSystemId_->setText(settings.caSystemId);
    operatorId_->setText(settings.operatorId);
    manualIds_->setChecked(settings.manualIds);
    tsId_->setText(settings.tsId);
    onId_->setText(settings.onId);

    const bool processing = settings.siPsiProcessing;
    for (QWidget* control : std::initializer_list<QWidget*>{
             dropFilter_, passFilter_, serviceIds_, catProcessing_, passUnreferencedPids_, manualIds_})
        control->setEnabled(processing);
    caSystemId_->setEnabled(settings.catProcessing);
    operatorId_->setEnabled(settings.catProcessing);
    tsId_->setEnabled(processing && settings.manualIds);
    onId_->setEnabled(processing && settings.manualIds);
}

OutputSiSettings Karte_ServFilter_Config_Page::Values() const {
    return {
        .siPsiProcessing = siPsiProcessing_->isChecked(),
        .catProcessing = catProcessing_->isChecked(),
        .passUnreferencedPids = passUnreferencedPids_->isChecked(),
        .dropFilter = shownDrop_,
        .serviceIds = serviceIds_->Ids(),
        .serviceRemaps = serviceRemaps_->Remaps(),
        .pidRemaps = pidRemaps_->Remaps(),
        .caSystemId = caSystemId_->text(),
        .operatorId = operatorId_->text(),
        .manualIds = manualIds_->isChecked(),
        .tsId = tsId_->text(),
        .onId = onId_->text(),
    };
}

void Karte_ServFilter_Config_Page::SwitchFilterMode(bool drop, const QString& question) {
    if (drop == shownDrop_)
        return;
    if (prompter_.AskYesNo(question, "SID/PID-Filterconfiguration!"))
        shownDrop_ = drop;
    else
        (shownDrop_ ? dropFilter_ : passFilter_)->setChecked(true);
}

Karte_ServFilter_Config_Sheet::Karte_ServFilter_Config_Sheet(Context& context, SlotId slot)
    : CardPage(context, slot), outputs_(new QTabWidget) {
    outputs_->setObjectName("siOutputs");
    for (int output = 0; output < 2; ++output) {
        pages_[output] = new Karte_ServFilter_Config_Page(context.prompter, QChar('A' + output));
        connect(pages_[output], &Karte_ServFilter_Config_Page::RefreshRequested, this, [this, output] {
            StoreOutputPage(output);
            ShowOutputPage(output);
        });
    }
    connect(outputs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible())
            context_.project.activeOutputTab = index;
    });
    setLayout(Column({outputs_}));
}

// Pages not yet in their tabs have no parent.
Karte_ServFilter_Config_Sheet::~Karte_ServFilter_Config_Sheet() {
    for (Karte_ServFilter_Config_Page* page : pages_) {
        if (!page->parent())
            delete page;
    }
}

// The pages join their tabs once they show their outputs: a tab lays its page out, and the lists of a page
// laid out before they are filled would keep resizing themselves to what they are filled with.
void Karte_ServFilter_Config_Sheet::Load() {
    ShowOutputPage(0);
    ShowOutputPage(1);
    if (outputs_->count() == 0) {
        const QString format = HasOnlyAsiOutputs(card_.cardType) ? "Transport stream %1" : "Output %1";
        for (int output = 0; output < 2; ++output)
            outputs_->addTab(pages_[output], format.arg(QChar('A' + output)));
    }
    outputs_->setCurrentIndex(std::clamp(context_.project.activeOutputTab, 0, 1));
}

bool Karte_ServFilter_Config_Sheet::StoreRules() {
    StoreOutputPage(0);
    StoreOutputPage(1);
    if (CheckOfflineDuplicates(context_.prompter, context_.project.Stream(slot_)))
        context_.project.activeOutputTab = outputs_->currentIndex();
    return true;
}

void Karte_ServFilter_Config_Sheet::StoreOutputPage(int output) {
    StoreOutputSiSettings(context_.project, slot_, output, pages_[output]->Values());
}

void Karte_ServFilter_Config_Sheet::ShowOutputPage(int output) {
    pages_[output]->Show(ReadOutputSiSettings(context_.project.Stream(slot_), output));
}

}  // namespace nexo
