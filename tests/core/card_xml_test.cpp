/*
 * Checks how a card's settings and reports travel as XML in both directions. One group of tests
 * fills a slot's records, has a section written from them and compares the text; another hands an
 * answer to the parser and looks at the records it changed. Settings end up in the project's card
 * and stream records, reports in LiveReadings and the slot's status. The configuration of a whole
 * card is written and read by a second pair of functions, and it can keep what the card is not
 * sent. Indexes count from 0 in the code and from 1 in the num attributes.
 */
#include "core/exchange/xml/card_xml.h"

#include "core/project/card_stream_record.h"
#include "core/project/live_readings.h"
#include "support/fixture.h"
#include "support/mutation.h"
#include "support/transcoder_sample.h"

namespace nexo {
namespace {

using enum XmlSection;
using testing::HasSubstr;
using testing::Not;

// Neither part is 0, so code that ignored the slot and used the first one would touch records that
// these tests don't look at, and fail.
constexpr SlotId kSlot{1, 2};
// Build's callers drop this by its length alone, without comparing it, so its wording is checked
// only where a test compares the full text.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

// Gives each test one slot with direct references to its records. A change made through them is
// what the next Build writes, and what Answer stores is seen through them at once.
class CardXml : public Fixture {
protected:
    // Type 198 is only the starting point. Tests whose sections depend on the type set another
    // one, by FillTranscoder or directly, before they build or parse.
    CardXml() { card.cardType = 198; }

    // The builder takes a range of sections; this one holds a single section and points at the
    // parameter, so it is valid only during the call.
    std::string Build(XmlSectionId id) { return BuildCardXml(project, kSlot, {&id, 1}); }

    // The section alone, without line ends.
    std::string OneLine(XmlSectionId id) {
        // The line end after the declaration belongs to kDeclaration and goes with it. The erase
        // then removes every other one, including any inside a value.
        std::string text = Build(id).substr(kDeclaration.size());
        std::erase(text, '\n');
        return text;
    }

    // Puts the section under the read root, which the parser wants, whereas built settings have
    // the root write. A failed assertion leaves only this helper: the calling test runs on and
    // reports its own checks too.
    void Answer(XmlSectionId id, const std::string& section) {
        ASSERT_TRUE(ParseCardXml(project, *live, kSlot, id, kDeclaration + "<read>" + section + "</read>"));
    }

