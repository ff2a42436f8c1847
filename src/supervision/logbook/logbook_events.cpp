#include "supervision/logbook/logbook_events.h"

namespace nexo {
namespace {

struct EventText {
    int code;
    const char* text;
};

constexpr EventText kCommonEvents[] = {
    {1, "Board is restarted"}, {2, "Timestamp (RTC) is present"}, {3, "Status OK"},
    {4, "TSP has been reset"}, {5, "Parameter configured"},       {21, "Fault on"},
    {22, "Fault off"},         {24, "Logbook cleared"},           {32, "Remote on"},
    {33, "Remote off"},        {34, "Local access on"},           {35, "Local access off"},
};

constexpr EventText kMtpEvents[] = {
    {16, "Data rate OK"},
    {17, "FIFO overflow"},
    {18, "Data rate error"},
    {23, "New Software downloaded"},
};

constexpr EventText kMtpChannelEvents[] = {
    {1, "Tuner is unlocked"}, {2, "Tuner is unstable"}, {3, "Tuner is locked"}, {4, "PAT is present"},
    {5, "PAT is missing"},    {6, "PMT is present"},    {7, "PMT is missing"},  {8, "SDT is present"},
    {9, "SDT is missing"},    {10, "NIT is present"},   {11, "NIT is missing"}, {12, "CAT is present"},
    {13, "CAT is missing"},   {14, "BAT is present"},   {15, "BAT is missing"}, {16, "TS is missing"},
};

constexpr EventText kTsEvents[] = {
    {0, "End of logbook"},          {9, "Timesstamp (RTC) is set"},     {23, "New Firmware downloaded"},
    {36, "PID-Routing configured"}, {37, "Service-Routing configured"}, {38, "SI-Mode configured"},
};

// %X is the letter of the input or output.
constexpr EventText kTsPortEvents[] = {
    {39, "PAT-Repetition rate configured (Output %X)"},
    {40, "CAT-Repetition rate configured (Output %X)"},
    {41, "BAT-Repetition rate configured (Output %X)"},
    {42, "SDTactual-Repetition rate configured (Output %X)"},
    {43, "SDTother-Repetition rate configured (Output %X)"},
    {44, "Output data rate configured (Output %X)"},
    {45, "TS-ID configured (Output %X)"},
    {46, "ON-ID configured (Output %X)"},
    {49, "RF-Converter is locked (Output %X)"},
    {68, "PAT is present (Input %X)"},
    {69, "PAT is missing (Input %X)"},
    {70, "PMT is present (Input %X)"},
    {71, "PMT is missing (Input %X)"},
    {72, "SDT is present (Input %X)"},
    {73, "SDT is missing (Input %X)"},
    {74, "NIT is present (Input %X)"},
    {75, "NIT is missing (Input %X)"},
    {76, "CAT is present (Input %X)"},
    {77, "CAT is missing (Input %X)"},
    {78, "BAT is present (Input %X)"},
    {79, "BAT is missing (Input %X)"},
    {80, "Wrong TS detected (Input %X)"},
    {82, "No data (Input %X)"},
    {83, "TS-ID changed (Input %X)"},
    {84, "ON-ID changed (Input %X)"},
    {96, "Data rate OK (Output %X)"},
    {97, "FIFO overflow (Output %X)"},
    {98, "Data rate error (Output %X)"},
    {99, "SI/MSI Error (Output %X)"},
};

// The three states of an input's receiver, by what the receiver is.
constexpr EventText kFrontendEvents[] = {
    {64, "Frontend is unlocked (Input %X)"},
    {65, "Frontend is unstable (Input %X)"},
    {66, "Frontend is locked (Input %X)"},
};
constexpr EventText kAsiEvents[] = {
    {64, "ASI is unlocked (Input %X)"},
    {65, "ASI is unstable (Input %X)"},
    {66, "ASI is locked (Input %X)"},
};
constexpr EventText kTunerEvents[] = {
    {64, "Tuner is unlocked (Input %X)"},
    {65, "Tuner is unstable (Input %X)"},
    {66, "Tuner is locked (Input %X)"},
};

enum TsEvent : Byte { kNewSoftware = 6, kDownloadError = 7, kTemperature = 25, kConverterUnlocked = 48 };

constexpr std::array kMtpDebugCodes{6, 7, 19, 20};
constexpr int kMtpChannelDebugCode = 17;
constexpr std::array kTsDebugCodes{10, 11, 12, 14, 81};

// An MTP card marks the events of one of its channels in the two upper bits.
constexpr Byte kEventBits = 0x3F;
constexpr Byte kUsefulChannel = 0x40;

constexpr CardTypeSet HasOnlyAsiInputs{156};
constexpr int kFirstAsiInputNumber = 3;

const char* Find(std::span<const EventText> events, int code) {
    const auto found = std::ranges::find(events, code, &EventText::code);
    return found == events.end() ? nullptr : found->text;
}

QString Undescribed(bool isDebugInfo, Byte code, const LogbookParameters& p) {
    return QString::asprintf(isDebugInfo ? "Debug-Info (%02x,%02x,%02x,%02x)" : "Event (%02x,%02x,%02x,%02x)",
                             code & kEventBits, p[0], p[1], p[2]);
}

std::span<const EventText> ReceiverEvents(CardTypeCode type, int inputNumber) {
    if (HasOnlyAsiInputs(type) || (HasLogbookTable(type) && inputNumber >= kFirstAsiInputNumber))
        return kAsiEvents;
    return HasLogbookTable(type) ? kTunerEvents : kFrontendEvents;
}

}  // namespace

QString DescribeLogbookEvent(Byte code, const LogbookParameters& parameters) {
    if (code > kUsefulChannel) {
        const int event = code & kEventBits;
        if (const char* text = Find(kMtpChannelEvents, event))
            return QString(code & kUsefulChannel ? "Nutzkanal ==>" : "Barker ==>") + text;
        return Undescribed(event == kMtpChannelDebugCode, code, parameters);
    }
    for (const char* text : {Find(kCommonEvents, code), Find(kMtpEvents, code)}) {
        if (text)
            return text;
    }
    return Undescribed(std::ranges::count(kMtpDebugCodes, code) != 0, code, parameters);
}

QString DescribeTsLogbookEvent(CardTypeCode type, Byte code, const LogbookParameters& parameters) {
    const int first = parameters[0];
    const int letter = first % 16 + 9;  // In hexadecimal, ports 1 to 4 then read A to D.
    switch (code) {
    case kNewSoftware: return QString::asprintf("New Software downloaded (Part %d)", first + 1);
    case kDownloadError: return QString::asprintf("Software download error! (Reason %.2x)", first);
    case kTemperature: return QString::asprintf("Temperature: %d°C", first);
    case kConverterUnlocked:
        return QString::asprintf("RF-Converter is unlocked (Output %X - %d)", letter, parameters[1]);
    default: break;
    }
    for (const char* text : {Find(kCommonEvents, code), Find(kTsEvents, code), Find(kTsPortEvents, code),
                             Find(ReceiverEvents(type, first), code)}) {
        if (text)
            return QString(text).replace("%X", QString::asprintf("%X", letter));
    }
    return Undescribed(std::ranges::count(kTsDebugCodes, code) != 0, code, parameters);
}

}  // namespace nexo
