// The four-channel FM converter: input n feeds output n. Its inputs use bytes that other cards give to
// symbol rates and code rates; its outputs are the first four programs of the FM cards.
#pragma once

#include "core/project/fm_views.h"

namespace nexo {

constexpr int kQuadFmChannels = 4;

// Attenuation in steps of 0.5 dB.
constexpr int kHighestAttenuation = 63;

struct QuadFmInputView {
    Reserved<40> common0;
    Bcd4 frequency2;  // input 1's is the channel-A input frequency
    Byte attenuation1;
    Reserved<1> common43;
    Byte attenuation2;
    Reserved<797> common45;
    Bcd4 frequency4;  // input 3's is the channel-B input frequency
    Byte attenuation3;
    Reserved<1> common845;
    Byte attenuation4;
};

NEXO_FIELD_AT(QuadFmInputView, frequency2, 40);
NEXO_FIELD_AT(QuadFmInputView, attenuation1, 42);
NEXO_FIELD_AT(QuadFmInputView, attenuation2, 44);
NEXO_FIELD_AT(QuadFmInputView, frequency4, 842);
NEXO_FIELD_AT(QuadFmInputView, attenuation3, 844);
NEXO_FIELD_AT(QuadFmInputView, attenuation4, 846);

// Where one input's settings lie. Inputs 1 and 2 also keep their name in the record's program names,
// which the overview shows.
struct QuadFmInput {
    ProgramName& name;
    ProgramName* overviewName;
    Bcd4& frequency;
    Byte& attenuation;
};

inline QuadFmInput QuadFmInputOf(CardRecord& card, int input) {
    FmView& fm = card.As<FmView>();
    QuadFmInputView& view = card.As<QuadFmInputView>();
    switch (input) {
    case 0: return {fm.names[0], &card.programNameA, card.inputFrequencyA, view.attenuation1};
    case 1: return {fm.names[1], &card.programNameB, view.frequency2, view.attenuation2};
    case 2: return {fm.names[2], nullptr, card.inputFrequencyB, view.attenuation3};
    default: return {fm.names[3], nullptr, view.frequency4, view.attenuation4};
    }
}

// The name that the input and output pages show for input n.
inline const ProgramName& QuadFmShownName(const CardRecord& card, int input) {
    const QuadFmInput fields = QuadFmInputOf(const_cast<CardRecord&>(card), input);
    return fields.overviewName ? *fields.overviewName : fields.name;
}

}  // namespace nexo
