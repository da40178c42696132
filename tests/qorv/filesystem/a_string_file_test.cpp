/*
 * Checks how text bytes become a list of wide lines and back: loading with signature detection,
 * inserting and finding lines, and saving. The expected encoding numbers are 0 for ANSI, 1 for
 * UTF-8, 2 for UTF-16LE and 3 for UTF-16BE. The save tests run on the fixture with a live core,
 * write into its temporary folder and compare the raw bytes before loading them again. The last
 * test shuts the core down itself to reach the error path without a file system, so its steps
 * depend on their order.
 */
#include "qorv/filesystem/a_string_file.h"

#include "a_zip_plugin_fixture.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <deque>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;

namespace {

// A failed load is reported with EXPECT_TRUE, so the test goes on and the caller gets the object
// as the load left it. The size is passed beside the pointer, so zero bytes in the text count as
// data.
aStringFile Load(const std::string& bytes, bool skipEmpty = false, int codePage = 0)
{
    aStringFile file;
    EXPECT_TRUE(file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), skipEmpty,
                                   codePage));
    return file;
}

std::deque<std::wstring> Lines(std::initializer_list<std::wstring> lines)
{
    return std::deque<std::wstring>(lines);
}

class StringFileSave : public QorvTest::FileSystemTest {};

} // namespace

TEST(StringFile, LoadDetectsTheSignatureAndSplitsLines)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool skipEmpty;
        int encoding;
        std::deque<std::wstring> lines;
    };
    // Texts with zero bytes give their length, because a std::string made from a bare literal
    // stops at the first zero. Literals are split after \xFE where the next letter is a hex digit,
    // as it would join the escape. The odd-byte case is FF FE 61 00 62: one whole unit 'a', then a
    // lone 62 that is dropped. The pair D83D DE00 is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    const Case cases[] = {
        {"empty file keeps the encoding", "", false, 1, {}},
        // A text that decodes to nothing is one empty line, none when empty lines are skipped.
        {"UTF-8 signature only", "\xEF\xBB\xBF", false, 1, {L""}},
        {"UTF-8 signature only, skipping empty lines", "\xEF\xBB\xBF", true, 1, {}},
        {"UTF-16LE signature only", "\xFF\xFE", false, 2, {L""}},
        {"UTF-16BE signature only", "\xFE\xFF", true, 3, {}},
        // Running out of data counts as a signature match: a signature's first bytes alone are one.
        {"one byte FF", "\xFF", false, 2, {L""}},
        {"first two bytes of UTF-8", "\xEF\xBB", true, 1, {}},
        {"CR LF ends a line", "x\r\n", false, 0, {L"x"}},
        {"empty line kept", "x\n\ny", false, 0, {L"x", L"", L"y"}},
        {"empty line skipped", "x\n\ny", true, 0, {L"x", L"y"}},
        {"lone CR then CR LF", "a\r\r\nb", false, 0, {L"a", L"", L"b"}},
        {"UTF-8 without signature reads as ANSI", "\xC3\xA9", false, 0, {L"\u00C3\u00A9"}},
        {"UTF-8 with signature", "\xEF\xBB\xBF\xC3\xA9\r\nz", false, 1, {L"\u00E9", L"z"}},
        {"ANSI text ends at a zero byte", std::string("ab\0cd", 5), false, 0, {L"ab"}},
        {"UTF-16LE odd last byte dropped", std::string("\xFF\xFE" "a\0b", 5), false, 2, {L"a"}},
        {"UTF-16BE", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), false, 3, {L"a", L"b"}},
        {"UTF-16LE keeps zero units", std::string("\xFF\xFE" "a\0\0\0b\0", 8), false, 2,
         {std::wstring(L"a\0b", 3)}},
        {"UTF-16LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), false, 2, {L"\U0001F600"}},
    };
    for (const auto& c : cases) {
        const aStringFile file = Load(c.bytes, c.skipEmpty);
        EXPECT_EQ(file.GetEncoding(), c.encoding) << c.what;
        EXPECT_EQ(file.GetLines(), c.lines) << c.what;
    }
}

TEST(StringFile, DetectEncodingTakesTheEndOfTheDataAsAMatch)
{
    struct Case {
        std::string bytes;
        int encoding;
        int length;
    };
    // EF BB alone matches with length 2, as the data ends before anything differs; EF followed by
    // 'x' fails, as a byte is there and is wrong.
    const Case cases[] = {{"\xEF\xBB\xBFx", 1, 3}, {"\xEF\xBB\xBF", 1, 3}, {"\xEF\xBB", 1, 2}, {"\xEF", 1, 1},
                          {"\xFF\xFE", 2, 2},       {"\xFF", 2, 1},         {"\xFE", 3, 1},     {"\xFE\xFFx", 3, 2},
                          {"\xEFx", 0, 0},           {"abc", 0, 0}};
    for (const auto& c : cases) {
        // Starts at -1, so the 0 expected without a signature must have been written by the call.
        int length = -1;
        EXPECT_EQ(DetectEncoding(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), length),
                  c.encoding);
        EXPECT_EQ(length, c.length);
    }
}

