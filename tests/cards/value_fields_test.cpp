#include "cards/window/value_fields.h"

#include "support/ui_fixture.h"
#include "ui/card_combos.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 0};
constexpr std::uint16_t kOld = 0x1111;
constexpr int kRefused = -1;

// What a text stores, as the field's word: its high byte holds the first two digits (0x4740 is the bytes
// 40 47 of the record), or kRefused.
struct Case {
    const char* text;
    int word;
};

class ValueFields : public UiFixture {
protected:
    // A refusal shows one message and keeps the old value.
    void Check(Bcd4& field, const std::vector<Case>& cases,
               const std::function<bool(const QString&)>& store) {
        for (const auto& [text, word] : cases) {
            field = Bcd4::FromWord(kOld);
            prompter.messages.clear();
            EXPECT_EQ(store(text), word != kRefused) << text;
            EXPECT_EQ(field.Word(), word == kRefused ? kOld : word) << text;
            EXPECT_EQ(prompter.messages.size(), word == kRefused) << text;
        }
    }

    // What a page's binding does with a text of the kind: store what it gives, or tell why not.
    template <typename Value>
    bool Store(const TextKind<Value>& kind, const QString& text, Value& field) {
        Message refused;
        const std::optional<Value> value = kind.Accept(text, &refused);
        if (!value) {
            prompter.Show(refused);
            return false;
        }
        field = *value;
        return true;
    }

    CardRecord& card = project.Card(kSlot);
};

// Only five characters count. Below 100 MHz a digit beyond the tenths rounds; from 100 MHz on the digits
// typed are the field's, the comma left out, and further ones are cut.
TEST_F(ValueFields, Frequencies) {
    Bcd4& field = card.outputFrequencyA;
    Check(field,
          {{"474", 0x4740},
           {"474,0", 0x4740},
           {"474,05", 0x4740},
           {"474,09", 0x4740},
           {"474,", 0x4740},
           {"4740", 0x4740},
           {"8500", 0x8500},
           {"1000", 0x1000},
           {"0474", 0x0474},
           {"47405", 0x4740},
           {"+4745", 0x4745},
           {"474 MHz", 0x4740},
           {"858,25", 0x8582},
           {"85,24", 0x0852},
           {"85,25", 0x0853},
           {"85", 0x0850},
           {"48,2", 0x0482},
           {"47,5", 0x0475},
           {"99,96", 0x1000},
           {"999,99", 0x9999},
           {"85,2499", 0x0852},
           {"47x", 0x0470},
           {"", 0x0000},
           {"214748364,7", 0x2147},
           {"99999999999999999999,9", 0x9999},
           {"-5", kRefused},
           {"MHz", kRefused}},
          [&](const QString& text) { return Store(FrequencyText(), text, field); });
}

// The first four digits, the decimals cut.
TEST_F(ValueFields, SatIfFrequencies) {
    Bcd4& field = card.inputFrequencyA;
    Check(field,
          {{"950", 0x0950},
           {"1420,6", 0x1420},
           {"2150", 0x2150},
           {"0950", 0x0950},
           {"95", 0x0095},
           {"", 0x0000},
           {"12345", kRefused},
           {"-5", kRefused},
           {"Ku", kRefused},
           {"214748364,7", kRefused}},
          [&](const QString& text) { return Store(SatIfFrequencyText(), text, field); });
}

// From 100 MHz on the field drops the leading 1 and a further digit rounds; below it is cut. Typed without
// a comma, 1000 and more has lost its comma. Only six characters count.
TEST_F(ValueFields, FmFrequencies) {
    Bcd4& field = card.outputFrequencyA;
    Check(field,
          {{"87,5", 0x8750},
           {"9,5", 0x0950},
           {"107,50", 0x0750},
           {"104,505", 0x0450},
           {"104555", 0x0456},
           {"87,555", 0x8755},
           {"108", 0x0800},
           {"10450", 0x0450},
           {"104500", 0x0450},
           {"1045,5", 0x0455},
           {"", 0x0000},
           {"199,99", 0x9999},
           {"8750", kRefused},  // 875,0 MHz
           {"200", kRefused},
           {"-87,5", kRefused},
           {"FM", kRefused}},
          [&](const QString& text) { return Store(FrequencyText(FrequencyForm::Fm), text, field); });
}

