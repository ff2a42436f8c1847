#include "cards/qam/twin_options_page.h"

#include "core/project/modulator_views.h"
#include "core/project/mtp_lists.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

using twin::Cat;

struct CatTexts {
    const char* title;
    const char* processing;
    const char* firstId;
    const char* secondId;
};

constexpr CatTexts kDescriptorTexts{"Parameter of the processed CA_descriptor()", "CAT processing",
                                    "CA_system_ID:", "Operator_ID:"};
constexpr CatTexts kInternetTexts{"Parameter of the internet service", "Internet ID editing",
                                  "Net provider ID:", "Net ID:"};

QString PidLabel(int index) {
    return QString("%1. PID:").arg(index + 1);
}

// The card sets further bits in its reply, which must not be sent back.
void ClearUnusedCaFlags(Flags<CaProcessing>& flags, const twin::Features& features) {
    const Flags<CaProcessing> before = std::exchange(flags, {});
    if (features.cat != Cat::None || features.layout == twin::Layout::OneChannel)
        flags.Set(CaProcessing::ChannelA, before.Has(CaProcessing::ChannelA));
    if (features.cat == Cat::PerChannel)
        flags.Set(CaProcessing::ChannelB, before.Has(CaProcessing::ChannelB));
}

}  // namespace

Karte_D_Twin_Page_opt::Karte_D_Twin_Page_opt(Context& context, SlotId slot, Channel channel)
    : CardPage(context, slot),
      channel_(channel),
      features_(twin::FeaturesOf(card_.cardType)),
      ids_(context.project.hexDisplay, bindings_,
           {.decimalDigits = 4, .decimalCaption = "dec", .hexCaption = "hex", .switchStores = true}) {
    setLayout(Column({
        Row({MakeProgramFilterGroup(), MakeRemappingGroup()}),
        Row({MakeStreamIdGroup(), catGroup_ = MakeCatGroup()}),
        kStretch,
    }));
}

void Karte_D_Twin_Page_opt::Load() {
    CardPage::Load();
    if (!catGroup_)
        return;
    ShowCatState();
    catGroup_->setVisible(features_.HasOneCat() || catProcessing_->isChecked() ||
                          context_.settings.cardSetupFlags.Has(CardSetupFlag::OperatorIdProcessing));
}

bool Karte_D_Twin_Page_opt::StoreRules() {
    TwinOptionsView& options = card_.As<TwinOptionsView>();
    if (features_.remapPairs > 0 || features_.HasOneCat())
        ClearUnusedCaFlags(options.caProcessing, features_);
    if (features_.remapPairs > 0) {
        const TwinRemaps pairs = options.Remaps(channel_);
        card_.As<MtpView>()[channel_].remaps.Assign(std::span(pairs).first(features_.remapPairs));
    }
    return true;
}

void Karte_D_Twin_Page_opt::Follow(Karte_D_Twin_Page_opt& optionsA) {
    ids_.PairWith(optionsA.ids_);
    if (!features_.HasOneCat())
        return;
    connect(optionsA.catProcessing_, &QCheckBox::toggled, catProcessing_, &QCheckBox::setChecked);
    connect(optionsA.caSystemId_, &QLineEdit::textChanged, caSystemId_, &QLineEdit::setText);
    connect(optionsA.operatorId_, &QLineEdit::textChanged, operatorId_, &QLineEdit::setText);
}

QGroupBox* Karte_D_Twin_Page_opt::MakeProgramFilterGroup() {
    auto* form = new QFormLayout;
    for (int index = 0; Le16 & pid : card_[channel_].filterPids) {
        QLineEdit* edit = MakeHexEdit(QString("filterPid%1").arg(index + 1), &pid);
        edit->setEnabled(features_.cat != Cat::InternetService);
        AddFormRow(form, {PidLabel(index++), edit, "hex"});
    }
    return Group("Program filter", Column({form, "0 = PID-Filter deactivated"}));
}

QGroupBox* Karte_D_Twin_Page_opt::MakeRemappingGroup() {
    auto* form = new QFormLayout;
    for (int index = 0; RemapPair & pair : card_.As<TwinOptionsView>().Remaps(channel_)) {
        const bool exists = index < features_.remapPairs;
        QLineEdit* from = MakeHexEdit(QString("remapFrom%1").arg(index + 1), exists ? &pair.from : nullptr);
        QLineEdit* to = MakeHexEdit(QString("remapTo%1").arg(index + 1), exists ? &pair.to : nullptr);
        form->addRow(PidLabel(index++), Row({from, "hex    ==>    PID: ", to, "hex"}));
    }
    return Group("PID-Remapping", Column({form, "0 ==> 0 = PID-Remapping deactivated"}));
}

// A satellite input takes its identifiers from the database or the card.
QGroupBox* Karte_D_Twin_Page_opt::MakeStreamIdGroup() {
    const auto add = [this](const QString& name, Le16& field) {
        QWidget* editAndBase = ids_.Add(name, 5, field);
        editAndBase->focusProxy()->setEnabled(!features_.HasSatInput());
        return editAndBase;
    };
    return Group("Transport stream information",
                 Form({{"Transport Stream ID:", add("tsId", card_[channel_].tsId)},
                       {"Original Network ID:", add("onId", card_[channel_].onId)}}));
}

QGroupBox* Karte_D_Twin_Page_opt::MakeCatGroup() {
    if (features_.cat == Cat::None)
        return nullptr;
    const CatTexts& texts = features_.cat == Cat::InternetService ? kInternetTexts : kDescriptorTexts;
    const Channel owner = features_.HasOneCat() ? Channel::A : channel_;
    TwinOptionsView& options = card_.As<TwinOptionsView>();

    catProcessing_ = bindings_.Bind(
        MakeCheckBox("catProcessing", texts.processing, [this] { ShowCatState(); }), options.caProcessing,
        owner == Channel::A ? CaProcessing::ChannelA : CaProcessing::ChannelB);
    catProcessing_->setEnabled(OwnsCat());
    caSystemId_ = MakeHexEdit("caSystemId", &options.CaDescriptor(owner).caSystemId);
    operatorId_ = MakeHexEdit("operatorId", &options.CaDescriptor(owner).operatorId);
    return Group(texts.title, Column({catProcessing_, Form({{texts.firstId, caSystemId_, "hex"},
                                                            {texts.secondId, operatorId_, "hex"}})}));
}

// Without a field the edit stays empty and disabled.
QLineEdit* Karte_D_Twin_Page_opt::MakeHexEdit(const QString& name, Le16* field) {
    QLineEdit* edit = MakeEdit(name, 4);
    edit->setEnabled(field != nullptr);
    if (!field)
        return edit;
    return bindings_.AddEdit(
        edit, [field] { return FormatHex4(*field); },
        [field](const QString& text) {
            *field = ParseHexWord(text).value_or(*field);
            return true;
        });
}

bool Karte_D_Twin_Page_opt::OwnsCat() const {
    return channel_ == Channel::A || !features_.HasOneCat();
}

void Karte_D_Twin_Page_opt::ShowCatState() {
    for (QLineEdit* edit : {caSystemId_, operatorId_})
        edit->setEnabled(OwnsCat() && catProcessing_->isChecked());
}

}  // namespace nexo
