#include "qorv/gfx/a_comma_list.h"
#include "qorv/filesystem/a_options_file.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommaList, AppendsEachPieceAsANumberAndAnswersFalseWithoutTheKey)
{
    const std::string text = "[Block]\nFramesSequence=3, 1,,2  x 7\n";
    Qorv::aFileSystem::aOptionsFile file;
    ASSERT_TRUE(file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(file.SetCurrentSection(L"Block"));

    std::vector<int32_t> list = {9};
    EXPECT_TRUE(ReadCommaListKeyIfExist(file, L"FramesSequence", list, L", "));
    EXPECT_EQ(list, (std::vector<int32_t>{9, 3, 1, 2, 0, 7})); // runs of delimiters count as one

    QorvTest::CaptureLog log;
    EXPECT_FALSE(ReadCommaListKeyIfExist(file, L"Missing", list, L", "));
    EXPECT_EQ(list.size(), 6u);
    // The value is asked for first: the options file names the absent key.
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"Cannot find key \"Missing\" in section [Block] !"});
}

} // namespace
