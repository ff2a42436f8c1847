#include "planning/overview/slot_row.h"

#include <QFocusEvent>
#include <QStyleOptionComboBox>

#include "planning/overview/channel_conflicts.h"
#include "planning/overview/channel_lists.h"
#include "planning/overview/channel_proposal.h"
#include "planning/overview/channel_store.h"
#include "planning/overview/program_assignment.h"
#include "planning/overview/slot_card_types.h"
#include "planning/overview/slot_lamps.h"

namespace nexo {
namespace {

constexpr auto kTypeHeading = "Card type";
constexpr std::array kProgramHeadings{"Channel A", "Channel B (TWIN)"};
constexpr std::array kOutputHeadings{"RF-Parameters A", "RF-Parameters B"};

// In widths of an 'X'. Fixed, so that the columns stay put from unit to unit. The longest card type and
// output channel texts just fit, and a program name of up to 15 letters or so: so narrow that the channel
// overview lies whole beside the overview on a screen 1280 pixels wide.
constexpr int kTypeWidth = 14;
constexpr int kProgramWidth = 15;
constexpr int kOutputWidth = 13;

// Their windows start from the tuning of the program that the overview shows.
constexpr CardTypeSet TunesShownProgramFirst{74, 75, 76};

// The item for a stored type that is none of the known models.
constexpr int kUnlistedType = -1;

// A list's items: their texts, shared with the list that they came from rather than copied into an item each
// (a program list holds every program of the unit's satellites), and their values where they have them. The
// items have the flags that a QStandardItem has.
class ItemList : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void Show(QStringList texts, std::vector<int> values) {
        beginResetModel();
        texts_ = std::move(texts);
        values_ = std::move(values);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= texts_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return texts_[index.row()];
        if (role == Qt::UserRole && index.row() < std::ssize(values_))
            return values_[index.row()];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
               Qt::ItemIsDropEnabled;
    }

private:
    QStringList texts_;
    std::vector<int> values_;
};

// A list as wide as QComboBox::AdjustToMinimumContentsLengthWithIcon makes it with an icon size of 0: room
// for its least number of characters, whatever it holds. Setting that policy or the icon size would build the
// popup of each of the overview's forty lists at once; this one works the size out as QComboBox does, and
// takes the icon size on when its popup first opens.
class OverviewList : public QComboBox {
public:
    OverviewList() : items_(new ItemList(this)) {
        setModel(items_);
        setInsertPolicy(NoInsert);
        setMaxVisibleItems(20);
    }

    void Show(const QStringList& texts, std::optional<int> selected, bool enabled) {
        items_->Show(texts, {});
        setCurrentIndex(selected.value_or(-1));
        setEnabled(enabled);
    }
    // Selects nothing.
    void Show(const Choices& choices) {
        QStringList texts;
        std::vector<int> values;
        for (const Choice& choice : choices) {
            texts << choice.text;
            values.push_back(choice.value);
        }
        items_->Show(std::move(texts), std::move(values));
        setCurrentIndex(-1);
    }

    QSize sizeHint() const override { return Measure(); }
    QSize minimumSizeHint() const override { return Measure(); }

    void showPopup() override {
        setIconSize(kIconSize);
        QComboBox::showPopup();
    }

private:
    static constexpr QSize kIconSize{0, 0};

