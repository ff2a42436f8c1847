/*
 * Turns what a card reports about services and stream components into readable text.
 * DescribeStreamComponent puts together PID, remapping, rate, kind and language. SetServiceName
 * filters the reported bytes first and only then lets ConvertCyrillicText guess the alphabet and
 * convert, an order that the code pages demand.
 */
#include "core/exchange/service_texts.h"

namespace nexo {
namespace {

// Both ends belong to the row. Rows may overlap if the narrower one stands first: kind 240 finds
// "DVB AC-3" before it reaches 128 to 255, while 239 ends up as "User private".
struct KindName {
    int first;
    int last;
    const char* name;
};

// The first row that fits holds.
constexpr KindName kKindNames[] = {
    {1, 2, "Video MPEG-2"},
    {3, 4, "Audio MPEG-2"},
    {5, 5, "Private section"},
    {6, 6, "Private PES data"},
    {7, 7, "ISO/IEC 13522 MHEG"},
    {8, 8, "ITU-T Rec. H.222.0"},
    {9, 9, "ITU-T Rec. H.222.1"},
    {10, 10, "ISO/IEC 13818-6 type A"},
    {11, 11, "ISO/IEC 13818-6 type B"},
    {12, 12, "ISO/IEC 13818-6 type C"},
    {13, 13, "ISO/IEC 13818-6 type D"},
    {14, 14, "ITU-T Rec. H.222.0"},
    {15, 15, "ISO/IEC 13818-7"},
    {16, 16, "ISO/IEC 14496-2"},
    {17, 17, "ISO/IEC 14496-3"},
    {18, 19, "ISO/IEC 14496-1"},
    {20, 20, "ISO/IEC 13818-6"},
    {21, 21, "Metadata (PES-packets)"},
    {22, 22, "Metadata (sections)"},
    {23, 25, "Metadata (ISO/IEC 13818-6)"},
    {26, 27, "ITU-T Rec. H.264"},
    {28, 126, "ITU-T Rec. H.222.0"},
    {127, 127, "IPMP stream"},
    {240, 240, "DVB AC-3"},
    {241, 241, "Teletext"},
    {242, 242, "DVB subtitles"},
    {128, 255, "User private"},
    {kKindPmt, kKindPmt, "PMT"},
    {kKindPcr, kKindPcr, "PCR"},
};

QString KindText(const LivePidEntry& component) {
    if (component.kind == kKindEcm)
        return QString::asprintf("ECM (CAS_ID 0x%.4X)", component.caSystemId);
    for (const KindName& row : kKindNames) {
        if (component.kind >= row.first && component.kind <= row.last)
            return row.name;
    }
    return "Unknown type";
}

QString LanguageText(const LanguageBytes& language) {
    std::string_view code = AsChars(language).substr(0, 3);
    // Codes shorter than three letters are padded with zeros. Without a zero, find returns npos
    // and the whole code stays.
    code = code.substr(0, code.find('\0'));
    if (code.empty())
        return {};
    return " (" + (code == "mlg" ? "multilingual" : FromCp1252(code)) + ')';
}

constexpr Byte kFirstCyrillic = 0xA1;

// Three high bytes in a row are enough, as accented Latin letters seldom stand so close. Shorter
// words go by their share, which must exceed half: two of three count, one of two doesn't, and
// empty text never does.
bool LooksCyrillic(std::string_view text) {
    std::size_t count = 0;
    int run = 0;
    for (const Byte c : AsBytes(text)) {
        run = c >= kFirstCyrillic ? run + 1 : 0;
        count += c >= kFirstCyrillic;
        if (run == 3)
            return true;
    }
    return count > text.size() / 2;
}

Byte ToCp1251(Byte c) {
    // The letters on either side of the Russian alphabet, which only moves by one row.
    constexpr std::array<Byte, 15> kFromA1{0xA8, 0x80, 0x81, 0xAA, 0xBD, 0xB2, 0xAF, 0xA3,
                                           0x8A, 0x8C, 0x8E, 0x8D, 0xAD, 0xA1, 0x8F};
    constexpr std::array<Byte, 16> kFromF0{0xB9, 0xB8, 0x90, 0x83, 0xBA, 0xBE, 0xB3, 0xBF,
                                           0xBC, 0x9A, 0x9C, 0x9E, 0x9D, 0xA7, 0xA2, 0x9F};
    if (c < kFirstCyrillic)
        return c;
    if (c < 0xB0)
        return kFromA1[c - kFirstCyrillic];
    // 0xB0 to 0xEF move up by 0x10, so 0xB0 becomes 0xC0 and 0xEF becomes 0xFF. The rows on either
    // side have no such rule and need the tables.
    return c < 0xF0 ? c + 0x10 : kFromF0[c - 0xF0];
}

bool IsControlCode(Byte c) {
    return c < 0x20 || (c >= 0x80 && c < 0xA0);
}

}  // namespace

QString DescribeStreamComponent(const LivePidEntry& component, bool withRate) {
    if (component.kind == kKindServiceNotRunning)
        return "Service not running";
    QString text = QString::asprintf("(0x%.4X", component.pid);
    if (component.remapped)
        text += QString::asprintf(" ==> 0x%.4X", component.newPid);
    if (withRate)
        text += QString::asprintf(" - %.3f Mbps", component.rate / 1e6);
    return text + ") - " + KindText(component) + LanguageText(component.language);
}

bool ConvertCyrillicText(std::string& text) {
    if (!LooksCyrillic(text))
        return false;
    // Must run only once on a text: the result still looks Cyrillic, and a second pass would turn
    // 0xC0 into 0xD0.
    for (char& c : text)
        c = static_cast<char>(ToCp1251(static_cast<Byte>(c)));
    return true;
}

void SetServiceName(LiveServiceEntry& service, ByteView reported) {
    service.name.clear();
    for (const Byte c : reported) {
        // Control codes have to go before the conversion, because Windows-1251 has letters in 0x80
        // to 0x9F: 0xA2 becomes 0x80. Dropped bytes don't count towards the maximum length.
        if (!IsControlCode(c) && service.name.size() < LiveServiceEntry::kMaxNameLength)
            service.name += static_cast<char>(c);
    }
    service.cyrillic = ConvertCyrillicText(service.name);
}

}  // namespace nexo