// Two digits, a comma, two digits; three to five digits typed alone are the field's own, the comma left out.
TEST_F(ValueFields, InputSymbolRate) {
    Check(card.inputSymbolRateB,
          {{"27", 0x2700},
           {"6,9", 0x0690},
           {"27,5", 0x2750},
           {"27,505", 0x2750},
           {"27,509", 0x2750},
           {"5", 0x0500},
           {"150", 0x0150},
           {"100", 0x0100},
           {"2750", 0x2750},
           {"0,5", 0x0050},
           {"00,00", 0x0000},
           {"", 0x0000},
           {"100,5", kRefused},
           {"275050", kRefused},
           {"214748,3647", kRefused},
           {"x", kRefused}},
          [&](const QString& text) { return Store(InputSymbolRateText(), text, card.inputSymbolRateB); });
}

// The fifth digit goes into the high nibble of a byte of its own; further digits are cut.
TEST_F(ValueFields, InputSymbolRateWithItsFifthDigit) {
    card.cardType = 209;
    const struct {
        const char* text;
        Byte low, high, fifth;
    } cases[] = {{"27,505", 0x50, 0x27, 0x50},
                 {"27,5055", 0x50, 0x27, 0x50},
                 {"27505", 0x50, 0x27, 0x50},
                 {"6,9", 0x90, 0x06, 0x00},
                 {"150", 0x50, 0x01, 0x00}};
    for (const auto& [text, low, high, fifth] : cases) {
        FiveDigitSymbolRate rate;
        ASSERT_TRUE(Store(FiveDigitSymbolRateText(), text, rate)) << text;
        FiveDigitSymbolRateOf(card, Channel::A).set(rate);
        EXPECT_EQ(BytesOf(card)[40], low) << text;
        EXPECT_EQ(BytesOf(card)[41], high) << text;
        EXPECT_EQ(BytesOf(card)[44], fifth) << text;
    }
}

// An output without a program takes any rate that its field can hold, and refuses the others aloud.
TEST_F(ValueFields, OutputSymbolRateIsCheckedOnlyForAChannelWithAProgram) {
    const auto store = [&](const QString& text) {
        return Store(OutputSymbolRateText(project, kSlot, 1), text, card.outputSymbolRateB);
    };
    Check(card.outputSymbolRateB,
          {{"9,999", 0x9999},
           {"0,5", 0x0500},
           {"6900", 0x6900},
           {"6,9xy", 0x6900},
           {" 6,900 ", 0x6900},
           {"", 0x0000},
           {"69000", kRefused},
           {"6,9005", kRefused},
           {"6,900 MS/s", kRefused},
           {"10,31", kRefused},
           {"27,5", kRefused},
           {"x", kRefused}},
          store);
    EXPECT_EQ(prompter.messages.back().caption, "Error RF-Output B !");

    card.cardType = 149;
    card.programNameB.Set("ZDF Vision");
    Check(card.outputSymbolRateB,
          {{"6,900", 0x6900},
           {"6,9", 0x6900},
           {"06,9", 0x6900},
           {"69", 0x6900},
           {"6,95", 0x6950},
           {"7,5", 0x7500},
           {"1", 0x1000},
           {"7,5009", kRefused},
           {"6,9005", kRefused},
           {"7,501", kRefused},
           {"0,999", kRefused},
           {"8,000", kRefused},
           {"10,31", kRefused},
           {"214748,3647", kRefused}},
          store);
    EXPECT_EQ(prompter.messages.back().caption, "Error RF-Output A2 !");
}

TEST_F(ValueFields, AsiRate) {
    for (const auto& [text, stored] : {Case{"38,", 38000},
                                       {"38", 38000},
                                       {"38,5", 38500},
                                       {"38,25", 38250},
                                       {"38,125", 38125},
                                       {"5,1239", 5123},
                                       {"100,000", 100000},
                                       {"auto", kOld},
                                       {"Auto", 0},
                                       {"fast", 0},
                                       {"100,001", kRefused},
                                       {"-1", kRefused},
                                       {"214748,3647", kRefused}}) {
        std::int32_t rate = kOld;
        EXPECT_EQ(LeavesAsiRate(text) || Store(AsiRateText(1), text, rate), stored != kRefused) << text;
        EXPECT_EQ(rate, stored == kRefused ? kOld : stored) << text;
    }
    EXPECT_EQ(prompter.messages.back().caption, "Output B (ASI)");
}

