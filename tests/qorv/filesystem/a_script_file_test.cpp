#include "qorv/filesystem/a_script_file.h"

#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/allocation_watch.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Qorv::aFileSystem::aPath;
using Qorv::aFileSystem::aScriptFile;

namespace {

// Records every callback as one text: "begin 0: a b" (parent id, header tokens) gives the new block an
// id; "line 1: x", "end 1". Headers whose first token is "skip" get a null handle.
class Recorder : public aScriptFile {
public:
    std::vector<std::wstring> events;

protected:
    void OnBeginParse(const aPath&) override { events.push_back(L"parse"); }
    void OnEndParse(const aPath&) override { events.push_back(L"done"); }
    BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) override
    {
        events.push_back(L"begin " + Id(parent) + L":" + Join(tokens));
        if (!tokens.empty() && tokens[0] == L"skip") return nullptr;
        return reinterpret_cast<BlockHandle>(++mNextId);
    }
    void OnBlockEnd(BlockHandle block) override { events.push_back(L"end " + Id(block)); }
    void OnLine(BlockHandle block, const Tokens& tokens) override
    {
        events.push_back(L"line " + Id(block) + L":" + Join(tokens));
    }

private:
    static std::wstring Id(BlockHandle h) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(h)); }
    static std::wstring Join(const Tokens& tokens)
    {
        std::wstring out;
        for (const auto& t : tokens)
            out += L" [" + t + L"]";
        return out;
    }
    std::uintptr_t mNextId = 0;
};

class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
        mCore->Init();
        mCore->SetAssign(L"scripts", aPath(Qorv::Platform::FromNativePath(mTemp.Path().string())));
    }
    void TearDown() override
    {
        mCore->Shutdown();
        Qorv::Platform::ClearPathCaseCache();
    }

    // Writes the script and loads it; returns the recorded callbacks between "parse" and "done".
    std::vector<std::wstring> Run(const std::string& text, const std::string& name = "main.ini")
    {
        mTemp.Write(name, text);
        Recorder recorder;
        recorder.Load(aPath(L"scripts:" + std::wstring(name.begin(), name.end())));
        EXPECT_EQ(recorder.events.front(), L"parse");
        EXPECT_EQ(recorder.events.back(), L"done");
        return {recorder.events.begin() + 1, recorder.events.end() - 1};
    }

    QorvTest::TempDir mTemp;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> mCore;
};

using Events = std::vector<std::wstring>;

} // namespace

TEST_F(ScriptFileTest, BlockDeliversHeaderLinesAndEndInOrder)
{
    EXPECT_EQ(Run("Window main\r\n{\r\n  Size 1 2\r\n  Pos 3\r\n}\r\n"),
              (Events{L"begin 0: [Window] [main]", L"line 1: [Size] [1] [2]", L"line 1: [Pos] [3]", L"end 1"}));
}

TEST_F(ScriptFileTest, NestedBlocksPassParentHandle)
{
    EXPECT_EQ(Run("A\n{\nB\n{\nx\n}\ny\n}\nstray\n"),
              (Events{L"begin 0: [A]", L"begin 1: [B]", L"line 2: [x]", L"end 2", L"line 1: [y]", L"end 1"}));
}

TEST_F(ScriptFileTest, TokensSplitAtBlanksAndQuotes)
{
    struct Case {
        const char* line;
        const wchar_t* tokens;
    };
    const Case cases[] = {
        {"word \"two words\" last", L" [word] [two words] [last]"},
        {"\"a\" \"b\"", L" [a] [b]"},
        {"\"\"", L" []"},
        {"word \"unclosed text", L" [word]"},
        {"mid\"quote x", L" [mid\"quote] [x]"},
        {"\ttab\t\tsep  ", L" [tab] [sep]"},
    };
    for (const auto& c : cases) {
        const Events events = Run(std::string("B\n{\n") + c.line + "\n}\n");
        ASSERT_EQ(events.size(), 3u) << c.line;
        EXPECT_EQ(events[1], std::wstring(L"line 1:") + c.tokens) << c.line;
    }
}

TEST_F(ScriptFileTest, BraceLinesNeedTheBraceAlone)
{
    EXPECT_EQ(Run("B\n  {\t\nx {\n} ; end\n  }  \n"),
              (Events{L"begin 0: [B]", L"line 1: [x] [{]", L"line 1: [}] [;] [end]", L"end 1"}));
}

