#include "qorv/filesystem/a_fs_core.h"

#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_dir.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

template <std::size_t N>
QorvTest::FuzzInput Text(const char (&text)[N])
{
    return {text, text + N - 1};
}

} // namespace

// Malformed scripts (unbalanced braces, broken directives, macros, self-includes, odd encodings) are
// logged and skipped; the reader's callbacks always pair up.
TEST(ScriptFileFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    // The target writes its input to "temp:".
    QorvTest::TempFileCore files;
    const std::vector<QorvTest::FuzzInput> seeds = {
        Text("#define W \"Window\"\r\n$W$ main\r\n{\r\n  Size 1 \"2 3\"\r\n  Child\r\n  {\r\n  x\r\n  }\r\n}\r\n"),
        Text("; c\n// d\n#include \"temp:qorv_script_fuzz.ini\"\nA\n{\n{\n}\n}\n}\n#define\n#define X\n$X$$X$\n"),
        Text("\xEF\xBB\xBF" "B\n{\n\"q\" \"\" \"open\n}\n"),
        Text("\xFF\xFE" "B\0\n\0{\0\n\0}\0\n\0"),
        Text("#define A \"ab\"\n#define B \"$A$$A$\"\n#define C \"$B$$B$\"\n#define D \"$C$$C$\"\nW $D$\n{\n$A$ $C$\n}\n"),
    };
    QorvTest::RunMutations(seeds, 1500, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
    EXPECT_TRUE(log.HasError(L"Error in script \"temp:qorv_script_fuzz.ini\", line ")); // the inputs were read
}

// Where the target cannot write its input (user folders redirected to a root without "temp:"), it ends
// the run instead of passing on inputs it never read.
TEST(ScriptFileFuzzDeathTest, InputThatCannotBeWrittenEndsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QorvTest::TempDir root;
    EXPECT_DEATH(
        {
            ::setenv("QORV_FOLDER_ROOT", root.Path().c_str(), 1);
            Qorv::aFileSystem::aFSCore core;
            core.Init();
            const std::uint8_t input[] = {'x'};
            LLVMFuzzerTestOneInput(input, sizeof input);
        },
        "fuzz set-up: the input file .* cannot be written");
}
