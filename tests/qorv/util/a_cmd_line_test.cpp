/*
 * Checks how a command line text is cut into words and how program arguments are joined into a
 * text that cuts back into the same words. Word 0 is the fixed "invalid", so words from the text
 * start at index 1.
 */
#include "qorv/util/a_cmd_line.h"

#include "support/capture_log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::wstring> Words(const Qorv::aCmdLine& line)
{
    std::vector<std::wstring> words;
    for (int i = 0; i < line.GetWordCount(); ++i)
        words.emplace_back(line.GetWord(i));
    return words;
}
} // namespace

TEST(CmdLine, SplitsIntoWordsAfterTheFixedFirstWord)
{
    using W = std::vector<std::wstring>;
    struct Case { const wchar_t* text; W words; };
    // Runs of spaces between words count as one separator, but a carriage return followed by a
    // line feed leaves an empty word between them. A quoted empty pair is a real empty word.
    const Case cases[] = {
        {L"", {L"invalid"}},
        {L"game.exe \"my docs\" -x", {L"invalid", L"game.exe", L"my docs", L"-x"}},
        {L"  a\tb  c", {L"invalid", L"a", L"b", L"c"}},
        {L"a \"bc d", {L"invalid", L"a", L"bc", L"d"}}, // unclosed quote dropped
        {L"a b ", {L"invalid", L"a", L"b"}},            // the blank ends "b" and the scan
        {L"a b  ", {L"invalid", L"a", L"b", L""}},      // more blanks at the end: last empty word
        {L"\"a\" ", {L"invalid", L"a", L""}},
        {L"\"\" x", {L"invalid", L"", L"x"}},
        {L"a\r\nb", {L"invalid", L"a", L"", L"b"}},
    };
    for (const auto& c : cases) {
        const Qorv::aCmdLine line(c.text);
        EXPECT_EQ(Words(line), c.words) << std::string(c.text, c.text + std::wcslen(c.text));
    }
}

TEST(CmdLine, KeepsAtMost64Words)
{
    std::wstring text;
    for (int i = 0; i < 100; ++i)
        text += std::to_wstring(i) + L" ";
    const Qorv::aCmdLine line(text.c_str());
    ASSERT_EQ(line.GetWordCount(), 64);
    // The limit of 64 includes word 0, so index 63 holds the 63rd number of the text, which is 62
    // as counting starts at 0.
    EXPECT_STREQ(line.GetWord(63), L"62");
    EXPECT_EQ(line.GetWord(64), nullptr);
    EXPECT_EQ(line.GetWord(-1), nullptr);
}

TEST(CmdLine, WithoutApplicationLogsAndKeepsOnlyWordZero)
{
    QorvTest::CaptureLog log;
    const Qorv::aCmdLine line(nullptr);
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"aCmdLine. Error, aApplication object not created!"});
    EXPECT_EQ(line.GetWordCount(), 1);
    EXPECT_STREQ(line.GetWord(0), L"invalid");
}

TEST(CmdLine, JoinedProgramArgumentsSplitBackIntoTheSameWords)
{
    const char* const arguments[] = {"-x", "my docs", "", "tab\there", "caf\xC3\xA9"};
    const std::wstring text = Qorv::aCmdLine::JoinArguments(5, arguments);
    // Arguments that are empty or hold a space or tab get quotes, without which they would vanish
    // or split. The UTF-8 bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(text, L"-x \"my docs\" \"\" \"tab\there\" caf\u00e9");
    const Qorv::aCmdLine line(text.c_str());
    EXPECT_EQ(Words(line), (std::vector<std::wstring>{L"invalid", L"-x", L"my docs", L"", L"tab\there", L"caf\u00e9"}));
    EXPECT_EQ(Qorv::aCmdLine::JoinArguments(0, nullptr), L"");
}