TEST_F(ScriptFileTest, CommentsAndBlankLinesAreSkipped)
{
    EXPECT_EQ(Run("B\n; comment\n// another\n   \n{\n  ;x\nline ; not a comment\n}\n"),
              (Events{L"begin 0: [B]", L"line 1: [line] [;] [not] [a] [comment]", L"end 1"}));
}

TEST_F(ScriptFileTest, MacrosExpandOnceAndUnknownNamesStay)
{
    // LATER is unknown when LOOP is defined, so LOOP's value keeps "$LATER$", which is not expanded again.
    EXPECT_EQ(Run("#define NAME \"abc\"\n#define LOOP \"$LATER$\"\n#define LATER \"x\"\n#define Q \"say \"hi\"\"\n"
                  "B\n{\nText $NAME$\n$LOOP$ $UNKNOWN$ $$NAME$\n$Q$\n}\n"),
              (Events{L"begin 0: [B]", L"line 1: [Text] [abc]", L"line 1: [$LATER$] [$UNKNOWN$] [$abc]",
                      L"line 1: [say] [hi]", L"end 1"}));
}

TEST_F(ScriptFileTest, MalformedLinesAreReportedWithZeroBasedIndexAndSkipped)
{
    QorvTest::CaptureLog log;
    const Events events = Run("}\nB\n{\n{\nx\n}\n#define\n#define NOQUOTES\n#define EMPTY x\n#include\n"
                              "#include \"one-quote\nT $EMPTY$\n");
    EXPECT_EQ(events, (Events{L"begin 0: [B]", L"line 1: [x]", L"end 1"}));
    const std::wstring file = L"\"scripts:main.ini\", line ";
    const std::vector<int> lines = {0, 3, 6, 7, 8, 9, 10};
    ASSERT_EQ(log.errors.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(log.errors[i], L"Error in script " + file + std::to_wstring(lines[i]) + L".");
}

TEST_F(ScriptFileTest, SkippedBlockCallsNothingInside)
{
    EXPECT_EQ(Run("skip me\n{\ninner\n{\nx\n}\ny\n}\nB\n{\nz\n}\n"),
              (Events{L"begin 0: [skip] [me]", L"begin 0: [B]", L"line 1: [z]", L"end 1"}));
}

TEST_F(ScriptFileTest, IncludeSharesBlocksAndMacros)
{
    mTemp.Write("part.ini", "#define V \"from part\"\nInner\n{\n");
    EXPECT_EQ(Run("Outer\n{\n#include \"scripts:part.ini\"\n$V$\n}\n}\n#include \"scripts:missing.ini\"\n"),
              (Events{L"begin 0: [Outer]", L"begin 1: [Inner]", L"line 2: [from] [part]", L"end 2", L"end 1"}));
}

TEST_F(ScriptFileTest, SelfIncludeAndDeepIncludesAreRefused)
{
    QorvTest::CaptureLog log;
    EXPECT_EQ(Run("B\n{\n#include \"scripts:self.ini\"\nx\n}\n", "self.ini"),
              (Events{L"begin 0: [B]", L"line 1: [x]", L"end 1"}));
    EXPECT_EQ(log.errors, (std::vector<std::wstring>{L"Error in script \"scripts:self.ini\", line 2."}));

    // a0 includes a1 ... each adds one line; only 16 levels below the first file are read (a0 .. a15).
    log.Clear();
    for (int i = 0; i < 20; ++i)
        mTemp.Write("a" + std::to_string(i) + ".ini",
                    "#include \"scripts:a" + std::to_string(i + 1) + ".ini\"\nl" + std::to_string(i) + "\n");
    const Events events = Run("B\n{\n#include \"scripts:a0.ini\"\n}\n");
    EXPECT_EQ(events.size(), 1u + 16u + 1u); // begin, l15 .. l0, end
    EXPECT_EQ(events[1], L"line 1: [l15]");
    EXPECT_EQ(log.errors, (std::vector<std::wstring>{L"Error in script \"scripts:a15.ini\", line 0."}));
}

// Another spelling of a file being read is the same file: through another assign, with "." or "..",
// in another case.
TEST_F(ScriptFileTest, SelfIncludeUnderOtherSpellingsIsRefused)
{
    mCore->SetAssign(L"alias", aPath(L"scripts:"));
    std::filesystem::create_directories(mTemp.Path() / "sub");
    for (const char* spelling : {"alias:self.ini", "scripts:.\\self.ini", "scripts:sub\\..\\SELF.INI",
                                 "alias:.\\sub\\..\\Self.ini"}) {
        QorvTest::CaptureLog log;
        EXPECT_EQ(Run(std::string("B\n{\n#include \"") + spelling + "\"\nx\n}\n", "self.ini"),
                  (Events{L"begin 0: [B]", L"line 1: [x]", L"end 1"}))
            << spelling;
        EXPECT_EQ(log.errors, (std::vector<std::wstring>{L"Error in script \"scripts:self.ini\", line 2."}))
            << spelling;
    }
}

// Each file includes the next three times, 16 levels deep (3^15 leaves): the parse stops after its
// bound of files with one log line, and a later load gets its whole bound again.
TEST_F(ScriptFileTest, IncludeFanOutIsBoundedWithOneLogLine)
{
    for (int i = 0; i < 16; ++i) {
        std::string text = "l" + std::to_string(i) + "\n";
        if (i < 15)
            for (int n = 0; n < 3; ++n) text += "#include \"scripts:f" + std::to_string(i + 1) + ".ini\"\n";
        mTemp.Write("f" + std::to_string(i) + ".ini", text);
    }
    for (int load = 0; load < 2; ++load) {
        QorvTest::CaptureLog log;
        const Events events = Run("B\n{\n#include \"scripts:f0.ini\"\n}\n");
        // The main file and 1000 included files, each delivering its one line.
        EXPECT_EQ(events.size(), 1u + aScriptFile::kMaxIncludedFiles + 1u);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0], L"Error in script \"scripts:main.ini\": its includes pass 1000 files; "
                                 L"\"scripts:f15.ini\" and the includes after it are not read.");
    }
}

