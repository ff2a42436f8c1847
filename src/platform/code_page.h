// Records, files and frames hold single-byte text: Windows-1252, and 1251 for Cyrillic service names.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace nexo {

// Every byte maps to a character of its own, so text survives a round trip unchanged.
QString FromCp1252(std::string_view bytes);

// Characters outside the code page become '?'.
std::string ToCp1252(QStringView text);

QString FromCp1251(std::string_view bytes);

}  // namespace nexo
