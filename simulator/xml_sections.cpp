/*
 * Produces the content of the XML sections that a card can give by itself, from its inputs, its
 * clock, its type and fixed sample values. OwnSection picks the builder by section name, and the
 * builders assemble their text from Leaves and XmlElement. These two insert values as they are,
 * which allows nesting but leaves escaping to whoever passes in free text.
 */
#include "simulator/xml_sections.h"

#include <ctime>

namespace nexo::sim {
namespace {

using std::to_string;

std::string Leaves(std::initializer_list<std::pair<std::string, std::string>> leaves) {
    std::string text;
    for (const auto& [name, value] : leaves)
        text += XmlElement(name, value);
    return text;
}

// From ISO 8859-1.
std::string Escaped(const std::string& text) {
    std::string utf8;
    // The letters must be unsigned, or those from 0x80 up could count as negative and miss the
    // two-byte branch. There 0xE4 becomes C3 A4.
    for (const unsigned char letter : text) {
        if (letter == '&' || letter == '<' || letter == '>')
            utf8 += letter == '&' ? "&amp;" : letter == '<' ? "&lt;" : "&gt;";
        else if (letter >= 0x80)
            utf8 += {static_cast<char>(0xC0 | letter >> 6), static_cast<char>(0x80 | (letter & 0x3F))};
        else
            utf8 += static_cast<char>(letter);
    }
    return utf8;
}

std::string Tenths(int value) {
    // Turns 125 into 12.5; meant for values from 0 up, as a negative remainder would bring its own
    // sign.
    return to_string(value / 10) + "." + to_string(value % 10);
}

std::string FormatTime(std::time_t time, const char* format) {
    std::tm fields{};
    // The text must fit in 15 characters plus the final zero; a date such as 01.02.2003 takes ten.
    // gmtime_r makes it UTC, whatever the time zone of the computer.
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), format, gmtime_r(&time, &fields));
    return text.data();
}

std::string ServiceContent(const Service& service) {
    using namespace stream_type;
    std::string text = Leaves({{"serv_id", to_string(service.id)},
                               {"serv_name", Escaped(service.name)},
                               {"serv_type", service.type == Service::kRadio ? "radio" : "tv"},
                               {"serv_scrambled", service.ecms.empty() ? "no" : "yes"}});
    // Audio and subtitles are numbered separately, from 1. Components of audio, subtitle and AC-3
    // give audio 1, subtitle 1 and audio 2; streams of other types are left out.
    int audios = 0;
    int subtitles = 0;
    for (const auto& [type, pid, language] : service.components) {
        if (type == kSubtitles)
            text += XmlElement("subtitle", XmlElement("sub_lang", language), ++subtitles);
        if (type != kAudio && type != kAc3)
            continue;
        const std::string audio = Leaves({{"aud_type", type == kAc3 ? "ac3" : "mpg"},
                                          {"aud_lang", language},
                                          {"aud_pid", to_string(pid)}});
        text += XmlElement("audio", audio, ++audios);
    }
    return text;
}

std::string StreamInfo(const Input& input) {
    // An input without information gives an empty section. Unlike the table record for services,
    // reading this one does not reset newServices.
    if (!input.HasInformation())
        return {};
    std::string text = Leaves({{"ts_id", to_string(input.tsId)}, {"on_id", to_string(input.onId)}});
    int number = 0;
    for (const Service& service : input.services)
        text += XmlElement("serv", ServiceContent(service), ++number);
    return text;
}

std::string InputQuality(const Input& input) {
    const SignalQuality& quality = input.quality;
    return Leaves({{"status", to_string(input.QualityStatus())},
                   {"s_n", Tenths(quality.carrierToNoise)},
                   {"ber", quality.ber},
                   {"temperature", "45.5"},
                   {"up_time", "12:34:56"},
                   {"level", to_string(quality.level)},
                   {"per", to_string(quality.packetErrors)},
                   {"sb_rate", to_string(quality.symbolRate)},
                   {"mod", "64QAM"},
                   {"transmission", "8K"},
                   {"guard_iv", "1/4"}});
}

std::string DecoderInfo(const CardState& card, int channel) {
    const std::string status = XmlElement("status", to_string(card.state[channel]));
    // Without a clock the section holds the status alone. With one, the last synchronisation is
    // given as the present time.
    if (!card.clock)
        return status;
    const std::string date = FormatTime(*card.clock, "%d.%m.%Y");
    const std::string time = FormatTime(*card.clock, "%H:%M");
    return status +
           Leaves(
               {{"date_act", date}, {"time_act", time}, {"date_last_sync", date}, {"time_last_sync", time}});
}

std::string CamInfo() {
    // Both slots are reported as empty, numbered 1 and 2.
    const std::string empty = XmlElement("installed", "0");
    return XmlElement("status", XmlElement("cam", empty, 1) + XmlElement("cam", empty, 2));
}

std::string HardwareInfo(int type) {
    // Types 204 and 205 have the other tuner and a CI; 202 and 203 have a CI with the dvb_s2
    // tuner.
    return Leaves({{"tuner_type", type == 204 || type == 205 ? "dvb_ct2" : "dvb_s2"},
                   {"ci_interface", type >= 202 && type <= 205 ? "yes" : "no"},
                   {"decoder", "h61_ac3"}});
}

std::string FactoryModulator(int number) {
    // The number already includes the card's first channel. For 1 the picture carrier is 471.25,
    // and each further channel adds 8.
    return Leaves({{"rf_on", "on"},
                   {"audio1_carrier_frequency", "5.5"},
                   {"audio1_carrier_level", "-13.0"},
                   {"audio1_deviation", "0.0"},
                   {"audio2_carrier_frequency", "5.7421875"},
                   {"audio2_carrier_level", "-20.0"},
                   {"audio2_deviation", "0.0"},
                   {"picture_carrier_frequency", to_string(463 + 8 * number) + ".25"},
                   {"picture_carrier_level", "0.0"},
                   {"rf_filter", "off"}});
}

}  // namespace

std::string XmlElement(const std::string& name, const std::string& content, int number) {
    // A number of 0 leaves the attribute out, which is why repeated elements count from 1.
    const std::string attribute = number == 0 ? "" : " num=\"" + to_string(number) + "\"";
    return "<" + name + attribute + ">" + content + "</" + name + ">\n";
}

std::string OwnSection(const CardState& card, const std::string& name, int number) {
    // Numbers 1 to 4 become indexes 0 to 3, and the mask keeps other numbers in range. A section
    // without a number arrives as 0 and gets index 3.
    const int channel = (number + 3) & 3;
    if (name == "streaminfo")
        return StreamInfo(card.inputs[channel]);
    if (name == "input_quality")
        return InputQuality(card.inputs[channel]);
    if (name == "decoder_info")
        return DecoderInfo(card, channel);
    if (name == "cam_info")
        return CamInfo();
    if (name == "hardware_info")
        return HardwareInfo(card.type);
    // Uses the number itself rather than the index, since the frequency is counted on from the
    // card's first channel.
    if (name == "modulator")
        return FactoryModulator(card.firstChannel + number);
    if (name == "input")
        return Leaves({{"in_on", "on"},
                       {"in_num", "1"},
                       {"freq", to_string(card.inputs[channel].frequency)},
                       {"symrate", "27500"}});
    if (name == "decoder")
        return Leaves({{"input_sel", "1"}, {"mode", "auto"}, {"audio_mode", "auto"}});
    // An unknown name gets empty content; the caller still wraps it in an element of that name.
    return {};
}

}  // namespace nexo::sim
