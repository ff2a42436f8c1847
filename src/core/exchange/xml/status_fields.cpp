/*
 * Turns the status sections that a card sends into the project's records: streams, signal quality,
 * decoders, CAMs and hardware. Each reader wraps its section in a reading Fields and fetches the
 * elements by name. Most fields keep their last value when their element is missing, so a partial
 * answer does not wipe what an earlier one brought. The readers write through the references in
 * Card, except for the stream info, which is built afresh and returned.
 */
#include "core/exchange/xml/section_fields.h"

namespace nexo::xml {
namespace {

// Visits the children `name` with num 1, 2, ... up to the first that is missing.
void ForEachNumbered(const XmlNode& parent, std::string_view name, int limit,
                     const std::function<void(const XmlNode&)>& visit) {
    // A gap ends the list: with num 1, 2 and 4, the fourth is not visited. The number is compared
    // as text, so "01" is not found as 1.
    for (int number = 1; number <= limit; ++number) {
        const XmlNode& child = parent.ChildWith(name, "num", std::to_string(number));
        if (!child)
            return;
        visit(child);
    }
}

TcStreamAudio ReadAudio(const XmlNode& element) {
    Fields xml(element);
    TcStreamAudio audio;
    xml.Text("aud_type", audio.type);
    audio.language.SetBytes(xml.Get("aud_lang").value_or(kAnyAudioLanguage));
    // A PID has 13 bits, so higher ones are dropped: 8292 becomes 100. A missing PID reads as 0.
    audio.pid = xml.GetInteger("aud_pid").value_or(0) & kPidMask;
    return audio;
}

TcStreamServiceEntry ReadService(const XmlNode& element, int input) {
    Fields xml(element);
    TcStreamServiceEntry service{.input = input};
    xml.Number("serv_id", At(service.serviceId));
    xml.Utf8Text("serv_name", service.name);
    // The field says "radio" while the element says "tv", hence the inversion: "tv" gives 1 and
    // stores 0, an unknown word gives 0 and stores 1.
    xml.Choice("serv_type", Inverted(At(service.radio)), {{"tv", true}});
    xml.Choice("serv_scrambled", At(service.scrambled), {{"yes", true}});
    ForEachNumbered(element, "audio", TcStreamServiceEntry::kMaxAudios,
                    [&](const XmlNode& audio) { service.audios.push_back(ReadAudio(audio)); });
    ForEachNumbered(element, "subtitle", TcStreamServiceEntry::kMaxSubtitles, [&](const XmlNode& subtitle) {
        // The entry is added before its text is read, so a subtitle without a language still
        // counts, with an empty one.
        Fields(subtitle).Text("sub_lang", service.subtitleLanguages.emplace_back());
    });
    return service;
}

// The standard decides what the modulation byte means. For a standard other than these two, the
// byte stays as it was.
void ReadDemodulator(Fields& xml, InputStandardCode standard, SignalQualityRecord& quality) {
    using enum DemodulatorField;
    constexpr int kUnknownCableModulation = 7;
    constexpr int kUnknownTransmissionMode = 3;
    Flags<DemodulatorField>& demodulator = quality.modulationByte;

    if (standard == InputStandardCode::DvbC) {
        xml.Number("sb_rate", At(quality.symbolRate));
        if (const auto word = xml.Get("mod")) {
            const Words codes{{"QPSK", 0},  {"16QAM", 1},  {"32QAM", 2},
                              {"64QAM", 3}, {"128QAM", 4}, {"256QAM", 5}};
            // The whole byte is cleared first, so that no bits of a former standard stay behind.
            // Without a "mod" element the old byte is kept.
            demodulator = {};
            // QPSK is 0 here, so an unknown word needs a code of its own.
            demodulator.SetField(CableModulation, ValueOf(codes, *word, kUnknownCableModulation));
        }
    } else if (standard == InputStandardCode::DvbT) {
        // Unlike for DVB-C, the byte is cleared even if no element follows; what is missing then
        // reads as 0.
        demodulator = {};
        if (const auto word = xml.Get("transmission"))
            demodulator.SetField(TransmissionMode,
                                 ValueOf({{"2K", 0}, {"8K", 1}}, *word, kUnknownTransmissionMode));
        // The codes start at 1, which leaves 0 for an unknown or missing word.
        xml.Choice("mod", At(demodulator, Constellation), {{"QPSK", 1}, {"16QAM", 2}, {"64QAM", 3}});
        xml.Choice("guard_iv", At(demodulator, GuardInterval),
                   {{"1/32", 1}, {"1/16", 2}, {"1/8", 3}, {"1/4", 4}});
    }
}

// With both decoders on one CAM, the second service decides. The card names each by the service ID that it
// was sent, which is none for a decoder in PID mode, whatever service the record keeps for it.
void ReadDescramblingErrors(const XmlNode& element, const Card& card, Flags<CamFlag>& flags) {
    for (const auto& options : std::span(card.stream.transcoder.decoders).first(kDecodersWithCam)) {
        const std::uint16_t sent = ServiceIdFor(options, DocumentFor::Card);
        const XmlNode& service = element.ChildWith("service", "sid", std::to_string(sent));
        // The card did not report this decoder's service, so the flag stays as it is and the next
        // decoder is tried.
        if (!service)
            continue;
        if (service.children.empty())
            return;
        // Cleared before the errors are looked at: a service that is reported without an error
        // flag counts as descrambled.
        flags.Clear(CamFlag::DecryptionFailed);
        const XmlNode& errors = service.Child("errors");
        if (!errors.Attribute("flag"))
            return;
        const auto value = LeadingInteger(errors.attributes.front().value.value_or(""));
        flags.Set(CamFlag::DecryptionFailed, value.value_or(0) != 0);
    }
}

}  // namespace

TcStreamInfoRecord ReadStreamInfo(const XmlNode& section, int input) {
    Fields xml(section);
    TcStreamInfoRecord info;
    xml.Number("ts_id", At(info.tsId));
    xml.Number("on_id", At(info.onId));
    ForEachNumbered(section, "serv", TcStreamInfoRecord::kMaxServices,
                    [&](const XmlNode& service) { info.services.push_back(ReadService(service, input)); });
    return info;
}

void ReadInputQuality(const XmlNode& section, const Card& card, int input, SignalQualityRecord& quality) {
    Fields xml(section);
    if (const auto status = xml.GetInteger("status")) {
        quality.inputStatus.SetRaw(static_cast<Byte>(*status));
        // Set only after a number was read, so an unreadable status does not pass for a received
        // one.
        card.status.statusRead[input] = true;
        Byte& channel = card.status.channelStatus[input];
        // Only the no-signal part comes from the card; the other bits of the channel status are
        // kept.
        channel = (channel & ~kNoInputSignal) | (*status & kNoInputSignal);
    }
    // Kept in tenths: 12.3 is stored as 123.
    xml.Steps("s_n", At(quality.carrierToNoise), 10);
    quality.ber = xml.GetReal("ber").value_or(quality.ber);
    quality.temperature = static_cast<float>(xml.GetReal("temperature").value_or(quality.temperature));
    xml.Text("up_time", quality.upTime);

    // The input also needs an entry in the stream's mode, because its standard decides how the
    // demodulator elements are read.
    if (IsMultiStandardTcCard(card.Type()) && input < std::ssize(card.stream.mode.input)) {
        xml.Number("level", At(quality.level));
        xml.Number("per", At(quality.packetErrors));
        ReadDemodulator(xml, card.stream.mode.input[input].Standard(), quality);
    }
}

void ReadDecoderInfo(const XmlNode& section, const Card& card, int decoder) {
    Fields xml(section);
    if (const auto status = xml.GetInteger("status")) {
        card.status.decoderStatus[decoder] = static_cast<int>(*status);
        card.status.statusRead[decoder] = true;
    }
    // This record belongs to the unit, not to the decoder: when several decoders are read, the
    // last one's date and time stay.
    UnitStatusRecord& unit = card.unitStatus;
    // An element without text counts as missing here too: an empty date is no time either, and the decoder
    // options then say that the card has none rather than show a blank one.
    if (const auto date = xml.Get("date_act")) {
        unit.date.SetBytes(*date);
        xml.Text("time_act", unit.time);
    } else {
        unit.date.SetBytes("??.??.????");
        unit.time.SetBytes("??:??");
    }
    xml.Text("date_last_sync", unit.lastSyncDate);
    xml.Text("time_last_sync", unit.lastSyncTime);
}

void ReadCamInfo(const XmlNode& section, const Card& card, std::span<CamRoutingRecord> cams) {
    int number = 0;
    for (CamRoutingRecord& cam : cams) {
        // The position in `cams` gives the number, from 1. A missing CAM is skipped with its
        // record unchanged, and the ones behind it are still read.
        const XmlNode& element = section.Child("status").ChildWith("cam", "num", std::to_string(++number));
        if (!element)
            continue;
        Fields xml(element);
        // Reset, so that the name of a module no longer reported does not stay.
        xml.Text("module_name", cam.moduleName, IfMissing::Reset);
        if (const auto installed = xml.GetInteger("installed"))
            cam.flags.Set(CamFlag::Installed, *installed == 1);
        // A word other than "running" clears the flag; a missing element leaves it.
        xml.Choice("status", At(cam.flags, CamFlag::Initialized), {{"running", true}});
        ReadDescramblingErrors(element, card, cam.flags);
    }
}

// Each flag is set by one word and cleared by another text; a missing element leaves it as it was.
void ReadHardwareInfo(const XmlNode& section, CardHardwareInfo& hardware) {
    Fields xml(section);
    xml.Choice("tuner_type", At(hardware.hasCableT2Tuner), {{"dvb_ct2", true}});
    xml.Choice("ci_interface", At(hardware.hasCiInterface), {{"yes", true}});
    xml.Choice("decoder", At(hardware.hasAc3Decoder), {{"h61_ac3", true}});
}

}  // namespace nexo::xml
