/*
 * Builds the dialog for one transcoder output and moves values between its controls and the
 * output's decoder record. The constructor makes the groups, then ShowDecoderOptions fills them
 * from the record; StoreDecoderOptions goes the other way. Switches such as the ticker boxes run
 * RefreshDecoderOptions, which stores and then shows, so that the record decides what is enabled.
 * The time source belongs to the card and is shared by its outputs. Copying to other outputs or
 * cards stores first and then works on the project's records.
 */
#include "cards/quadtc/decoder_options_dialog.h"

#include "cards/quadtc/decoder_options.h"
#include "cards/window/value_fields.h"
#include "core/exchange/sequences/card_sequence.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/project/number_text.h"
#include "ui/busy_guard.h"
#include "ui/label.h"

namespace nexo {
namespace {

using enum TcDecoderFlag;

// These decode the first stream type of each list only; the others, 206 among them, choose theirs.
constexpr CardTypeSet HasFixedStreamTypes{{198, 201}};

// CheckTestLineNumber spells these numbers out in its message, so the list and that text have to
// change together.
constexpr std::array kAllowedTestLines{17, 18, 22, 329, 330, 331, 335};
// The position here is shared with testLines_ and kTcTestLineFlags: the third name labels the
// third flag and the third stored line number.
constexpr std::array kTestLineNames{"CCIR 17 in line",  "CCIR 18 in line", "CCIR 330 in line",
                                    "CCIR 331 in line", "Ramp in line",    "SIN X/X in line"};
// Each code stands at the position of its item in the chroma shift list: code 10 is found at
// position 5, which is 2px right.
constexpr std::array kChromaShiftCodes{5, 3, 1, 0, 9, 10, 11};  // three pixels left to three right
constexpr int kChromaShiftOff = 3;                              // the item of code 0
// The range of the year lists. A stored year outside it has no item, so ShowTime falls back to the
// first one, 2013.
constexpr int kFirstYear = 2013;
constexpr int kLastYear = 2029;
constexpr int kDefaultErrorDelayItem = 1;  // 10 seconds
// The delay list has twelve items of this step, 5 to 60 seconds. An item becomes (item + 1) * 5
// seconds, and seconds become item (seconds - 1) / 5.
constexpr int kDelayStep = 5;              // seconds

// Speed codes, item by item: "none", "slow", "normal", "fast" on the two-output cards, else without "none".
constexpr std::array kConvertingSpeeds{0, 2, 5, 9};
// Without "none" each speed sits one item earlier: item 1 is code 6 here, but code 2 in the list
// above.
constexpr std::array kOtherSpeeds{3, 6, 9};

// An untouched record shows these.
constexpr int kDefaultSpeedItem = 1;
// Indexed by layer in the order text, border, background, like the record's own arrays; the values
// are positions in the name lists below.
constexpr std::array<int, 3> kDefaultColours{2, 0, 1};         // white text, black border, grey background
constexpr std::array<int, 3> kDefaultTransparencies{4, 4, 3};  // solid, solid, 75%

// The record stores the position in this list, and ColourOf uses it as an index into
// kTickerColours, so the order is part of the stored data.
const QStringList kColourNames{"black", "grey", "white", "red",     "yellow",
                               "green", "cyan", "blue",  "mangenta"};
// Stored by position as well, so inserting a name would change what existing records mean.
const QStringList kTransparencyNames{"transparent", "25%", "50%", "75%", "solid"};
// ShowTime and StoreTime go by the item, which counts from 0, so March is item 2 here and month 3
// in the record.
const QStringList kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void FillOsdColourCombo(QComboBox* combo) {
    Fill(combo, Numbered(kColourNames));
}

void FillOsdTransparencyCombo(QComboBox* combo) {
    Fill(combo, Numbered(kTransparencyNames));
}

// Each item carries its number as data, so the text can be padded freely: with "%02d" the minute 5
// reads 05 and still has the value 5. The format has to take exactly one int.
QComboBox* NumberCombo(const QString& name, int first, int last, const char* format) {
    Choices choices;
    for (int number = first; number <= last; ++number)
        choices.emplace_back(QString::asprintf(format, number), number);
    return MakeCombo(name, choices);
}

// An item of the list, or the first when it has none for the value.
void SelectOrFirst(QComboBox* combo, int item) {
    combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : 0);
}

// An empty list or no selection counts as item 0, so callers need no test of their own for -1.
int SelectedItem(const QComboBox* combo) {
    return std::max(combo->currentIndex(), 0);
}

// The item of an index that the record holds; an index beyond the list shows no item, and is kept.
void SelectItemOrNone(QComboBox* combo, int item) {
    combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
}

// The counterpart of SelectItemOrNone when storing. A stored 7 in a list of five shows no item,
// gives index -1 here and so comes back as 7 instead of being overwritten.
int ItemOr(const QComboBox* combo, int stored) {
    return combo->currentIndex() >= 0 ? combo->currentIndex() : stored;
}

// The number that an edit starts with counts ("12g" is 12, or 0x12 in hexadecimal); an empty edit, or one
// that starts with no number, leaves the field as it is.
template <typename Field>
void StoreNumber(const QLineEdit* edit, IdBase base, Field& field) {
    if (const std::optional<std::uint16_t> value = ParseId(edit->text(), base))
        field = *value;
}

// The clamp matters because a colour beyond the list is kept in the record: a stored 12 gives the
// sample the colour at index 8.
QColor ColourOf(int index) {
    return QColor::fromRgb(static_cast<QRgb>(kTickerColours[std::clamp(index, 0, 8)]));
}

}  // namespace

