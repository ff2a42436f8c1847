/*
 * Compares and changes a card's type, clearing parametersRead when the type changes, and packs the
 * fifth symbol rate digit into the low byte of a BCD field chosen by card type and channel.
 */
#include "core/project/card_record.h"

#include "core/project/card_types.h"

namespace nexo {
namespace {

// Cards with one receiver borrow channel B's input symbol rate; twins have no output symbol rate to keep.
constexpr CardTypeSet HasOneReceiver{{0, 111}};

auto& FifthDigitField(auto& card, Channel channel) {
    const bool borrows = channel == Channel::A && HasOneReceiver(card.cardType);
    return borrows ? card.inputSymbolRateB : card[channel].outputSymbolRate;
}

}  // namespace

bool CardRecord::HasType(CardTypeCode code, Byte subCode) const {
    // Types missing from the table share index 0, so the codes have to be equal as well.
    return code == cardType && FindCardTypeIndex(code, subCode) == FindCardTypeIndex(cardType, typeSubCode);
}

void CardRecord::SetType(CardTypeCode code, Byte subCode) {
    // Has to precede the assignments, as HasType compares with the type still stored.
    ForgetLevelsUnlessType(code, subCode);
    cardType = code;
    typeSubCode = subCode;
}

void CardRecord::ForgetLevelsUnlessType(CardTypeCode code, Byte subCode) {
    if (!HasType(code, subCode))
        parametersRead = 0;
}

int CardRecord::FifthSymbolRateDigit(Channel channel) const {
    return FifthDigitField(*this, channel).Low() >> 4;
}

void CardRecord::SetFifthSymbolRateDigit(Channel channel, int digit) {
    Bcd4& field = FifthDigitField(*this, channel);
    field = Bcd4(field.High(), LowByte(digit << 4));
}

}  // namespace nexo
