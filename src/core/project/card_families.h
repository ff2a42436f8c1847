// The card families, and the traits that rules in several folders ask about.
#pragma once

#include "core/project/card_type_set.h"

namespace nexo {

// Every card type belongs to one family, and each family has one settings window.
inline constexpr CardTypeSet IsAnalogSingleCard{{64, 69}, {74, 77}};
inline constexpr CardTypeSet IsAnalogTwinCard{80, 83, {85, 88}};
inline constexpr CardTypeSet IsAdrTwinCard{81, 82, 84};
inline constexpr CardTypeSet IsTerrestrialCard{109, 160, 161};
inline constexpr CardTypeSet IsDvbPalTwinCard{91, 92, 129, {209, 219}, {222, 231}};
inline constexpr CardTypeSet IsQpskPalCard{102, 104};
inline constexpr CardTypeSet IsDvbtPalCard{{105, 108}};
inline constexpr CardTypeSet IsSingleQamCard{96, 97, 103};
inline constexpr CardTypeSet IsTwinQamCard{98, {112, 116}, {120, 124}, {144, 148}, 208, 242, 245, 246};
inline constexpr CardTypeSet IsTwin4Card{117, 118, 244, 247};
inline constexpr CardTypeSet IsAvEncoderCard{110, 111};
inline constexpr CardTypeSet IsEightProgramFmCard{128, {130, 132}, 220, 221};
inline constexpr CardTypeSet IsQuadFmCard{162};
inline constexpr CardTypeSet IsQuadSfCard{{149, 156}, 192, 195};
inline constexpr CardTypeSet IsQuadRCard{193, 194};
inline constexpr CardTypeSet IsServiceFilterCard{196, {249, 252}};
inline constexpr CardTypeSet IsQuadTcCard{{198, 206}};  // configured through XML
inline constexpr CardTypeSet IsRouterCard{248};

// These keep a CardStreamRecord beside their CardRecord.
inline constexpr CardTypeSet IsStreamCard =
    IsAvEncoderCard | IsQuadSfCard | IsQuadRCard | IsServiceFilterCard | IsQuadTcCard | IsRouterCard;

inline constexpr CardTypeSet IsMultiProgramFmCard = IsEightProgramFmCard | IsQuadFmCard;

// DVB converters whose two outputs are FM.
inline constexpr CardTypeSet IsDvbFmTwinCard{218, 219};

// The DVB converter of one service to FM.
inline constexpr CardTypeSet IsDvbFmSingleCard{102};

// Their output frequency is in the FM band and stored in 10 kHz.
inline constexpr CardTypeSet HasFmOutput =
    IsAdrTwinCard | IsMultiProgramFmCard | IsDvbFmSingleCard | IsDvbFmTwinCard;

// Cards whose FM channels carry RDS data of their own, one set per channel, edited in the RDS window of the
// channel. The multi-program FM cards keep theirs per program.
inline constexpr CardTypeSet HasRdsChannels = CardTypeSet{81} | IsDvbFmSingleCard | IsDvbFmTwinCard;

// Four AV modulators on one card: channels A and B have a second output each.
inline constexpr CardTypeSet IsQuadAvModulator{88};

// Their third and fourth outputs, the extension channels, live in the stream record.
inline constexpr CardTypeSet HasExtensionOutputs{{149, 151}, 192, 195, {198, 201}, 206};

// Twin-4 cards that process SI/PSI tables and filter services.
inline constexpr CardTypeSet HasMtpFunction{118, 244, 247};

inline constexpr CardTypeSet HasCofdmOutput{111, 251, 252};

// One code covers two models, told apart by a digit in the sub code.
inline constexpr CardTypeSet HasSubCode{67, 75};

}  // namespace nexo