// The decoder record and the card's time source are bound as references into the project, so
// whatever the dialog stores is in the project at once. The output indexes the decoders directly
// and has to be in range before the dialog is made.
Karte_Quad_TC_Options::Karte_Quad_TC_Options(Context& context, SlotId slot, int output, QWidget* parent)
    : Dialog({}, parent),
      context_(context),
      slot_(slot),
      output_(output),
      type_(context.project.TypeOf(slot)),
      record_(context.project.Stream(slot).transcoder.decoders[output]),
      cardTimeSource_(context.project.Stream(slot).transcoder.TimeSource()) {
    // Two-output cards name their outputs by letter alone. On the others two outputs share a
    // letter: output 2 gets B and 2 % 2 + 1, that is B1.
    const QString name = ConvertsPictures()
                             ? QString(QChar('A' + output))
                             : QString("%1%2").arg(QChar(output < 2 ? 'A' : 'B')).arg(output % 2 + 1);
    setWindowTitle("Options - Output " + name);
    const CardStreamRecord& stream = context.project.Stream(slot);
    // Collected before the groups are built, since the manual selection and the time source list
    // are made from it. The numbers count from 1, which leaves 0 free for "Off".
    for (int input = 0; input < (IsFourInputTcCard(type_) ? 4 : 2); ++input) {
        if (stream.inputFlags[input].Has(InputFlag::Active))
            inputsInUse_.push_back(input + 1);
    }

    Body().addLayout(Row({Column({Row({MakeDataServices(), MakeTestLines()}),
                                  Row({MakeManualSelection(), MakeExpertSettings()}), kStretch}),
                          Column({MakeTicker(), MakeErrorTicker(), MakeParameters(), kStretch})}));
    AddButton("copyOptions", "Copy options", [this] { CopyOptions(); });
    AddCloseButton("&Close");
    // Comes last because it touches controls of every group.
    ShowDecoderOptions();
}

QWidget* Karte_Quad_TC_Options::MakeDataServices() {
    vps_ = MakeCheckBox("vps", "VPS");
    cni_ = MakeEdit("cniCode", 4);
    // The code can be edited only while it is fixed. This box enables the edit directly and does
    // not go through the record, so the other fields stay as typed.
    fixedCni_ =
        MakeCheckBox("fixedCni", "CNI-Code fiexed:", [this] { cni_->setEnabled(fixedCni_->isChecked()); });
    teletext_ = MakeCheckBox("teletext", "Teletext");
    // The fourth item changes its text with the card but keeps its place: the record stores the
    // item number, 3 in both cases.
    QStringList modes{"Auto Mode", "Decoder Format", "4:3 Format",
                      ConvertsPictures() ? "fixed converted" : "16:9 Format", "Off"};
    wss_ = MakeCombo("wss", Numbered(modes));
    QFormLayout* form = Form({{"WSS-Signal:", wss_}});
    // On the other cards conversion_ stays null, and both showing and storing skip it.
    if (ConvertsPictures()) {
        conversion_ = MakeCombo("conversion", Numbered({"letterbox 16:9", "letterbox 14:9", "anamorph"}));
        AddFormRow(form, {"Video 16:9->4:3 Conversion:", conversion_});
    }
    return Group("Data services", Column({vps_, Row({fixedCni_, cni_}), teletext_, form}));
}

QWidget* Karte_Quad_TC_Options::MakeTestLines() {
    auto* grid = new QGridLayout;
    for (int line = 0; line < std::ssize(testLines_); ++line) {
        TestLine& testLine = testLines_[line];
        testLine.line = MakeEdit(QString("testLine%1").arg(line), 3);
        // The handler keeps a reference to the array element, which lives in the dialog itself and
        // does not move, so it stays valid while the dialog is in use.
        testLine.on = MakeCheckBox(QString("testLineOn%1").arg(line), kTestLineNames[line],
                                   [&testLine] { testLine.line->setEnabled(testLine.on->isChecked()); });
        grid->addWidget(testLine.on, line, 0);
        grid->addWidget(testLine.line, line, 1);
    }
    return Group("Test lines", grid);
}

