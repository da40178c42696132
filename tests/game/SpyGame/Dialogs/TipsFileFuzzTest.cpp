// A bounded mutation run of the tips file's fuzz entry point (fuzz/tips_fuzz.cpp).
#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Broken sections, huge and negative counters and stray keys are read or passed over without a crash.
TEST(TipsFileFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    const QorvTest::FuzzInput sample = QorvTest::FileBytes(QORV_FUZZ_CORPUS "/tips/tips.ini");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        QorvTest::Text("[General]\nFadeTime=-1\nCloseAnywhereTime=nan\n[A]\nTimesPerLevel=-5\nLevelsCount=99999999999\n"
                       "[A]\nQuarter=\n[\n]\n"),
    };
    QorvTest::RunMutations(seeds, 400, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
}