TEST(IdText, DigitsAtTheStartCountAndWrapAsTheField) {
    const struct {
        const char* text;
        IdBase base;
        std::optional<int> id;
    } cases[] = {
        {"4711", IdBase::Decimal, 4711}, {" 0123", IdBase::Decimal, 123}, {"12AB", IdBase::Decimal, 12},
        {"-1", IdBase::Decimal, 65535},  {"65536", IdBase::Decimal, 0},   {"1FFF", IdBase::Hex, 0x1FFF},
        {"0x12ab", IdBase::Hex, 0x12AB}, {"-1", IdBase::Hex, 0xFFFF},     {"-10", IdBase::Hex, 0xFFF0},
        {"+12", IdBase::Hex, 0x12},      {"", IdBase::Decimal, {}},       {"AB", IdBase::Decimal, {}},
        {"zz", IdBase::Hex, {}},         {"-", IdBase::Hex, {}},          {"- 1", IdBase::Hex, {}},
        {" -1", IdBase::Hex, 0xFFFF},
    };
    for (const auto& [text, base, id] : cases) {
        const std::optional<std::uint16_t> parsed = ParseId(text, base);
        EXPECT_EQ(parsed ? std::optional<int>(*parsed) : std::nullopt, id) << text;
    }
}

// Digits are read one by one, and only as many as a field can hold: a longer number is refused, the fields
// that read only their first characters aside.
TEST(LongTexts, NoNumberOverflows) {
    const QString nines(40, '9');
    const QString texts[] = {nines, nines + ",9", "4294967296", "2147483648,5", "-2147483649"};
    for (const QString& text : texts) {
        EXPECT_FALSE(ParseFrequency(text, FrequencyForm::Fm)) << text.toStdString();
        EXPECT_FALSE(ParseSatIfFrequency(text)) << text.toStdString();
        EXPECT_FALSE(ParseInputSymbolRate(text)) << text.toStdString();
        EXPECT_FALSE(ParseOutputSymbolRate(text)) << text.toStdString();
        EXPECT_FALSE(ParseAsiDataRate(text)) << text.toStdString();
        EXPECT_FALSE(FrequencyTextWithin(text, 470, 8700)) << text.toStdString();
    }
    // An output frequency reads its first five characters.
    EXPECT_EQ(ParseFrequency(nines), Bcd4::FromInt(9999));
    EXPECT_EQ(ParseFrequency("4294967296"), Bcd4::FromInt(4294));
    EXPECT_FALSE(ParseFrequency("-2147483649"));
    EXPECT_EQ(ParseId(nines, IdBase::Decimal), 0xFFFF);  // 10^40 - 1 wraps to it
}

// The value as typed is compared, before any rounding; only six characters count.
TEST(FrequencyRange, IsCheckedOnTheValueAsTyped) {
    const struct {
        const char* text;
        bool within;
    } cases[] = {{"47,0", true},   {"870,0", true},   {"870,001", true}, {"470", true},
                 {"46,95", false}, {"870,04", false}, {"46,9", false},   {"870,1", false},
                 {"", false},      {"-50", false},    {"x", false},      {"47.5", true}};
    for (const auto& [text, within] : cases)
        EXPECT_EQ(FrequencyTextWithin(text, 470, 8700), within) << text;
}