    // These references need the project to exist already, which holds because the base class is
    // constructed before the members.
    CardRecord& card = project.Card(kSlot);
    CardStreamRecord& stream = project.Stream(kSlot);
    TcDecoderOptionRecord& decoder = stream.transcoder.decoders[0];
    std::unique_ptr<LiveReadings> live = std::make_unique<LiveReadings>();
};

// A round trip for types 198 to 206. Each type has a unit of its own, for example 201 goes from
// slot {3, 0} to {3, 1}, so no pass sees the records of another.
TEST_F(CardXml, EveryTypeGetsItsSettingsBackFromItsDocument) {
    for (CardTypeCode type = 198; type <= 206; ++type) {
        const SlotId from{type - 198, 0};
        const SlotId to{type - 198, 1};
        FillTranscoder(project, from, type);
        // The target gets nothing but its type before the parse; any other filled value has to
        // arrive through the document.
        project.Card(to).cardType = type;
        ASSERT_TRUE(ParseXmlCardConfiguration(project, to, AssembleXmlCardConfiguration(project, from)));
        // Comparing whole records also catches a field that FillTranscoder sets and the document
        // leaves out.
        EXPECT_TRUE(SameBytes(project.Card(from), project.Card(to))) << int{type};
        EXPECT_TRUE(SameBytes(project.Stream(from), project.Stream(to))) << int{type};
    }
}

// A request carries the section's name but no values. Input 0 becomes num 1, and CamInfo, which is
// given no index, gets no num attribute.
TEST_F(CardXml, ReadRequestsNameOnlyTheSection) {
    EXPECT_EQ(BuildXmlReadRequest({Input, 0}),
              kDeclaration + "<read>\n<input num=\"1\">\n</input>\n</read>\n");
    EXPECT_EQ(BuildXmlReadRequest({CamInfo}), kDeclaration + "<read>\n<cam_info>\n</cam_info>\n</read>\n");
}

// Which elements stand between the frequency and the search mode depends on the tuner: none for
// DVB-S and DVB-C, bandwidth and remote power for DVB-T.
TEST_F(CardXml, InputSectionsFollowTheTuner) {
    FillTranscoder(project, kSlot, 200);
    // The ampersand and the less-than sign in the programme name go out as character references
    // with four hex digits, because bare ones would break the markup.
    EXPECT_EQ(
        Build({Input, 1}),
        kDeclaration +
            "<write>\n<input num=\"2\">\n<in_on>on</in_on>\n<card_connect_info>15</card_connect_info>\n"
            "<card_in_sel>3</card_in_sel>\n<in_num>7</in_num>\n<tp_name>A&#x0026;B \xFC&#x003c;</tp_name>\n"
            "<freq>1237</freq>\n<symrate>27510</symrate>\n<search_mode>dvbs</search_mode>\n"
            "<ts_id>1080</ts_id>\n<on_id>40001</on_id>\n</input>\n</write>\n");

    FillTranscoder(project, kSlot, 204);
    EXPECT_THAT(OneLine({Input, 0}), HasSubstr("</freq><bandwidth>7</bandwidth><remotepower>on</remotepower>"
                                               "<search_mode>dvbt</search_mode>"));
    // Only the standard changes here, so the loss of bandwidth and remote power comes from it and
    // not from the card type.
    stream.mode.input[0].SetStandard(InputStandardCode::DvbC);
    EXPECT_THAT(OneLine({Input, 0}), HasSubstr("</freq><search_mode>dvbc</search_mode>"));
}

// The document takes the standard from bits 4 and 5 of the mode byte: 0x45 is DVB-C, with neither bandwidth
// nor remote power, and 0x75 no standard, with both but without a search mode.
TEST_F(CardXml, AMultiStandardInputIsWrittenFromBits4And5OfItsModeByte) {
    FillTranscoder(project, kSlot, 204);
    const std::string power = "<bandwidth>7</bandwidth><remotepower>on</remotepower>";
    // Bits 4 and 5 are 00 in 0x05 and 0x45, 01 in 0x55, 10 in 0x65 and 0xA5, and 11 in 0x75. The
    // pairs with equal results differ in bits 6 and 7, which shows that those don't count. In the
    // 0x75 row ts_id follows the power elements directly, so a search mode would break the match.
    for (const auto& [mode, written] : {std::pair<Byte, std::string>{0x05, "<search_mode>dvbc</search_mode>"},
                                        {0x45, "<search_mode>dvbc</search_mode>"},
                                        {0x55, power + "<search_mode>dvbt</search_mode>"},
                                        {0x65, power + "<search_mode>dvbt2</search_mode>"},
                                        {0x75, power + "<ts_id>"},
                                        {0xA5, power + "<search_mode>dvbt2</search_mode>"}}) {
        // The cast sets the whole byte, including the bits outside the standard.
        stream.mode.input[0] = std::bit_cast<InputModeByte>(mode);
        EXPECT_THAT(OneLine({Input, 0}), HasSubstr("</freq>" + written)) << int{mode};
    }
}

TEST_F(CardXml, ModulatorSection) {
    FillTranscoder(project, kSlot, 199);
    // All elements are compared in their order, with the decimals that each one uses: seven for
    // the audio carrier frequencies, six for the picture carrier, one for levels and deviations.
    EXPECT_EQ(OneLine({Modulator, 1}),
              "<write><modulator num=\"2\"><rf_on>off</rf_on><audio1_modulation>1</audio1_modulation>"
              "<audio1_carrier_frequency>5.8500000</audio1_carrier_frequency>"
              "<audio1_carrier_level>-13.2</audio1_carrier_level><audio1_deviation>-3.0</audio1_deviation>"
              "<audio2_modulation>1</audio2_modulation>"
              "<audio2_carrier_frequency>5.7421875</audio2_carrier_frequency>"
              "<audio2_carrier_level>-20.1</audio2_carrier_level><audio2_deviation>6.0</audio2_deviation>"
              "<audio_dual_mode>switched</audio_dual_mode>"
              "<picture_carrier_frequency>479.250000</picture_carrier_frequency>"
              "<picture_carrier_level>-3.0</picture_carrier_level><rf_filter>on</rf_filter>"
              "<rf_chan>K 22</rf_chan><modulation>on</modulation></modulator></write>");
    // Byte 402 is written by offset, and the fourth modulator's picture carrier level follows it:
    // a stored zero goes out as 0.0, without a minus sign.
    WritableBytesOf(card)[402] = 0;
    EXPECT_THAT(OneLine({Modulator, 3}), HasSubstr("<picture_carrier_level>0.0<"));
}

TEST_F(CardXml, DecoderSection) {
    FillTranscoder(project, kSlot, 202);
    // Index 1 is the second decoder, so it is section {Decoder, 1} and num 2 in the text.
    TcDecoderOptionRecord& second = stream.transcoder.decoders[1];
    second.tickerText.Set("ü");
    // An empty text still gets its element, as error_text shows below.
    second.errorTickerText.Clear();
    second.serviceName.Set("One");
    // Only the low 13 bits are the PID: 0xE065 without its top three bits is 0x65, and the
    // document has 101.
    second.videoPid = 0xE065;
    // The backslash in the language of the second audio stops older compilers from reading two
    // question marks and the less-than sign as a trigraph. The expected value is three question
    // marks.
    EXPECT_EQ(
        OneLine({Decoder, 1}),
        "<write><decoder num=\"2\"><input_sel>2</input_sel><cam_sel>1</cam_sel><mode>auto</mode>"
        "<tsid>0</tsid><onid>0</onid><audio_mode>dual</audio_mode><serv_name>One</serv_name>"
        "<sid>28107</sid><pcr>104</pcr>"
        "<video><norm>secam</norm><pid>101</pid><pid_type>mpeg2</pid_type></video>"
        "<audio num=\"1\"><lang>deu</lang><type>mpg</type><lang_2></lang_2><pid>102</pid>"
        "<pid_type>mpg</pid_type></audio>"
        "<audio num=\"2\"><ena>off</ena><lang>??\?</lang><type>ac3</type><lang_2></lang_2><pid>103</pid>"
        "<pid_type>ac3</pid_type></audio><teletext><ena>on</ena><pid>105</pid></teletext>"
        "<subtitle><ena>on</ena><pid>0</pid><lang>eng</lang><lang_2></lang_2></subtitle>"
        "<wss><mode>converted</mode></wss><conv><mode>anamorph</mode></conv><quality>156</quality>"
        "<vps><mode>man</mode><ena>on</ena><cni>64961</cni></vps>"
        "<testlines><ccir17>17</ccir17><ccir18>0</ccir18><ccir330>0</ccir330><ccir331>0</ccir331>"
        "<ramp>0</ramp><sinxx>331</sinxx></testlines>"
        "<osd><ena>timer</ena><time_sync_source>2</time_sync_source><period>600</period>"
        "<duration>30</duration><date_on>08.09.2024</date_on><time_on>06:05</time_on>"
        "<date_off>31.12.2025</date_off><time_off>23:59</time_off><text>ü</text><dir>1</dir>"
        "<error_text_ena>on</error_text_ena><error_time>15</error_time><error_text></error_text>"
        "<y_pos_4_3>268</y_pos_4_3><y_pos_16_9>273</y_pos_16_9><txt_color>cc0000ff</txt_color>"
        "<bkg_color>cc00cc7e</bkg_color><brd_color>00cc003f</brd_color><brd_thickn>7</brd_thickn>"
        "<speed>9</speed></osd></decoder></write>");

    // Type 198 together with PID mode changes the same decoder's section: the service is written
    // as 0, and vps follows wss directly, with neither conv nor quality between them.
    card.cardType = 198;
    second.flags.Set(TcDecoderFlag::PidMode);
    // A first audio with this language is left out as a whole element. The type set on the next
    // line belongs to the second audio, which is still written.
    second.audios[0].language.SetBytes(kNoAudioLanguage);
    second.audioPidTypes[1].Set("aac");
    EXPECT_THAT(OneLine({Decoder, 1}),
                AllOf(HasSubstr("<sid>0<"), HasSubstr("<pid_type>aac<"), HasSubstr("16_9</mode></wss><vps>"),
                      Not(HasSubstr("<audio num=\"1\""))));
    // The record keeps the service that the output had before PID mode.
    EXPECT_EQ(second.serviceId, 28107);
}

TEST_F(CardXml, CamSectionListsTheDecodersOnThatCam) {
    FillTranscoder(project, kSlot, 203);
    // The field counts CAMs from 1, so 2 puts the first decoder on the CAM of section {Cam, 1}.
    // Only this decoder's service may then be listed.
    decoder.flags.SetField(TcDecoderFlag::CamSelection, 2);
    EXPECT_EQ(OneLine({Cam, 1}),
              "<write><cam num=\"2\"><services><service sid=\"28106\"><selective>1</selective>"
              "<element><method>1</method><content>0</content></element>"
              "<element><method>1</method><content>1</content><lang1>deu</lang1><lang2></lang2></element>"
              "<element><method>1</method><content>1</content><lang1>all</lang1><lang2></lang2></element>"
              "<element><method>1</method><content>3</content><lang1>eng</lang1><lang2></lang2></element>"
              "</service></services></cam></write>");
    // In PID mode the CAM gets service 0 with the same selection, while the record's own number
    // must stay as it was.
    decoder.flags.Set(TcDecoderFlag::PidMode);
    EXPECT_THAT(OneLine({Cam, 1}), HasSubstr("<services><service sid=\"0\"><selective>1</selective>"));
    EXPECT_EQ(decoder.serviceId, 28106);
}

// The card is sent no service for a decoder in PID mode, and can't report one back: the project file and the
// record keep it.
TEST_F(CardXml, ADecoderInPidModeKeepsItsServiceInTheProjectFileAndWhenItIsRead) {
    FillTranscoder(project, kSlot, 198);
    TcDecoderOptionRecord& second = stream.transcoder.decoders[1];
    second.serviceName.Set("arte HD");
    second.flags.Set(TcDecoderFlag::PidMode);
    EXPECT_THAT(OneLine({Decoder, 1}), HasSubstr("<serv_name>arte HD</serv_name><sid>0</sid><pcr>"));
    // Same decoder, same moment, other writer: the section for the card has sid 0, but the whole
    // configuration has 28107. Without that difference, saving and loading a project would lose
    // the service.
    EXPECT_THAT(
        AssembleXmlCardConfiguration(project, kSlot),
        HasSubstr("<decoder num=\"2\">\n<input_sel>2</input_sel>\n<cam_sel>1</cam_sel>\n<mode>pid</mode>\n"
                  "<tsid>0</tsid>\n<onid>0</onid>\n<audio_mode>dual</audio_mode>\n"
                  "<serv_name>arte HD</serv_name>\n<sid>28107</sid>\n<pcr>104</pcr>\n"));

    // A 0 is ignored only if the answer itself says PID mode. In that mode another number is
    // taken, and in auto mode 0 is a value like any other and replaces 28107.
    const struct {
        const char* answer;
        int serviceId;
    } kReads[] = {
        {"<mode>pid</mode><sid>0</sid>", 28107},
        {"<mode>pid</mode><sid>28110</sid>", 28110},
        {"<mode>auto</mode><sid>0</sid>", 0},
    };
    for (const auto& [answer, serviceId] : kReads) {
        // Each row starts from the same service; otherwise the second would leave 28110 for the
        // third.
        second.serviceId = 28107;
        Answer({Decoder, 1}, std::string("<decoder num='2'>") + answer + "</decoder>");
        EXPECT_EQ(second.serviceId, serviceId) << answer;
    }
}

TEST_F(CardXml, MissingElementsResetOnlySomeFields) {
    FillTranscoder(project, kSlot, 202);
    // Element and attribute names match in any case, and a number without quotes is accepted. The
    // value ON in capitals, however, doesn't switch the input on.
    Answer({Input, 0}, "<INPUT NUM=1><in_on>ON</in_on><on_id>x</on_id></input>");
    EXPECT_FALSE(stream.inputFlags[0].Has(InputFlag::Active));
    EXPECT_TRUE(card.programNameA.IsEmpty());
    EXPECT_EQ(card.inputFrequencyA.ToInt(), 0);
    EXPECT_EQ(card.tsIdA, 0);
    // The ON-ID was present but is no number, so it keeps its value, while the missing TS-ID above
    // became 0.
    EXPECT_EQ(card.onIdA, 40000);
    EXPECT_EQ(card.inputSelectA, 5);

    // With an empty element the audio mode, the languages and the quality fall back, but the
    // service stays.
    Answer({Decoder, 0}, "<decoder num='1'/>");
    EXPECT_EQ(stream.transcoder.outputs[0].AudioMode(), TcAudioMode::Mono);
    EXPECT_FALSE(decoder.audios[0].IsChosen());
    EXPECT_EQ(decoder.quality.Raw(), 0);
    EXPECT_EQ(decoder.serviceId, 28106);
}

// A number that its field can't hold is not taken, rather than cut to the field's width; a text or a table
// entry is cut or falls back to the table's first.
TEST_F(CardXml, OutsizedValuesStayOutOfTheirFields) {
    decoder.flags.SetField(TcDecoderFlag::CamSelection, 1);
    Answer({Decoder, 0},
           "<decoder num='1'><cam_sel>7</cam_sel><video><pid_type>mpeg2video</pid_type></video>"
           "<osd><txt_color>123456ff</txt_color><y_pos_4_3>100</y_pos_4_3></osd></decoder>");
    // The CAM selection starts at bit 29, so this is the 1 set above, with no other flag: the 7
    // was refused.
    EXPECT_EQ(decoder.flags.Raw(), 1u << 29);
    EXPECT_EQ(decoder.videoPidType.View(), "mpeg2");
    // The unknown colour ends at entry 0 while the transparency from the same value ends at 4, so
    // the two are settled separately.
    EXPECT_EQ(decoder.tickerColours[kTickerText], 0);
    EXPECT_EQ(decoder.tickerTransparencies[kTickerText], 4);
    EXPECT_EQ(decoder.tickerPosition, 0);
}

// The card's own section, with values that its fields can't hold. Cut to the fields' width, they would be a
// real TS-ID, frequency, input, level, PID, service, line and day.
TEST_F(CardXml, NumbersThatTheirFieldsCantHoldAreNotTaken) {
    FillTranscoder(project, kSlot, 198);
    const CardRecord cardBefore = card;
    // Both copies are taken after the fill and before the first answer; each case is compared with
    // them.
    const auto streamBefore = std::make_unique<CardStreamRecord>(stream);
    // Turns the card's own section into an answer with some values replaced. Everything else in it
    // equals the record, so whatever differs afterwards comes from the replaced values.
    const auto answer = [&](XmlSectionId id,
                            std::initializer_list<std::pair<std::string, std::string>> values) {
        std::string text = OneLine(id);
        text =
            text.substr(std::string("<write>").size(), text.size() - std::string("<write></write>").size());
        for (const auto& [name, value] : values) {
            // Skips the name and its two brackets, 7 characters for ts_id. The opening bracket in
            // the search keeps sid from matching inside tsid. The element has to be in the
            // section, and only its first occurrence is changed.
            const std::size_t from = text.find('<' + name + '>') + name.size() + 2;
            text.replace(from, text.find("</" + name + '>', from) - from, value);
        }
        Answer(id, text);
    };
    // The first case replaces nothing and shows that a section read back leaves the records alone.
    // Cut to 16 bits, 70000 would be 4464 and 65536 would be 0; cut to 8 bits, 300 would be 44.
    const struct {
        XmlSectionId id;
        std::initializer_list<std::pair<std::string, std::string>> values;
    } cases[] = {
        {{Decoder, 0}, {}},
        {{Input, 0}, {{"ts_id", "70000"}, {"on_id", "-1"}, {"freq", "12345"}, {"symrate", "-10"}}},
        {{Input, 1}, {{"in_num", "300"}}},
        {{Modulator, 0}, {{"picture_carrier_level", "-200.0"}}},
        {{Decoder, 0}, {{"pcr", "70000"}, {"sid", "65536"}, {"cni", "70000"}, {"ccir17", "70000"}}},
        {{Decoder, 0}, {{"date_on", "300.01.2024"}, {"period", "-1"}}},
    };
    for (const auto& [id, values] : cases) {
        SCOPED_TRACE(values.size() ? values.begin()->first : "none");
        answer(id, values);
        EXPECT_TRUE(SameBytes(card, cardBefore));
        EXPECT_EQ(Differences(BytesOf(stream), BytesOf(*streamBefore)), QStringList{});
    }
    // The counter-check: a PID that fits is stored through the same helper, so the cases above
    // were refused for their values.
    answer({Decoder, 0}, {{"pcr", "8190"}});
    EXPECT_EQ(decoder.pcrPid, 8190);
}

TEST_F(CardXml, TextsWithoutTheRootStoreNothing) {
    // An accepted input section without a ts_id sets this to 0, so a 7 at the end shows that
    // nothing was stored.
    card.tsIdA = 7;
    // One text lacks the declaration, one has the root of the other direction, and one has a bare
    // ampersand, which is not well-formed XML.
    for (const std::string& text : {std::string("<read><input num=1/></read>"), kDeclaration + "<write/>",
                                    kDeclaration + "<read>a & b</read>"})
        EXPECT_FALSE(ParseCardXml(project, *live, kSlot, {Input, 0}, text)) << text;
    EXPECT_EQ(card.tsIdA, 7);
}

TEST_F(CardXml, CutOrMutatedDocumentsTouchOnlyTheirCard) {
    FillTranscoder(project, kSlot, 201);
    ForEachDamaged(AssembleXmlCardConfiguration(project, kSlot), 120, [&](const std::string& document) {
        // The result doesn't matter, since a damaged document may still be readable. What counts
        // is that the parse returns and leaves the card's type and the encoder record alone.
        std::ignore = ParseXmlCardConfiguration(project, kSlot, document);
    });
    EXPECT_EQ(card.cardType, 201);
    EXPECT_TRUE(SameBytes(stream.encoder, AvEncoderRecord{}));
}

TEST_F(CardXml, StreamInformation) {
    // The service name is escaped twice and must come out with a single ampersand. Service 4
    // follows a gap at 3 and gives no entry, so two remain.
    Answer({StreamInfo, 3},
           "<streaminfo num=4><ts_id>1079</ts_id><on_id>1</on_id>"
           "<serv num=1><serv_id>10</serv_id><serv_name>Süd &amp;amp; "
           "Nord</serv_name><serv_type>radio</serv_type>"
           "<serv_scrambled>yes</serv_scrambled><audio "
           "num=1><aud_type>ac3</aud_type><aud_pid>8293</aud_pid></audio>"
           "<subtitle num=1><sub_lang>deu</sub_lang></subtitle></serv>"
           "<serv num=2><serv_type>tv</serv_type></serv><serv num=4/></streaminfo>");
    const TcStreamInfoRecord& info = live->tcStreamInfo[3];
    ASSERT_EQ(info.services.size(), 2u);
    const TcStreamServiceEntry& first = info.services[0];
    EXPECT_EQ(info.tsId, 1079);
    EXPECT_EQ(first.name.Text(), "Süd & Nord");
    EXPECT_TRUE(first.radio && first.scrambled && !info.services[1].radio);
    // The audio had no language element and gets three question marks in its place.
    EXPECT_EQ(first.audios.at(0).language.View(), "???");
    // 8293 is 0x2065; its low 13 bits are 0x65, or 101.
    EXPECT_EQ(first.audios.at(0).pid, 101);
    EXPECT_EQ(first.subtitleLanguages.at(0).View(), "deu");
}

TEST_F(CardXml, InputQualityFollowsTheStandard) {
    card.cardType = 205;
    const std::string section =
        "<input_quality num=2><status>3</status><s_n>12.7</s_n><ber>1.5e-7</ber><level>61</level>"
        "<sb_rate>6900</sb_rate><mod>64QAM</mod><transmission>8K</transmission><guard_iv>1/4</guard_iv>"
        "</input_quality>";
    Answer({InputQuality, 1}, section);
    // A reference to the one quality record, which the second answer below fills again.
    const SignalQualityRecord& quality = live->signalQuality;
    EXPECT_EQ(project.Status(kSlot).channelStatus[1], kNoInputSignal);
    // The ratio is kept in tenths, so 12.7 becomes 127.
    EXPECT_EQ(quality.carrierToNoise, 127);
    EXPECT_EQ(quality.ber, 1.5e-7);
    EXPECT_EQ(quality.symbolRate, 6900);
    EXPECT_EQ(quality.modulationByte.Raw(), 0x30);

    // The answer doesn't name its standard; the parser takes it from the input's mode byte. The
    // same text therefore gives 0x30 before this line and 0xD4 after it.
    stream.mode.input[1].SetStandard(InputStandardCode::DvbT);
    Answer({InputQuality, 1}, section);
    EXPECT_EQ(quality.modulationByte.Raw(), 0xD4);
}

TEST_F(CardXml, DecoderCamAndHardwareReports) {
    Answer({DecoderInfo, 2},
           "<decoder_info num=3><status>8194</status><time_act>10:00</time_act></decoder_info>");
    EXPECT_EQ(project.Status(kSlot).decoderStatus[2], 8194);
    // The decoder's report carries a time, but the unit's clock is not set from it.
    EXPECT_EQ(project.unitStatus[kSlot.unit].time.View(), "??:??");

    // The CAM reports by service number, so a decoder must have service 10 before the report can
    // be matched to it.
    decoder.serviceId = 10;
    Answer({CamInfo},
           "<cam_info><status><cam num=2><module_name>Module</module_name><installed>1</installed>"
           "<status>running</status><service sid=10><errors flag=4/></service></cam></status></cam_info>");
    EXPECT_EQ(live->liveCamServices[1].flags.Raw(), 0x70);
    EXPECT_EQ(live->liveCamServices[1].moduleName.View(), "Module");
    // A decoder in PID mode was sent to the CAM as service 0, and keeps its own service in the record; the
    // other decoder is on another service.
    decoder.flags.Set(TcDecoderFlag::PidMode);
    stream.transcoder.decoders[1].serviceId = 11;
    Answer(
        {CamInfo},
        "<cam_info><status><cam num=2><service sid=0><errors flag=0/></service></cam></status></cam_info>");
    EXPECT_FALSE(live->liveCamServices[1].flags.Has(CamFlag::DecryptionFailed));

    Answer({HardwareInfo},
           "<hardware_info><ci_interface>no</ci_interface><decoder>h61_ac3</decoder></hardware_info>");
    EXPECT_TRUE(live->cardHardwareInfo.hasAc3Decoder && !live->cardHardwareInfo.hasCiInterface);
}

}  // namespace
}  // namespace nexo
