#include "hardware/bus_addresses.h"

#include <QScopedValueRollback>

namespace nexo {
namespace {

struct DeviceText {
    DeviceIdCode code;
    const char* onTheBus;
    const char* asController = "unknown";
};

constexpr DeviceText kDeviceTexts[] = {
    {DeviceIdCode::Kobo1, " = fixed / Kobo 1 / Kobo 2", " = fixed / Kobo 1"},
    {DeviceIdCode::Kobo2, " = fixed / Kobo 1 / Kobo 2", " = fixed / Kobo 2"},
    {DeviceIdCode::Kobo3, " = fixed / Kobo 3", " = fixed / Kobo 3"},
    {DeviceIdCode::Kobo4, " = fixed / Kobo 4", " = fixed / Kobo 4"},
    {DeviceIdCode::Pikko, " / Basis Pikko"},
    {DeviceIdCode::Karst, " / Basis Karst"},
    {DeviceIdCode::Lisse, " / Basis Lisse"},
    {DeviceIdCode::Solis, " / Basis Solis"},
    {DeviceIdCode::SatIfSplitter, " / Fennas"},
};

// Silence is an answer here, not a fault.
Received<BusAddress> Probe(DeviceLink& link, BusAddress address) {
    const QScopedValueRollback scanning(link.busScanMode, true);
    return ReadBusAddress(link, BusDevice::At(address));
}

}  // namespace

bool IsValidAddress(BusDeviceKind kind, int address) {
    if (kind == BusDeviceKind::Splitter)
        return address >= kFirstSplitterAddress && address <= kLastSplitterAddress;
    return (address >= kFirstUnitAddress && address <= kLastUnitAddress) || address == kUnassignedAddress;
}

// A text that holds no whole number stops what was asked after the message: going on with the address that
// the field held before would store or program one that the window no longer shows.
std::optional<int> ParseAddress(Prompter& prompter, const QString& text) {
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number;
    prompter.Warn("Geben Sie eine ganze Zahl ein.");
    return std::nullopt;
}

std::optional<BusAddress> ParseNewAddress(Prompter& prompter, BusDeviceKind kind, const QString& text,
                                          const QString& refusal) {
    const std::optional<int> address = ParseAddress(prompter, text);
    if (!address || IsValidAddress(kind, *address))
        return address;
    prompter.Warn(refusal, "Invalid bus address!");
    return std::nullopt;
}

void ReadUnknownBusAddress(DeviceLink& link, const QString& question, const QString& found) {
    if (!link.prompter.AskOkCancel(question, "Read bus address", Icon::Information))
        return;
    const Received<BusAddress> address = Probe(link, kOnlyDeviceAddress);
    link.prompter.Inform(
        address.Ok() ? found.arg(address.value) : "No device identified!\n\nPlease check the connections!",
        "Information!");
}

void ProgramBusAddress(DeviceLink& link, std::optional<int> oldAddress, BusAddress newAddress) {
    const auto refuse = [&](const QString& text) { link.prompter.Inform(text, "Program bus address!"); };
    if (oldAddress && (!std::in_range<BusAddress>(*oldAddress) || Probe(link, LowByte(*oldAddress)).Failed()))
        return refuse("The old bus address is unknown in the bus system!");
    if (Probe(link, newAddress).Ok())
        return refuse(QString("The new bus address '%1' is already in use!").arg(newAddress));
    link.clock.WaitMs(1s);

    if (!oldAddress) {
        const Received<BusAddress> only = ReadBusAddress(link, BusDevice::At(kOnlyDeviceAddress));
        if (only.Failed())
            return;
        oldAddress = only.value;
    }
    if (WriteBusAddress(link, BusDevice::At(LowByte(*oldAddress)), newAddress).Failed())
        return;
    if (const Received<BusAddress> answer = ReadBusAddress(link, BusDevice::At(newAddress));
        answer.Ok() && answer.value == newAddress)
        link.prompter.Inform(
            QString("The bus address '%1' has been changed to '%2' !").arg(*oldAddress).arg(newAddress),
            "Information!");
}

std::optional<QString> ScanAddress(DeviceLink& link, BusAddress address) {
    const QScopedValueRollback scanning(link.busScanMode, true);
    const Received<DeviceIdCode> device = IdentifyDevice(link, BusDevice::At(address));
    if (device.Failed())
        return std::nullopt;

    const auto* known = std::ranges::find(kDeviceTexts, device.value, &DeviceText::code);
    const DeviceText text = known == std::end(kDeviceTexts) ? DeviceText{device.value, " unknown"} : *known;
    return QString::asprintf("%.3d%s", address,
                             address == kControllerAddress ? text.asController : text.onTheBus);
}

}  // namespace nexo
