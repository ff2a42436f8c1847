#include "planning/project/project_data_dialog.h"

#include <QDir>

#include "core/files/tv_norm.h"
#include "core/link/kobo4_session.h"
#include "ui/interface_dialog.h"
#include "ui/ip_address_edit.h"

namespace nexo {
namespace {

constexpr int kShortestNormName = 2;
constexpr int kLongestNormName = decltype(ProjectDataRecord::tvNormName)::kMaxLength;

Choices Counts(int most) {
    Choices choices;
    for (int count = 0; count <= most; ++count)
        choices.emplace_back(QString::number(count), count);
    return choices;
}

QStringList RasterNames(const DataFolder& folder) {
    QStringList names;
    for (const QFileInfo& file : QDir(folder.Root()).entryInfoList({"*.tvn"}, QDir::Files)) {
        if (const QString name = file.baseName();
            name.size() >= kShortestNormName && name.size() <= kLongestNormName)
            names << name;
    }
    return names;
}

// " 5" or "s 3, 4 and 5", to follow the word "Base-unit".
QString UnitNumbers(int first, int last) {
    QStringList others;
    for (int number = first; number < last; ++number)
        others << QString::number(number);
    return (others.isEmpty() ? " " : "s " + others.join(", ") + " and ") + QString::number(last);
}

template <std::size_t N>
QLineEdit* BindEdit(Bindings& bindings, const QString& name, FixedText<N>& field) {
    return bindings.Bind(MakeEdit(name, FixedText<N>::kMaxLength), field);
}

}  // namespace

ProjektdatenDlg::ProjektdatenDlg(Context& context, QWidget* parent)
    : Dialog("Project parameters", parent), context_(context), record_(context.project.projectData) {
    auto* groups = new QGridLayout;
    groups->addWidget(MakePlaceGroup(), 0, 0);
    groups->addWidget(MakeHeadEndGroup(), 0, 1);
    groups->addWidget(MakeBusSystemGroup(), 1, 0);
    groups->addWidget(MakeNetworkGroup(), 1, 1);
    Body().addLayout(groups);
    AddCloseButton();

    bindings_.Load();
    EnableControls();
}

QGroupBox* ProjektdatenDlg::MakePlaceGroup() {
    return Group("Place", Form({{"Name 1:", BindEdit(bindings_, "name1", record_.name1)},
                                {"Name 2:", BindEdit(bindings_, "name2", record_.name2)},
                                {"Street:", BindEdit(bindings_, "street", record_.street)},
                                {"City:", BindEdit(bindings_, "city", record_.city)}}));
}

QGroupBox* ProjektdatenDlg::MakeHeadEndGroup() {
    unitCount_ = MakeCombo("unitCount", Counts(kMaxUnits), [this] { OnUnitCountChosen(); });
    QComboBox* splitterCount = MakeCombo("splitterCount", Counts(kMaxSplitters));

    const QStringList rasters = RasterNames(context_.folder);
    QStringList norms = QStringList(kDefaultTvNorm) + rasters;
    norms.removeDuplicates();
    tvNorm_ = MakeCombo("tvNorm", Numbered(norms), [this] { OnTvNormChosen(); });
    // Matched ignoring case, as the raster file is: matched exactly, a norm such as "NORM D,K" would show no
    // entry, and the next store would take the first one, another norm, without the user choosing it.
    tvNorm_->setCurrentIndex(tvNorm_->findText(context_.project.tvNormName, Qt::MatchFixedString));
    tvNorm_->setPlaceholderText(context_.project.tvNormName);
    tvNorm_->setEnabled(!rasters.isEmpty());

    return Group("Head-End",
                 Form({{"Number of base-units:", bindings_.Bind(unitCount_, record_.unitCount)},
                       {"Number of SAT IF splitter:", bindings_.Bind(splitterCount, record_.splitterCount)},
                       {"Channel spacing:", tvNorm_}}));
}

QGroupBox* ProjektdatenDlg::MakeBusSystemGroup() {
    BusControllerRecord& controller = context_.project.busController;
    const Action changed = [this] { OnBusSystemChanged(); };
    busSystem_ = BindSwitch(MakeCheckBox("busSystem", "bus controller / bus system", changed),
                            record_.busSystemPresent);
    controllerType_ =
        MakeCombo("controllerType", Numbered({"Kobo 1", "Kobo 2", "Kobo 3", "Kobo 4"}), changed);
    modemType_ = MakeCombo("modemType", Numbered({"analog Modem", "GSM Modem"}), changed);
    modemPort_ = MakeCombo("modemPort", ComPortChoices());
    // Loaded for every controller, not only for those reached by modem: Close stores both, so an IP
    // gateway or a Kobo 4 would otherwise lose them.
    callNumber_ = BindEdit(bindings_, "callNumber", record_.modemCallNumber);
    identCode_ = BindEdit(bindings_, "identCode", record_.identCode);
    identCode_->setEchoMode(QLineEdit::Password);

    // A stored value that none of its list's items holds (no port, or one beyond COM 50) leaves the list
    // without a selection, and Close keeps it rather than storing no item.
    QFormLayout* form = Form({{"Bus controller:", bindings_.Bind(controllerType_, controller.controllerType)},
                              {"Type of modem:", bindings_.Bind(modemType_, controller.modemType)},
                              {"Modem interface:", bindings_.Bind(modemPort_, record_.modemComPort)},
                              {"Modem call number:", callNumber_},
                              {"Identification code:", identCode_}});
    return Group("Bus system", Column({busSystem_, form, kStretch}));
}

QGroupBox* ProjektdatenDlg::MakeNetworkGroup() {
    controlByTcp_ =
        BindSwitch(MakeCheckBox("controlByTcp", "Control by TCP/IP", [this] { EnableControls(); }),
                   record_.controlByTcp);
    // Close stores the address as four numbers, so an empty one becomes "0.0.0.0".
    ipAddress_ = bindings_.AddEdit(
        MakeIpAddressEdit("ipAddress"), [this] { return record_.ipAddress.Text(); },
        [this](const QString& text) {
            record_.ipAddress.Set(NormalizedIpAddress(text));
            return true;
        });
    user_ = BindEdit(bindings_, "user", record_.loginUser);
    password_ = BindEdit(bindings_, "password", record_.loginPassword);
    password_->setEchoMode(QLineEdit::Password);
    savePassword_ = BindSwitch(
        MakeCheckBox("savePassword", "Save password in project file", [this] { OnSavePasswordClicked(); }),
        record_.savePassword);

    QFormLayout* form = Form({{"IP-Address:", ipAddress_}, {"Username:", user_}, {"Password:", password_}});
    return Group("Network", Column({controlByTcp_, form, savePassword_, kStretch}));
}

QCheckBox* ProjektdatenDlg::BindSwitch(QCheckBox* box, Le32& field) {
    bindings_.Add([box, &field] { box->setChecked(field != 0); },
                  [box, &field] {
                      field = box->isChecked();
                      return true;
                  });
    return box;
}

void ProjektdatenDlg::OnUnitCountChosen() {
    ProjectData& project = context_.project;
    const int before = project.UnitCount();
    const int chosen = SelectedValue(unitCount_).value_or(before);
    if (chosen >= before)
        return;

    const QString question = "The configuration data of the Base-unit" + UnitNumbers(chosen + 1, before) +
                             " will be deleted!\n\n" + "Do continue?";
    if (!context_.prompter.AskYesNo(question, "Possible loss of data!")) {
        SelectValue(unitCount_, before);
        return;
    }
    for (int unit = chosen; unit < before; ++unit)
        Zero(project.baseUnits[unit]);
    record_.unitCount = chosen;
}

// The norm is the project's even when NORM_TV.CFG is missing and cannot be written: refusing it then would
// leave no norm choosable on a fresh installation, which has no such file yet.
void ProjektdatenDlg::OnTvNormChosen() {
    context_.project.tvNormName = tvNorm_->currentText();
    if (const WriteResult written = WriteTvNormConfig(context_.folder, context_.project.tvNormName); !written)
        context_.prompter.Warn(written.Explain("The TV norm could not be stored for further projects!"),
                               "File Error!");
}

void ProjektdatenDlg::OnBusSystemChanged() {
    BusControllerRecord& controller = context_.project.busController;
    controller.controllerType =
        SelectedValue<BusControllerType>(controllerType_).value_or(controller.controllerType);
    controller.modemType = SelectedValue<ModemType>(modemType_).value_or(controller.modemType);
    context_.project.busAddressSetupPending = busSystem_->isChecked();
    EnableControls();
}

void ProjektdatenDlg::OnSavePasswordClicked() {
    if (!savePassword_->isChecked())
        password_->clear();
    EnableControls();
}

void ProjektdatenDlg::EnableControls() {
    const bool isKobo4 = context_.project.busController.controllerType == BusControllerType::Kobo4;
    const bool onNetwork = NeedsLogin(context_.project);
    const bool hasBus = busSystem_->isChecked();
    // The same rule at opening as after every change: without a bus system an IP gateway's modem type and
    // identification code stay disabled too, rather than open for a controller that the project lacks until
    // the first change disables them.
    controllerType_->setEnabled(hasBus);
    modemType_->setEnabled(hasBus && !isKobo4);
    identCode_->setEnabled(hasBus && !isKobo4);
    modemPort_->setEnabled(hasBus && !onNetwork);
    callNumber_->setEnabled(hasBus && !onNetwork);

    // An IP gateway has no users: it takes the identification code.
    const bool byTcp = onNetwork && controlByTcp_->isChecked();
    controlByTcp_->setEnabled(onNetwork);
    ipAddress_->setEnabled(byTcp);
    user_->setEnabled(byTcp && isKobo4);
    savePassword_->setEnabled(byTcp && isKobo4);
    password_->setEnabled(byTcp && isKobo4 && savePassword_->isChecked());
}

bool ProjektdatenDlg::Store() {
    ProjectData& project = context_.project;
    const QString addressBefore = record_.ipAddress.Text();
    if (!bindings_.Store())
        return false;

    if (record_.splitterCount == 0) {
        for (SatIfSplitterRecord& splitter : project.satIfSplitters)
            splitter.busAddress = 0;
        record_.unitCount = std::max(project.UnitCount(), 1);
    }
    if (!NeedsLogin(project))
        record_.controlByTcp = 0;
    if (record_.savePassword == 0)
        record_.loginPassword.Clear();
    record_.tvNormName.Set(project.tvNormName);

    if (!NeedsLogin(project) || record_.ipAddress.Text() != addressBefore)
        LogoutFromKobo4(context_.link);
    // Close counts as an edit of the project data, changed or not.
    project.MarkModified();
    return true;
}

}  // namespace nexo
