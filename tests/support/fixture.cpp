#include "support/fixture.h"

#include "platform/safe_file.h"

namespace nexo {

QString Fixture::WriteFile(const QString& relative, std::string_view contents) const {
    const QString path = folder.Path(relative);
    QFileInfo(path).dir().mkpath(".");
    EXPECT_TRUE(WriteWholeFile(path, AsBytes(contents))) << path.toStdString();
    return path;
}

std::string Fixture::ReadFile(const QString& relative) const {
    return std::string(AsChars(ReadWholeFile(folder.Path(relative)).value_or(Bytes())));
}

sim::BaseUnit& Fixture::AddUnit(BaseUnitType type) {
    const int unit = project.UnitCount();
    project.projectData.unitCount = unit + 1;
    project.projectData.busAddress[unit] = kFirstUnitAddress + unit;
    project.baseUnits[unit].unitType = type;
    return headEnd.AddUnit(project.AddressOf(unit), static_cast<sim::UnitKind>(type));
}

sim::Card& Fixture::AddCard(SlotId slot, CardTypeCode type, sim::Version firmware) {
    while (project.UnitCount() <= slot.unit)
        AddUnit();
    project.Card(slot).cardType = type;
    project.SlotInfo(slot) = {type, LowByte(firmware.major), LowByte(firmware.minor),
                              LowByte(firmware.revision)};
    return headEnd.UnitAt(project.AddressOf(slot.unit)).Insert(slot.slot, type, firmware);
}

sim::Splitter& Fixture::AddSplitter() {
    const int splitter = project.projectData.splitterCount++;
    project.satIfSplitters[splitter].busAddress = kFirstSplitterAddress + splitter;
    return headEnd.AddSplitter(kFirstSplitterAddress + splitter);
}

sim::Controller& Fixture::AddController(BusControllerType type) {
    project.projectData.busSystemPresent = 1;
    project.busController.controllerType = type;
    return headEnd.AddController(static_cast<int>(type) + 1);
}

sim::Controller& Fixture::AddNetworkController() {
    sim::Controller& controller = AddController(BusControllerType::Kobo4);
    project.projectData.controlByTcp = 1;
    project.projectData.ipAddress.Set("192.168.1.10");
    prompter.logins.push_back({project.projectData.ipAddress.Text(), controller.network.user.c_str(),
                               controller.network.password.c_str()});
    return controller;
}

Bytes Hex(const char* digits) {
    const QByteArray bytes = QByteArray::fromHex(digits);
    return {bytes.begin(), bytes.end()};
}

QStringList Differences(ByteView before, ByteView after) {
    QStringList differences;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            differences << QString::asprintf("byte %zu: %02X -> %02X", i, before[i], after[i]);
    }
    return differences;
}

}  // namespace nexo
