#include "planning/setup/card_selection.h"

#include <QGridLayout>

namespace nexo {
namespace {

using CardGroup = CardSelectionDialog::CardGroup;

constexpr auto kAnalogGroup = "Plug-in cards for analog input signals";
constexpr auto kDigitalGroup = "Plug-in cards for digital input signals";

// Type 206 has no box: it stays as the settings file has it.
constexpr CardGroup kCurrentCards[] = {
    {kAnalogGroup, {kCardWithoutParameters, 77, {82, 84}, 86, 88, 91, 92, 162}},
    {kDigitalGroup,
     {103,        {109, 111}, 113,        120, 123, {130, 132}, 144, 145, {147, 155}, 160,       161,
      {192, 195}, {198, 205}, {209, 215}, 218, 221, {224, 231}, 242, 245, 246,        {248, 252}}},
    {"Plug-in cards with ASI-Input", {122, 128, 156, 216, 220}},
    {"Plug-in cards with ASI-Output", {129, 196, 217, 222, 223}},
};

constexpr CardGroup kArchivedCards[] = {
    {kAnalogGroup, {{66, 69}, {74, 76}, 80, 81, 85, 87}},
    {kDigitalGroup, {{96, 98}, 102, {104, 108}, 112, {114, 118}, 121, 124, 146, 208, 219, 244, 247}},
};

constexpr CardTypeSet IsPlannedByVariant{67};
constexpr int kColumns = 5;

// Every slot of a unit counts, also those beyond its type's slot count.
bool IsPlanned(const ProjectData& project, const CardTypeEntry& entry) {
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        for (const CardRecord& card : project.baseUnits[unit].card) {
            if (card.cardType == entry.code &&
                (!IsPlannedByVariant(entry.code) || card.typeSubCode == entry.subCode))
                return true;
        }
    }
    return false;
}

}  // namespace

CardSelectionDialog::CardSelectionDialog(Context& context, const QString& title,
                                         std::span<const CardGroup> groups, QWidget* parent)
    : Dialog(title, parent), context_(context) {
    for (const CardGroup& group : groups) {
        std::vector<QCheckBox*> boxes;
        for (int index = 0; index < kCardTypeCount; ++index) {
            if (group.types(CardTypes()[index].code))
                boxes.push_back(ShowFavouredCardType(index));
        }

        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        const int rows = (static_cast<int>(boxes.size()) + kColumns - 1) / kColumns;
        for (int i = 0; i < std::ssize(boxes); ++i)
            grid->addWidget(boxes[i], i % rows, i / rows);
        for (int column = 0; column < kColumns; ++column) {
            grid->setColumnStretch(column, 1);
            grid->setColumnMinimumWidth(column, fontMetrics().horizontalAdvance("__ COFDM Filter 251 __"));
        }
        Body().addWidget(Group(group.title, grid));
    }
    Body().addWidget(new QLabel("It is not possible to deactivate card types of the current project."));
    AddCloseButton();
    bindings_.Load();
}

QCheckBox* CardSelectionDialog::ShowFavouredCardType(int index) {
    const CardTypeEntry& entry = CardTypes()[index];
    const QString variant = entry.subCode ? QString("/%1").arg(QChar(entry.subCode)) : QString();
    QCheckBox* box = MakeCheckBox(QString("card%1").arg(entry.code) + variant, entry.Name());
    const bool planned = IsPlanned(context_.project, entry);
    box->setEnabled(!planned);
    bindings_.Add([=, this] { box->setChecked(planned || context_.settings.favoured[index]); },
                  [=, this] {
                      context_.settings.favoured[index] = box->isChecked();
                      return true;
                  });
    return box;
}

KartenauswahlDlg::KartenauswahlDlg(Context& context, QWidget* parent)
    : CardSelectionDialog(context, "Used plug-in cards in the combobox card-type", kCurrentCards, parent) {
    AddButton("functions", "&Extended functions",
              [this] { KartenfunktionenDlg(context_.settings.cardSetupFlags, this).exec(); });
    AddButton("archive", "&Card archive", [this] { KartenArchivauswahlDlg(context_, this).exec(); });
}

bool KartenauswahlDlg::Store() {
    CardSelectionDialog::Store();
    if (!WriteCardsConfig(context_.folder, context_.settings))
        context_.prompter.Warn("The settings can not be saved! They hold until the program ends.");
    return true;
}

KartenArchivauswahlDlg::KartenArchivauswahlDlg(Context& context, QWidget* parent)
    : CardSelectionDialog(context, "Card archive", kArchivedCards, parent) {}

KartenfunktionenDlg::KartenfunktionenDlg(Flags<CardSetupFlag>& flags, QWidget* parent)
    : Dialog("Extended functions", parent), flags_(flags) {
    const auto box = [&](const char* name, const char* text, CardSetupFlag flag) {
        return bindings_.Bind(MakeCheckBox(name, text), flags, flag);
    };
    Body().addWidget(Group(
        "QAM Plug-in cards",
        Column({
            box("operatorId", "OP-ID Processing", CardSetupFlag::OperatorIdProcessing),
            box("outputParameters", "Different output parameters", CardSetupFlag::DifferentOutputParameters),
            box("adaptiveRate", "Adaptive symbol rate", CardSetupFlag::AdaptiveSymbolRate),
        })));
    Body().addWidget(
        Group("General", Column({box("segments", "Output segments", CardSetupFlag::OutputSegments)})));
    AddCloseButton();
    bindings_.Load();
}

bool KartenfunktionenDlg::Store() {
    flags_ = {};
    return bindings_.Store();
}

}  // namespace nexo
