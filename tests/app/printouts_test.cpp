/*
 * Checks what the print command puts on paper: the program, CAM and LCN lists and the page of each
 * base unit. Plug() fills a card with fixed names and digits, and the tests compare them either as
 * rows and card lines joined with semicolons, or as the text of a PDF that Print() makes by
 * working the selection dialog. Where the place on the sheet matters, SheetRecorder takes the
 * printer's part and keeps the position of texts and boxes. Frequencies are stored as four bare
 * digits, so many expectations hang on how the card type reads them.
 */
#include "app/print/card_lines.h"
#include "app/print/print_command.h"
#include "app/print/program_lists.h"
#include "app/print/unit_page.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_types.h"
#include "core/project/card_views.h"
#include "support/pdf.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// An empty first cell shows as a leading semicolon, so a row without a channel still differs from
// a row with fewer cells.
QStringList Joined(const ListRows& rows) {
    QStringList texts;
    for (const QStringList& row : rows)
        texts << row.join(';');
    return texts;
}

// The channel comes by value, yet the writes land in the card, because ChannelFields refers to the
// card's own fields. A frequency has no decimal point of its own: 4712 prints as 471,2 on a TV
// output, 8750 as 87,50 on an FM output.
void Tune(ChannelFields channel, const QString& program, const QString& name, int frequency) {
    channel.programName.Set(program);
    channel.channelName.Set(name);
    channel.inputFrequency = Bcd4::FromInt(1234);
    channel.outputFrequency = Bcd4::FromInt(frequency);
}

// A sheet of the canvas's own size that keeps where the middle of each text is drawn.
class SheetRecorder : public PrintTarget, public QPaintDevice {
public:
    struct Placed {
        QString text;
        int middle;
    };

    QPaintDevice& Device() override { return *this; }
    bool NewPage() override { return true; }
    bool HasFailed() const override { return false; }
    void SetDocumentName(const QString&) override {}
    QPaintEngine* paintEngine() const override { return &engine_; }

    // The boxes drawn between these two edges, from the top.
    std::vector<QRect> BoxesBetween(int left, int right) const {
        // QRect::right() is left + width - 1, so the edges 200 and 399 mean a box that is 200
        // wide.
        std::vector<QRect> between;
        std::ranges::copy_if(engine_.boxes, std::back_inserter(between),
                             [&](const QRect& box) { return box.left() == left && box.right() == right; });
        // Sorted by the top edge, so that front() and back() are the highest and the lowest box
        // whatever the order of drawing was.
        std::ranges::sort(between, {}, &QRect::top);
        return between;
    }

    // The text has to equal a drawn item as a whole; the first match counts, and null means that
    // it was not drawn. The pointer leads into a vector, so it does not hold once more text is
    // drawn.
    const Placed* Find(const QString& text) const {
        const auto found = std::ranges::find(engine_.placed, text, &Placed::text);
        return found == engine_.placed.end() ? nullptr : &*found;
    }

protected:
    // At 254 dots per inch a unit is a tenth of a millimetre, hence the sizes in millimetres are
    // the canvas sizes divided by ten. The pixel ratios need cases of their own, since the default
    // would report 254 for them too.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return PrintCanvas::kWidth;
        case PdmHeight: return PrintCanvas::kHeight;
        case PdmWidthMM: return PrintCanvas::kWidth / 10;
        case PdmHeightMM: return PrintCanvas::kHeight / 10;
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 254;  // dots per inch: one a tenth of a millimetre
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // With all features claimed, QPainter passes shapes and texts on together with their
        // transform instead of emulating what is missing. The engine then has to apply the
        // transform itself.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override {
            // Other changes of state arrive here as well; the transform is taken when its flag is
            // set and holds until the next such change.
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
        }
        // Catches rectangles given in whole coordinates. One given as QRectF goes to the other
        // overload and is not kept.
        void drawRects(const QRect* rects, int count) override {
            for (const QRect& rect : std::span(rects, count))
                boxes.push_back(transform_.mapRect(rect));
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            // The point is the left end of the baseline. Half the item's width, scaled by the
            // horizontal factor m11, leads to the middle: a text 80 wide that starts at 100 with
            // factor 1 has its middle at 140.
            const QPointF left = transform_.map(at);
            placed.push_back({item.text(), qRound(left.x() + transform_.m11() * item.width() / 2)});
        }

        std::vector<Placed> placed;
        std::vector<QRect> boxes;

    private:
        QTransform transform_;
    };

    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // painter changes the engine.
    mutable Engine engine_;
};