// The bytes of all files of one parse are bounded too: an include past them is not read, with one log
// line, and the includes after it that fit are read.
TEST_F(ScriptFileTest, IncludedBytesAreBoundedAndAnIncludePastThemSkipsOnlyItself)
{
    mTemp.Write("small.ini", "s\n");
    mTemp.Write("huge.ini", "h\n" + std::string(aScriptFile::kMaxIncludedBytes, ' ') + "\n");
    QorvTest::CaptureLog log;
    EXPECT_EQ(Run("B\n{\n#include \"scripts:huge.ini\"\n#include \"scripts:small.ini\"\nx\n}\n"),
              (Events{L"begin 0: [B]", L"line 1: [s]", L"line 1: [x]", L"end 1"}));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"Error in script \"scripts:main.ini\": \"scripts:huge.ini\" is "
                                                    L"not read: with it the includes would pass 16777216 bytes."});
}

// The bounds are the includes': the top-level file is read whatever its size, its includes still get the
// whole bound, and Parse is true exactly when the top-level file was read.
TEST_F(ScriptFileTest, TopLevelFileIsReadWhateverItsSize)
{
    mTemp.Write("small.ini", "s\n");
    mTemp.Write("big.ini", "B\n{\n#include \"scripts:small.ini\"\n" + std::string(aScriptFile::kMaxIncludedBytes, ' ') +
                               "\nx\n}\n");
    QorvTest::CaptureLog log;
    Recorder recorder;
    EXPECT_TRUE(recorder.Parse(aPath(L"scripts:big.ini"), true));
    EXPECT_EQ(recorder.events, (Events{L"begin 0: [B]", L"line 1: [s]", L"line 1: [x]", L"end 1"}));
    EXPECT_TRUE(log.errors.empty());
}

// An include's size is checked, in 64 bits, before it is read: one past the bound is refused unread, also
// one whose size past 4 GiB looks small in its low 32 bits (sparse files).
TEST_F(ScriptFileTest, IncludePastTheBoundIsRefusedBeforeItIsRead)
{
    for (const std::uint64_t size : {std::uint64_t{1536} << 20, (std::uint64_t{4} << 30) + 1024}) {
        std::filesystem::resize_file(mTemp.Write("big.ini", "big\n"), size);
        QorvTest::CaptureLog log;
        QorvTest::LargestAllocation watch;
        EXPECT_EQ(Run("B\n{\n#include \"scripts:big.ini\"\nx\n}\n"),
                  (Events{L"begin 0: [B]", L"line 1: [x]", L"end 1"}))
            << size;
        ASSERT_EQ(log.errors.size(), 1u) << size;
        EXPECT_NE(log.errors[0].find(L"\"scripts:big.ini\" is not read: with it the includes would pass"),
                  std::wstring::npos);
        if (QorvTest::LargestAllocation::Available()) {
            EXPECT_LT(watch.Bytes(), std::size_t{1} << 20) << size;
        }
    }
}