QWidget* Karte_Quad_TC_Options::MakeExpertSettings() {
    // Without this group videoFilter_ stays null, and that pointer is what showing and storing
    // test before they touch either list.
    if (!ConvertsPictures())
        return nullptr;
    videoFilter_ = MakeCombo("videoFilter", Numbered({"Off", "1", "2", "3"}));
    chromaShift_ = MakeCombo("chromaShift", Numbered({"3px left", "2px left", "1px left", "Off", "1px right",
                                                      "2px right", "3px right"}));
    return Group("Expert settings", Form({{"Video filter:", videoFilter_}, {"Chroma Shift:", chromaShift_}}));
}

QWidget* Karte_Quad_TC_Options::MakeManualSelection() {
    // The item value is the input number, with 0 for "Off". Inputs that are not active get no
    // item, so with inputs A and C in use the values are 0, 1 and 3.
    Choices inputs{{"Off", 0}};
    for (const int input : inputsInUse_)
        inputs.emplace_back(QString("Input %1").arg(QChar('A' + input - 1)), input);
    manualSelection_ = MakeCombo("manualSelection", inputs, [this] { RefreshDecoderOptions(); });
    videoPid_ = MakeEdit("videoPid", 4);
    // Stored by text and not by position, so these names are what the record has to contain for
    // the item to be found again.
    videoType_ = MakeCombo("videoType", Numbered({"mpeg2", "h264"}));
    for (int audio = 0; audio < 2; ++audio) {
        audioPids_[audio] = MakeEdit(QString("audioPid%1").arg(audio + 1), 4);
        audioTypes_[audio] =
            MakeCombo(QString("audioType%1").arg(audio + 1), Numbered({"mpg", "aac", "ac3"}));
    }
    pcrPid_ = MakeEdit("pcrPid", 4);
    teletextPid_ = MakeEdit("teletextPid", 4);
    QFormLayout* form = Form({
        {"Video PID:", Panel("videoRow", Row({videoPid_, videoType_}))},
        {"1. Audio PID:", Panel("audio1Row", Row({audioPids_[0], audioTypes_[0]}))},
        {"2. Audio PID:", Panel("audio2Row", Row({audioPids_[1], audioTypes_[1]}))},
        {"PCR PID:", pcrPid_},
        {"Teletext PID:", teletextPid_},
    });
    return Group("Manual program selection", Column({manualSelection_, form}));
}

Karte_Quad_TC_Options::TickerTimeCombos Karte_Quad_TC_Options::MakeTimeCombos(const QString& name) {
    TickerTimeCombos combos{
        NumberCombo(name + "Day", 1, 31, "%d."), MakeCombo(name + "Month", Numbered(kMonths, 1)),
        NumberCombo(name + "Year", kFirstYear, kLastYear, "%d"), NumberCombo(name + "Hour", 0, 23, "%02d"),
        NumberCombo(name + "Minute", 0, 59, "%02d")};
    return combos;
}

QWidget* Karte_Quad_TC_Options::MakeTicker() {
    ticker_ = MakeCheckBox("tickerActive", "Text active", [this] { RefreshDecoderOptions(); });
    timeControlled_ = MakeCheckBox("timeControlled", "time controlled", [this] { RefreshDecoderOptions(); });
    // There is no "Off" here, so the list is empty when no input is active; showing then selects
    // nothing and storing falls back to input 1.
    Choices sources;
    for (const int input : inputsInUse_)
        sources.emplace_back(QString("Input %1").arg(QChar('A' + input - 1)), input);
    timeSource_ = MakeCombo("timeSource", sources, [this] { OnTimeSourceChanged(); });
    readTime_ =
        MakeButton("readTimeInformation", "Read time information", [this] { OnReadTimeInformation(); });
    start_ = MakeTimeCombos("start");
    end_ = MakeTimeCombos("end");
    period_ = MakeEdit("tickerPeriod", 3);
    duration_ = MakeEdit("tickerDuration", 3);
    tickerText_ = MakeEdit("tickerText", 127);
    tickerText_->setMinimumWidth(tickerText_->fontMetrics().horizontalAdvance(QString(30, 'x')));
    const auto timeRow = [](const QString& name, const TickerTimeCombos& combos) {
        return Panel(name,
                     Row({combos.day, combos.month, combos.year, combos.hour, combos.minute, kStretch}));
    };
    QFormLayout* form = Form({
        {"Time source:", Panel("timeSourceRow", Row({timeSource_, readTime_}))},
        {"Start:", timeRow("startRow", start_)},
        {"End:", timeRow("endRow", end_)},
        {"Show ticker every", Panel("periodRow", Row({period_, new TextLabel("minutes for"), duration_,
                                                      new TextLabel("minutes. (0 = no interval)")}))},
        {"Text:", tickerText_},
    });
    return Group("OSD ticker", Column({Row({ticker_, timeControlled_, kStretch}), form}));
}