class PrintoutTest : public UiFixture {
protected:
    // Channel A carries "First" on K 21, channel B "Second" on S 5 from input 3.
    CardRecord& Plug(CardTypeCode type, SlotId slot = {}) {
        AddCard(slot, type);
        // The whole record is cleared first, so a test can plug one type after another into the
        // same slot without names or flags of the last one. The stream record is not cleared here;
        // FillStream() overwrites just the fields it sets.
        CardRecord& card = project.Card(slot) = {};
        card.cardType = type;
        // An FM output of 107,90 MHz is stored as 790, since four digits leave no room for the
        // hundred. Channel B's 8750 stays below it and reads 87,50.
        Tune(card[Channel::A], "First", "K 21", HasFmOutput(type) ? 790 : 4712);
        Tune(card[Channel::B], "Second", "S 5", HasFmOutput(type) ? 8750 : 1332);
        // Counted from zero: the 2 is printed as input 3, as in "Second [3(B)]".
        card.inputSelectB = 2;
        if (IsStreamCard(type))
            FillStream(project.Stream(slot));
        if (IsMultiProgramFmCard(type))
            FillFmPrograms(card.As<FmView>());
        return card;
    }

    // Output 2 is on, and takes input 2 from SAT input 7; output 3 is off.
    static void FillStream(CardStreamRecord& stream) {
        // Outputs and inputs count from zero here, so index 2 is the third output and CardInput 1
        // the second input, printed as "In2". Output index 3 is left alone and prints as "--- off
        // ---".
        stream.output[2].flags.Set(OutputFlag::Active);
        stream.inputFlags[2].SetField(InputFlag::CardInput, 1);
        stream.tuning[1].source.SetField(InputSourceField::SatInput, 7);
        stream.tuning[2].name.Set("Third");
        stream.extensionInput[2].frequency = Bcd4::FromInt(950);
        stream.extensionNames[2].channelName.Set("K 30");
        stream.extensionOutput[2].frequency = Bcd4::FromInt(5460);
        stream.extensionOutput[2].modulation.SetCode(ModulationCode::Qam256);
        // Differs from the 546,0 MHz of the extension output on purpose of the checks: card 149
        // prints that one, cards 198 and 200 print this 543,2 MHz, so a mix-up of the two sources
        // shows.
        stream.transcoder.outputs[2].pictureCarrier = Bcd4::FromInt(5432);
        for (const int output : {0, 2}) {
            stream.transcoder.decoders[output].serviceName.Set("News");
            // Output 0 gets selection 1 and output 2 gets 1 + 2 / 2 = 2, which print as "[A]" and
            // "[B]". The decoder of output 3 is not set and prints as "[9]".
            stream.transcoder.decoders[output].flags.SetField(TcDecoderFlag::InputSelection, 1 + output / 2);
        }
    }

    static void FillFmPrograms(FmView& view) {
        for (int program = 0; program < kMaxFmPrograms; ++program) {
            view.names[program].Set(QString("Radio %1").arg(program));
            // Program 0 stores 0, which the radio list reads as 100,00 MHz; the others get 9001,
            // 9002 and so on, read as 90,01 and 90,02.
            view.programs[program].outputFrequency = Bcd4::FromInt(program == 0 ? 0 : 9000 + program);
        }
        view.programs[1].flags.Set(FmProgramFlag::SwitchedOff);
    }

    // Reads the first slot of the first unit. A card line without content comes out as ";;;", so
    // an empty line in the table is checked too.
    QString Lines() const {
        QStringList texts;
        for (const CardLine& line : CardLines(project, {}))
            texts << QStringList{line.program, line.satIf, line.modulation, line.output}.join(';');
        return texts.join('\n');
    }

