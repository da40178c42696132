#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <string>

#ifndef QORV_FUZZ_CORPUS
#error "QORV_FUZZ_CORPUS names the seed folders of the fuzz targets (set by tests/game/CMakeLists.txt)"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Damaged credits scripts are logged and played as far as they go: loading, playing, restarting and
// drawing never crash, and a presentation always comes to its end or keeps running harmlessly.
TEST(CreditsScriptFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;

    const QorvTest::FuzzInput sample = QorvTest::FileBytes(QORV_FUZZ_CORPUS "/credits/credits.txt");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        QorvTest::Text("[Main]\nText=a\n[Trajectory]\nName=\nClass=Position\n"),
        QorvTest::Text("[Style]\nName=A\nStyle=B\n[Style]\nName=B\nStyle=A\n[Main]\nStyle=A\n"),
    };
    QorvTest::RunMutations(seeds, 300, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
    // The sample ran: its faults were reported, each in its own words.
    EXPECT_TRUE(log.HasError(L"UC: Trajectory 'Nothing' doesn't exist"));
    EXPECT_TRUE(log.HasError(L"UC: trajectory 'Bad' not found!"));
    EXPECT_TRUE(log.HasError(L"UC: style 'Loop' applies styles too deeply!"));
    EXPECT_TRUE(log.HasError(L"UC: label 'First' names the entry being filled!"));
    EXPECT_TRUE(log.HasError(L"UC: no trajectory for the element 'Text=title'!"));
}
