#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

using QorvTest::Text;
using QorvTest::FileBytes;

namespace {

QorvTest::FuzzInput Joined(const std::string& layouts, const std::string& itemsIni, const std::string& itemsExt)
{
    return Text(layouts + std::string(1, '\0') + itemsIni + std::string(1, '\0') + itemsExt);
}

} // namespace

// Malformed items files (sections named twice, objects claimed twice, odd classes, linked items of linked
// items, several-object sections of one object) build a room whose items are all drawn once, run, reorder,
// save and load without a crash.
TEST(ItemsFilesFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;

    const QorvTest::FuzzInput sample = FileBytes(SpyTest::ItemsTestFile("../../../../fuzz/corpus/items/room.txt").string());
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        Joined("a {}\n_a {}\nb {}\n#S_A {}\n", "[A]\nObject=a,a b\n[A]\nObject=b\n[#S_A]\nObject=#S_A\n[_A]\n",
               "[B]\nClass=Item\nObject=\n[#S]\nVisible=true\n[#S0_#S_A]\n"),
        Text("[X]\nObject=x y z\nAutoRestartAnim=1/0/\nMagicStarsPosition=nan inf\nDiffLevel=-1\n"),
    };
    QorvTest::RunMutations(seeds, 400, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
}