    // The dialog starts with the analog, digital and radio lists ticked.
    QStringList Print(const QString& file, const QStringList& toggled,
                      const QString& firstUnit = "No Printing") {
        // The target file and the handler have to be in place before PrintCommand() runs, because
        // the dialog is worked from within that call. Clicking a box flips it: naming "analog"
        // takes that list out, naming "cam" puts that one in.
        prompter.PrintTo(folder.Path(file));
        const NextDialog user([&](QDialog& dialog) {
            for (const QString& box : toggled)
                Click(dialog, box);
            Choose(dialog, "firstUnit", firstUnit);
            Snapshot(dialog, "print_selection");
            Click(dialog, "ok");
        });
        PrintCommand(context, nullptr);
        return PdfPages(folder.Path(file));
    }
};

TEST_F(PrintoutTest, AnalogListTakesTheAnalogOutputsOfEachFamily) {
    // Output A has no service name and is listed as "unknown", not under its program name "First".
    // The lower frequency, 133,2, comes first although it belongs to channel B.
    Plug(209).As<DvbPalView>().serviceNameB.Set("Sport");
    EXPECT_THAT(Joined(AnalogProgramRows(project)),
                ElementsAre("S 5   | 133,2;Sport", "K 21 | 471,2;unknown"));

    // With channel B off, what remains is output A and the third output, both named after the
    // service "News" of their decoders.
    Plug(198).flagsB.Set(ChannelFlag::SwitchedOff);
    EXPECT_THAT(Joined(AnalogProgramRows(project)), ElementsAre("K 21 | 471,2;News", "K 30 | 543,2;News"));

    Plug(160).flagsB.Set(ChannelFlag::VisionCarrier);
    EXPECT_THAT(Joined(AnalogProgramRows(project)), ElementsAre("S 5   | 133,2;Second"));

    CardRecord& quad = Plug(88);
    // With "FM" as its channel name, "First" is missing from the analog rows. The second program
    // of channel B has a name but no channel; it keeps its row with an empty first cell, ahead of
    // the tuned ones.
    quad.channelNameA.Set("FM");
    quad.streamNamesB[0].Set("No channel yet");
    EXPECT_THAT(Joined(AnalogProgramRows(project)), ElementsAre(";No channel yet", "S 5   | 133,2;Second"));
}

TEST_F(PrintoutTest, DigitalListNamesTheServicesOrSaysThatNoneAreKnown) {
    // An output without known services gives two rows, its program name and "No program info!".
    // Type 149 has two such outputs, so the text is expected twice.
    const std::pair<CardTypeCode, QString> cases[] = {
        {96, "One,Two"},
        {112, "Second,No program info!,One,Two"},
        {122, "Second,First"},
        {144, "Second,One,Two"},
        {149, "Second,No program info!,One,Two,Third,No program info!"},
        {109, "One,Two"},
        {160, "Second,One"},
        {80, ""},
    };
    for (const auto& [type, expected] : cases) {
        CardRecord& card = Plug(type);
        card.streamNamesA[0].Set("One");
        // Index 8 is the last of the nine names of a stream, so both ends of the array are read.
        card.streamNamesA[8].Set("Two");
        QStringList names;
        for (const QStringList& row : DigitalProgramRows(project))
            names << row[1];
        // The order is left open, but repeated names have to appear as often as listed. Skipping
        // empty parts turns the "" of type 80 into no names at all instead of one empty name.
        EXPECT_THAT(names, testing::UnorderedElementsAreArray(expected.split(',', Qt::SkipEmptyParts)))
            << int{type};
    }
}

// The stored digits would sort wrongly: 0 and 790 are less than 8750, yet they mean 100,00 and
// 107,90 MHz and belong at the end. Program 1 of the first card is switched off and has no row.
TEST_F(PrintoutTest, RadioListIsSortedByTheWholeFrequency) {
    Plug(162);
    Plug(102, {0, 1}).As<DvbPalView>().serviceNameA.Set("Decoded");
    Plug(81, {0, 2}).programNameA.Clear();
    EXPECT_THAT(
        Joined(RadioProgramRows(project)),
        ElementsAre("87,50;Second", "90,02;Radio 2", "90,03;Radio 3", "100,00;Radio 0", "107,90;Decoded"));
}

