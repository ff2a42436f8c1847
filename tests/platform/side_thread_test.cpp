/*
 * Checks that PopulateBeside makes the kernel provide all pages of a memory range from a second
 * thread without changing what the range holds or what is written to it meanwhile. FreshMemory
 * supplies untouched pages and counts those that are resident. The count means something only
 * after the returned thread is joined.
 */
#include "platform/side_thread.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace nexo {
namespace {

// Fresh anonymous memory, none of whose pages the kernel has provided yet.
class FreshMemory {
public:
    // If the mapping fails, Bytes() stays null, and the tests check that before they touch the
    // memory.
    explicit FreshMemory(std::size_t bytes) : bytes_(bytes) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
            memory_ = static_cast<unsigned char*>(memory);
    }
    ~FreshMemory() {
        if (memory_ != nullptr)
            munmap(memory_, bytes_);
    }

    unsigned char* Bytes() const { return memory_; }

    std::size_t ResidentPages() const {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // mincore fills one byte per page, so the size is rounded up: 4097 bytes in pages of 4096
        // need 2. Only the lowest bit of such a byte says whether the page is resident.
        std::vector<unsigned char> resident((bytes_ + page - 1) / page);
        if (mincore(memory_, bytes_, resident.data()) != 0)
            return 0;
        std::size_t count = 0;
        for (const unsigned char pageState : resident)
            count += pageState & 1;
        return count;
    }

private:
    std::size_t bytes_;
    unsigned char* memory_ = nullptr;
};

// Linux has populated memory on request since 5.14.
bool KernelPopulates() {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const FreshMemory probe(page);
    // Tried on a real page, since a kernel that does not know the advice refuses it.
    return probe.Bytes() != nullptr && madvise(probe.Bytes(), page, MADV_POPULATE_WRITE) == 0;
}

TEST(SideThread, PopulatingProvidesEveryPageAndKeepsWhatIsWrittenMeanwhile) {
    if (!KernelPopulates())
        GTEST_SKIP() << "this kernel does not populate memory on request";
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    constexpr std::size_t kPages = 2048;
    const FreshMemory memory(kPages * page);
    ASSERT_NE(memory.Bytes(), nullptr);
    ASSERT_EQ(memory.ResidentPages(), 0u);

    // From inside the first page to inside the last, as an image that does not begin on a page would be.
    unsigned char* const image = memory.Bytes() + 100;
    const std::size_t imageBytes = kPages * page - 200;
    // The writer meanwhile writes into every other page; the others only populating provides.
    const auto written = [&](std::size_t i) { return (i + 100) / page % 2 == 0 && i % 64 == 0; };
    // The values run from 1 to 251 and are never the 0 of fresh memory, so a lost write shows.
    const auto value = [](std::size_t i) { return static_cast<unsigned char>(i / 64 % 251 + 1); };
    std::jthread pages = PopulateBeside(image, imageBytes);
    for (std::size_t i = 0; i < imageBytes; ++i) {
        if (written(i))
            image[i] = value(i);
    }
    pages.join();

    EXPECT_EQ(memory.ResidentPages(), kPages);
    for (std::size_t i = 0; i < imageBytes; ++i)
        ASSERT_EQ(image[i], written(i) ? value(i) : 0) << "at byte " << i;
}

TEST(SideThread, PopulatingLeavesWhatTheMemoryHeld) {
    if (!KernelPopulates())
        GTEST_SKIP() << "this kernel does not populate memory on request";
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const FreshMemory memory(16 * page);
    ASSERT_NE(memory.Bytes(), nullptr);
    // Half the pages hold data and half are untouched: populating must add the second half without
    // clearing the first.
    std::memset(memory.Bytes(), 0x5A, 8 * page);
    PopulateBeside(memory.Bytes(), 16 * page).join();

    EXPECT_EQ(memory.ResidentPages(), 16u);
    for (std::size_t i = 0; i < 16 * page; ++i)
        ASSERT_EQ(memory.Bytes()[i], i < 8 * page ? 0x5A : 0) << "at byte " << i;
}

}  // namespace
}  // namespace nexo