QWidget* Karte_Quad_TC_Options::MakeErrorTicker() {
    errorTicker_ = MakeCheckBox("errorTickerActive", "Text active", [this] { RefreshDecoderOptions(); });
    // The numbers 1 to 12 just create the items; their texts are replaced at once by 5 to 60
    // seconds.
    errorDelay_ = NumberCombo("errorTickerDelay", 1, 12, "%d");
    for (int item = 0; item < errorDelay_->count(); ++item)
        errorDelay_->setItemText(item, QString("%1 seconds").arg((item + 1) * kDelayStep));
    errorText_ = MakeEdit("errorTickerText", 127);
    return Group("Error OSD ticker",
                 Column({errorTicker_, Form({{"Show delayed by", errorDelay_}, {"Text:", errorText_}})}));
}

QWidget* Karte_Quad_TC_Options::MakeParameters() {
    direction_ = {MakeRadioButton("directionLeftToRight", "L --> R"),
                  MakeRadioButton("directionRightToLeft", "R --> L")};
    position_ =
        MakeCombo("tickerPosition", Numbered({"top", "centre top", "centre", "centre bottom", "bottom"}));
    QStringList speeds{"slow", "normal", "fast"};
    // The extra first item moves the others up by one, in step with kConvertingSpeeds.
    if (ConvertsPictures())
        speeds.prepend("none");
    speed_ = MakeCombo("tickerSpeed", Numbered(speeds));
    const std::array<QString, 3> layers{"Text", "Border", "Background"};
    auto* look = new QGridLayout;
    look->addWidget(new TextLabel("Colours -->"), 1, 0);
    look->addWidget(new TextLabel("Transparency -->"), 2, 0);
    // One column for each layer, its colour above its transparency. The layer number is also the
    // index into the record's arrays.
    for (int layer = 0; layer < 3; ++layer) {
        look->addWidget(new TextLabel(layers[layer]), 0, layer + 1);
        colours_[layer] = MakeCombo("colour" + layers[layer], {}, [this] { RefreshDecoderOptions(); });
        FillOsdColourCombo(colours_[layer]);
        transparencies_[layer] = MakeCombo("transparency" + layers[layer]);
        FillOsdTransparencyCombo(transparencies_[layer]);
        look->addWidget(colours_[layer], 1, layer + 1);
        look->addWidget(transparencies_[layer], 2, layer + 1);
    }
    Choices borders{{"none", 0}};
    // With "none" at item 0, item and width are the same number, which lets the record be shown
    // and stored by item.
    for (int width = 1; width <= (ConvertsPictures() ? 3 : 10); ++width)
        borders.emplace_back(QString("Line width %1").arg(width), width);
    border_ = MakeCombo("borderThickness", borders);
    sample_ = new CLabel("  Sample text ");
    sample_->setObjectName("sampleText");
    sample_->SetFontBold(true);
    // Both tickers use these settings, so ShowDecoderOptions enables them together when either
    // ticker is on.
    parameterControls_ = {direction_[0], direction_[1], position_, speed_, border_};
    for (int layer = 0; layer < 3; ++layer)
        parameterControls_.insert(parameterControls_.end(), {colours_[layer], transparencies_[layer]});
    QFormLayout* form = Form({
        {"Reading direction:", Panel("directionRow", Row({direction_[0], direction_[1], kStretch}))},
        {"Position:", position_},
        {"Speed:", speed_},
        {"Border:", border_},
        {"Display of selected colours:", sample_},
    });
    return Group("Parameters", Column({form, look}));
}

