#include "planning/setup/output_segments.h"

#include <QEvent>
#include <QGridLayout>

#include "core/project/fm_views.h"
#include "core/project/slot_outputs.h"

namespace nexo {
namespace {

// Of the grid.
constexpr int kFirstCardColumn = 2;
enum GridRow { kHeadingRow, kProgramARow, kProgramBRow, kChannelRow, kInvertRow, kFirstSegmentRow };

constexpr CardTypeSet IsNamedByService{{104, 108}, {209, 216}, {224, 231}};
constexpr auto kOff = "no HF";

// Whether any FM program is on. The quad FM card counts all eight program records here.
bool HasFmProgramOn(const CardRecord& card) {
    const int counted = IsQuadFmCard(card.cardType) ? kMaxFmPrograms : FmProgramCount(card.cardType);
    return std::ranges::any_of(FirstEntries(card.As<FmView>().programs, counted), &FmProgram::IsOn);
}

// What tells the cards apart at the head of their columns.
struct CardTexts {
    std::array<QString, 2> programs;
    QString channels;
};

CardTexts DescribeCard(const ProjectData& project, SlotId slot) {
    const CardTypeCode type = project.TypeOf(slot);
    if (type == kUnknownCard)
        return {};

    CardTexts texts;
    QStringList channels;
    for (const Channel channel : kBothChannels) {
        if (channel == Channel::B && (!HasChannelB(type) || IsAdrTwinCard(type)))
            break;
        const SlotOutput output =
            OutputAt(project, slot, channel == Channel::A ? OutputPort::A : OutputPort::B);
        channels << (output.on ? output.channelName : kOff);
        const bool namedByService = IsNamedByService(type) && !output.serviceName.value_or("").isEmpty();
        if (output.on)
            texts.programs[IndexOf(channel)] = namedByService ? *output.serviceName : output.programName;
    }
    texts.channels = channels.join(" | ");

    if (HasAsiOutput(type))
        texts.channels = "ASI";
    if (IsMultiProgramFmCard(type))
        texts.channels = HasFmProgramOn(project.Card(slot)) ? "FM" : kOff;
    return texts;
}

}  // namespace

BereichsdefinitionDlg::BereichsdefinitionDlg(ProjectData& project, QWidget* parent)
    : Dialog("Input of the output segments", parent) {
    const std::array halves{Form({}), Form({})};
    for (int segment = 0; segment < kMaxOutputSegments; ++segment) {
        QLineEdit* name = MakeEdit(QString("segment%1").arg(segment + 1), OutputSegmentName::kMaxLength);
        AddFormRow(
            halves[segment * 2 / kMaxOutputSegments],
            {QString("%1.").arg(segment + 1), bindings_.Bind(name, project.outputSegmentNames[segment])});
    }
    Body().addLayout(Row({halves[0], halves[1]}));
    AddCloseButton();
    bindings_.Load();
}

BereichszuordnungDlg::BereichszuordnungDlg(Context& context, int unit, QWidget* parent)
    : Dialog("Assignment of the output segments", parent), context_(context), unit_(unit) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    grid->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 22);
    for (int slot = 0; slot < kSlotsPerUnit; ++slot)
        AddCardColumn(*grid, slot);
    for (int segment = 0; segment < kMaxOutputSegments; ++segment)
        AddSegmentRow(*grid, segment);
    Body().addLayout(grid);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    AddButton("editSegments", "Edit &output segments", [this] {
        BereichsdefinitionDlg(context_.project, this).exec();
        RefreshSegmentRows();
    });
    AddCloseButton();
    RefreshSegmentRows();
}

void BereichszuordnungDlg::AddCardColumn(QGridLayout& grid, int slot) {
    const auto add = [&](QWidget* widget, GridRow row) {
        grid.addWidget(widget, row, kFirstCardColumn + slot, Qt::AlignHCenter);
    };
    const CardTexts texts = DescribeCard(context_.project, {unit_, slot});
    const QString number = QString::number(slot + 1);

    add(MakeHeading(number + ". Card"), kHeadingRow);
    add(MakeValueLabel("programA" + number, texts.programs[0]), kProgramARow);
    add(MakeValueLabel("programB" + number, texts.programs[1]), kProgramBRow);
    add(MakeValueLabel("channels" + number, texts.channels), kChannelRow);
    add(MakeButton("invert" + number, "inv.", [this, slot] { InvertColumn(slot); }), kInvertRow);
}

void BereichszuordnungDlg::AddSegmentRow(QGridLayout& grid, int segment) {
    SegmentRow& row = rows_[segment];
    row.number = new QLabel(QString("%1.").arg(segment + 1));
    row.name = new CLabel;
    grid.addWidget(row.number, kFirstSegmentRow + segment, 0, Qt::AlignRight);
    grid.addWidget(row.name, kFirstSegmentRow + segment, 1);

    for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
        const SegmentAssignment& stored = context_.project.outputSegmentAssignment[unit_][slot];
        QCheckBox* box = row.cards[slot] =
            MakeCheckBox(QString("card%1segment%2").arg(slot + 1).arg(segment + 1), {});
        box->setAccessibleName(QString("%1. Card, segment %2").arg(slot + 1).arg(segment + 1));
        box->setChecked(std::ranges::count(FirstEntries(stored.segments, stored.count), segment + 1) > 0);
        box->installEventFilter(this);
        grid.addWidget(box, kFirstSegmentRow + segment, kFirstCardColumn + slot, Qt::AlignHCenter);
    }
}

void BereichszuordnungDlg::RefreshSegmentRows() {
    for (int segment = 0; segment < kMaxOutputSegments; ++segment) {
        const SegmentRow& row = rows_[segment];
        row.name->setText(context_.project.outputSegmentNames[segment].Text());
        row.number->setVisible(Exists(segment));
        row.name->setVisible(Exists(segment));
        for (QCheckBox* box : row.cards)
            box->setVisible(Exists(segment));
    }
}

void BereichszuordnungDlg::InvertColumn(int slot) {
    for (int segment = 0; segment < kMaxOutputSegments; ++segment) {
        QCheckBox* box = rows_[segment].cards[slot];
        box->setChecked(Exists(segment) && !box->isChecked());
    }
}

// The name of the row under the pointer is bold, to lead the eye across the columns.
bool BereichszuordnungDlg::eventFilter(QObject* target, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (const SegmentRow& row : rows_)
            row.name->SetFontBold(event->type() == QEvent::Enter &&
                                  std::ranges::count(row.cards, target) > 0);
    }
    return Dialog::eventFilter(target, event);
}

bool BereichszuordnungDlg::Store() {
    ProjectData& project = context_.project;
    for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
        SegmentAssignment& assignment = project.outputSegmentAssignment[unit_][slot] = {};
        for (int segment = 0; segment < kMaxOutputSegments; ++segment) {
            if (Exists(segment) && rows_[segment].cards[slot]->isChecked())
                assignment.segments[assignment.count++] = segment + 1;
        }
    }

    // Every slot of the record, also one beyond the unit type's count: its card still takes part in the
    // channel checks.
    bool complete = true;
    for (int slot = 0; slot < kSlotsPerUnit; ++slot)
        complete &= project.TypeOf({unit_, slot}) == kUnknownCard ||
                    project.outputSegmentAssignment[unit_][slot].count > 0;
    if (!complete)
        context_.prompter.Inform("Please assign every card at least a output segment!", "Information");
    return complete;
}

}  // namespace nexo
