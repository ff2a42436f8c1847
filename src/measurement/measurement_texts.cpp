#include "measurement/measurement_texts.h"

#include "platform/bytes.h"

namespace nexo {

QString SignalQualityTitle(const QString& subject) {
    return QString("Signal quality (%1)").arg(subject);
}

QString LetteredName(const QString& kind, int index) {
    return kind + ' ' + QChar('A' + index);
}

QString FormatBer(double ber) {
    const QString text = QString::number(ber, 'E', 1);
    const qsizetype mark = text.indexOf('E');
    if (mark < 0)
        return text;
    const qsizetype digits = mark + 2;
    return text.left(digits) + text.mid(digits).rightJustified(3, '0');
}

QString BerBelow(int exponent) {
    return QString::asprintf("< 1.0E-%03d", exponent);
}

QString FormatBerCode(std::uint16_t berCode, int floorExponent) {
    const int mantissa = HighByte(berCode);
    const int exponent = LowByte(berCode);
    if (exponent >= floorExponent)
        return BerBelow(floorExponent);
    return QString::asprintf("%d.%dE-%03d", mantissa / 10, mantissa % 10, exponent);
}

QString FormatXmlBer(double ber) {
    return ber >= 1e-10 ? FormatBer(ber) : BerBelow(10);
}

QString FormatDb(double value) {
    return QString::asprintf("%.1f dB", value);
}

// The card reports C/N as a signed word: read unsigned, a negative C/N would show as "> 20.0 dB", the best
// of signals, where the card has barely any.
QString FormatCarrierToNoise(std::uint16_t tenths, int highest) {
    const int value = static_cast<std::int16_t>(tenths);
    return value > highest ? "> " + FormatDb(highest / 10.0) : FormatDb(value / 10.0);
}

}  // namespace nexo