// Fills the controls from the record and derives from its flags which of them are enabled. It also
// writes to the record in two cases: time control is cleared when the ticker is off, and an
// untouched record gets its default text and background colours. Edits that are not stored yet are
// replaced here, so RefreshDecoderOptions stores first.
void Karte_Quad_TC_Options::ShowDecoderOptions() {
    const Flags<TcDecoderFlag>& flags = record_.flags;
    vps_->setChecked(flags.Has(Vps));
    fixedCni_->setChecked(flags.Has(FixedCni));
    cni_->setEnabled(flags.Has(FixedCni));
    // At least three hexadecimal digits: 0x2A is shown as 02a, and StoreNumber reads it back in
    // the same base.
    cni_->setText(QString::asprintf("%.3x", unsigned{record_.cniCode}));
    teletext_->setChecked(flags.Has(Teletext));
    SelectItemOrNone(wss_, record_.pictureFormat.Field(TcPictureField::Wss));
    if (conversion_)
        SelectItemOrNone(conversion_, record_.pictureFormat.Field(TcPictureField::Conversion));

    for (int line = 0; line < std::ssize(testLines_); ++line) {
        const bool on = flags.Has(kTcTestLineFlags[line]);
        testLines_[line].on->setChecked(on);
        testLines_[line].line->setEnabled(on);
        testLines_[line].line->setText(QString::number(record_.testLines[line]));
    }
    if (videoFilter_) {
        SelectItemOrNone(videoFilter_, record_.quality.Field(TcQualityField::VideoFilter));
        // Turns the code into its position: 9 is found at 4, which is 1px right. A code that is
        // not in the table is shown as "Off".
        const auto code =
            std::ranges::find(kChromaShiftCodes, record_.quality.Field(TcQualityField::ChromaShift));
        chromaShift_->setCurrentIndex(code == kChromaShiftCodes.end() || *code == 0
                                          ? kChromaShiftOff
                                          : static_cast<int>(code - kChromaShiftCodes.begin()));
    }

    const bool pidMode = flags.Has(PidMode);
    // Outside PID mode the list shows "Off" even if the record holds an input, because the program
    // selection uses the same field. An input that is no longer active has no item and ends up at
    // "Off" as well.
    if (!pidMode || !SelectValue(manualSelection_, flags.Field(InputSelection)))
        manualSelection_->setCurrentIndex(0);
    for (QWidget* control : std::initializer_list<QWidget*>{videoPid_, audioPids_[0], audioPids_[1], pcrPid_,
                                                            teletextPid_, videoType_, audioTypes_[0]})
        control->setEnabled(pidMode);
    // Has to follow the loop above, which would otherwise enable both lists again in PID mode.
    if (HasFixedStreamTypes(type_)) {
        videoType_->setEnabled(false);
        audioTypes_[0]->setEnabled(false);
        videoType_->setCurrentIndex(0);
        audioTypes_[0]->setCurrentIndex(0);
    } else {
        // findText gives -1 for a type that the list lacks, and SelectOrFirst turns that into the
        // first item.
        SelectOrFirst(videoType_, videoType_->findText(record_.videoPidType.Text()));
        SelectOrFirst(audioTypes_[0], audioTypes_[0]->findText(record_.audioPidTypes[0].Text()));
    }
    // The second audio type cannot be chosen on any card; StoreDecoderOptions writes the first
    // item for it.
    audioTypes_[1]->setEnabled(false);
    audioTypes_[1]->setCurrentIndex(0);
    videoPid_->setText(FormatHex4(record_.videoPid));
    for (int audio = 0; audio < 2; ++audio)
        audioPids_[audio]->setText(FormatHex4(record_.audioPids[audio]));
    pcrPid_->setText(FormatHex4(record_.pcrPid));
    teletextPid_->setText(FormatHex4(record_.teletextPid));

    const bool tickerOn = flags.Has(Ticker);
    // Time control goes with the ticker, so it is cleared in the record before the box and the
    // time fields are set from it.
    if (!tickerOn && record_.flags.Has(TickerByTimer))
        record_.flags.Set(TickerByTimer, false);
    ticker_->setChecked(tickerOn);
    tickerText_->setEnabled(tickerOn);
    timeControlled_->setEnabled(tickerOn);
    const bool timed = record_.flags.Has(TickerByTimer);
    timeControlled_->setChecked(timed);
    for (QWidget* control : std::initializer_list<QWidget*>{
             timeSource_, readTime_, period_, duration_, start_.day, start_.month, start_.year, start_.hour,
             start_.minute, end_.day, end_.month, end_.year, end_.hour, end_.minute})
        control->setEnabled(timed);
    period_->setText(QString::number(record_.tickerPeriod));
    duration_->setText(QString::number(record_.tickerDuration));
    // An empty list is left alone. A stored source that is no longer active shows the first input
    // in use.
    if (timeSource_->count() > 0 && !SelectValue(timeSource_, cardTimeSource_))
        timeSource_->setCurrentIndex(0);
    ShowTime(start_, record_.tickerStart);
    ShowTime(end_, record_.tickerEnd);
    tickerText_->setText(record_.tickerText.Text());

    const bool errorOn = flags.Has(ErrorTicker);
    errorTicker_->setChecked(errorOn);
    errorDelay_->setEnabled(errorOn);
    errorText_->setEnabled(errorOn);
    // Rounds up to the next step: 10 gives (10 - 1) / 5 = 1, the item for 10 seconds, and 11 gives
    // 2, the item for 15. Zero counts as not set and shows 10 seconds; the formula alone would
    // give item 0, 5 seconds.
    SelectItemOrNone(errorDelay_, record_.errorTickerDelay == 0
                                      ? kDefaultErrorDelayItem
                                      : (record_.errorTickerDelay - 1) / kDelayStep);
    errorText_->setText(record_.errorTickerText.Text());

    for (QWidget* control : parameterControls_)
        control->setEnabled(tickerOn || errorOn);
    sample_->setVisible(tickerOn || errorOn);
    // Values other than 1 count as left to right.
    direction_[record_.tickerDirection == 1 ? 1 : 0]->setChecked(true);
    SelectItemOrNone(position_, record_.tickerPosition);

    // Speed 0 alone does not mean untouched, because on two-output cards it is the code of "none";
    // the text and background colours must be 0 as well.
    const bool untouched = record_.tickerSpeed == 0 && record_.tickerColours[kTickerText] == 0 &&
                           record_.tickerColours[kTickerBackground] == 0;
    if (untouched) {
        speed_->setCurrentIndex(kDefaultSpeedItem);
        for (int layer = 0; layer < 3; ++layer) {
            colours_[layer]->setCurrentIndex(kDefaultColours[layer]);
            transparencies_[layer]->setCurrentIndex(kDefaultTransparencies[layer]);
        }
        border_->setCurrentIndex(0);
        // With these two in the record, the test above no longer takes it for untouched. The other
        // defaults are in the controls and reach the record with the next store.
        record_.tickerColours[kTickerText] = static_cast<Byte>(kDefaultColours[kTickerText]);
        record_.tickerColours[kTickerBackground] = static_cast<Byte>(kDefaultColours[kTickerBackground]);
    } else {
        const std::span<const int> codes =
            ConvertsPictures() ? std::span<const int>(kConvertingSpeeds) : std::span<const int>(kOtherSpeeds);
        // A code that is not in the card's list is shown as "normal", which is item 2 where "none"
        // comes first and item 1 otherwise. Code 9 is "fast" on both kinds of card, at position 3
        // or 2.
        const auto code = std::ranges::find(codes, record_.tickerSpeed);
        const int normal = ConvertsPictures() ? 2 : 1;
        speed_->setCurrentIndex(code == codes.end() ? normal : static_cast<int>(code - codes.begin()));
        for (int layer = 0; layer < 3; ++layer) {
            SelectItemOrNone(colours_[layer], record_.tickerColours[layer]);
            SelectItemOrNone(transparencies_[layer], record_.tickerTransparencies[layer]);
        }
        SelectItemOrNone(border_, record_.borderThickness);
    }
    // The sample follows the lists, or the stored index where a list shows no item; ColourOf
    // brings that into range.
    sample_->SetBkColor(
        ColourOf(ItemOr(colours_[kTickerBackground], record_.tickerColours[kTickerBackground])));
    sample_->SetTextColor(ColourOf(ItemOr(colours_[kTickerText], record_.tickerColours[kTickerText])));
}

