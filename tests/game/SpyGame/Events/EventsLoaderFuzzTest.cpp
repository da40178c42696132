#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

using QorvTest::Text;
using QorvTest::FileBytes;

// Malformed and runaway scripts (broken blocks, stray else, calls of themselves or of each other, waits in
// loops) are logged and stopped; loading and running them never crashes or hangs.
TEST(EventsLoaderFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;
    resources.AddResource(L"npc.Holmes", L"", std::make_shared<Qorv::aStringResource>(L"-"));
    CRoomsManager rooms;

    const QorvTest::FuzzInput sample = FileBytes(QORV_FUZZ_CORPUS "/events/events.ini");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        Text("void L\n{\nL()\n}\nvoid M\n{\nM()\nLog(x)\n}\nvoid P\n{\nQ()\n}\nvoid Q\n{\nP()\n}\n"
             "Room Entry\n{\nL()\nM()\nP()\n}\nRoom Click\n{\nif\n{\n}\n"),
        Text("Room Reset\n{\nint a=1\nint a=2\n++a\n--a\na>b\n}\n}\n{\nelse\n{\nhi_Holmes\n"),
        Text("Room Reset\n{\nint n = 1\n}\nItem Key\n{\nif count==1 & !(n<>2 | rand(0)>=GetClickCount(Key)) && "
             "IsVisible(Key) || Hall.n==rand(3)\n{\nLog(c)\n}\n}\nSubj W\n{\nif IsSubjSpokenOrCurr(W)\n{\n}\n}\n"
             "Room Entry\n{\nif IsInInventory(Key,)|isroomcurrent(Hall)|GetSubjClickCount(W,Key)<2|n=\n{\n}\n"
             "if (((\n{\n}\nif !\n{\n}\n}\n"),
    };
    QorvTest::RunMutations(seeds, 600, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
    EXPECT_TRUE(log.HasError(L"knock")); // the sample ran
    EXPECT_TRUE(log.HasError(L"Hall. Script runs stopped")); // and so did a runaway seed
}
