#include "core/exchange/xml/section_fields.h"

namespace nexo::xml {
namespace {

using Flag = TcDecoderFlag;

// Tables of the ticker: an index or a value that they lack counts as their first entry.
int EntryOf(std::span<const int> table, std::size_t index) {
    return table[index < table.size() ? index : 0];
}

Byte IndexOf(std::span<const int> table, Cell::Value value) {
    const auto found = std::ranges::find(table, value);
    return found == table.end() ? 0 : static_cast<Byte>(found - table.begin());
}

// What a card reports as the service of a decoder in PID mode is the 0 that it was sent, so the record keeps
// its own. A 0 in an older project file finds a record that has none.
constexpr Cell::Value kLargestServiceId = 0xFFFF;

void TakeServiceId(TcDecoderOptionRecord& options, Cell::Value id) {
    if (id != 0 || !options.flags.Has(Flag::PidMode))
        options.serviceId = static_cast<std::uint16_t>(id);
}

// A PID above 8191 is not taken: cut to its 13 bits, 8192 would be the PAT and 8193 the CAT.
void Pid(Fields& xml, std::string_view name, Le16& pid) {
    Cell cell = At(pid);
    cell.get = [&pid] { return pid & kPidMask; };
    cell.highest = kPidMask;
    xml.Number(name, cell);
}

void AudioMode(Fields& xml, TcOutputRecord& output) {
    using enum TcAudioMode;
    const Words words{{"mono", Mono},
                      {"stereo", Stereo},
                      {"dual", Dual},
                      {"dual", DualSwitched},
                      {"auto", Auto},
                      {"2pid_fixed", TwoPidsFixed},
                      {"2pid_auto", TwoPidsAuto}};
    if (xml.Writing())
        return xml.Put("audio_mode", WordFor(words, static_cast<int>(output.AudioMode())));
    const auto mode = static_cast<TcAudioMode>(ValueOf(words, xml.Get("audio_mode").value_or("")));
    output.SetAudioMode(mode == Dual && output.audio.Has(TcAudioField::SwitchedMark) ? DualSwitched : mode);
}

void Audio(Fields& decoder, TcDecoderOptionRecord& options, const TcOutputRecord& output, int index) {
    TcAudioChoice& audio = options.audios[index];
    if (decoder.Writing() && !audio.IsChosen())
        return;
    decoder.ParameterGroup("audio", "num", index + 1, [&](Fields& xml) {
        if (!xml.Found())
            return audio.language.SetBytes(kNoAudioLanguage);
        if (index == 1)
            xml.Put("ena", output.UsesSecondAudio() ? "on" : "off");
        xml.Text("lang", audio.language);
        xml.Text("type", audio.type);
        xml.Put("lang_2", "");
        Pid(xml, "pid", options.audioPids[index]);
        const bool byService = xml.Writing() && !options.flags.Has(Flag::PidMode);
        xml.Text("pid_type", byService ? audio.type : options.audioPidTypes[index]);
    });
}

void Program(Fields& xml, TcDecoderOptionRecord& options, TcOutputRecord& output, DocumentFor reader) {
    xml.Number("input_sel", At(options.flags, Flag::InputSelection));
    xml.Number("cam_sel", At(options.flags, Flag::CamSelection));
    xml.Choice("mode", At(options.flags, Flag::PidMode), {{"auto", 0}, {"pid", 1}});
    xml.Put("tsid", "0");
    xml.Put("onid", "0");
    AudioMode(xml, output);
    xml.Utf8Text("serv_name", options.serviceName);
    xml.Number("sid", {[&options, reader] { return ServiceIdFor(options, reader); },
                       [&options](Cell::Value id) { TakeServiceId(options, id); }, 0, kLargestServiceId});
    Pid(xml, "pcr", options.pcrPid);
    xml.ParameterGroup("video", [&](Fields& video) {
        const Cell isSecam{[&output] { return output.tvNorm != TcTvNorm::Pal; }, At(output.tvNorm).set};
        video.Choice("norm", isSecam, {{"pal", TcTvNorm::Pal}, {"secam", TcTvNorm::Secam}});
        Pid(video, "pid", options.videoPid);
        // Six bytes, so five characters: enough for "mpeg2" and "h264". A seventh byte would move every
        // field behind it from the offset that the record's layout gives it. A longer type is cut.
        video.Text("pid_type", options.videoPidType);
    });
    Audio(xml, options, output, 0);
    Audio(xml, options, output, 1);
    xml.ParameterGroup("teletext", [&](Fields& teletext) {
        teletext.Switch("ena", At(options.flags, Flag::Teletext));
        Pid(teletext, "pid", options.teletextPid);
    });
    xml.ParameterGroup("subtitle", [&](Fields& subtitle) {
        subtitle.Switch("ena", At(options.flags, Flag::Subtitles));
        subtitle.Put("pid", "0");
        subtitle.Text("lang", options.subtitleLanguage);
        subtitle.Put("lang_2", "");
    });
}

// The cards spell the picture modes in several ways, so one letter tells them apart. The first word is 0.
void PictureMode(Fields& decoder, std::string_view name, const Cell& cell, Words words, std::size_t letter) {
    decoder.ParameterGroup(name, [&](Fields& xml) {
        if (xml.Writing())
            return xml.Put("mode", WordFor(words, cell.get(), words.begin()->text));
        if (const auto text = xml.Get("mode")) {
            const auto found = std::ranges::find_if(words, [&](const Word& word) {
                return letter < text->size() && word.text[letter] == (*text)[letter];
            });
            cell.set(found == words.end() ? 0 : found->value);
        }
    });
}

void Picture(Fields& xml, TcDecoderOptionRecord& options, bool converts) {
    using enum TcWssMode;
    PictureMode(xml, "wss", At(options.pictureFormat, TcPictureField::Wss),
                {{"auto", Auto},
                 {"decoder", Decoder},
                 {"4_3", Ratio4To3},
                 {converts ? "converted" : "16_9", Ratio16To9},
                 {converts ? "16_9" : "converted", Ratio16To9},
                 {"off", Off}},
                0);
    if (xml.Writing() && !converts)
        return;
    using enum TcConversion;
    PictureMode(xml, "conv", At(options.pictureFormat, TcPictureField::Conversion),
                {{"16_9", Letterbox16To9}, {"14_9", Letterbox14To9}, {"anamorph", Anamorphic}}, 1);
    xml.Number("quality", AllOf(options.quality), IfMissing::Reset);
}

void TestLines(Fields& xml, TcDecoderOptionRecord& options) {
    constexpr std::array kNames{"ccir17", "ccir18", "ccir330", "ccir331", "ramp", "sinxx"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto lineOrZero = [&options, i] {
            return options.flags.Has(kTcTestLineFlags[i]) ? int{options.testLines[i]} : 0;
        };
        const auto setLine = [&options, i](Cell::Value line) {
            options.testLines[i] = static_cast<std::uint16_t>(line);
            options.flags.Set(kTcTestLineFlags[i], line != 0);
        };
        xml.Number(kNames[i], {lineOrZero, setLine, 0, RangeOf<std::uint16_t>().second});
    }
}

// Numbers with a separator between them. Reading stops at the first that isn't there; one that its field
// can't hold is left out, and so are those after it.
void ReadNumbers(Fields& xml, std::string_view name, char separator, std::initializer_list<Cell> cells) {
    std::string_view text = xml.Get(name).value_or("");
    for (const Cell& cell : cells) {
        const auto value = TakeInteger(text);
        if (value && !cell.Holds(*value))
            return xml.Take(name, cell, value);
        if (value)
            cell.set(*value);
        if (!value || !text.starts_with(separator))
            return;
        text.remove_prefix(1);
    }
}

void TickerTime(Fields& xml, std::string_view date, std::string_view time, TcTickerTime& at) {
    if (xml.Writing()) {
        const auto pair = [](int value) { return PaddedNumberText(value, 2); };
        xml.Put(date, pair(at.day) + '.' + pair(at.month) + '.' + std::to_string(at.year));
        xml.Put(time, pair(at.hour) + ':' + pair(at.minute));
    } else {
        ReadNumbers(xml, date, '.', {At(at.day), At(at.month), At(at.year)});
        ReadNumbers(xml, time, ':', {At(at.hour), At(at.minute)});
    }
}

void TickerColour(Fields& xml, std::string_view name, TcDecoderOptionRecord& options, TcTickerLayer layer) {
    Byte& colour = options.tickerColours[layer];
    Byte& transparency = options.tickerTransparencies[layer];
    if (xml.Writing()) {
        xml.Put(name, PaddedNumberText(EntryOf(kTickerColours, colour), 6, 16) +
                          PaddedNumberText(EntryOf(kTickerAlphas[layer], transparency), 2, 16));
    } else if (const auto rgba = xml.GetInteger(name, 16)) {
        colour = IndexOf(kTickerColours, *rgba >> 8);
        transparency = IndexOf(kTickerAlphas[layer], static_cast<Byte>(*rgba));
    }
}

void TickerSwitch(Fields& xml, Flags<Flag>& flags) {
    enum State { kOff, kOn, kTimer };
    const auto state = [&flags] {
        return !flags.Has(Flag::Ticker) ? kOff : flags.Has(Flag::TickerByTimer) ? kTimer : kOn;
    };
    const auto setState = [&flags](Cell::Value value) {
        flags.Set(Flag::Ticker, value != kOff);
        flags.Set(Flag::TickerByTimer, value == kTimer);
    };
    xml.Choice("ena", {state, setState}, {{"off", kOff}, {"on", kOn}, {"timer", kTimer}});
}

void Ticker(Fields& xml, TcDecoderOptionRecord& options, Byte& timeSource) {
    TickerSwitch(xml, options.flags);
    xml.Number("time_sync_source", At(timeSource));
    xml.Number("period", At(options.tickerPeriod));
    xml.Number("duration", At(options.tickerDuration));
    TickerTime(xml, "date_on", "time_on", options.tickerStart);
    TickerTime(xml, "date_off", "time_off", options.tickerEnd);
    xml.Utf8Text("text", options.tickerText);
    xml.Number("dir", At(options.tickerDirection));
    xml.Switch("error_text_ena", At(options.flags, Flag::ErrorTicker));
    xml.Number("error_time", At(options.errorTickerDelay));
    xml.Utf8Text("error_text", options.errorTickerText);

    const Cell line{[&] { return EntryOf(kTickerPositions, options.tickerPosition); },
                    [&](Cell::Value value) { options.tickerPosition = IndexOf(kTickerPositions, value); }};
    constexpr int kLetterboxBarLines = 72;
    xml.Number("y_pos_4_3", line);
    xml.Put("y_pos_16_9", line.get() * 3 / 4 + kLetterboxBarLines);

    TickerColour(xml, "txt_color", options, kTickerText);
    TickerColour(xml, "bkg_color", options, kTickerBackground);
    TickerColour(xml, "brd_color", options, kTickerBorder);
    xml.Number("brd_thickn", At(options.borderThickness));
    xml.Number("speed", At(options.tickerSpeed));
}

void CamService(Fields& xml, const TcDecoderOptionRecord& options) {
    enum Content { kVideo = 0, kAudio = 1, kSubtitles = 3 };
    const auto element = [&xml](Content content, std::string_view language) {
        xml.ParameterGroup("element", [&](Fields& inner) {
            inner.Put("method", "1");
            inner.Put("content", content);
            if (content != kVideo) {
                inner.Put("lang1", EscapeXmlMarkup(language));
                inner.Put("lang2", "");
            }
        });
    };
    xml.Put("selective", "1");
    element(kVideo, "");
    for (const TcAudioChoice& audio : options.audios)
        element(kAudio, audio.language == kAnyAudioLanguage ? "all" : audio.language.View());
    element(kSubtitles, options.subtitleLanguage.View());
}

}  // namespace

// A decoder in PID mode takes its streams by PID, and the card is sent no service for it. Its record keeps
// the service chosen for it all the same: cleared, the program selection would take the output for one
// without a service and lose its languages and subtitle, and the output would come back without its service
// when PID mode is left. For that, the project file keeps the service too, or the project would lose it when
// it is opened again.
std::uint16_t ServiceIdFor(const TcDecoderOptionRecord& options, DocumentFor reader) {
    const bool sentWithout = reader == DocumentFor::Card && options.flags.Has(Flag::PidMode);
    return sentWithout ? 0 : std::uint16_t{options.serviceId};
}

void DecoderFields(Fields& xml, const Card& card, int index) {
    TranscoderSettings& settings = card.stream.transcoder;
    TcDecoderOptionRecord& options = settings.decoders[index];
    Program(xml, options, settings.outputs[index], card.documentFor);
    Picture(xml, options, IsTwoOutputTcCard(card.Type()));
    // "off" and "auto" clear their flags, as the ticker's does: a flag that the card reports off but the
    // project kept set would switch VPS or the error text on again at the next programming.
    xml.ParameterGroup("vps", [&](Fields& vps) {
        vps.Choice("mode", At(options.flags, Flag::FixedCni), {{"auto", 0}, {"man", 1}});
        vps.Switch("ena", At(options.flags, Flag::Vps));
        vps.Number("cni", At(options.cniCode));
    });
    xml.ParameterGroup("testlines", [&](Fields& lines) { TestLines(lines, options); });
    xml.ParameterGroup("osd", [&](Fields& osd) { Ticker(osd, options, settings.TimeSource()); });
}

// What a CAM descrambles follows from the decoders, so there is nothing to read back.
void CamFields(Fields& xml, const Card& card, int index) {
    if (!xml.Writing())
        return;
    xml.ParameterGroup("services", [&](Fields& services) {
        for (const auto& options : std::span(card.stream.transcoder.decoders).first(kDecodersWithCam)) {
            if (options.flags.Field(Flag::CamSelection) == index + 1)
                services.ParameterGroup("service", "sid", ServiceIdFor(options, card.documentFor),
                                        [&](Fields& service) { CamService(service, options); });
        }
    });
}

}  // namespace nexo::xml