// A time of all zeros comes out as 1 Jan 2013, 00:00: for day and month 0 - 1 is no item, and
// findData gives -1 for the missing year. The year is searched by value because its items start at
// 2013.
void Karte_Quad_TC_Options::ShowTime(const TickerTimeCombos& combos, const TcTickerTime& time) {
    SelectOrFirst(combos.day, time.day - 1);
    SelectOrFirst(combos.month, time.month - 1);
    SelectOrFirst(combos.year, combos.year->findData(int{time.year}));
    SelectOrFirst(combos.hour, time.hour);
    SelectOrFirst(combos.minute, time.minute);
}

// Undoes the offsets of ShowTime: item 0 is day 1 or month 1, while hours and minutes equal their
// item numbers. The year comes from the item's value.
void Karte_Quad_TC_Options::StoreTime(const TickerTimeCombos& combos, TcTickerTime& time) {
    time.day = static_cast<Byte>(SelectedItem(combos.day) + 1);
    time.month = static_cast<Byte>(SelectedItem(combos.month) + 1);
    time.year = static_cast<std::uint16_t>(SelectedValue(combos.year).value_or(kFirstYear));
    time.hour = static_cast<Byte>(SelectedItem(combos.hour));
    time.minute = static_cast<Byte>(SelectedItem(combos.minute));
}

// The edit is parsed as in StoreNumber, so the number checked here is the one that would be
// stored. An empty edit fails like a number outside the list.
bool Karte_Quad_TC_Options::CheckTestLineNumber(const QLineEdit* edit) {
    const std::optional<std::uint16_t> line = ParseId(edit->text(), IdBase::Decimal);
    if (line && std::ranges::count(kAllowedTestLines, int{*line}) > 0)
        return true;
    context_.prompter.Inform(
        "The test lines could only be inserted in the\nfollowing lines: 17, 18, 22, 329, 330, "
        "331, 335!\n\nPlease check your inputs!",
        "Information (Test lines)");
    return false;
}