// A value that came from the card and that its text can't give back is kept, without a word, until its
// control is edited; one that the text shows exactly is stored as shown.
TEST_F(ValueFields, WhatItsTextCantShowIsKeptUntilEdited) {
    card.cardType = 149;
    card.programNameA.Set("ZDF Vision");
    const struct {
        const char* what;
        Bcd4 stored;
        std::function<TextKind<Bcd4>()> kind;
        bool kept;
    } cases[] = {
        {"a rate that the store refuses", Bcd4::FromInt(8000),
         [&] { return OutputSymbolRateText(project, kSlot, 0); }, true},
        {"a rate shown as the usual one", Bcd4(0x00, 0x50),
         [&] { return OutputSymbolRateText(project, kSlot, 0); }, false},
        {"a rate that was never set", Bcd4(), [&] { return OutputSymbolRateText(project, kSlot, 0); }, false},
        {"a rate shown exactly", Bcd4::FromInt(6875), [&] { return OutputSymbolRateText(project, kSlot, 0); },
         false},
        {"a frequency that is no BCD", Bcd4(0x4A, 0x70), [] { return FrequencyText(); }, true},
        {"an FM frequency that is no BCD", Bcd4(0x8A, 0x50), [] { return FrequencyText(FrequencyForm::Fm); },
         true},
        {"a SAT-IF frequency that is no BCD", Bcd4(0x0A, 0x50), [] { return SatIfFrequencyText(); }, true},
        {"a symbol rate that is no BCD", Bcd4(0x2A, 0x50), [] { return InputSymbolRateText(); }, true},
        {"a symbol rate below 1 MS/s", Bcd4(0x00, 0x50), [] { return InputSymbolRateText(); }, false},
        {"a frequency shown exactly", Bcd4::FromInt(4740), [] { return FrequencyText(); }, false},
    };
    for (const auto& [what, stored, kind, kept] : cases) {
        SCOPED_TRACE(what);
        QWidget window;
        QComboBox* combo = MakeCombo("combo");
        combo->setEditable(true);
        QLineEdit* edit = MakeEdit("edit", 9);
        window.setLayout(Form({{"Combo:", combo}, {"Edit:", edit}}));
        Bcd4 inCombo = stored;
        Bcd4 inEdit = stored;
        Bindings bindings;
        bindings.Bind(combo, inCombo, kind(), prompter);
        bindings.Bind(edit, inEdit, kind(), prompter);
        prompter.messages.clear();

        bindings.Load();
        ASSERT_TRUE(bindings.Store());
        EXPECT_TRUE(prompter.messages.empty());
        const std::optional<Bcd4> shown = kind().read(edit->text());
        ASSERT_TRUE(kept || shown);
        EXPECT_EQ(inEdit, kept ? stored : *shown);
        EXPECT_EQ(inCombo, kept ? stored : *shown);

        // Typing what is shown is an edit too.
        Type(window, "edit", edit->text());
        const std::optional<Bcd4> typed = kind().read(edit->text());
        EXPECT_EQ(bindings.Store(), typed.has_value());
        EXPECT_EQ(inEdit, typed.value_or(stored));
    }
}

// What each kind shows for a stored value, and what opening and closing a page stores of it, untouched:
// the stored bytes (low byte first, as in the record), the text, the bytes after the store.
TEST_F(ValueFields, EachKindShowsAStoredValueAndStoresWhatItShows) {
    card.cardType = 149;
    const struct {
        const char* what;
        std::function<TextKind<Bcd4>()> kind;
        Bcd4 stored;
        const char* shown;
        Bcd4 after;
    } cases[] = {
        {"output symbol rate", [&] { return OutputSymbolRateText(project, kSlot, 1); }, Bcd4(0x00, 0x00),
         "6,900", Bcd4(0x69, 0x00)},
        {"output symbol rate", [&] { return OutputSymbolRateText(project, kSlot, 1); }, Bcd4(0x00, 0x34),
         "6,900", Bcd4(0x69, 0x00)},
        {"output symbol rate", [&] { return OutputSymbolRateText(project, kSlot, 1); }, Bcd4(0x00, 0x50),
         "6,900", Bcd4(0x69, 0x00)},
        {"output symbol rate", [&] { return OutputSymbolRateText(project, kSlot, 1); }, Bcd4(0x00, 0x99),
         "6,900", Bcd4(0x69, 0x00)},
        {"output symbol rate", [&] { return OutputSymbolRateText(project, kSlot, 1); }, Bcd4(0x68, 0x75),
         "6,875", Bcd4(0x68, 0x75)},
        {"output symbol rate", [&] { return OutputSymbolRateText(project, kSlot, 1); }, Bcd4(0x80, 0x00),
         "8,000", Bcd4(0x80, 0x00)},
        {"output symbol rate as stored",
         [&] { return OutputSymbolRateText(project, kSlot, 1, LeadingZeros::ShowAsStored); },
         Bcd4(0x00, 0x34), "0,034", Bcd4(0x00, 0x34)},
        {"output symbol rate as stored",
         [&] { return OutputSymbolRateText(project, kSlot, 1, LeadingZeros::ShowAsStored); },
         Bcd4(0x00, 0x00), "0,000", Bcd4(0x00, 0x00)},
        {"frequency", [] { return FrequencyText(); }, Bcd4(0x47, 0x40), "474,0", Bcd4(0x47, 0x40)},
        {"frequency", [] { return FrequencyText(); }, Bcd4(0x05, 0x05), "050,5", Bcd4(0x05, 0x05)},
        {"FM frequency", [] { return FrequencyText(FrequencyForm::Fm); }, Bcd4(0x87, 0x50), "87,50",
         Bcd4(0x87, 0x50)},
        {"FM frequency", [] { return FrequencyText(FrequencyForm::Fm); }, Bcd4(0x04, 0x50), "104,50",
         Bcd4(0x04, 0x50)},
        {"SAT-IF frequency", [] { return SatIfFrequencyText(); }, Bcd4(0x09, 0x50), "950", Bcd4(0x09, 0x50)},
        {"SAT-IF frequency", [] { return SatIfFrequencyText(); }, Bcd4(0x14, 0x20), "1420", Bcd4(0x14, 0x20)},
        {"input symbol rate", [] { return InputSymbolRateText(); }, Bcd4(0x27, 0x50), "27,50",
         Bcd4(0x27, 0x50)},
        {"input symbol rate", [] { return InputSymbolRateText(); }, Bcd4(0x00, 0x50), "00,50",
         Bcd4(0x00, 0x50)},
        {"digits", [] { return BcdDigitsText(); }, Bcd4(0x69, 0x00), "6900", Bcd4(0x69, 0x00)},
    };
    for (const auto& [what, kind, stored, shown, after] : cases) {
        SCOPED_TRACE(testing::Message() << what << " " << sim::Hex(Bytes{stored.Low(), stored.High()}));
        QWidget window;
        QComboBox* combo = MakeCombo("combo");
        FillSymbolRateCombo(combo, SymbolRateSet::Fractions);
        QLineEdit* edit = MakeEdit("edit", 9);
        window.setLayout(Form({{"Combo:", combo}, {"Edit:", edit}}));
        Bcd4 inCombo = stored;
        Bcd4 inEdit = stored;
        Bindings bindings;
        bindings.Bind(combo, inCombo, kind(), prompter);
        bindings.Bind(edit, inEdit, kind(), prompter);
        bindings.Load();
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(combo->currentText(), shown);
        ASSERT_TRUE(bindings.Store());
        EXPECT_EQ(sim::Hex(Bytes{inEdit.Low(), inEdit.High()}), sim::Hex(Bytes{after.Low(), after.High()}));
        EXPECT_EQ(inCombo, after);
    }
}

