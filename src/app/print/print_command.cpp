/*
 * Lets the user choose lists and a range of base units, then prints them as one document. The
 * dialog turns its check boxes and unit lists into a sequence of page producers, functions that
 * share one signature. PrintCommand reads that sequence after the dialog was accepted and runs it
 * in order on the canvas that PrintDocument supplies.
 */
#include "app/print/print_command.h"

#include "app/print/list_pages.h"
#include "app/print/unit_page.h"
#include "ui/dialog.h"

namespace nexo {
namespace {

using PageProducer = std::function<void(PrintCanvas&, const Context&)>;

// A controller type stored in a project without a bus system doesn't count. The dialog then
// disables the LCN box, which starts unchecked and so can't be chosen.
bool HasLcnController(const ProjectData& project) {
    const BusControllerType type = project.busController.controllerType;
    return project.HasBusSystem() && (type == BusControllerType::Kobo3 || type == BusControllerType::Kobo4);
}

class DruckausgabeDlg : public Dialog {
public:
    DruckausgabeDlg(const ProjectData& project, QWidget* parent)
        : Dialog("Selection of printing  lists", parent) {
        QStringList units;
        for (int number = 1; number <= project.UnitCount(); ++number)
            units << QString("%1. Base-unit").arg(number);
        // The numbering starts at kNoUnit, so "No Printing" is -1 and the first base unit is 0.
        // Both combo boxes thus give the same value for the same unit, although the texts count
        // from 1.
        Fill(firstUnit_, Numbered(QStringList("No Printing") + units, kNoUnit));
        Fill(lastUnit_, Numbered(units));
        SelectValue(firstUnit_, kNoUnit);
        SelectValue(lastUnit_, project.UnitCount() - 1);

        for (QCheckBox* box : {digital_, analog_, radio_})
            box->setChecked(true);
        lcn_->setEnabled(HasLcnController(project));

        Body().addLayout(Column(
            {Row({Group("Channel list for", Column({digital_, analog_, radio_})),
                  Group("System configuration of", Column({firstUnit_, QString("up to"), lastUnit_}))}),
             lcn_, cam_, kStretch}));
        AddOkCancel("&Start printing", "&Close");
    }

    // A first unit after the last one counts as chosen, though it prints no page.
    bool AnythingChosen() const {
        return std::ranges::any_of(std::array{digital_, analog_, radio_, lcn_, cam_},
                                   [](const QCheckBox* box) { return box->isChecked(); }) ||
               SelectedValue(firstUnit_).value_or(kNoUnit) != kNoUnit;
    }

    // In the order of printing.
    std::vector<PageProducer> Selection() const {
        // The sequence of these pairs is the printing order, which differs from the dialog, where
        // the digital list stands above the analog one.
        const std::pair<QCheckBox*, PageProducer> lists[] = {{analog_, PrintAnalogProgramList},
                                                             {digital_, PrintDigitalProgramList},
                                                             {radio_, PrintRadioProgramList},
                                                             {lcn_, PrintLcnProgramList},
                                                             {cam_, PrintCamServiceList}};
        std::vector<PageProducer> producers;
        for (const auto& [box, producer] : lists) {
            if (box->isChecked())
                producers.push_back(producer);
        }
        if (const int first = SelectedValue(firstUnit_).value_or(kNoUnit); first != kNoUnit) {
            // Both ends are included: values 1 to 3 print the second, third and fourth base unit.
            // With no last unit selected, the comparison with the empty optional is false and no
            // page is added.
            for (int unit = first; unit <= SelectedValue(lastUnit_); ++unit) {
                // The unit is captured by value, since the producers run long after the loop
                // variable is gone.
                producers.push_back([unit](PrintCanvas& canvas, const Context& context) {
                    PrintSystemConfiguration(canvas, context, unit);
                });
            }
        }
        return producers;
    }

private:
    static constexpr int kNoUnit = -1;

    // The controls are created by these initialisers before the constructor's body runs, which
    // fills them and puts them into the layout.
    QCheckBox* digital_ = MakeCheckBox("digital", "Digital programs");
    QCheckBox* analog_ = MakeCheckBox("analog", "Analog programs");
    QCheckBox* radio_ = MakeCheckBox("radio", "Radio programs");
    QCheckBox* lcn_ = MakeCheckBox("lcn", "Program list settings (LCN / NIT)");
    QCheckBox* cam_ = MakeCheckBox("cam", "Services overview for CAM-Descrambling");
    QComboBox* firstUnit_ = MakeCombo("firstUnit");
    QComboBox* lastUnit_ = MakeCombo("lastUnit");
};

}  // namespace

void PrintCommand(const Context& context, QWidget* parent) {
    DruckausgabeDlg dialog(context.project, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Accepting the dialog with nothing chosen ends here without a message, before a document is
    // begun.
    if (!dialog.AnythingChosen())
        return;
    const std::vector<PageProducer> producers = dialog.Selection();
    // The function passed on refers to the local producers and to context, so it may be called
    // only while PrintDocument is running.
    PrintDocument(context.prompter, [&](PrintCanvas& canvas) {
        for (const PageProducer& produce : producers)
            produce(canvas, context);
    });
}

}  // namespace nexo