// Rebuilds the record's options from the controls. It returns false only when a ticked test line
// has a number that is not allowed; the check runs before the first write, so the record is then
// unchanged, and it stops at the first such line, so the user gets one message.
bool Karte_Quad_TC_Options::StoreDecoderOptions(bool checkTestLines) {
    if (checkTestLines) {
        for (const TestLine& testLine : testLines_) {
            if (testLine.on->isChecked() && !CheckTestLineNumber(testLine.line))
                return false;
        }
    }
    TcDecoderOptionRecord& record = record_;
    // The flags start empty and are put back one by one, so a flag that is neither in kKept nor
    // set below is cleared by every store. A new option needs a place in one of the two.
    Flags<TcDecoderFlag> flags;
    // What the program selection chose stays: the input, the CAM and whether subtitles are on.
    constexpr auto kKept = static_cast<std::uint32_t>(InputSelection) |
                           static_cast<std::uint32_t>(CamSelection) | static_cast<std::uint32_t>(Subtitles);
    flags.SetRaw(record.flags.Raw() & kKept);
    flags.Set(Vps, vps_->isChecked());
    flags.Set(FixedCni, fixedCni_->isChecked());
    flags.Set(Teletext, teletext_->isChecked());
    for (int line = 0; line < std::ssize(testLines_); ++line)
        flags.Set(kTcTestLineFlags[line], testLines_[line].on->isChecked());
    StoreNumber(cni_, IdBase::Hex, record.cniCode);

    // Built in a fresh value while the record still has the old one, because ItemOr needs the old
    // field for a list that shows no item.
    Flags<TcPictureField> picture;
    picture.SetField(TcPictureField::Wss, ItemOr(wss_, record.pictureFormat.Field(TcPictureField::Wss)));
    if (conversion_)
        picture.SetField(TcPictureField::Conversion,
                         ItemOr(conversion_, record.pictureFormat.Field(TcPictureField::Conversion)));
    record.pictureFormat = picture;
    // The number of an unticked line is not taken over; the record keeps the one it had for when
    // the line is ticked again.
    for (int line = 0; line < std::ssize(testLines_); ++line) {
        if (testLines_[line].on->isChecked())
            StoreNumber(testLines_[line].line, IdBase::Decimal, record.testLines[line]);
    }
    if (videoFilter_) {
        Flags<TcQualityField> quality;
        quality.SetField(TcQualityField::VideoFilter,
                         ItemOr(videoFilter_, record.quality.Field(TcQualityField::VideoFilter)));
        // Back from item to code: item 6, 3px right, writes 11, and item 3 writes 0.
        quality.SetField(TcQualityField::ChromaShift, kChromaShiftCodes[SelectedItem(chromaShift_)]);
        record.quality = quality;
    }
    // With "Off", PidMode stays cleared and the input kept from the old flags remains, so the
    // program selection does not lose it. A chosen input replaces that field.
    if (const int input = SelectedValue(manualSelection_).value_or(0); input > 0) {
        flags.Set(PidMode);
        flags.SetField(InputSelection, input);
    }
    record.videoPidType.Set(videoType_->currentText());
    record.audioPidTypes[0].Set(audioTypes_[0]->currentText());
    // Taken by position and not from the selection, since this list is disabled.
    record.audioPidTypes[1].Set(audioTypes_[1]->itemText(0));
    StoreNumber(videoPid_, IdBase::Hex, record.videoPid);
    for (int audio = 0; audio < 2; ++audio)
        StoreNumber(audioPids_[audio], IdBase::Hex, record.audioPids[audio]);
    StoreNumber(pcrPid_, IdBase::Hex, record.pcrPid);
    StoreNumber(teletextPid_, IdBase::Hex, record.teletextPid);
    flags.Set(Ticker, ticker_->isChecked());
    flags.Set(TickerByTimer, timeControlled_->isChecked());
    StoreNumber(period_, IdBase::Decimal, record.tickerPeriod);
    StoreNumber(duration_, IdBase::Decimal, record.tickerDuration);
    // One value for the whole card: storing this output sets the source for the others too. With
    // no active input the list is empty and the value becomes 1.
    cardTimeSource_ = static_cast<Byte>(SelectedValue(timeSource_).value_or(1));
    StoreTime(start_, record.tickerStart);
    StoreTime(end_, record.tickerEnd);
    record.tickerText.Set(tickerText_->text());
    flags.Set(ErrorTicker, errorTicker_->isChecked());
    // Item 1 writes (1 + 1) * 5 = 10. A delay beyond the list, such as 70, shows no item and is
    // left as it is.
    if (errorDelay_->currentIndex() >= 0)
        record.errorTickerDelay = static_cast<std::uint16_t>((errorDelay_->currentIndex() + 1) * kDelayStep);
    record.errorTickerText.Set(errorText_->text());
    record.tickerDirection = direction_[1]->isChecked() ? 1 : 0;
    record.tickerPosition = static_cast<Byte>(ItemOr(position_, record.tickerPosition));
    const std::span<const int> codes =
        ConvertsPictures() ? std::span<const int>(kConvertingSpeeds) : std::span<const int>(kOtherSpeeds);
    // The same item means different codes: item 2 is "normal", code 5, on a two-output card and
    // "fast", code 9, on the others. The limit keeps the index inside the table in use.
    record.tickerSpeed =
        static_cast<Byte>(codes[std::min<std::size_t>(SelectedItem(speed_), codes.size() - 1)]);
    for (int layer = 0; layer < 3; ++layer) {
        record.tickerColours[layer] = static_cast<Byte>(ItemOr(colours_[layer], record.tickerColours[layer]));
        record.tickerTransparencies[layer] =
            static_cast<Byte>(ItemOr(transparencies_[layer], record.tickerTransparencies[layer]));
    }
    record.borderThickness = static_cast<Byte>(ItemOr(border_, record.borderThickness));
    record.flags = flags;
    return true;
}

