#include "supervision/status/status_details.h"

#include "supervision/status/status_label.h"

namespace nexo {
namespace {

FormRow SupplyRow(const QString& name, const QString& label, const StatusLine& line) {
    return {label, new StatusLabel(name, label.section(':', 0, 0), "no info", line)};
}

QFormLayout* SupplyForm(const std::vector<FormRow>& rows) {
    QFormLayout* form = Form(rows);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

QFormLayout* PowerSupplies(const StatusLine& a, const StatusLine& b) {
    return SupplyForm({SupplyRow("powerA", "Power A: ", a), SupplyRow("powerB", "Power B: ", b)});
}

QFormLayout* UnitLines(const ProjectData& project, int unit) {
    const auto [first, second] = DescribeUnitSupplies(project, unit);
    if (project.baseUnits[unit].unitType == BaseUnitType::Solis)
        return SupplyForm({SupplyRow("fan", "Fan:", first)});
    return PowerSupplies(first, second);
}

// Each slot's lines are told its slot, so that the error texts take that card's type without the window
// making it the current one: moved there, the unit and slot that the overview and the other windows stand
// on would be another's once the window closes, and their next action would go to that card.
QGridLayout* SlotLines(const ProjectData& project, int unit) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Channel  A"), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel("Channel  B"), 0, 2, Qt::AlignCenter);
    for (SlotId slot{unit, 0}; slot.slot < kSlotsPerUnit; ++slot.slot) {
        const int number = slot.SlotNumber();
        const bool exists = slot.slot < SlotCount(project.baseUnits[unit].unitType);
        grid->addWidget(new QLabel(QString("%1.").arg(number)), number, 0);
        for (const Channel channel : kBothChannels) {
            const QChar letter('A' + IndexOf(channel));
            auto* line = new StatusLabel(QString("slot%1%2").arg(number).arg(letter),
                                         QString("Card %1, channel %2").arg(number).arg(letter),
                                         "Channel filter not installed! - (E01)",
                                         exists ? DescribeSlotStatus(project, slot, channel) : StatusLine());
            grid->addWidget(line, number, 1 + IndexOf(channel));
        }
    }
    return grid;
}

}  // namespace

KopfstellenstatusdetailDlg::KopfstellenstatusdetailDlg(const ProjectData& project, int unit, QWidget* parent)
    : Dialog(QString("Status of the %1. Base unit!").arg(unit + 1), parent) {
    Body().addWidget(Group("Base unit", UnitLines(project, unit)));
    Body().addWidget(Group("Plug-in cards", SlotLines(project, unit)));
    AddCloseButton();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

KopfstellenstatusdetailFennaDlg::KopfstellenstatusdetailFennaDlg(const ProjectData& project, int splitter,
                                                                 Flags<SplitterFault> status, QWidget* parent)
    : Dialog(QString("Status of the %1. SAT-ZF-Splitters").arg(splitter + 1), parent) {
    const SplitterLines lines = DescribeSplitterStatus(project.satIfSplitters[splitter], status);
    const auto input = [&](int number) {
        const FormRow row =
            SupplyRow(QString("remotePower%1").arg(number), "Remote power:", lines.remotePower[number - 1]);
        return Group(QString("%1. SAT-Input").arg(number), SupplyForm({row}));
    };
    Body().addWidget(Group("SAT-ZF-Splitter", PowerSupplies(lines.powerA, lines.powerB)));
    Body().addLayout(Row({input(1), input(2)}));
    AddCloseButton();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace nexo
