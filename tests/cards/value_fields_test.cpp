#include "cards/common/value_fields.h"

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

TEST_F(ValueFields, Frequencies) {
    Bcd4& field = card.outputFrequencyA;
    Check(field,
          {{"474", 4740},
           {"474,", 4740},
           {"474.09", 4740},
           {"85,26", 853},
           {"", 0},
           {"1000", kRefused},
           {"47x", kRefused}},
          [&](const QString& text) { return StoreBcdFrequency(prompter, text, field); });
    Check(field, {{"87,5", 8750}, {"107,50", 750}},
          [&](const QString& text) { return StoreBcdFrequency(prompter, text, field, FrequencyForm::Fm); });
    Check(field, {{"950", 950}, {"2150", 2150}, {"-5", kRefused}},
          [&](const QString& text) { return StoreFrequencyField(prompter, text, field); });
}

TEST_F(ValueFields, InputSymbolRate) {
    Check(card.inputSymbolRateB,
          {{"27", 2700}, {"6,9", 690}, {"27,505", 2750}, {"00,00", 0}, {"100", kRefused}, {"0,5", kRefused}},
          [&](const QString& text) { return StoreInputSymbolRate(prompter, text, project, kSlot, 1); });

    card.cardType = 209;
    ASSERT_TRUE(StoreInputSymbolRate(prompter, "27,505", project, kSlot, 0, FifthDigit::Kept));
    EXPECT_EQ(BytesOf(card)[44], 0x50);
}

TEST_F(ValueFields, OutputSymbolRateIsCheckedOnlyForAChannelWithAProgram) {
    const auto store = [&](const QString& text) {
        return StoreOutputSymbolRate(prompter, text, project, kSlot, 1);
    };
    Check(card.outputSymbolRateB, {{"9,999", 9999}, {"27,5", kOld}}, store);

    card.cardType = 149;
    card.programNameB.Set("ZDF Vision");
    Check(card.outputSymbolRateB,
          {{"6,9", 6900},
           {"69", 6900},
           {"7,5", 7500},
           {"7,501", kRefused},
           {"0,999", kRefused},
           {"10,31", kRefused},
           {"27,5", kRefused}},
          store);
    EXPECT_EQ(prompter.messages.back().caption, "Error RF-Output A2 !");
}

TEST_F(ValueFields, AsiRate) {
    for (const auto& [text, stored] :
         {Case{"38,", 38000}, {"5,1234", 5123}, {"100,000", 100000}, {"auto", kOld}, {"100,001", kRefused}}) {
        Le32 rate = kOld;
        EXPECT_EQ(CheckAsiOutputRate(prompter, text, 1, rate), stored != kRefused) << text;
        EXPECT_EQ(rate, stored == kRefused ? kOld : stored) << text;
    }
    EXPECT_EQ(prompter.messages.back().caption, "Output B (ASI)");
}

}  // namespace
}  // namespace nexo
