/*
 * Keeps the card models in one constant table, sorted by name at compile time, and finds entries
 * in it by code and sub code. The position in the sorted table is the index that the lookup
 * returns, that CardTypes() exposes and that CardTypeName() uses. Entry 0 is the unknown card and
 * doubles as the answer for a failed search, so a lookup result can index the table without a
 * check.
 */
#include "core/project/card_types.h"

#include <algorithm>

namespace nexo {
namespace {

using CardTypeTable = std::array<CardTypeEntry, kCardTypeCount>;

// Takes and returns the table by value so that it can run in a constant expression. The rows can
// therefore be written in the order of their codes. Their number must equal kCardTypeCount,
// because std::to_array takes its size from the list and arrays of different sizes don't convert.
constexpr CardTypeTable SortCardTypeTable(CardTypeTable table) {
    // The sort skips the first entry to keep the unknown card at index 0. Names compare character
    // by character, not by number: "QAM Single 103" comes before "QAM Single 96", and "AV-PAL Twin
    // 91" before "Analog Twin 80". A new model shifts the index of every name after it, so an
    // index is valid only for the table it came from.
    std::ranges::sort(table.begin() + 1, table.end(), {}, &CardTypeEntry::name);
    return table;
}

// The Quad-SF 149 has its entry like the 150 and 151. Without one, the overview could not show a 149 that
// a project file or a read of the unit put into a slot: its type box would hold no item for it, and the
// next store of the overview would write another type over it, losing the card and its settings.
constexpr CardTypeTable kCardTypes = SortCardTypeTable(std::to_array<CardTypeEntry>({
    {kUnknownCard, "unknown"},    {kCardWithoutParameters, "No parameters"},
    {64, "SAT Analog 64"},        {65, "SAT Analog 65"},
    {66, "SAT Analog 66"},        {67, "SAT Analog 67/6", '6'},
    {67, "SAT Analog 67/8", '8'}, {68, "SAT Analog 68"},
    {69, "SAT Analog 69"},        {74, "AV Modulator 74"},
    {75, "SAT Analog 75/2", '2'}, {75, "SAT Analog 75/8", '8'},
    {76, "AV Modulator 76"},      {77, "AV Modulator 77"},
    {80, "Analog Twin 80"},       {81, "Audio-FM Twin 81"},
    {82, "Audio-FM Twin 82"},     {83, "Analog Twin 83"},
    {84, "Audio-FM Twin 84"},     {85, "Analog Twin 85"},
    {86, "SAT-AV Twin 86"},       {87, "Analog Twin 87"},
    {88, "AV Mod. Quad 88"},      {91, "AV-PAL Twin 91"},
    {92, "AV-PAL Twin 92"},       {96, "QAM Single 96"},
    {97, "QAM Single 97"},        {98, "QAM Single 98"},
    {102, "SAT-FM 102"},          {103, "QAM Single 103"},
    {104, "SAT-PAL 104"},         {105, "T/C-PAL 105"},
    {106, "T/C-PAL 106"},         {107, "SAT-PAL 107"},
    {108, "SAT-PAL 108"},         {109, "Terr. Single 109"},
    {110, "AV-QAM 110"},          {111, "AV-COFDM 111"},
    {112, "QAM Twin 112"},        {113, "QAM Twin 113"},
    {114, "QAM Twin 114"},        {115, "QAM Twin 115"},
    {116, "QAM Twin 116"},        {117, "Mirel 4.1"},
    {118, "Mirel 4.2"},           {120, "QAM Twin 120"},
    {121, "QAM Twin 121"},        {122, "ASI-QAM Twin 122"},
    {123, "QAM Twin 123"},        {124, "QAM Twin 124"},
    {128, "ASI-FM Multi 128"},    {129, "DVB-ASI Twin 129"},
    {130, "DVB-FM Multi 130"},    {131, "DVB-FM Multi 131"},
    {132, "DVB-FM Multi 132"},    {144, "T/C-QAM Twin 144"},
    {145, "T/C-QAM Twin 145"},    {146, "T/C-QAM Twin 146"},
    {147, "T/C-QAM Twin 147"},    {148, "T/C-QAM Twin 148"},
    {149, "Quad-SF 149"},         {150, "Quad-SF 150"},
    {151, "Quad-SF 151"},         {152, "Quad-SF 152"},
    {153, "Quad-SF 153"},         {154, "Quad-SF 154"},
    {155, "Quad-SF 155"},         {156, "Quad-SF 156"},
    {160, "Terr. Twin 160"},      {161, "Terr. Twin 161"},
    {162, "FM Quad 162"},         {192, "Quad-SF 192"},
    {193, "Quad-R 193"},          {194, "Quad-R 194"},
    {195, "Quad-SF 195"},         {196, "Serv.Filter 196"},
    {198, "Quad-TC 198"},         {199, "Quad-TC 199"},
    {200, "Quad-TC 200"},         {201, "Quad-TC 201"},
    {202, "Quad-TC 202"},         {203, "Quad-TC 203"},
    {204, "Quad-TC 204"},         {205, "Quad-TC 205"},
    {206, "Quad-TC 206"},         {208, "T/C-QAM Twin 208"},
    {209, "SAT-PAL Twin 209"},    {210, "SAT-PAL Twin 210"},
    {211, "SAT-PAL Twin 211"},    {212, "T/C-PAL Twin 212"},
    {213, "T/C-PAL Twin 213"},    {214, "T/C-PAL Twin 214"},
    {215, "T/C-PAL Twin 215"},    {216, "ASI-PAL Twin 216"},
    {217, "DVB-ASI Twin 217"},    {218, "DVB-FM Twin 218"},
    {219, "DVB-FM Twin 219"},     {220, "ASI-FM Multi 220"},
    {221, "DVB-FM Multi 221"},    {222, "DVB-ASI Twin 222"},
    {223, "DVB-ASI Twin 223"},    {224, "T/C-PAL Twin 224"},
    {225, "T/C-PAL Twin 225"},    {226, "SAT-PAL Twin 226"},
    {227, "T/C-PAL Twin 227"},    {228, "SAT-PAL Twin 228"},
    {229, "T/C-PAL Twin 229"},    {230, "SAT-PAL Twin 230"},
    {231, "T/C-PAL Twin 231"},    {242, "QAM Twin 242"},
    {244, "QAM MTP 244"},         {245, "QAM Twin 245"},
    {246, "QAM Twin 246"},        {247, "QAM MTP 247"},
    {248, "TS Router 248"},       {249, "Serv.Filter 249"},
    {250, "Serv.Filter 250"},     {251, "COFDM Filter 251"},
    {252, "COFDM Filter 252"},
}));

}  // namespace

// The span refers to a constant with static storage, so callers may keep it for the whole run of
// the program.
std::span<const CardTypeEntry, kCardTypeCount> CardTypes() {
    return kCardTypes;
}

// Searches from the front, as the table is ordered by name and not by code.
int FindCardTypeIndex(CardTypeCode code, Byte subCode) {
    const auto found = std::ranges::find_if(kCardTypes, [&](const CardTypeEntry& entry) {
        // The sub code counts only for codes that HasSubCode accepts; for the others, whatever the
        // caller passes is ignored. Where it counts, 67 with '8' finds "SAT Analog 67/8", while 67
        // with a sub code that no row has finds nothing.
        return entry.code == code && (!HasSubCode(code) || entry.subCode == subCode);
    });
    // Without this test a failed search would return kCardTypeCount, one past the last entry.
    return found == kCardTypes.end() ? 0 : static_cast<int>(found - kCardTypes.begin());
}

QString CardTypeName(CardTypeCode code, Byte subCode) {
    // A code that isn't in the table gets the name "unknown" from entry 0.
    return kCardTypes[FindCardTypeIndex(code, subCode)].Name();
}

}  // namespace nexo
