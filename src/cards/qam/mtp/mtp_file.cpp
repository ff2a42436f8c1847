#include "cards/qam/mtp/mtp_file.h"

#include "core/byte_writer.h"
#include "core/files/sections.h"
#include "core/project/modulator_views.h"
#include "core/project/mtp_lists.h"

namespace nexo::mtp {
namespace {

constexpr std::string_view kHeader = "[MTP_Header]";
constexpr std::string_view kCaDescriptor = "[OP_ID]";
constexpr std::string_view kEnd = "[END]";
constexpr Byte kHeaderByte = 0x55;

// In the order of the file.
void ForEachList(auto& view, const auto& visit) {
    visit("[SID_F_Nutz]", view.useful.serviceIds);
    visit("[PID_F_Nutz]", view.useful.pids);
    visit("[PID_F_Barker]", view.barker.pids);
    visit("[PID_RM_Barker]", view.barker.remaps);
    visit("[CA_SYSTEM_ID]", view.useful.caSystemIds);
}

template <typename Entry, int kRoom>
void ReadList(ByteReader& file, CountedList<Entry, kRoom>& list) {
    const int count = file.Read<Le16>();
    list.Clear();
    for (int i = 0; i < count && file.Ok(); ++i) {
        if (!list.Add(file.Read<Entry>()))
            file.Fail();
    }
}

// The processed CA descriptor is the file's last record; a file that holds it whole is complete, with or
// without the end heading that we write behind it. Wherever it stands behind the header, since it is found
// there whichever lists were read before it.
bool HoldsWholeCaDescriptor(ByteReader file, const TwinOptionsView& options) {
    if (!SeekFileSection(file, kCaDescriptor))
        return false;
    file.Skip(sizeof(options.caProcessing) + sizeof(options.caDescriptorA));
    return file.Ok();
}

}  // namespace

Bytes EncodeConfiguration(const CardRecord& card) {
    ByteWriter file;
    file.Line(kHeader).U8(kHeaderByte);
    ForEachList(card.As<MtpView>(), [&](std::string_view heading, const auto& list) {
        file.Line().Line(heading).Write(Le16(static_cast<std::uint16_t>(list.Size())));
        for (const auto& entry : list.InUse())
            file.Write(entry);
    });
    const auto& options = card.As<TwinOptionsView>();
    file.Line().Line(kCaDescriptor).Write(options.caProcessing).Write(options.caDescriptorA);
    return file.Line().Text(kEnd).Take();
}

bool DecodeConfiguration(ByteView contents, bool withCaDescriptor, CardRecord& card) {
    ByteReader file(contents);
    if (!SeekFileSection(file, kHeader))
        return false;
    // A file cut short is refused whole: read as it stands, a count would stand without its entries and the
    // sections behind the cut would silently keep the card's old lists.
    if (!HoldsWholeCaDescriptor(file, card.As<TwinOptionsView>()))
        return false;

    CardRecord loaded = card;
    ForEachList(loaded.As<MtpView>(), [&](std::string_view heading, auto& list) {
        if (SeekFileSection(file, heading))
            ReadList(file, list);
    });
    if (withCaDescriptor && SeekFileSection(file, kCaDescriptor)) {
        auto& options = loaded.As<TwinOptionsView>();
        file.ReadInto(options.caProcessing);
        file.ReadInto(options.caDescriptorA);
    }
    if (!file.Ok())
        return false;
    card = loaded;
    return true;
}

}  // namespace nexo::mtp
