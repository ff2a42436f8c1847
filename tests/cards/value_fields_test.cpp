#include "cards/window/value_fields.h"

#include "support/fixture.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 0};
constexpr int kOld = 1111;
constexpr int kRefused = -1;

struct Case {
    const char* text;
    int stored;
};

class ValueFields : public Fixture {
protected:
    // A refusal shows one message and keeps the old value.
    void Check(Bcd4& field, const std::vector<Case>& cases,
               const std::function<bool(const QString&)>& store) {
        for (const auto& [text, stored] : cases) {
            field = Bcd4::FromInt(kOld);
            prompter.messages.clear();
            EXPECT_EQ(store(text), stored != kRefused) << text;
            EXPECT_EQ(field.ToInt(), stored == kRefused ? kOld : stored) << text;
            EXPECT_EQ(prompter.messages.size(), stored == kRefused) << text;
        }
    }

    CardRecord& card = project.Card(kSlot);
};

// Every kind rounds a digit beyond its field's last one, half up.
TEST_F(ValueFields, Frequencies) {
    Bcd4& field = card.outputFrequencyA;
    Check(field,
          {{"474", 4740},
           {"474,", 4740},
           {"474.04", 4740},
           {"474.05", 4741},
           {"85,26", 853},
           {"85,24", 852},
           {"999,94", 9999},
           {"", 0},
           {"999,95", kRefused},
           {"1000", kRefused},
           {"-5", kRefused},
           {"47x", kRefused}},
          [&](const QString& text) { return StoreBcdFrequency(prompter, text, field); });
    Check(field, {{"950", 950}, {"2150", 2150}, {"1420,5", 1421}, {"-5", kRefused}, {"10000", kRefused}},
          [&](const QString& text) { return StoreFrequencyField(prompter, text, field); });
}

// From 100 MHz on the field drops the leading 1. Typed without a comma, 1000 and more has lost its comma.
TEST_F(ValueFields, FmFrequencies) {
    Bcd4& field = card.outputFrequencyA;
    Check(field,
          {{"87,5", 8750},
           {"107,50", 750},
           {"104,505", 451},
           {"108", 800},
           {"10450", 450},
           {"104500", 450},
           {"8750", kRefused},  // 875,0 MHz
           {"1045,5", 455},
           {"", 0},
           {"199,99", 9999},
           {"200", kRefused},
           {"-87,5", kRefused},
           {"FM", kRefused}},
          [&](const QString& text) { return StoreBcdFrequency(prompter, text, field, FrequencyForm::Fm); });
}

TEST_F(ValueFields, InputSymbolRate) {
    Check(card.inputSymbolRateB,
          {{"27", 2700},
           {"6,9", 690},
           {"27,504", 2750},
           {"27,505", 2751},
           {"00,00", 0},
           {"99,995", kRefused},
           {"100", kRefused},
           {"0,5", kRefused}},
          [&](const QString& text) { return StoreInputSymbolRate(prompter, text, project, kSlot, 1); });

    card.cardType = 209;
    ASSERT_TRUE(StoreInputSymbolRate(prompter, "27,5055", project, kSlot, 0, FifthDigit::Kept));
    EXPECT_EQ(card.inputSymbolRateA.ToInt(), 2750);
    EXPECT_EQ(BytesOf(card)[44], 0x60);
}

// An output without a program takes any rate that its field can hold, and refuses the others aloud.
TEST_F(ValueFields, OutputSymbolRateIsCheckedOnlyForAChannelWithAProgram) {
    const auto store = [&](const QString& text) {
        return StoreOutputSymbolRate(prompter, text, project, kSlot, 1);
    };
    Check(card.outputSymbolRateB,
          {{"9,999", 9999}, {"0,5", 500}, {"10,31", kRefused}, {"27,5", kRefused}, {"x", kRefused}}, store);
    EXPECT_EQ(prompter.messages.back().caption, "Error RF-Output B !");

    card.cardType = 149;
    card.programNameB.Set("ZDF Vision");
    Check(card.outputSymbolRateB,
          {{"6,9", 6900},
           {"69", 6900},
           {"7,5", 7500},
           {"7,5004", 7500},
           {"7,501", kRefused},
           {"0,999", kRefused},
           {"10,31", kRefused},
           {"27,5", kRefused}},
          store);
    EXPECT_EQ(prompter.messages.back().caption, "Error RF-Output A2 !");
}

// What the symbol-rate list can't give back: a rate its store refuses, or a low byte behind a 0 that shows
// the usual rate.
TEST_F(ValueFields, OutputSymbolRatesShownInexactly) {
    const struct {
        int stored;
        bool withProgram;
        bool inexact;
    } cases[] = {{0, true, false},   {6900, true, false}, {9999, false, false},
                 {9999, true, true}, {50, false, true},   {0x0A00, false, true}};
    for (const auto& [stored, withProgram, inexact] : cases) {
        card.programNameA.Set(withProgram ? "ZDF Vision" : "");
        card.outputSymbolRateA = stored == 0x0A00 ? Bcd4(0x0A, 0x00) : Bcd4::FromInt(stored);
        EXPECT_EQ(OutputSymbolRateShownInexactly(project, kSlot, 0), inexact) << stored << withProgram;
    }
}

TEST_F(ValueFields, AsiRate) {
    for (const auto& [text, stored] : {Case{"38,", 38000},
                                       {"5,1234", 5123},
                                       {"5,1235", 5124},
                                       {"100,000", 100000},
                                       {"auto", kOld},
                                       {"100,001", kRefused},
                                       {"-1", kRefused},
                                       {"Auto", 0},
                                       {"fast", 0}}) {
        Le32 rate = kOld;
        EXPECT_EQ(CheckAsiOutputRate(prompter, text, 1, rate), stored != kRefused) << text;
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
        {"0x12ab", IdBase::Hex, 0x12AB}, {"", IdBase::Decimal, {}},       {"AB", IdBase::Decimal, {}},
        {"zz", IdBase::Hex, {}},
    };
    for (const auto& [text, base, id] : cases) {
        const std::optional<std::uint16_t> parsed = ParseId(text, base);
        EXPECT_EQ(parsed ? std::optional<int>(*parsed) : std::nullopt, id) << text;
    }
}

}  // namespace
}  // namespace nexo
