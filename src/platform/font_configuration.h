// Reads the system's font configuration ahead of the first window, on a thread of its own.
#pragma once

#include <thread>

namespace nexo {

// Fontconfig parses every file of its configuration when a font is first asked for: on a desktop system
// that takes longer than anything else the main window does before it is painted. Begun before the display
// is opened, the reading runs while Qt connects to it. Wait() must return before the first widget asks for a
// font; a second reader at the same time would not go wrong, but read everything once more.
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader() { Wait(); }

    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    void Wait();

private:
    std::jthread thread_;
};

}  // namespace nexo