// Definitions that double each other ("$A0$$A0$", 31 times) stop at the parse's expansion bound: the
// lines that would pass it are skipped (so the last name is never defined) with one log line, in
// bounded memory, and the rest is read.
TEST_F(ScriptFileTest, DoublingMacrosStopAtTheExpansionBound)
{
    std::string text = "B\n{\n#define A0 \"xx\"\n";
    for (int i = 1; i <= 31; ++i) {
        const std::string previous = "$A" + std::to_string(i - 1) + "$";
        text += "#define A" + std::to_string(i) + " \"" + previous + previous + "\"\n";
    }
    text += "$A31$ end\nplain\n}\n";
    QorvTest::CaptureLog log;
    QorvTest::LargestAllocation watch;
    EXPECT_EQ(Run(text), (Events{L"begin 0: [B]", L"line 1: [$A31$] [end]", L"line 1: [plain]", L"end 1"}));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].rfind(L"Error in script \"scripts:main.ini\", line ", 0), 0u);
    EXPECT_NE(log.errors[0].find(L": its macros expand past "), std::wstring::npos);
    if (QorvTest::LargestAllocation::Available()) {
        EXPECT_LT(watch.Bytes(), 16 * (aScriptFile::kMaxExpandedChars + 4096) * sizeof(wchar_t));
    }

    // Expansion within the bound is untouched, and a new parse gets the whole bound again.
    EXPECT_EQ(Run("#define W \"w\"\nB\n{\n$W$$W$ $W$\n}\n"), (Events{L"begin 0: [B]", L"line 1: [ww] [w]", L"end 1"}));
}

// A file reached through a link under another name is the file being read: the include is refused as
// a self-include and the file is read once.
TEST_F(ScriptFileTest, SelfIncludeThroughALinkIsRefused)
{
    mTemp.Write("self.ini", "");
    std::filesystem::create_symlink(mTemp.Path() / "self.ini", mTemp.Path() / "other.ini");
    QorvTest::CaptureLog log;
    EXPECT_EQ(Run("B\n{\n#include \"scripts:other.ini\"\nx\n}\n", "self.ini"),
              (Events{L"begin 0: [B]", L"line 1: [x]", L"end 1"}));
    EXPECT_EQ(log.errors, (std::vector<std::wstring>{L"Error in script \"scripts:self.ini\", line 2."}));
}

// A callback that throws out of an included file does not leave that file marked as being read.
TEST_F(ScriptFileTest, FileLeftByAThrowingCallbackCanBeIncludedLater)
{
    class ThrowsOnce : public Recorder {
    protected:
        void OnLine(BlockHandle block, const Tokens& tokens) override
        {
            if (!mThrown && !tokens.empty() && tokens[0] == L"boom") {
                mThrown = true;
                throw std::runtime_error("callback failed");
            }
            Recorder::OnLine(block, tokens);
        }

    private:
        bool mThrown = false;
    };
    QorvTest::CaptureLog log;
    mTemp.Write("inner.ini", "boom\nnext\n"); // "boom" goes out when "next" arrives
    mTemp.Write("outer.ini", "B\n{\n#include \"scripts:inner.ini\"\n}\n");
    ThrowsOnce reader;
    EXPECT_THROW(reader.Load(aPath(L"scripts:outer.ini")), std::runtime_error);
    reader.events.clear();
    reader.Load(aPath(L"scripts:outer.ini"));
    EXPECT_EQ(reader.events,
              (Events{L"parse", L"begin 0: [B]", L"line 2: [boom]", L"line 2: [next]", L"end 2", L"done"}));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ScriptFileTest, ParseFailsForMissingFileAndLoadStillBracketsIt)
{
    Recorder recorder;
    EXPECT_FALSE(recorder.Parse(aPath(L"scripts:none.ini"), true));
    recorder.Load(aPath(L"scripts:none.ini"));
    EXPECT_EQ(recorder.events, (Events{L"parse", L"done"}));
}

// At the end of the file the held line is not delivered, and blocks left open are neither closed nor
// reported.
TEST_F(ScriptFileTest, OpenBlocksAndTheHeldLineAreLeftAtTheEndOfTheFile)
{
    QorvTest::CaptureLog log;
    EXPECT_EQ(Run("A\n{\nB\n{\nlast line\n"), (Events{L"begin 0: [A]", L"begin 1: [B]"}));
    EXPECT_TRUE(log.errors.empty());
}
