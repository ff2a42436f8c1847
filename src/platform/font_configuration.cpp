#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace nexo {
namespace {

// Linux often places a new thread on the processor of the thread that starts it, where it would only take
// turns with opening the display. Any other processor lets both run at once.
void KeepOffThisProcessor(std::thread& thread) {
    cpu_set_t others;
    const int current = sched_getcpu();
    if (current < 0 || sched_getaffinity(0, sizeof others, &others) != 0 || CPU_COUNT(&others) < 2)
        return;
    CPU_CLR(current, &others);
    pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

}  // namespace

// FcInit() keeps what it has read as the current configuration, which Qt's font database then finds.
FontConfigurationReader::FontConfigurationReader() : thread_([] { FcInit(); }) {
    KeepOffThisProcessor(thread_);
}

void FontConfigurationReader::Wait() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace nexo
