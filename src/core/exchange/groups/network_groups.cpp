#include "core/exchange/groups/network_groups.h"

#include "core/exchange/groups/group_frame.h"
#include "core/exchange/output_services.h"

namespace nexo {
namespace {

constexpr Byte kWriteOutputService = 0x37;
constexpr Byte kWriteNetworkName = 0x39;
constexpr Byte kReadNetworkName = 0x40;

// The name travels as a descriptor (tag, length, text), in numbered pages.
constexpr std::size_t kNamePageSize = 16;
constexpr std::size_t kDescriptorHeadSize = 2;

std::size_t AnnouncedSize(const Bytes& descriptor) {
    return kDescriptorHeadSize + descriptor[1];
}

}  // namespace

bool ReadCardGroup40(DeviceLink& link, SlotId slot) {
    Bytes descriptor;
    for (Byte page = 0; page == 0 || descriptor.size() < AnnouncedSize(descriptor); ++page) {
        const Reply reply = groups::Send(link, slot, kReadNetworkName, Bytes{page});
        if (!reply.data)
            return reply.Ok();
        std::ranges::copy(reply.Slice(1, kNamePageSize), std::back_inserter(descriptor));
    }
    descriptor.resize(AnnouncedSize(descriptor));
    link.project.projectData.networkName.SetBytes(AsChars(descriptor).substr(kDescriptorHeadSize));
    return true;
}

bool WriteNetworkNameDescriptor(DeviceLink& link, SlotId slot) {
    const ProjectDataRecord& projectData = link.project.projectData;
    if (!projectData.nitFlags.Has(NitFlag::ReplaceNetworkName))
        return true;
    const Bytes descriptor = BuildNetworkNameDescriptor(projectData);
    for (std::size_t page = 0; page * kNamePageSize < descriptor.size(); ++page) {
        ByteWriter out;
        out.U8(page).Padded(ByteView(descriptor).subspan(page * kNamePageSize), kNamePageSize);
        if (!groups::Write(link, slot, kWriteNetworkName, out.View()))
            return false;
    }
    return true;
}

std::optional<int> WriteOutputServiceList(DeviceLink& link, SlotId slot, NitEntryForm form,
                                          Progress* progress) {
    const std::vector<OutputServiceEntry> services = BuildOutputServiceList(link.project);
    if (!link.project.projectData.nitFlags.Has(NitFlag::CableNit))
        return 0;
    int sent = 0;
    for (const OutputServiceEntry& service : services) {
        if (progress)
            progress->Step();
        ByteWriter out;
        AppendNitTransportEntry(out.U8(sent++), service, form);
        if (!groups::Write(link, slot, kWriteOutputService, out.View()))
            return std::nullopt;
    }
    return sent;
}

}  // namespace nexo