TEST_F(PrintoutTest, CamListEndsACardAtServiceZeroAndSkipsOtherCards) {
    for (const auto& [slot, type] : {std::pair(SlotId{1, 2}, 249), {{1, 3}, 248}}) {
        Plug(type, slot);
        CamInfoRecord& services = project.Stream(slot).camInfo;
        // Service 1 keeps the identifier zero and ends the list, so service 2 behind it has no row
        // though it is filled. The card of type 248 gets the same data and gives no row either.
        services[0] = services[2] = {.output = 0x21, .tsId = 1025, .onId = 1, .serviceId = 28006};
        services[0].serviceName.Set("Movies");
    }
    EXPECT_THAT(Joined(CamServiceRows(project)), ElementsAre("1.;2 / 3 (CAM B);Movies;1025;1;28006"));

    // The same row with hexadecimal identifiers of four digits: 1025 is 0401 and 28006 is 6D66.
    project.hexDisplay = true;
    const QStringList pages = Print("cam.pdf", {"analog", "digital", "radio", "cam"});
    EXPECT_THAT(pages.join("").toStdString(), HasSubstr("(ID-Format: hexadecimal)\n"
                                                        "No. Unit / Card Program name TS-ID ON-ID Serv.-ID\n"
                                                        "1. 2 / 3 (CAM B) Movies 0401 0001 6D66"));
}

// Every unit of the block is read, in use or not, with all eight slots but on a Solis (one) and a Duett
// (two): a Pikko shows what its slots 6 to 8 kept from another type.
TEST_F(PrintoutTest, ListsReadEverySlotThatTheUnitsTypeCanHold) {
    project.projectData.unitCount = 3;
    project.baseUnits[0].unitType = BaseUnitType::Pikko;
    project.baseUnits[1].unitType = BaseUnitType::Solis;
    project.baseUnits[2].unitType = BaseUnitType::Duett;
    const std::pair<SlotId, const char*> radios[] = {{{0, 7}, "Pikko 8"}, {{1, 0}, "Solis 1"},
                                                     {{1, 1}, "Solis 2"}, {{2, 1}, "Duett 2"},
                                                     {{2, 2}, "Duett 3"}, {{19, 7}, "Spare 8"}};
    // Each slot gets the next whole megahertz, from 88 for "Pikko 8" to 93 for "Spare 8". The gaps
    // at 90 and 92 in the expected rows are the second slot of the Solis and the third of the
    // Duett. "Spare 8" is in unit 20, far behind the unit count of 3.
    for (int megahertz = 88; const auto& [slot, name] : radios) {
        CardRecord& card = project.Card(slot);
        card.cardType = 81;
        card.programNameA.Set(name);
        card.outputFrequencyA = Bcd4::FromInt(megahertz++ * 100);
        card.flagsB.Set(ChannelFlag::SwitchedOff);
    }
    EXPECT_THAT(Joined(RadioProgramRows(project)),
                ElementsAre("88,00;Pikko 8", "89,00;Solis 1", "91,00;Duett 2", "93,00;Spare 8"));

    // The first number of the card column is the bus address, not the place of the unit: unit 1
    // with address 4 and slot index 5 print as "4 / 6".
    project.projectData.busAddress[0] = 4;
    project.Card({0, 5}).cardType = 249;
    project.Stream({0, 5}).camInfo[0] = {.output = 0, .tsId = 1, .onId = 2, .serviceId = 3};
    project.Stream({0, 5}).camInfo[0].serviceName.Set("Pay");
    EXPECT_THAT(Joined(CamServiceRows(project)), ElementsAre("1.;4 / 6 (CAM A);Pay;1;2;3"));
}

