// The bounded mutation run of the chase map's fuzz target.
#include "support/capture_log.h"
#include "support/mutation_run.h"

#include <gtest/gtest.h>

#ifndef QORV_FUZZ_CORPUS
#error "QORV_FUZZ_CORPUS names the seed folders of the fuzz targets (set by tests/game/CMakeLists.txt)"
#endif

int ChaseMapFuzzOne(const std::uint8_t* data, std::size_t size);

// Damaged map sections never crash the map's searches, and every path found steps cell by cell to its
// target.
TEST(ChaseMapFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    const QorvTest::FuzzInput sample = QorvTest::FileBytes(QORV_FUZZ_CORPUS "/chase/map.txt");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        QorvTest::Text("[Map]\nSize=3 -2\nMap00=000\nSearchDir=2147483647 -2147483648\n"),
        QorvTest::Text("[Map]\nSize=99999 3\n[General]\nCell=0 -1\n"),
        QorvTest::Text("[Map]\nSize=2 2\nMap00=aa\nMap01=a1\nSearchDir=1,0,,0,1,-1 0 0 -1\n"),
    };
    QorvTest::RunMutations(seeds, 300, [](const std::uint8_t* data, std::size_t size) { ChaseMapFuzzOne(data, size); });
    EXPECT_TRUE(log.HasError(L"CLogicMap::Load(). Wrong map size 99999 3"));
}
