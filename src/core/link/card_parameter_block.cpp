#include "core/link/card_parameter_block.h"

namespace nexo {
namespace {

// Places are given as frame bytes, as a trace shows them.
constexpr std::size_t kFirstFrameByte = 7;
constexpr std::size_t kSingleBlockSize = 14;
constexpr std::size_t kTwinBlockSize = 27;

using Block = std::array<Byte, kTwinBlockSize>;

constexpr CardTypeSet IsAnyCard{{0, 255}};
constexpr CardTypeSet HasDigitalBlock{{96, 255}};
constexpr CardTypeSet HasAnalogBlock = IsAnyCard - HasDigitalBlock;
constexpr CardTypeSet HasAnalogTwinBlock{{80, 88}, 91, 92};
constexpr CardTypeSet HasDigitalTwinBlock{{112, 255}};
constexpr CardTypeSet HasTwinBlock = HasAnalogTwinBlock | HasDigitalTwinBlock;

// What these cards report in those places is not what the project keeps there.
constexpr CardTypeSet ReportsNoInputRate{{154, 156}};
constexpr CardTypeSet ReportsNoOutputRate{251, 252};

// Cards with an analogue output need no modulation or output symbol rate, and carry other settings instead.
constexpr CardTypeSet CarriesSoundB{{128, 132}, 162, {209, 231}};
constexpr CardTypeSet CarriesSoundA = CarriesSoundB | CardTypeSet{102, {104, 108}};
constexpr CardTypeSet CarriesOptionByteA{128, 129, 162, {209, 211}, 217, 219, 221, 226, 228, 230};
constexpr CardTypeSet CarriesOptionByteB = CarriesOptionByteA | CardTypeSet{130, 131, 216, 220};
constexpr CardTypeSet ReportsSingleCardOption{104, 107, 108};
constexpr CardTypeSet TakesSingleCardOption = ReportsSingleCardOption | CardTypeSet{102};

// A run of neighbouring fields of the card record.
struct CardBytes {
    std::size_t offset;
    std::size_t size;
};

#define NEXO_CARD_FIELDS(first, last)                                                           \
    CardBytes {                                                                                 \
        offsetof(CardRecord, first),                                                            \
            offsetof(CardRecord, last) + sizeof(CardRecord::last) - offsetof(CardRecord, first) \
    }

constexpr CardBytes kTypeAndInputA = NEXO_CARD_FIELDS(cardType, flagsA);
constexpr CardBytes kSoundA = NEXO_CARD_FIELDS(soundA, soundA);
constexpr CardBytes kAudioModeA = NEXO_CARD_FIELDS(soundA.audioMode, soundA.audioHub);
constexpr CardBytes kInputRateA = NEXO_CARD_FIELDS(inputSymbolRateA, codeRateA);
constexpr CardBytes kOutputRateA = NEXO_CARD_FIELDS(modulationA, outputSymbolRateA);
constexpr CardBytes kOutputA = NEXO_CARD_FIELDS(outputFrequencyA, inputSelectA);
constexpr CardBytes kSubCode = NEXO_CARD_FIELDS(typeSubCode, typeSubCode);

constexpr CardBytes kInputB = NEXO_CARD_FIELDS(inputFrequencyB, flagsB);
constexpr CardBytes kSoundB = NEXO_CARD_FIELDS(soundB, soundB);
constexpr CardBytes kAudioModeB = NEXO_CARD_FIELDS(soundB.audioMode, soundB.audioHub);
constexpr CardBytes kInputRateB = NEXO_CARD_FIELDS(inputSymbolRateB, codeRateB);
constexpr CardBytes kOutputRateB = NEXO_CARD_FIELDS(modulationB, outputSymbolRateB);
constexpr CardBytes kOutputB = NEXO_CARD_FIELDS(outputFrequencyB, family851);

#undef NEXO_CARD_FIELDS

constexpr CardBytes kOptionByteA{offsetof(CardRecord, outputSymbolRateA), 1};
constexpr CardBytes kOptionByteB{offsetof(CardRecord, outputSymbolRateB), 1};
constexpr CardBytes kSingleCardOption{offsetof(CardRecord, inputSymbolRateB), 1};

struct Mapping {
    std::size_t frameByte;
    CardBytes card;
    CardTypeSet written;
    CardTypeSet read;
};

// A later row overrides an earlier one.
constexpr Mapping kMappings[] = {
    {7, kTypeAndInputA, IsAnyCard, IsAnyCard},
    {11, kSoundA, HasAnalogBlock, IsAnyCard},
    {11, kInputRateA, HasDigitalBlock, HasDigitalBlock - ReportsNoInputRate},
    {14, kOutputRateA, HasDigitalBlock, HasDigitalBlock - ReportsNoOutputRate},
    {14, kSingleCardOption, TakesSingleCardOption, ReportsSingleCardOption},
    {14, kOptionByteA, CarriesOptionByteA, CarriesOptionByteA},
    {15, kAudioModeA, CarriesSoundA, CarriesSoundA},
    {17, kOutputA, IsAnyCard, IsAnyCard},
    {20, kSubCode, HasAnalogBlock, IsAnyCard},

    {21, kInputB, HasTwinBlock, HasTwinBlock},
    {24, kSoundB, HasAnalogTwinBlock, HasAnalogTwinBlock},
    {24, kInputRateB, HasDigitalTwinBlock, HasDigitalTwinBlock - ReportsNoInputRate},
    {27, kOutputRateB, HasDigitalTwinBlock, HasDigitalTwinBlock - ReportsNoOutputRate},
    {27, kOptionByteB, CarriesOptionByteB, CarriesOptionByteB},
    {28, kAudioModeB, CarriesSoundB, CarriesSoundB},
    {30, kOutputB, HasTwinBlock, HasTwinBlock},
};

Block FilledUp(ByteView bytes) {
    Block block{};
    CopyInto(block, bytes);
    return block;
}

}  // namespace

std::size_t CardParameterBlockSize(CardTypeCode type) {
    return HasTwinBlock(type) ? kTwinBlockSize : kSingleBlockSize;
}

Bytes EncodeCardParameters(const CardRecord& card) {
    Bytes block(CardParameterBlockSize(card.cardType));
    for (const Mapping& row : kMappings) {
        if (row.written(card.cardType)) {
            std::ranges::copy(BytesOf(card).subspan(row.card.offset, row.card.size),
                              block.begin() + (row.frameByte - kFirstFrameByte));
        }
    }
    return block;
}

void DecodeCardParameters(ByteView bytes, CardRecord& card) {
    const Block block = FilledUp(bytes);
    for (const Mapping& row : kMappings) {
        if (row.read(block.front())) {
            std::ranges::copy(ByteView(block).subspan(row.frameByte - kFirstFrameByte, row.card.size),
                              WritableBytesOf(card).begin() + row.card.offset);
        }
    }
}

CardParameterBlock InspectCardParameters(ByteView bytes, CardTypeCode plannedType) {
    CardParameterBlock block{};
    CopyInto(block, bytes);
    if (HasAnalogTwinBlock(block.cardType))
        return block;

    block.tail = {};
    const ByteView rates = block.familyBytes;
    if (HasDigitalBlock(block.cardType) && !ReportsNoInputRate(plannedType))
        std::ranges::copy(rates.first(kInputRateA.size), block.tail.begin());
    if (HasDigitalBlock(block.cardType) && !ReportsNoOutputRate(plannedType))
        std::ranges::copy(rates.subspan(kInputRateA.size, kOutputRateA.size), &block.tail[kInputRateA.size]);
    return block;
}

}  // namespace nexo