TEST_F(PrintoutTest, LcnListKeepsTheFilesOrderAndGoesOnBehindAnEmptyName) {
    AddController(BusControllerType::Kobo3);
    project.projectPath = folder.Path("head.ksx");
    // The table belongs to the project by name, head.lcn beside head.ksx. It does not exist yet,
    // and since no other list is ticked, no page comes out.
    EXPECT_TRUE(Print("lcn.pdf", {"analog", "digital", "radio", "lcn"}).isEmpty());
    EXPECT_THAT(prompter.Shown(), ElementsAre("No LCN-Informations were found!"));

    QString table = "[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n0500;1;1;6d66;1;\r\n";
    for (int lcn = 1; lcn < 120; ++lcn)
        table += QString::asprintf("%04d;1;1;6d66;1;Program %d\r\n", lcn, lcn);
    WriteFile("head.lcn", table.toStdString());
    const QStringList pages = Print("lcn.pdf", {"analog", "digital", "radio", "lcn"});
    ASSERT_EQ(pages.size(), 2);
    // A page has two columns of 45 entries. The left one holds 500 and then 1 to 44, so 45 stands
    // beside 500 and 46 beside 1. The 120 entries fill one page of 90 and put 30 on the second.
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("500 45 Program 45\n1 Program 1 46 Program 46"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("119 Program 119\nSeite 2 von 2"));
}

