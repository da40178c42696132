#include "qorv/filesystem/a_fs_core.h"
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

using QorvTest::FileBytes;
using QorvTest::Text;

// Damaged ".ai" files are logged and read as far as they go: loading them, beginning a game, reacting to
// every item, saving and restoring never crashes, and a restored save always saves the same bytes again.
TEST(AiFilesFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;

    const QorvTest::FuzzInput sample = FileBytes(QORV_FUZZ_CORPUS "/ai/ai.txt");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        Text("[ROOM]\nMustPickItems=[]]\n[]\nUseTo=:,::\nChangeItemInfoAtPick=@:#:$:,@@##$$,:::\n--8<--\n"
             "[INVESTIGATION]\nMustUseItems=*\n--8<--\n[ROOM]\nISpyItemsCount=4294967295\n"),
        Text(std::string("\xff\xfe[\0R\0O\0O\0M\0]\0\n\0", 16) + "\n--8<--\n\n--8<--\n[A]\nUseTo=NONE ONESELF\n"),
    };
    QorvTest::RunMutations(seeds, 200, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
    // The sample ran: its bad entries were reported.
    EXPECT_TRUE(log.HasError(L"CPersonage::LoadRoomAiData(). Error in expression: \"A:LAMP VASE NONE\""));
    EXPECT_TRUE(log.HasError(L"CPersonage::ParseKey_ChangeItemInfo(). [Hero] Not found type in script \"broken\""));
    EXPECT_TRUE(log.HasError(L"CPersonage::InitRoomTaskList(). Room 'A', task 'GHOST' - not found required item or ISpy group!"));
}
