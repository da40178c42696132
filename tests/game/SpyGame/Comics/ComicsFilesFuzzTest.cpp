#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

using QorvTest::Text;

// Malformed playlists, page files and movie settings (odd field counts, numbers that are not, sections
// named like no picture, key-frame lists without their closing parenthesis) load without a crash.
TEST(ComicsFilesFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    const std::string zero(1, '\0');
    const std::vector<QorvTest::FuzzInput> seeds = {
        Text("[General]\nTrack=t\nTime=1e30\n[a]\nTime=2\nFadeTime=0\n[A]\nTime=-1\n[b]\nTime=nan\n" + zero +
             "a 1 2\nb  -3e9 x\n\na\na 1 2 3\nsea 0 0\n" + zero +
             "[Default]\nStartFade=1\n[movie.ogv]\nKeyFramesList=1, 2(m) 3(x ,(\nEndFade=-2\n"),
        Text("[sea]\nTime=0\n"),
    };
    QorvTest::RunMutations(seeds, 300, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
}