TEST(LcnPrintList, ReadsEachTableLineWithTheFilesLineForm) {
    struct Case {
        std::string file;
        std::vector<std::pair<int, QString>> entries;
    };
    // The first two files name the same service, 28006 and 6d66, once in each form, and have to
    // give the same entry. The last file has no table section and gives no entries.
    const Case cases[] = {
        {"[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n0001;1;1;28006;1;Program 1\r\n", {{1, "Program 1"}}},
        {"[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n0001;1;1;6d66;1;Program 1\r\n", {{1, "Program 1"}}},
        // Nine characters are no entry, ten are.
        {"[LCN-Tab]\r\n3;1;1;1;1\r\n4;1;1;1;1;\r\n", {{4, ""}}},
        // A field that doesn't match ends the line's reading: the entry keeps its number, not the name.
        {"[LCN-Tab]\r\n7;1;1;1;AB\r\n8;1;1;1;1;Eight\r\n", {{7, ""}, {8, "Eight"}}},
        {"[LCN-Tab]\r\nnot a number;Name\r\n", {{0, ""}}},
        // Hexadecimal identifiers don't match the decimal form; a short keeps 16 bits.
        {"[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n9;1;1;6d66;1;Nine\r\n-1;1;1;1;1;Last\r\n",
         {{9, ""}, {65535, "Last"}}},
        // Names are cut at 64 characters.
        {"[LCN-Tab]\r\n5;1;1;1;1;" + std::string(70, 'N') + "\r\n", {{5, QString(64, 'N')}}},
        {"[ID-Format]\r\nhex\r\n", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        std::vector<std::pair<int, QString>> read;
        for (const LcnPrintEntry& entry : ReadLcnPrintList(AsBytes(test.file)))
            read.emplace_back(entry.lcn, entry.name);
        EXPECT_EQ(read, test.entries);
    }
}

TEST_F(PrintoutTest, CardLinesFollowTheCardType) {
    // The input digits 1234 print as 1.234, 123,4 or 12,34 depending on the type. The third output
    // comes from different parts of the stream record: type 149 prints 546,0 MHz from the
    // extension output, type 200 prints 543,2 MHz from the transcoder, and type 193 prints the
    // name and input alone.
    const std::pair<CardTypeCode, const char*> cases[] = {
        {80, "First [1(A)];1.234;PAL;471,2 MHz - K 21\nSecond [3(B)];1.234;PAL;133,2 MHz - S 5"},
        {76, "First [Terr][1];123,45;PAL;471,2 MHz - K 21\n;;;"},
        {84, "First [Terr][1];12,34;FM;107,90 MHz\nSecond [Terr][3];12,34;FM;87,50 MHz"},
        {111, "First [AV];----;DVB-T;471,2 MHz - K 21\n;;;"},
        {223, "First [DVB-T];123,4;----;ASI\nSecond [DVB-T];123,4;----;ASI"},
        {131,
         "First [1(A)]-> Radio 0;1.234;FM;107,90 MHz\nSecond [3(B)]-> Radio 1;1.234;FM;87,50 MHz\n"
         "-> Radio 2;;FM;90,02 MHz\n-> Radio 3;;FM;90,03 MHz"},
        {162,
         "Radio 0;12,34;FM;107,90 MHz\nRadio 1;100,00;FM;--- off ---\n"
         "Radio 2;12,34;FM;90,02 MHz\nRadio 3;100,00;FM;90,03 MHz"},
        {149,
         "First [0(In1)];1.234;QPSK;471,2 MHz - K 21\nSecond [0(In1)];1.234;QPSK;133,2 MHz - S 5\n"
         "Third [7(In2)];950;256QAM;546,0 MHz - K 30\n [0(In1)];000;QPSK;--- off ---"},
        {193,
         "First [0(In1)];1.234;QPSK;471,2 MHz - K 21\nSecond [0(In1)];1.234;QPSK;133,2 MHz - S 5\n"
         "Third [7(In2)];;;\n [0(In1)];;;"},
        {198,
         "First [1(A)]-[A]>News;1.234;PAL;471,2 MHz - K 21\nSecond [3(B)];1.234;PAL;133,2 MHz - S 5\n"
         "[B]>News;;PAL;543,2 MHz - K 30\n[9]>;;PAL;--- off ---"},
        {200,
         "First [0(In1)]-[A]>News;1.234;PAL;471,2 MHz - K 21\nSecond [0(In1)];1.234;PAL;133,2 MHz - S 5\n"
         "Third [7(In2)]-[B]>News;950;PAL;543,2 MHz - K 30\n [0(In1)]-[9]>;000;PAL;--- off ---"},
    };
    for (const auto& [type, expected] : cases) {
        // Each type goes into the same slot, the one that Lines() reads, and replaces the card
        // before it.
        Plug(type);
        EXPECT_EQ(Lines(), expected) << int{type};
    }
}

TEST_F(PrintoutTest, CardLinesFollowTheCardsSettings) {
    CardRecord& converter = Plug(212);
    // With this flag the line of channel B names channel A's program and "Kanal A" as its input,
    // in place of "Second [3(B)]"; the service behind the arrow stays that of B.
    converter.flagsB.Set(kUsesStreamOfChannelA);
    converter.As<DvbPalView>().serviceNameB.Set("Sport");
    EXPECT_EQ(CardLines(project, {})[1].program, "First [Kanal A]-> Sport");

    Plug(104).As<DvbPalView>().serviceNameA.Set("Sport");
    EXPECT_EQ(Lines(), "First [1(A)];1.234;PAL;471,2 MHz - K 21\nStream-> Sport;;;");

    // Code 7 has no name to print, so the modulation cell of the second line is expected empty.
    Plug(249).modulationB.SetField(ModulationField::Code, 7);
    auto& modules = project.Stream({}).mode.input;
    modules[0].SetMode(InputMode::Asi);
    modules[1].SetMode(InputMode::MultiStandard);
    // An input set to DVB-T2 is labelled "DVB-T" as well, and its 1234 reads as 123,4. The ASI
    // input has no frequency and shows dashes.
    modules[1].SetStandard(InputStandardCode::DvbT2);
    EXPECT_EQ(Lines(), "First [ASI];----;QPSK;471,2 MHz - K 21\nSecond [DVB-T];123,4;;133,2 MHz - S 5");

    CardRecord& quad = Plug(88);
    // The second programs take their names from the first stream name of each channel. "Door" was
    // given neither frequency nor channel and prints "000,0 MHz - " with nothing behind the dash,
    // while "Yard" is switched off and shows that instead.
    quad.streamNamesA[0].Set("Door");
    quad.streamNamesB[0].Set("Yard");
    quad.As<QuadAvView>().secondB.flags.Set(ChannelFlag::SwitchedOff);
    project.baseUnits[0].unitType = BaseUnitType::Duett;
    EXPECT_EQ(Lines(),
              "First;----;PAL;471,2 MHz - K 21\nDoor;----;PAL;000,0 MHz - \n"
              "Second [AV];----;PAL;133,2 MHz - S 5\nYard [AV];----;PAL;--- off ---");
}

TEST_F(PrintoutTest, NinetyOneServicesTakeTwoPagesAndEmptyListsAreReported) {
    for (int service = 0; service < 91; ++service) {
        // Nine services a card: number 90 is the last of the tenth card, and number 91 stands
        // alone on the eleventh. Plug() clears the card, so it may run just at the first service
        // of each.
        const SlotId slot = kEverySlot[service / 9];
        if (service % 9 == 0)
            Plug(96, slot);
        project.Card(slot).streamNamesA[service % 9].Set(QString("Service %1").arg(service + 1));
    }
    const QStringList pages = Print("digital.pdf", {});
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith("Channel overview\nDigital programs") &&
                pages[0].contains("Seite 1 von 2"));
    EXPECT_EQ(pages[0].count("Service "), 90);
    EXPECT_TRUE(pages[1].contains("K 21 | 471,2 Service 91"));
    // All three lists are ticked. The two empty ones are reported and the digital one is still
    // printed.
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("No analog programs were assigned!", "No radio programs were assigned!"));
}

