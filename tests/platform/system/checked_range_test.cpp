// Ranges checked as a whole: under AddressSanitizer a range reaching one byte past a block, or into freed
// memory, stops the program with the sanitizer's report of that byte; ranges inside a block run on.
#include "platform/system/checked_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#ifdef QORV_ADDRESS_SANITIZER

namespace {

using Qorv::Platform::CheckRange;

TEST(CheckedRange, ARangeOutsideItsBlockIsReportedAsTheAccessWouldBe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::size_t from, size;
        bool write;
        const char* report;
    };
    const Case outside[] = {{0, 17, false, "heap-buffer-overflow.*READ of size 1"},
                            {16, 1, true, "heap-buffer-overflow.*WRITE of size 1"},
                            {8, 4096, false, "heap-buffer-overflow"}};
    for (const Case& c : outside) {
        SCOPED_TRACE(testing::Message() << c.from << "+" << c.size);
        EXPECT_DEATH(
            {
                auto block = std::make_unique<uint8_t[]>(16);
                CheckRange(block.get() + c.from, c.size, c.write);
            },
            c.report);
    }
    EXPECT_DEATH(
        {
            uint8_t* block = new uint8_t[16];
            delete[] block;
            CheckRange(block + 4, 4, false);
        },
        "heap-use-after-free");

    std::vector<uint32_t> block(16);
    CheckRange(block.data(), block.size() * sizeof(uint32_t), true);
    CheckRange(block.data() + 15, sizeof(uint32_t), false);
    CheckRange(block.data() + 16, 0, true); // an empty range at the end
}

} // namespace

#endif
