/*
 * Turns decoder status words, audio list texts and CAM choices into the texts and decisions that
 * the program selection shows or applies. The functions keep no state and don't call each other;
 * an empty optional means that a text names no type or that a slot needs no change.
 */
#include "cards/quadtc/program_rules.h"

#include <QStringList>

namespace nexo {
namespace {

// Bit by bit from bit 0.
constexpr std::array<const char*, 16> kDecoderErrors{
    "- decoder init failed\n",    "- no stream\n",           "- service not present\n",
    "- service not running\n",    "- no audio data\n",       "- no video data\n",
    "- video scrambled\n",        "- audio scrambled\n",     "- no audio_b data\n",
    "- audio_b scrambled\n",      "- ttx scrambled\n",       "- no ttx data\n",
    "- demuxer failed\n",         "- video decoder error\n", "- audio decoder error\n",
    "- audio(b) decoder error\n",
};

constexpr int kShortestTypedAudio = 6;  // "deu (" and a letter

}  // namespace

QString DescribeDecoderErrors(int statusWord) {
    QString text;
    // A word of 0x0005 has bits 0 and 2 set and gives two lines, decoder init and service not
    // present. Bits above 15 have no text and are passed over.
    for (int bit = 0; bit < std::ssize(kDecoderErrors); ++bit) {
        if (statusWord & (1 << bit))
            text += kDecoderErrors[bit];
    }
    if (text.isEmpty())
        return "ok";
    text.chop(1);
    return text;
}

std::optional<QString> AudioTypeOf(const QString& text) {
    if (text.size() < kShortestTypedAudio)
        return std::nullopt;
    const qsizetype open = text.indexOf('(');
    if (open < 0)
        return std::nullopt;
    // In "deu (ac3)" the bracket is at 4, so the type is the three letters from 5 on.
    return text.mid(open + 1, 3);
}

bool HasOnlyAc3Sounds(const TcStreamServiceEntry& service) {
    return std::ranges::none_of(service.audios,
                                [](const TcStreamAudio& audio) { return audio.type != "ac3"; });
}

int AutomaticCamSlot(bool fromInputB, int otherOutputsSlot) {
    if (fromInputB)
        return otherOutputsSlot == kCamSlotB ? kCamSlotA : kCamSlotB;
    return otherOutputsSlot == kCamSlotA ? kCamSlotB : kCamSlotA;
}

std::optional<int> FixedCamSlot(int changedOutput, std::array<int, 2> camSlots, bool sameInput) {
    if (camSlots[0] == kNoCam || camSlots[1] == kNoCam || camSlots[0] != camSlots[1] || sameInput)
        return std::nullopt;
    // Both slots are 1 or 2 here, and 3 minus one gives the other: with both at 2, the changed
    // output gets 1.
    return 3 - camSlots[1 - changedOutput];
}

QString NoSignalQuestion(int input, bool usedBySelection) {
    QString text = "No Input signal!\n\n";
    if (usedBySelection)
        text +=
            QString("Attention, selected services of input %1 will be deleted!\n\n").arg(QChar('A' + input));
    return text + "Continue?";
}

}  // namespace nexo