// A first unit after the last still goes to the print dialog, and to a job without pages, which prints no
// sheet; only nothing chosen at all ends before the dialog.
TEST_F(PrintoutTest, AUnitRangeThatIsEmptyStillGoesToThePrintDialog) {
    AddUnit();
    AddUnit();
    const auto print = [&](const QString& file, const QString& first) {
        prompter.PrintTo(folder.Path(file));
        const NextDialog user([&](QDialog& dialog) {
            for (const char* box : {"analog", "digital", "radio"})
                Click(dialog, box);
            Choose(dialog, "firstUnit", first);
            Choose(dialog, "lastUnit", "1. Base-unit");
            Click(dialog, "ok");
        });
        PrintCommand(context, nullptr);
        // The document name tells whether the command got as far as setting up the print job.
        return prompter.printer->Printer().docName() == "Druck";
    };
    EXPECT_FALSE(print("nothing.pdf", "No Printing"));
    EXPECT_TRUE(print("empty.pdf", "2. Base-unit"));
    EXPECT_THAT(PdfPages(folder.Path("empty.pdf")), testing::IsEmpty());  // not even a blank sheet
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
}

TEST_F(PrintoutTest, PrintsEveryCardTypeAndTheListsGoOnOverPages) {
    // One card of each type, in the order of the type table, so that the index of a type also
    // gives its slot. The sub-code is set afterwards because Plug() clears the record.
    for (int index = 0; const CardTypeEntry& entry : CardTypes())
        Plug(entry.code, kEverySlot[index++]).typeSubCode = entry.subCode;
    // Units count from zero, so UnitCount() as an index means the unit behind the last one. The
    // range is worked out once, before the first Plug() in the loop.
    for (const SlotId slot : project.SlotsOf(project.UnitCount()))
        Plug(200, slot);

    const QStringList pages = Print("all.pdf", {}, "1. Base-unit");
    EXPECT_EQ(pages.filter("Analog programs").size(), 2);
    EXPECT_TRUE(pages.first().contains("Analog programs"));
    EXPECT_EQ(pages.filter("Radio programs").size(), 1);
    const QStringList unitPages = pages.filter("System overview");
    ASSERT_EQ(unitPages.size(), project.UnitCount());
    // The unit page follows from the index: with eight slots a unit, type 17 is on page 17 / 8 =
    // 2, the third one. simplified() reduces runs of spaces in the name to one before the
    // comparison.
    for (int index = 1; index < kCardTypeCount; ++index)
        EXPECT_TRUE(unitPages[index / kSlotsPerUnit].contains(CardTypes()[index].Name().simplified()))
            << index;
    // The last slot holds a card of type 200 whose fourth output is off, so the table ends with
    // that text right above the footer.
    EXPECT_TRUE(unitPages.last().contains("--- off ---\nPrinted on"));
}