// A list's choice of the item that it shows is an edit, and so is a text filled in for the user.
TEST_F(ValueFields, ChoosingOrFillingInIsAnEdit) {
    QWidget window;
    QComboBox* combo = MakeCombo("rate");
    FillSymbolRateCombo(combo, SymbolRateSet::Fractions);
    QLineEdit* edit = MakeEdit("frequency", 6);
    window.setLayout(Form({{"Rate:", combo}, {"Frequency:", edit}}));
    Bcd4 rate(0x00, 0x50);  // shows 6,900
    Bcd4 frequency(0x4A, 0x70);
    Bindings bindings;
    bindings.Bind(combo, rate, OutputSymbolRateText(project, kSlot, 0), prompter);
    bindings.Bind(edit, frequency, FrequencyText(), prompter);
    bindings.Load();
    ASSERT_EQ(combo->currentText(), "6,900");

    Choose(window, "rate", "6,900");
    edit->setText("306,0");
    ASSERT_TRUE(bindings.Store());
    EXPECT_EQ(rate.Word(), 0x6900);
    EXPECT_EQ(frequency.Word(), 0x3060);
}

// A refusal keeps the stored value and the user at the control, with what was typed.
TEST_F(ValueFields, ARefusedTextKeepsTheValueAndTheUserThere) {
    QWidget window;
    QLineEdit* edit = MakeEdit("frequency", 6);
    QLineEdit* other = MakeEdit("other", 6);
    window.setLayout(Form({{"Frequency:", edit}, {"Other:", other}}));
    window.show();
    Bcd4 frequency = Bcd4::FromInt(4740);
    Bindings bindings;
    bindings.Bind(edit, frequency, FrequencyText(), prompter);
    bindings.Load();
    other->setFocus();

    Type(window, "frequency", "MHz");
    EXPECT_FALSE(bindings.Store());
    EXPECT_EQ(frequency.Word(), 0x4740);
    EXPECT_EQ(edit->text(), "MHz");
    EXPECT_EQ(window.focusWidget(), edit);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.back().text, "The entered frequency is invalid!");
}

}  // namespace
}  // namespace nexo