    QSize Measure() const {
        const QFontMetrics metrics = fontMetrics();
        QSize size(minimumContentsLength() * metrics.horizontalAdvance(u'X') + kIconSize.width() + 4,
                   std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        size.setHeight(std::max(size.height(), kIconSize.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.iconSize = kIconSize;
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    }

    ItemList* items_;
};

OverviewList* AsList(QComboBox* combo) {
    return static_cast<OverviewList*>(combo);
}

void KeepRoomWhenHidden(QWidget* widget, bool keep) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    widget->setSizePolicy(policy);
}

int ListedTypeOf(const CardRecord& card) {
    const int index = FindCardTypeIndex(card.cardType, card.typeSubCode);
    return index == 0 && card.cardType != kUnknownCard ? kUnlistedType : index;
}

// Opening the list, or a message box, doesn't mean that the user has moved on.
bool IsLeaving(const QEvent& event) {
    if (event.type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

SlotRow::SlotRow(Context& context, const ProgramCatalog& programs, int slot, QGridLayout& grid,
                 QObject* parent)
    : QObject(parent), context_(context), programs_(programs), slot_{0, slot} {
    const QString number = QString::number(slot_.SlotNumber());
    type_ = SetUpList(new OverviewList, "type", kTypeHeading, kTypeWidth, [this] { OnCardTypeChanged(); });
    for (const Channel channel : kBothChannels) {
        const int index = IndexOf(channel);
        const QString letter = channel == Channel::A ? "A" : "B";
        program_[index] = SetUpList(new OverviewList, "program" + letter, kProgramHeadings[index],
                                    kProgramWidth, [this, channel] { OnProgramChosen(channel); });
        output_[index] = SetUpList(new OverviewList, "output" + letter, kOutputHeadings[index], kOutputWidth,
                                   [this, channel] { OnOutputChannelChosen(channel); });
    }
    details_ = MakeButton("details" + number, "Details", [this] { OnDetails(); });
    cells_ = {new QLabel(number + '.'), type_,   program_[0], program_[1], output_[0], output_[1],
              MakeStatusCell(),         details_};
    for (int column = 0; column < cells_.size(); ++column)
        grid.addWidget(cells_[column], slot_.SlotNumber(), column);
}

void SlotRow::AddHeadings(QGridLayout& grid) {
    int column = 1;
    for (const char* heading : {kTypeHeading, kProgramHeadings[0], kProgramHeadings[1], kOutputHeadings[0],
                                kOutputHeadings[1], "Status"}) {
        grid.setColumnStretch(column, std::ranges::count(kProgramHeadings, heading));
        grid.addWidget(new QLabel(heading), 0, column++);
    }
}

QComboBox* SlotRow::SetUpList(QComboBox* combo, const QString& name, const QString& subject, int characters,
                              Action activated) {
    combo->setObjectName(name + QString::number(slot_.SlotNumber()));
    connect(combo, &QComboBox::activated, combo, std::move(activated));
    combo->setAccessibleName(QString("%1. %2").arg(slot_.SlotNumber()).arg(subject));
    combo->setMinimumContentsLength(characters);
    combo->installEventFilter(this);
    return combo;
}

QWidget* SlotRow::MakeStatusCell() {
    QHBoxLayout* layout = Row({});
    layout->setContentsMargins({});
    layout->setSpacing(2);
    for (int index = 0; index < kMaxCardChannels; ++index) {
        lamps_[index] = Named<Lamp>(QString("lamp%1.%2").arg(slot_.SlotNumber()).arg(index + 1),
                                    QString("Output %1").arg(index + 1));
        layout->addWidget(lamps_[index]);
    }
    replacement_ = MakeValueLabel(QString("replacement%1").arg(slot_.SlotNumber()));
    layout->addWidget(replacement_);
    auto* cell = new QWidget;
    cell->setLayout(layout);
    return cell;
}

void SlotRow::Show(int unit) {
    if (std::exchange(slot_.unit, unit) != unit) {
        proposalUnchecked_ = false;
        proposals_ = {};
    }
    missingProgramNames_ = 0;
    for (QWidget* cell : cells_) {
        cell->setEnabled(true);
        cell->show();
    }
    ShowCardType();
    for (const Channel channel : kBothChannels) {
        ShowPrograms(channel);
        ShowOutputChannels(channel);
    }
    ShowStatus();
}

void SlotRow::Hide(bool keepRoom) {
    missingProgramNames_ = 0;
    proposalUnchecked_ = false;
    proposals_ = {};
    KeepRoomWhenHidden(details_, keepRoom);
    for (QWidget* cell : cells_)
        cell->hide();
}

void SlotRow::TakeProposals(const ChannelProposals& proposals) {
    proposals_ = proposals;
    proposalUnchecked_ = proposals_[IndexOf(Channel::A)].has_value();
}

void SlotRow::LockProgramB() {
    program_[IndexOf(Channel::B)]->setEnabled(false);
}

void SlotRow::ShowCardType() {
    const CardRecord& card = context_.project.Card(slot_);
    Choices choices;
    for (const int index : AllowedCardTypes(context_.project, context_.settings, slot_))
        choices.emplace_back(CardTypes()[index].Name(), index);
    if (ListedTypeOf(card) == kUnlistedType)
        choices.emplace_back(QString("Type %1").arg(card.cardType), kUnlistedType);
    AsList(type_)->Show(choices);
    SelectValue(type_, ListedTypeOf(card));
}

void SlotRow::ShowPrograms(Channel channel) {
    const ProgramList list = programs_.ListFor(context_.project, slot_, channel);
    AsList(program_[IndexOf(channel)])->Show(list.names, list.selected, list.enabled);
    missingProgramNames_ += list.selectedIsMissing;
}

void SlotRow::ShowOutputChannels(Channel channel) {
    const ChannelList list = ListOutputChannels(context_.project, slot_, channel);
    QStringList texts;
    for (const ChannelChoice& choice : list.choices)
        texts << choice.text;
    std::optional<int> selected = list.selected;
    if (const std::optional<QString>& proposal = proposals_[IndexOf(channel)]; !selected && proposal) {
        if (const qsizetype index = texts.indexOf(*proposal); index >= 0)
            selected = static_cast<int>(index);
    }
    AsList(output_[IndexOf(channel)])->Show(texts, selected, list.enabled);
}

// A card that a spare stands in for can't be edited, and names its spare in place of the lamps.
void SlotRow::ShowStatus() {
    const ProjectData& project = context_.project;
    const WebReplacement& replacement = project.Status(slot_).replacement;
    const bool replaced = project.replacementsActive && replacement.failed;
    const SlotLamps states = SlotLampStates(project, slot_);
    for (int index = 0; index < kMaxCardChannels; ++index) {
        KeepRoomWhenHidden(lamps_[index], !replaced);
        lamps_[index]->SetState(states[index].value_or(LampState::Dark));
        lamps_[index]->setVisible(states[index] && !replaced);
    }
    replacement_->setVisible(replaced);
    if (!replaced)
        return;
    replacement_->setText(QString("->#%1 in Adr.%2")
                              .arg(replacement.partner.SlotNumber())
                              .arg(project.AddressOf(replacement.partner.unit)));
    for (QWidget* cell : cells_)
        cell->setEnabled(cell->focusPolicy() == Qt::NoFocus);
}

void SlotRow::ShowEdit() {
    Show(slot_.unit);
    emit Edited();
}

void SlotRow::OnCardTypeChanged() {
    ProjectData& project = context_.project;
    const std::optional<int> index = SelectedValue(type_);
    if (!index || index == ListedTypeOf(project.Card(slot_)))
        return;

    ApplySlotCardType(project, slot_, CardTypes()[*index]);
    proposals_ = SettleOutputChannels(project, context_.prompter, slot_, ListedChannel::Retuned);
    proposalUnchecked_ = proposals_[IndexOf(Channel::A)].has_value();
    ShowEdit();
    emit HintChanged({});
    if (proposalUnchecked_ || LacksOutputChannel(project.Card(slot_)))
        RequestOutputChannel();
}

void SlotRow::OnProgramChosen(Channel channel) {
    AssignSlotProgram(context_.project, context_.settings, context_.prompter, slot_, channel,
                      program_[IndexOf(channel)]->currentText());
    // Rebuilt from the record, also after a declined duplicate: a stored name that the unit's list lacks
    // keeps its placeholder and the legend, where dropping them would show the card without the program it
    // carries.
    ShowEdit();
}

void SlotRow::OnOutputChannelChosen(Channel channel) {
    if (!StoreOutputChoice(channel))
        OpenOutputList(channel);
}

// False when the user declined a channel that is in use: the list then shows what it showed before.
bool SlotRow::StoreOutputChoice(Channel channel) {
    const ChannelList list = ListOutputChannels(context_.project, slot_, channel);
    const auto choice =
        std::ranges::find(list.choices, output_[IndexOf(channel)]->currentText(), &ChannelChoice::text);
    if (choice == list.choices.end())
        return true;

    proposalUnchecked_ = false;
    if (!CheckChannelAssignment(context_.project, context_.settings, context_.prompter, slot_, channel,
                                *choice)) {
        ShowOutputChannels(channel);
        return false;
    }
    StoreOutputChannel(context_.project, slot_, channel, *choice);
    proposals_[IndexOf(channel)].reset();
    ShowEdit();
    emit HintChanged({});
    return true;
}

// The card's window starts on what the row shows, as the user would have it after choosing it: a card that
// is not tuned yet (the high byte of the frequency is 0) takes the program and the output channel shown.
// A declined channel leaves the card as it was, and the window opens if it has a channel all the same.
void SlotRow::OnDetails() {
    const CardRecord& card = context_.project.Card(slot_);
    if (TunesShownProgramFirst(card.cardType) && card.inputFrequencyA.High() == 0)
        OnProgramChosen(Channel::A);
    if (card.outputFrequencyA.High() == 0)
        StoreOutputChoice(Channel::A);
    emit DetailsRequested();
}

// Moving on accepts a proposed channel, which is then checked like a chosen one.
void SlotRow::OnOutputChannelLeft() {
    if (proposalUnchecked_)
        OnOutputChannelChosen(Channel::A);
    else
        emit HintChanged({});
}

void SlotRow::RequestOutputChannel() {
    emit HintChanged(
        QString("Please assign an output channel to the %1. Plug-in card!").arg(slot_.SlotNumber()));
    OpenOutputList(Channel::A);
}

void SlotRow::OpenOutputList(Channel channel) {
    QComboBox* combo = output_[IndexOf(channel)];
    if (!combo->isVisible() || !combo->isEnabled())
        return;
    combo->setFocus();
    combo->showPopup();
}

bool SlotRow::eventFilter(QObject* target, QEvent* event) {
    // A wheel that turns while the pointer crosses the window must not replan a card.
    if (event->type() == QEvent::Wheel)
        return true;
    if (IsLeaving(*event) && target == output_[IndexOf(Channel::A)] && !context_.busy.IsActive())
        QMetaObject::invokeMethod(this, &SlotRow::OnOutputChannelLeft, Qt::QueuedConnection);
    return false;
}

}  // namespace nexo