TEST_F(PrintoutTest, UnitPageShowsTheInputsAndSlotsOfItsType) {
    for (const auto type :
         {BaseUnitType::Lisse, BaseUnitType::Pikko, BaseUnitType::Duett, BaseUnitType::Solis}) {
        AddUnit(type);
        for (SatInputRecord& input : project.baseUnits[project.UnitCount() - 1].satInput) {
            input.satelliteName.Set("Astra");
            input.bandCode = BandCode::VerticalLow;
            input.lncFrequency.Set("9750");
        }
    }
    Plug(112);
    // An input named "open" prints its number alone, as the "2" in the expected text. Input 4
    // without an LNC frequency keeps the unit, "low MHz".
    project.baseUnits[0].satInput[1].satelliteName.Set("open");
    project.baseUnits[0].satInput[3].lncFrequency.Clear();
    project.baseUnits[1].SetLncPower(true);
    // The bytes print as their hexadecimal digits, 0x02 and 0x15 as "02.15".
    project.baseUnitInfo[0].version = {0x02, 0x15};
    project.projectData.busSystemPresent = 1;
    project.projectData.name1.Set("Hotel");
    project.projectData.street.Set("Ring 1");
    project.projectData.city.Set("Köln");
    project.projectPath = "/projects/Anlage1.ksx";

    const QStringList pages = Print("units.pdf", {"analog", "digital", "radio"}, "1. Base-unit");
    ASSERT_EQ(pages.size(), 4);
    // Each text is paired with the index of its page, which is the order in which the units were
    // added. The line breaks inside the texts check what follows what, such as the card table
    // starting right after input 2 of the Solis.
    const std::pair<int, const char*> texts[] = {
        {0, "1. Unit Lisse - Version 02.15 (Bus address: 1)"},
        {0,
         "1 Astra vertical / low 9750 MHz\n2\n3 Astra vertical / low 9750 MHz\n4 Astra vertical / low MHz\n"},
        {0, "9750 MHz\n15\n16\n"},
        {0,
         "8. unplugged\nProject: Hotel\nAddress: Ring 1 / Köln\nPrinted on 2024.03.15 Project File: Anlage1"},
        {1, "LNC-Power for X/Y inputs: ON"},
        {1, "5. unplugged\nProject"},
        {2, "2-B Astra vertical / low 9750 MHz\nLNC-Power for input 1-A: OFF"},
        {3, "2 Astra vertical / low 9750 MHz\nNr."},
    };
    for (const auto& [page, text] : texts)
        EXPECT_THAT(pages[page].toStdString(), HasSubstr(text));
}

// The input column: the heading's cell and one cell an input, each a line high.
TEST_F(PrintoutTest, TheInputColumnHasACellForEachInputOfTheUnit) {
    for (const auto& [type, cells] : {std::pair{BaseUnitType::Pikko, 4},
                                      {BaseUnitType::Duett, 4},
                                      {BaseUnitType::Solis, 16},
                                      {BaseUnitType::Lisse, 16}}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Each round starts without units, so that index 0 below is the unit of the type under
        // test.
        project.ResetProjectData();
        AddUnit(type);
        SheetRecorder sheet;
        PrintCanvas canvas(sheet);
        PrintSystemConfiguration(canvas, context, 0);
        ASSERT_TRUE(canvas.Finish());
        const std::vector<QRect> boxes = sheet.BoxesBetween(200, 399);
        // The heading's cell is the one extra box. From its top to the top of the last cell there
        // are as many steps of 50 units as inputs: 4 * 50 = 200 for a Pikko, 800 for a Lisse.
        ASSERT_EQ(std::ssize(boxes), 1 + cells);
        EXPECT_EQ(boxes.back().top() - boxes.front().top(), cells * 50);
    }
}

TEST_F(PrintoutTest, TheCardTableHeadingsStandWhereTheirColumnsWantThem) {
    AddUnit(BaseUnitType::Lisse);
    SheetRecorder sheet;
    PrintCanvas canvas(sheet);
    PrintSystemConfiguration(canvas, context, 0);
    // The page is finished before the recorder is asked, so that everything drawn is in it.
    ASSERT_TRUE(canvas.Finish());

    for (const auto& [heading, middle] : {std::pair{"Nr.", 250},
                                          {"Card type", 475},
                                          {"Program name [Input]", 950},
                                          {"SAT-IF", 1340},
                                          {"Mod.", 1500},
                                          {"RF-Freq. - Chan.", 1740}}) {
        const SheetRecorder::Placed* placed = sheet.Find(heading);
        ASSERT_TRUE(placed) << heading;
        // One unit of tolerance, a tenth of a millimetre, takes up the rounding of the text width
        // and of the middle.
        EXPECT_NEAR(placed->middle, middle, 1) << heading;
    }
    // The unit stands under its heading and shares the middle of "SAT-IF".
    EXPECT_NEAR(sheet.Find("[MHz]")->middle, 1340, 1);
}

}  // namespace
}  // namespace nexo
