/*
 * Moves the NIT settings, static entries, LCN table and network name between the project and the
 * bus controller. Reading takes the header first, because its counts tell how many blocks of each
 * list follow, and restores the project if a list breaks off. Programming loads the LCN table and
 * identifies the controller, then splits: a Kobo 3 gets the lists block by block after a firmware
 * check, a Kobo 4 gets the whole project.
 */
#include "nit/nit_exchange.h"

#include "core/exchange/output_services.h"
#include "core/link/controller_commands.h"
#include "core/link/nit_commands.h"
#include "databases/lcn/lcn_files.h"
#include "nit/nit_lists.h"
#include "remote/kobo4/project_transmission.h"

namespace nexo {
namespace {

// Minor firmware versions.
constexpr Byte kFirstWithLcn = 0x06;
constexpr Byte kFirstWithExternalQam = 0x10;

constexpr std::size_t kMaxKobo3LcnEntries = 200;
constexpr std::size_t kLcnCountNeverProgrammed = 255;
constexpr std::size_t kNameBlockSize = std::tuple_size_v<NetworkNameBlock>;
constexpr std::size_t kDescriptorHeaderSize = 2;

// Runs a command for each block that `count` entries take, up to the first failure.
bool ForEachBlock(DeviceLink& link, std::size_t count, std::size_t perBlock, auto command) {
    // Rounds up: 5 entries at 2 per block run blocks 0, 1 and 2, since 4 is still below 5 and 6 is
    // not. A count of 0 runs nothing and succeeds.
    for (int block = 0; block * perBlock < count; ++block) {
        if (command(link, block).Failed())
            return false;
    }
    return true;
}

// Shows its own warning on failure, so callers just return.
bool IdentifyNitBusController(DeviceLink& link) {
    const Received<DeviceIdCode> id = IdentifyDevice(link, kBusController);
    if (id.Ok() && (id.value == DeviceIdCode::Kobo3 || id.value == DeviceIdCode::Kobo4))
        return true;
    link.prompter.Warn(QString("Kobo %1  not identified!").arg(KoboNumber(link.project)), "Information");
    return false;
}

bool ReadName(DeviceLink& link) {
    auto& name = link.project.projectData.networkName;
    Bytes descriptor;
    std::size_t length = 0;
    // The name's length is known only after the first block. With length still 0 the loop wants
    // the two header bytes, so at least one block is read; a length byte of 20 then makes it go on
    // until 22 bytes are there, if kMaxLength allows 20.
    for (int block = 0; descriptor.size() < kDescriptorHeaderSize + length; ++block) {
        const Received<NetworkNameBlock> received = ReadNetworkName(link, block);
        if (received.Failed())
            return false;
        std::ranges::copy(received.value, std::back_inserter(descriptor));
        // The cap keeps a length byte such as 255 from making the loop ask for more than the name
        // field can hold.
        length = std::min<std::size_t>(descriptor[1], name.kMaxLength);
    }
    // Skips the header and drops whatever follows the name in the last block.
    name.SetBytes(AsChars(ByteView(descriptor).subspan(kDescriptorHeaderSize, length)));
    return true;
}

bool ReadLists(DeviceLink& link) {
    ProjectData& project = link.project;
    if (ReadNitHeader(link).Failed())
        return false;
    // After the header, the table's size is the count the controller reported. Clearing it here
    // makes the LCN loop below run no blocks.
    if (project.lcnTable.size() == kLcnCountNeverProgrammed)
        project.lcnTable.clear();
    // Cleared so that no entry of the project's former list survives beyond the new count.
    project.projectData.staticNit = {};
    return ForEachBlock(link, project.projectData.staticNitCount, kStaticEntriesPerBlock,
                        ReadNitStaticEntries) &&
           ForEachBlock(link, project.lcnTable.size(), kLcnEntriesPerBlock, ReadNitLcnEntries) &&
           ReadName(link);
}

Message VersionTooLow(const char* feature, Byte needed, Byte actual) {
    return {QString::asprintf("Requested bus controller version for %s: xx.%02X or higher!\n\n"
                              "Actual bus controller version: xx.%02d",
                              feature, needed, actual),
            "Information", Icon::Information};
}

// Why a Kobo 3 with this firmware cannot take the project's lists.
std::optional<Message> Refusal(const ProjectData& project, Byte minorVersion) {
    const bool withLcn = project.projectData.nitFlags.Has(NitFlag::Lcn);
    if (withLcn && minorVersion < kFirstWithLcn)
        return VersionTooLow("LCN-Support", kFirstWithLcn, minorVersion);
    // Applies even without the LCN flag, because WriteLists sends the table either way. Exactly
    // 200 entries pass.
    if (project.lcnTable.size() > kMaxKobo3LcnEntries) {
        return Message{
            "Max. 200 programs can be handled by the Kobo 3!\n\n"
            "Please reduce the LCN-Table to max. 200 programs!",
            "LCN-Information!", Icon::Information};
    }
    // Without the LCN flag, old firmware is no reason to refuse: WriteLists just leaves the
    // channels out. With channels present, minor version 0x08 is refused with LCN and accepted
    // without.
    if (withLcn && minorVersion < kFirstWithExternalQam && !project.externalQamChannels.empty())
        return VersionTooLow("exteranl QAM-Channels", kFirstWithExternalQam, minorVersion);
    return std::nullopt;
}

bool WriteLists(DeviceLink& link, Byte minorVersion) {
    const ProjectData& project = link.project;
    // A count of 0 makes the loop below send no QAM block to firmware that doesn't know the list.
    const std::size_t qamCount =
        minorVersion < kFirstWithExternalQam ? 0 : project.externalQamChannels.size();
    const Bytes name = BuildNetworkNameDescriptor(project.projectData);
    // Stops at the first command that fails; what went out before it is not taken back.
    return WriteUnitBusAddresses(link).Ok() && WriteNitHeader(link).Ok() &&
           ForEachBlock(link, project.projectData.staticNitCount, kStaticEntriesPerBlock,
                        WriteNitStaticEntries) &&
           ForEachBlock(link, project.lcnTable.size(), kLcnEntriesPerBlock, WriteNitLcnEntries) &&
           ForEachBlock(link, qamCount, kExternalQamChannelsPerBlock, WriteExternalQamList) &&
           ForEachBlock(link, name.size(), kNameBlockSize,
                        [&](DeviceLink& to, int block) { return WriteNetworkName(to, block, name); });
}

bool ProgramKobo3(DeviceLink& link) {
    // Has to come before Refusal and WriteLists, which both look at the channel list built here.
    BuildExternalQamList(link.project);
    DeviceVersion version{};
    if (ReadBaseUnitInfo(link, kBusController, version).Failed())
        return false;
    // Every refusal is judged before the first list goes out, so a refused project leaves the controller
    // as it was.
    if (const std::optional<Message> refusal = Refusal(link.project, version.second)) {
        link.prompter.Show(*refusal);
        return false;
    }
    if (!WriteLists(link, version.second))
        return false;
    link.prompter.Inform(QString("Kobo %1 was programmend successful!").arg(KoboNumber(link.project)),
                         "Information");
    return true;
}

bool ProgramKobo4(DeviceLink& link) {
    if (TransmitProjectToKobo4(link).Failed())
        return false;
    // The programming has succeeded by now, so answering no still returns true; the answer only
    // decides whether a logout is marked as pending.
    if (link.prompter.AskYesNo("The bus controller was programmed successful!\n\n"
                               "The bus controller starts first after \"Logout\" with the new configuration!"
                               "\n\nDo \"Logout\" now?",
                               "Information!", Icon::Information))
        link.kobo4LogoutPending = true;
    return true;
}

}  // namespace

int KoboNumber(const ProjectData& project) {
    // The controller types count from zero, so the value 2 gives Kobo 3.
    return static_cast<int>(project.busController.controllerType) + 1;
}

bool ReadNitConfiguration(DeviceLink& link) {
    if (!IdentifyNitBusController(link))
        return false;
    ProjectData& project = link.project;
    // A tuple of references: assigning to it writes all four project fields back in one step.
    auto target =
        std::tie(project.projectData, project.lcnTable, project.lcnMode, project.externalQamChannels);
    // Holds copies, unlike `target`, so ReadLists cannot alter it. A field that ReadLists starts
    // to change has to be added to both tuples, or a broken read would leave it changed.
    const std::tuple before{project.projectData, project.lcnTable, project.lcnMode,
                            project.externalQamChannels};
    // A read that breaks off puts back what was there. Kept, the project would hold the controller's header,
    // counts and all, over static NIT and LCN entries of which only the blocks read so far are the
    // controller's, the rest cleared or the project's own: a mixed record, saved and programmed as if it were
    // one configuration.
    if (!ReadLists(link)) {
        target = before;
        return false;
    }
    return ReadControllerStatus(link).Ok();
}

bool ProgramNitConfiguration(DeviceLink& link) {
    ProjectData& project = link.project;
    // The table is loaded on every attempt, with or without the LCN flag, since the lists are sent
    // from it. An empty one stops the programming only if the flag is set.
    if (LoadLcnTable(project) == 0 && project.projectData.nitFlags.Has(NitFlag::Lcn))
        link.prompter.Inform("No valid LCN-Table found!\n\nUse the button 'LCN-Editing'.", "Information!");
    else if (!IdentifyNitBusController(link))
        return false;
    else if (project.busController.IsKobo4() ? ProgramKobo4(link) : ProgramKobo3(link))
        return true;
    // Reached when the LCN table is missing or programming failed, so this warning follows the
    // message that gives the reason, where there was one. A controller that was not identified has
    // returned earlier with its own warning.
    link.prompter.Warn(QString("Kobo %1 not programmend!").arg(KoboNumber(project)), "Information");
    return false;
}

}  // namespace nexo