TEST(StringFile, LinesAreInsertedFoundAndReadBack)
{
    aStringFile file = Load("one\ntwo\nthree");
    // Three lines are held, so index 4 is beyond the end and refused. Index 5 is accepted further
    // down because five lines are held by then, which makes it an append.
    EXPECT_FALSE(file.InsertText(L"x", 4, false));
    EXPECT_TRUE(file.InsertText(L"a\r\nb", 1, false));
    EXPECT_EQ(file.GetLines(), Lines({L"one", L"a", L"b", L"two", L"three"}));
    EXPECT_TRUE(file.InsertText(L"", 5, false)); // an empty text is one empty line
    EXPECT_EQ(file.GetLineCount(), 6u);
    // The last argument skips empty lines: the call succeeds, adds nothing, and the count stays 6.
    EXPECT_TRUE(file.InsertText(L"", 0, true));
    EXPECT_EQ(file.GetLineCount(), 6u);

    // The order is now one, a, b, two, three and an empty line. With true the whole line has to
    // match; with false a part such as "hre" is enough.
    EXPECT_EQ(file.FindLine(L"two", true, 0), 3);
    EXPECT_EQ(file.FindLine(L"hre", false, 0), 4);
    EXPECT_EQ(file.FindLine(L"hre", true, 0), -1);
    // The search starts at index 1 and does not wrap round to "one" at index 0.
    EXPECT_EQ(file.FindLine(L"one", true, 1), -1);
    EXPECT_EQ(file.FindLine(L"one", true, 99), -1);
    EXPECT_EQ(file.GetLine(99), L"");

    aStringFile ansi;
    // The code page has to be set before the insert that decodes with it: CF F0 E8 are Cyrillic
    // letters in page 1251.
    ansi.SetCodePage(1251);
    EXPECT_TRUE(ansi.InsertAnsiText("\xCF\xF0\xE8\n", 0, false));
    EXPECT_EQ(ansi.GetLines(), Lines({L"\u041F\u0440\u0438"}));
}

TEST_F(StringFileSave, SavedBytesFollowTheEncoding)
{
    struct Case {
        int encoding;
        std::deque<std::wstring> lines;
        std::string bytes;
        bool roundTrip = true;
    };
    // CR LF goes between lines and not after the last: a, b and c give two pairs. Two empty lines
    // therefore give a single CR LF, which loads as one empty line.
    const Case cases[] = {
        {1, {L"a", L"b", L"c"}, "\xEF\xBB\xBF" "a\r\nb\r\nc"},
        {2, {L"a", L"b"}, std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10)},
        {3, {L"a"}, std::string("\xFE\xFF\0a", 4)},
        {0, {L"\u00E9t\u00E9"}, "\xE9t\xE9"},
        {1, {L"", L""}, "\xEF\xBB\xBF\r\n", false}, // reads back as one line
        {1, {L"\u00E9"}, "\xEF\xBB\xBF\xC3\xA9"},
    };
    for (const auto& c : cases) {
        aStringFile file;
        file.SetEncoding(c.encoding);
        // The list is handed out by reference, so this assignment replaces the content of the file
        // object.
        file.GetLines() = c.lines;
        EXPECT_TRUE(file.SaveToFile(aPath(EnginePath("out.txt")), true)) << c.encoding;
        EXPECT_EQ(mTemp.Read("out.txt"), c.bytes) << c.encoding;

        if (!c.roundTrip)
            continue;
        // Read back: the same lines and encoding.
        aStringFile back;
        EXPECT_TRUE(back.LoadFromFile(aPath(EnginePath("out.txt")), false, 0));
        EXPECT_EQ(back.GetLines(), c.lines);
        EXPECT_EQ(back.GetEncoding(), c.encoding);
    }
}

TEST_F(StringFileSave, EmptyTextDeletesTheFileOnlyWithTheFlag)
{
    aStringFile empty;
    // The old file has to be there to show its removal. The save returns false although the
    // removal worked, because no text was written.
    mTemp.Write("gone.txt", "old");
    EXPECT_FALSE(empty.SaveToFile(aPath(EnginePath("gone.txt")), true));
    EXPECT_FALSE(mTemp.Exists("gone.txt"));

    // Without the flag an empty text is a successful save that leaves a file of zero bytes,
    // without even a signature.
    EXPECT_TRUE(empty.SaveToFile(aPath(EnginePath("kept.txt")), false));
    EXPECT_TRUE(mTemp.Exists("kept.txt"));
    EXPECT_EQ(mTemp.Read("kept.txt"), "");
}

TEST_F(StringFileSave, FailuresAreLoggedAndLeaveTheFileAlone)
{
    CaptureLog log;
    aStringFile file;
    file.AddLine(L"x");

    // 7 is no known encoding, and the save has to fail on it before it touches the file on disk.
    file.SetEncoding(7);
    mTemp.Write("keep.txt", "precious");
    EXPECT_FALSE(file.SaveToFile(aPath(EnginePath("keep.txt")), false));
    EXPECT_TRUE(log.HasError(L"Qorv::aFileSystem::aStringFile::SaveToFile(). Signature not find. \"" +
                             EnginePath("keep.txt") + L"\""));
    EXPECT_EQ(mTemp.Read("keep.txt"), "precious");

    file.SetEncoding(1);
    EXPECT_FALSE(file.SaveToFile(aPath(EnginePath("no/such/folder/x.txt")), false));
    // The first letter of the expected word is U+0415, a Cyrillic letter that looks like a Latin
    // E; typed in ASCII, the text would no longer match.
    EXPECT_TRUE(log.HasError(L"Qorv::aFileSystem::aStringFile::SaveToFile(). \u0415rror create file \"" +
                             EnginePath("no/such/folder/x.txt") + L"\"."));

    // A load that finds no file keeps the line added at the start.
    EXPECT_FALSE(file.LoadFromFile(aPath(EnginePath("missing.txt")), false, 0));
    EXPECT_EQ(file.GetLineCount(), 1u);

    // Comes last because the saves above need the core. TearDown calls Shutdown again, so a second
    // call has to be harmless.
    mCore->Shutdown();
    EXPECT_FALSE(file.SaveToFile(aPath(EnginePath("x.txt")), false));
    EXPECT_TRUE(log.HasError(L"Qorv::aFileSystem::aStringFile::SaveToFile(). File system not created."));
}
