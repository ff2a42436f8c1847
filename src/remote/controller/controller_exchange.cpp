#include "remote/controller/controller_exchange.h"

#include <QScopedValueRollback>

#include "core/exchange/sequences/card_sequence.h"
#include "core/link/controller_commands.h"
#include "core/project/number_text.h"
#include "remote/controller/switching_patterns.h"
#include "remote/kobo4/project_import.h"
#include "remote/kobo4/project_transmission.h"

namespace nexo {
namespace {

using enum BusControllerType;

// Minor firmware versions.
constexpr Byte kFirstWithTenPatterns = 0x14;
constexpr Byte kFirstWithEmailAlarm = 0x16;

constexpr int kPatternsOfOldKobo2 = 4;
constexpr int kInfoTextParts = 2;

struct Model {
    BusControllerType type;
    DeviceVersion version{};

    int PatternCount() const {
        if (type == Kobo1)
            return 0;
        return type == Kobo2 && version.second < kFirstWithTenPatterns ? kPatternsOfOldKobo2
                                                                       : kSwitchingPatternCount;
    }
    bool HasEmailAlarm() const { return type == Kobo3 || version.second >= kFirstWithEmailAlarm; }
};

// Runs an indexed command for the entries 0 to count - 1, up to the first failure.
bool ForEachIndex(DeviceLink& link, int count, auto command, auto& controller) {
    return std::ranges::all_of(std::views::iota(0, count),
                               [&](int index) { return command(link, index, controller).Ok(); });
}

void TakeOver(const ControllerSettings& settings, BusControllerRecord& controller) {
    controller.identCode.SetBytes(AsChars(BytesOf(settings.identCode)));
    controller.answerAfter = settings.answerAfterCode / 2;
    controller.modemType = static_cast<ModemType>(settings.modem.Field(ModemField::Type));
    // Each place keeps its digit; one that holds none is left empty on its own.
    std::array<Byte, sizeof(controller.simPin)> pin{};
    std::ranges::transform(settings.simPin, pin.begin(), [](char c) { return c >= '0' && c <= '9' ? c : 0; });
    CopyInto(controller.simPin, pin);
    controller.alarmFlags = settings.alarmFlags;
    controller.temperatureLimit = settings.temperatureLimit;
    controller.timeReference = settings.timeReference;
}

ControllerSettings SettingsOf(const BusControllerRecord& controller) {
    ControllerSettings settings{.answerAfterCode = LowByte(2 * controller.answerAfter + 1),
                                .alarmFlags = controller.alarmFlags,
                                .temperatureLimit = controller.temperatureLimit,
                                .timeReference = controller.timeReference};
    CopyInto(settings.identCode, AsBytes(controller.identCode.View()));
    settings.modem.SetField(ModemField::Type, static_cast<int>(controller.modemType));
    settings.modem.Set(ModemField::Written);
    if (controller.modemType == ModemType::Gsm)
        CopyInto(settings.simPin, AsBytes(controller.simPin.View()));
    return settings;
}

// Each number is cleared before it is asked for: the reply says which it carries, and one that names another
// leaves no number of the project's in its place.
bool ReadSmsAlarm(DeviceLink& link, Progress& progress, BusControllerRecord& controller) {
    for (int index = 0; index < std::ssize(controller.smsNumber); ++index) {
        controller.smsNumber[index] = {};
        if (ReadSmsNumber(link, index, controller).Failed())
            return false;
    }
    progress.SetPosition(85);
    return ReadInfoText(link, controller).Ok();
}

bool ReadEmailAlarm(DeviceLink& link, BusControllerRecord& controller) {
    return ReadEmailServiceNumber(link, controller).Ok() &&
           ForEachIndex(link, std::ssize(controller.emailAddress), ReadEmailAddress, controller) &&
           ForEachIndex(link, kInfoTextParts, ReadInfoTextPart, controller);
}

// Into a copy, which the project takes only once every group has come: a read that breaks off leaves the
// record as it was, not a mix of the controller's setup block and first patterns with the project's older
// numbers, addresses and texts, which the window wouldn't show but the next programming would send.
std::optional<BusControllerRecord> ReadGroups(DeviceLink& link, Progress& progress, const Model& model) {
    BusControllerRecord controller = link.project.busController;
    controller.controllerType = model.type;
    ControllerSettings settings = SettingsOf(controller);
    if (ReadControllerSettings(link, settings).Failed())
        return std::nullopt;
    TakeOver(settings, controller);
    progress.SetPosition(70);

    const bool read = ForEachIndex(link, model.PatternCount(), ReadSwitchingPattern, controller) &&
                      (controller.modemType != ModemType::Gsm || ReadSmsAlarm(link, progress, controller)) &&
                      (!model.HasEmailAlarm() || ReadEmailAlarm(link, controller));
    return read ? std::optional(controller) : std::nullopt;
}

std::optional<BusControllerRecord> ReadStoredProject(DeviceLink& link) {
    // The login goes by the project's type of controller.
    const QScopedValueRollback type(link.project.busController.controllerType, Kobo4);
    return FetchKobo4BusControllerBlock(link);
}

void AdviseUpdate(Prompter& prompter, const Model& model, const QString& lack) {
    prompter.Warn(lack + "\n\nPlease execute a Kobo 2 update!",
                  "Kobo 2 / " + ControllerVersionText(model.version));
}

bool WritePatterns(DeviceLink& link, Progress& progress, const Model& model) {
    const BusControllerRecord& controller = link.project.busController;
    progress.SetPosition(70);
    if (std::ranges::any_of(std::span(controller.switchingPattern).subspan(model.PatternCount()),
                            IsPatternInUse))
        AdviseUpdate(link.prompter, model,
                     "This version of Kobo 2 supports only\n4 time controlled switchings.");
    return ForEachIndex(
        link, model.PatternCount(),
        [&progress](DeviceLink& link, int index, const BusControllerRecord& controller) {
            const CommandResult written = WriteSwitchingPattern(link, index, controller);
            if (written.Ok())
                progress.SetPosition(90);
            return written;
        },
        controller);
}

bool WriteGroups(DeviceLink& link, Progress& progress, const Model& model) {
    const BusControllerRecord& controller = link.project.busController;
    progress.SetPosition(50);
    if (WriteControllerSettings(link, SettingsOf(controller)).Failed())
        return false;
    if (model.type == Kobo1)
        return true;
    if (WriteUnitBusAddresses(link).Failed())
        return false;

    progress.SetPosition(60);
    if (!ForEachIndex(link, std::ssize(controller.smsNumber), WriteSmsNumber, controller) ||
        WriteInfoText(link, controller).Failed() || !WritePatterns(link, progress, model))
        return false;

    if (!model.HasEmailAlarm()) {
        AdviseUpdate(link.prompter, model,
                     "This version of Kobo 2 does not\nsupport the eMail alarm by SMS!");
        return true;
    }
    return WriteSplitterBusAddresses(link).Ok() && WriteEmailServiceNumber(link, controller).Ok() &&
           ForEachIndex(link, std::ssize(controller.emailAddress), WriteEmailAddress, controller) &&
           ForEachIndex(link, kInfoTextParts, WriteInfoTextPart, controller);
}

bool WriteConfiguration(DeviceLink& link, Progress& progress) {
    Model model{link.project.busController.controllerType};
    if (ReadBaseUnitInfo(link, kBusController, model.version).Failed())
        return false;
    link.project.baseUnitInfo[0].controllerVersion = model.version;
    return model.type == Kobo4 ? TransmitProjectToKobo4(link, progress).Ok()
                               : WriteGroups(link, progress, model);
}

void ReportSuccess(DeviceLink& link) {
    const BusControllerRecord& controller = link.project.busController;
    QString text = "The bus controller was programmed successful!";
    if (controller.IsKobo4()) {
        text +=
            "\n\nThe bus controller starts first after \"Logout\" with the new configuration!\n\nDo "
            "\"Logout\" now?";
        if (link.prompter.AskYesNo(text, "Information!", Icon::Information))
            link.kobo4LogoutPending = true;
        return;
    }
    if (controller.modemType == ModemType::Gsm)
        text += "\n\nPlease check the configuration of the GSM-Modem!\n(see Online-Help)";
    link.prompter.Inform(text, "Information!");
}

bool ReadController(DeviceLink& link, Progress& progress) {
    progress.SetPosition(25);
    const Received<DeviceIdCode> id = IdentifyDevice(link, kBusController);
    if (id.Failed())
        return false;
    // An identification that names no generation still counts from the first one; the window shows such a
    // type as the first generation.
    const auto type = static_cast<BusControllerType>(
        LowByte(static_cast<int>(id.value) - static_cast<int>(DeviceIdCode::Kobo1)));

    progress.SetPosition(50);
    Model model{type};
    if (ReadBaseUnitInfo(link, kBusController, model.version).Failed())
        return false;
    const auto controller = model.type == Kobo4 ? ReadStoredProject(link) : ReadGroups(link, progress, model);
    if (!controller)
        return false;
    // What the controller holds now is the project's, and it leaves the project modified like any edit:
    // closing without saving would otherwise lose the read without a question.
    link.project.busController = *controller;
    // The version is kept only with a whole read: kept as soon as it is read, a read that then fails would
    // leave the project with one controller's version beside another's, or its own, configuration, and the
    // window would offer what that version has for a configuration that it never read.
    link.project.baseUnitInfo[0].controllerVersion = model.version;
    // The copy of the project that a Kobo 4 holds shows its own progress.
    if (model.type != Kobo4)
        progress.Finish();
    return true;
}

}  // namespace

QString ControllerVersionText(DeviceVersion version) {
    return "Version " + BcdToAscii({version.firmware, version.second}).insert(2, '.');
}

bool ReadBusController(DeviceLink& link, Progress& progress) {
    link.unreportedStatus.reset();
    if (ReadController(link, progress))
        return true;
    ReportRefusal(link, "Bus controller");
    return false;
}

ControllerProgramming ProgramBusController(DeviceLink& link, Progress& progress,
                                           const BusControllerRecord& entered) {
    progress.SetPosition(10);
    link.unreportedStatus.reset();
    const Received<DeviceIdCode> id = IdentifyDevice(link, kBusController);
    if (id.Failed()) {
        ReportRefusal(link, "Bus controller");
        return ControllerProgramming::Failed;
    }
    progress.SetPosition(20);
    if (BusControllerTypeOf(id.value) != entered.controllerType) {
        link.prompter.Warn("The selected bus controller and the\nconnected bus controller are not equal!",
                           "Information");
        return ControllerProgramming::Failed;
    }
    if (!entered.IsKobo4() && entered.identCode.IsEmpty()) {
        link.prompter.Warn("Please enter the identification code!", "Information");
        return ControllerProgramming::IdentCodeMissing;
    }

    BusControllerRecord& controller = link.project.busController = entered;
    if (!entered.IsKobo4() && controller.modemType == ModemType::Gsm)
        controller.answerAfter = 0;  // A GSM modem answers at the first ring.
    if (!WriteConfiguration(link, progress)) {
        ReportRefusal(link, "Bus controller");
        link.prompter.Warn("The configuration of the bus controller failed!", "Error!");
        return ControllerProgramming::Failed;
    }
    progress.Finish();
    ReportSuccess(link);
    return ControllerProgramming::Done;
}

}  // namespace nexo
