/*
 * Shows the bus controller's settings, takes edits to them and starts reading or programming the
 * device. Values go from the project's record into the controls through ShowBusControllerConfig
 * and come back through Entered, which both Store and Program use. The type of controller, the
 * kind of modem and the need for a login decide which controls are shown or enabled. Reading and
 * programming run through the exchange functions, which change the project themselves, so the
 * window refreshes its controls from the project afterwards.
 */
#include "remote/controller/controller_dialog.h"

#include "core/link/kobo4_session.h"
#include "remote/controller/alarm_dialog.h"
#include "remote/controller/controller_exchange.h"
#include "remote/controller/time_sharing_dialog.h"
#include "remote/kobo4/kobo4_commands.h"

namespace nexo {
namespace {

constexpr int kMostRings = 9;

// The stored setting counts from 0: "1. Call sign" is 0 and "9. Call signs" is 8.
Choices AnswerAfterChoices() {
    QStringList texts{"1. Call sign"};
    for (int rings = 2; rings <= kMostRings; ++rings)
        texts << QString("%1. Call signs").arg(rings);
    return Numbered(texts);
}

// The bus system is tested first because the record holds some type even in a project without one.
// A type that matches no enumerator, which a read can store, is shown as Kobo 1.
QString ControllerTypeText(const ProjectData& project) {
    if (!project.HasBusSystem())
        return "Kein Bussystem";
    switch (project.busController.controllerType) {
    case BusControllerType::Kobo2: return "Kobo 2";
    case BusControllerType::Kobo3:
        return project.busController.IsIpGateway() ? "Kobo 3 (IP-Gateway)" : "Kobo 3";
    case BusControllerType::Kobo4: return "Kobo 4";
    default: return "Kobo 1";
    }
}

bool HasGsmModem(const ProjectData& project) {
    return project.busController.modemType == ModemType::Gsm;
}

}  // namespace

ModemConfigDlg::ModemConfigDlg(Context& context, ProjectCommands& commands, QWidget* parent)
    : Dialog("Configuration of the bus controller", parent),
      context_(context),
      commands_(commands),
      program_(AddButton("program", "&Program bus controller", [this] { Program(); })),
      read_(AddButton("read", "&Read bus controller", [this] { Read(); })),
      transmit_(
          AddButton("transmit", "Transmit project on Kobo 4", [this] { SaveAndTransmitKobo4Project(); })) {
    // MakeParameterGroup creates answerAfter_, alarms_ and timeSharing_, which are null until
    // then, so ShowBusControllerConfig must come after both groups.
    Body().addLayout(Column({MakeDeviceGroup(), MakeParameterGroup(), kStretch, progress_}));
    AddCloseButton();
    ShowBusControllerConfig();
}

QGroupBox* ModemConfigDlg::MakeDeviceGroup() {
    auto* form = new QFormLayout;
    form->addRow("Type of bus controller:", Row({controllerType_, kStretch, version_}));
    // The caption is a label of its own because ShowDevices switches this row between modem type
    // and IP address.
    form->addRow(modemCaption_, modem_);
    return Group("Used devices at the Head-End", form);
}

QGroupBox* ModemConfigDlg::MakeParameterGroup() {
    answerAfter_ = MakeCombo("answerAfter", AnswerAfterChoices());
    // Both are secrets: like every password the program asks for, they are not shown to whoever sees the
    // screen.
    identCode_->setEchoMode(QLineEdit::Password);
    simPin_->setEchoMode(QLineEdit::Password);
    alarms_ = MakeButton("alarms", ">> Define &alarm parameters", [this] { OpenAlarmSettings(); });
    timeSharing_ = MakeButton("timeSharing", " >> Define &time parameters",
                              [this] { ModemConfigZeitPatDlg(context_, this).exec(); });
    return Group("Parameters", Form({{"Answer after:", answerAfter_},
                                     {"Identification code:", identCode_},
                                     {"PIN-Code of the SIM Card:", simPin_},
                                     {"SMS-Alarm:", alarms_},
                                     {"Time-shared RF-Channels:", timeSharing_}}));
}

// Runs at construction and after a successful read, and replaces whatever was typed but not yet
// stored.
void ModemConfigDlg::ShowBusControllerConfig() {
    const ProjectData& project = context_.project;
    const BusControllerRecord& controller = project.busController;
    ShowDevices();
    program_->setHidden(project.busController.IsKobo4());
    read_->setHidden(project.busController.IsKobo4());
    transmit_->setHidden(!project.busController.IsKobo4());
    if (!project.busController.IsKobo4()) {
        // With a GSM modem the list shows the first ring whatever is stored, in line with
        // ProgramBusController, which sets 0 for such a modem.
        SelectValue(answerAfter_, HasGsmModem(project) ? 0 : controller.answerAfter);
        identCode_->setText(controller.identCode.Text());
        simPin_->setText(controller.simPin.Text());
    }
    EnableBusControllerControls();
}

void ModemConfigDlg::ShowDevices() {
    const ProjectData& project = context_.project;
    controllerType_->setText(ControllerTypeText(project));
    // Firmware 0 stands for a version not yet known; the label then keeps its text.
    if (const DeviceVersion version = project.baseUnitInfo[0].controllerVersion; version.firmware != 0)
        version_->setText(ControllerVersionText(version));

    const bool onNetwork = NeedsLogin(project);
    const QString modem = HasGsmModem(project) ? "GSM Modem" : "analog Modem";
    modemCaption_->setText(onNetwork ? "TCP/IP-Address:" : "Type of modem:");
    modem_->setText(onNetwork ? project.projectData.ipAddress.Text() : modem);
}

// The answer list and the SIM controls exclude each other: without a login, an analog modem
// enables the list, a GSM modem the PIN and the alarms. With a login all three are disabled.
void ModemConfigDlg::EnableBusControllerControls() {
    const ProjectData& project = context_.project;
    const bool hasModem = !NeedsLogin(project);
    answerAfter_->setEnabled(hasModem && !HasGsmModem(project));
    identCode_->setEnabled(!project.busController.IsKobo4());
    simPin_->setEnabled(hasModem && HasGsmModem(project));
    alarms_->setEnabled(hasModem && HasGsmModem(project));
    // A Kobo 1 takes no switching patterns, so it has no times to define.
    timeSharing_->setEnabled(project.busController.controllerType != BusControllerType::Kobo1);
}

BusControllerRecord ModemConfigDlg::Entered() const {
    // Starting from the project's current record keeps the fields that this window doesn't show,
    // such as alarm numbers and switching patterns.
    BusControllerRecord controller = context_.project.busController;
    // A Kobo 4 is shown none of the three, so they stay as stored.
    if (controller.IsKobo4())
        return controller;
    // What the controls show, enabled or not: a GSM modem's list stands on "1. Call sign". A list without
    // a selection, for an index beyond the nine, keeps the stored value.
    controller.answerAfter = SelectedValue<Byte>(answerAfter_).value_or(controller.answerAfter);
    controller.identCode.Set(identCode_->text());
    controller.simPin.Set(simPin_->text());
    return controller;
}

// Accepts every entry; an empty identification code is refused only when programming.
bool ModemConfigDlg::Store() {
    context_.project.busController = Entered();
    return true;
}

// The alarm window works on the project's record, not on the entries still in these controls.
// Entered copies that record afresh at each call, so a later Store keeps the alarm settings.
void ModemConfigDlg::OpenAlarmSettings() {
    if (context_.project.busController.IsKobo4())
        context_.prompter.Inform("Modul noch nicht integriert!", "Information!");
    else
        ModemConfigAlarmDlg(context_.project.busController, context_.prompter, this).exec();
}

void ModemConfigDlg::Read() {
    const BusyGuard guard(context_.busy);
    // A failed read leaves the project's record as it was, so the controls aren't refreshed and
    // keep what the user typed.
    if (ReadBusController(context_.link, *progress_))
        ShowBusControllerConfig();
    progress_->Clear();
}

bool ModemConfigDlg::Program() {
    const BusyGuard guard(context_.busy);
    // Once the matching controller has answered and the identification code is there, the entries
    // become the project's record, even if writing then fails.
    const ControllerProgramming outcome = ProgramBusController(context_.link, *progress_, Entered());
    if (outcome == ControllerProgramming::IdentCodeMissing)
        identCode_->setFocus();
    // Needed after a failure too, since the version may have been read before the step that
    // failed.
    ShowDevices();
    progress_->Clear();
    return outcome == ControllerProgramming::Done;
}

// Programming a Kobo 4 means sending it the whole project, so Program is handed over as the
// transmitting step.
void ModemConfigDlg::SaveAndTransmitKobo4Project() {
    if (context_.project.projectData.controlByTcp == 0)
        context_.prompter.Inform("Please enable 'Control by TCP/IP' in the dialog 'Project data'!",
                                 "Information");
    else if (AskToSaveAndTransmit(context_.prompter))
        SaveThenTransmit(context_, commands_, [this] { return Program(); });
}

}  // namespace nexo
