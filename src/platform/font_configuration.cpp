#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include "platform/side_thread.h"

namespace nexo {

// FcInit() keeps what it has read as the current configuration, which Qt's font database then finds.
FontConfigurationReader::FontConfigurationReader() : thread_(StartBeside([] { FcInit(); })) {}

void FontConfigurationReader::Wait() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace nexo