// The order matters: showing first would replace fresh edits with the old record. The test lines
// are not checked here, so ticking a ticker box brings no message about a line number still being
// typed.
void Karte_Quad_TC_Options::RefreshDecoderOptions() {
    StoreDecoderOptions(false);
    ShowDecoderOptions();
}

bool Karte_Quad_TC_Options::Store() {
    return StoreDecoderOptions(true);
}

// Choosing the source that the card already has gives no message. A new one goes straight into the
// card's record and does not wait for a store.
void Karte_Quad_TC_Options::OnTimeSourceChanged() {
    const std::optional<int> input = SelectedValue(timeSource_);
    if (!input || *input == cardTimeSource_)
        return;
    context_.prompter.Inform(QString("The time source will be changed to program %1 for all 4 decoders!")
                                 .arg(QChar('A' + *input - 1)),
                             "Information!");
    cardTimeSource_ = static_cast<Byte>(*input);
}

void Karte_Quad_TC_Options::OnReadTimeInformation() {
    {
        // The inner block limits the busy state to the transfer: it has ended before the time is
        // shown or found missing, while a refusal is reported with it still in force.
        const BusyGuard guard(context_.busy);
        context_.link.unreportedStatus.reset();
        if (TransferCardXml(context_.link, slot_, XmlDirection::Read, {XmlSection::DecoderInfo, output_})
                .Failed()) {
            ReportRefusal(context_.link, slot_);
            return;
        }
    }
    // The time comes from the status of the unit that holds the card and is read after the
    // transfer. A date starting with a question mark counts as no time.
    const UnitStatusRecord& unit = context_.project.unitStatus[slot_.unit];
    if (unit.date.View().starts_with('?')) {
        context_.prompter.Inform("No time info present!", "Information");
        return;
    }
    context_.prompter.Inform(
        QString("Time base of the plug-in card: %1 - %2\n\nLast time synchronisation: %3 - %4")
            .arg(unit.date.Text(), unit.time.Text(), unit.lastSyncDate.Text(), unit.lastSyncTime.Text()),
        "Information");
}

// Asks two separate questions; the second comes even if the first is declined. Each copy stores
// with the test line check first, because copying reads the project's records and not the
// controls.
void Karte_Quad_TC_Options::CopyOptions() {
    if (context_.prompter.AskYesNo(
            "Copy the options of this output channel to all\nother output channels of this plug-in cards",
            "Copy options") &&
        StoreDecoderOptions(true)) {
        // One output goes to all the others of the card; the source itself is left out.
        for (int output = 0; output < kTcOutputs; ++output) {
            if (output != output_)
                CopyDecoderOptions(context_.project, {slot_, output}, {slot_, output_});
        }
        context_.prompter.Inform("Options copied succesfully!", "Information");
    }
    if (!context_.prompter.AskYesNo(
            "Copy the options of this plug-in card in all\nplug-in cards of the same type", "Copy options") ||
        !StoreDecoderOptions(true))
        return;
    const std::vector<SlotId> cards = CardsOfTheSameType(context_.project, slot_);
    for (const SlotId card : cards) {
        // Here each output goes to the one with the same number on the other card, output 1 to
        // output 1, so the outputs keep their differences.
        for (int output = 0; output < kTcOutputs; ++output)
            CopyDecoderOptions(context_.project, {card, output}, {slot_, output});
    }
    context_.prompter.Inform(cards.empty()
                                 ? QString("No plug-in cards of the same type found!")
                                 : QString("Options in %1 plug-in card[s] copied!").arg(cards.size()),
                             "Information");
}

}  // namespace nexo
