// Satellite database files, written out as text.
#pragma once

#include <string>

namespace nexo {

// A record includes its line end, so several can be joined by plain concatenation.
inline const std::string kAnalogLine = "A#Programm1#h#11000#7,020#7,200#A#P#P\r\n";
inline const std::string kDvbSLine = "D#Packet1#v#12000#1079#1#27500#3/4#Stream A#Stream B#######\r\n";
inline const std::string kDvbS2Line = "2#Sharp#v#11494#1019#1#22005#auto#########\r\n";

// The headings are written even for empty sections, and the arguments must be whole records in
// section order.
inline std::string SatFile(const std::string& analog = {}, const std::string& dvbS = {},
                           const std::string& dvbS2 = {}) {
    return "SAT-Datei Tarlo\r\n***Analoge Programme***\r\n" + analog + "***Digitale Programme***\r\n" + dvbS +
           "***DVB-S2 Transponder***\r\n" + dvbS2;
}

// One record in each section.
inline std::string FullSatFile() {
    return SatFile(kAnalogLine, kDvbSLine, kDvbS2Line);
}

}  // namespace nexo
