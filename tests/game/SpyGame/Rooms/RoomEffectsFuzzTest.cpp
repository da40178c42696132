#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <string>

#ifndef QORV_FUZZ_CORPUS
#error "QORV_FUZZ_CORPUS names the seed folders of the fuzz targets (set by tests/game/CMakeLists.txt)"
#endif

int RoomEffectsFuzzOne(const std::uint8_t* data, std::size_t size);

// Damaged flicker keys and animation lists never crash the effects, never push an alpha out of 0..1, and a
// restored flicker save always saves the same bytes again.
TEST(RoomEffectsFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;

    const QorvTest::FuzzInput sample = QorvTest::FileBytes(QORV_FUZZ_CORPUS "/effects/effects.txt");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        QorvTest::Text("[Flicker]\nLighters=A\nPeriodLeft=-1\nPeriodRight=0\nTimerLeft=-5\nAlphaLeft=7\n"
                       "AlphaRight=-3\n--8<--\nA:2147483647, B:2147483647, C:-9\n"),
        QorvTest::Text("[Flicker]\nLighters=A,,B\nTimerLeft=nan\nPeriodLeft=inf\nAlphaLeft=-3e38\nAlphaRight=3e38\n"
                       "--8<--\n:::,A:,:5"),
    };
    QorvTest::RunMutations(seeds, 300, [](const std::uint8_t* data, std::size_t size) {
        RoomEffectsFuzzOne(data, size);
    });
    // The sample ran: the animation list's missing item was reported by the room.
    EXPECT_TRUE(log.HasError(L"Cannot find item: \"Missing\""));
}
