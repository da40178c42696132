/*
 * Loads fonts as the engine does and checks how they measure and draw text. A test writes a
 * ".font" description and a PNG atlas into a temporary folder, queues the font in the resource
 * manager, loads the tasks and asks for the font by its title. It then compares text sizes, or
 * draws and reads pixels back from the screen or a surface. Characters without a glyph take a
 * fallback box, and many of the expected numbers depend on its size. One test has an external tool
 * make the font, and the alignment words are checked without any engine.
 */
#include "qorv/gfx/a_font.h"

#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gfx/a_surface.h"
#include "qorv/gfx/image_fixtures.h"
#include "support/engine/headless_engine.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/float_texts.h"

#include "platform/display/system_font.h"
#include "platform/system/native_path.h"
#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the font tool
// inherits the environment of the tests.
extern char** environ;

namespace {

using QorvTest::ColorNear;

// Glyphs A (10 wide, after 1), B (8 wide, before 2) and a 20-high line; pair A then B is -5. A Charlist
// code is cut to 16 bits (the line 10044 is D's); the pair of U+10042 is not read as B's.
const char kFont[] =
    "[General]\r\nTexture=letters.png\r\nCharSpacing=1\r\nLineSpacing=4\r\n"
    "[Charlist]\r\n41=0 0 10 20 0 1\r\n42=10 0 8 20 2 0\r\n43=0 0 1 2 3\r\n10044=0 0 2 2 0 0\r\n"
    "[KerningPairs]\r\nP0=41 42 -5\r\nP1=41 5A -7\r\nP2=41 10042 -3\r\nP3=10041 42 -4\r\n";

// A headless engine with a file system and a resource manager on top. Files written under "res" in
// the temporary folder are reached by the engine as "res:name".
class Font : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        std::filesystem::create_directories(temp.Path() / "res");
        core->SetAssign(L"res", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath((temp.Path() / "res").string())));
        manager = std::make_unique<Qorv::aResManager>();
    }
    // Takes things down in the reverse order of SetUp. Left to their destructors, the manager and
    // the file system would outlive the engine that HeadlessEngine::TearDown ends.
    void TearDown() override
    {
        manager.reset();
        core.reset();
        HeadlessEngine::TearDown();
    }

    void WriteFile(const std::string& name, const std::string& bytes) { temp.Write("res/" + name, bytes); }

    // The letters atlas filled with one colour.
    void WriteAtlas(uint32_t colour)
    {
        // 18 by 20 pixels hold the A cell, 10 wide from x 0, and the B cell, 8 wide from x 10.
        const QorvTest::Bytes png = QorvTest::MakePng(18, 20, std::vector<uint32_t>(18 * 20, colour));
        WriteFile("letters.png", std::string(png.begin(), png.end()));
    }

    // The letters font over an atlas of one colour, loaded.
    Qorv::aFont* LoadLetters(uint32_t colour)
    {
        WriteAtlas(colour);
        WriteFile("letters.font", kFont);
        return LoadFont(L"letters.font");
    }

    // Queues one file, loads it at once and looks it up by its title, so "letters.font" is found
    // as "letters". The result can be null, and the callers assert on it before use.
    Qorv::aFont* LoadFont(const std::wstring& file)
    {
        EXPECT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:" + file), Qorv::ResKind::Font, L"g"));
        manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
        return manager->GetFont(Qorv::aFileSystem::aPath(file).GetFileTitle(), L"g");
    }

    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> manager;
};

TEST_F(Font, MeasuresWithSpacingKerningAndLines)
{
    Qorv::aFont* font = LoadLetters(0xFFFFFFFF);
    ASSERT_NE(font, nullptr);
    // Loading the font also loaded the texture it names. Both are called "letters" in the same
    // group and are told apart by their kind.
    ASSERT_NE(manager->GetResource(L"letters", L"g", Qorv::ResKind::Image), nullptr);

    // Each line is 20 high and LineSpacing adds 4 between two, so two lines make 44. The break may
    // be \n, \r\n or \r. A break at the end opens no new line, a lone break still counts as one
    // line, and empty text has no height.
    struct Case {
        const wchar_t* text;
        float width;
        float height;
    };
    // The gap between two glyphs is the pair's kerning, CharSpacing, the space after the first and
    // the space before the second. For AB that is -5 + 1 + 1 + 2 = -1, giving 10 - 1 + 8 = 17. Of
    // several lines the widest counts.
    const Case cases[] = {
        {L"AB", 10 + (-5 + 1 + 1 + 2) + 8, 20}, // kerning applies first-then-second
        {L"BA", 8 + (0 + 1 + 0) + 10, 20},
        {L"A\nB", 10, 44},
        {L"A\r\nB", 10, 44},
        {L"A\rB", 10, 44},
        {L"A\n", 10, 20},
        {L"\n", 0, 20},
        {L"", 0, 0},
        {L"AB\nA", 17, 44},
        {L"C", 6, 20}, // a line missing numbers is skipped: C is missing, a box of 20 / 3 wide
        {L"D", 2, 20},
        {L"\U00010041", 6, 20}, // above U+FFFF: no glyph (not A's), a box
        {L"\U00010041B", 6 + (0 + 1 + 1 + 2) + 8, 20}, // the box, then B without A's kerning
    };
    for (const Case& c : cases) {
        const Qorv::aVector2 size = font->GetTextSize(c.text);
        EXPECT_EQ(size.x, c.width) << "\"" << Qorv::Platform::FromWide(c.text, 65001) << "\"";
        EXPECT_EQ(size.y, c.height) << "\"" << Qorv::Platform::FromWide(c.text, 65001) << "\"";
    }
    // A missing character counts 1 on each side.
    EXPECT_EQ(font->GetTextSize(L"ACA").x, 10 + (1 + 1 + 1) + 6 + (1 + 1 + 0) + 10.0f);

    // The missing symbols are reported when the group is deleted, so the capture has to start
    // before that. Each is named once, though both were measured more than once above.
    QorvTest::CaptureLog log;
    manager->DeleteGroup(L"g");
    EXPECT_TRUE(log.HasError(L"Font \"letters\", missing symbols: \"C\U00010041\"."));
}

// A spacing of the ".font" file that is not finite reads as no number there: 0.
TEST_F(Font, SpacingsNotFiniteReadAsNoNumber)
{
    WriteAtlas(0xFFFFFFFF);
    int n = 0;
    for (const auto& c : QorvTest::kFloatTexts) {
        // Narrows the text one character at a time, which keeps its meaning only for plain ASCII.
        const std::string text(c.text, c.text + std::wcslen(c.text));
        SCOPED_TRACE(text);
        // A new name for each text makes each font a separate resource, so no lookup can return
        // the font of an earlier round.
        const std::string name = "spacing" + std::to_string(n++) + ".font";
        WriteFile(name, "[General]\r\nTexture=letters.png\r\nCharSpacing=" + text + "\r\nLineSpacing=" + text +
                            "\r\n[Charlist]\r\n41=0 0 10 20 0 1\r\n42=10 0 8 20 2 0\r\n");
        Qorv::aFont* font = LoadFont(std::wstring(name.begin(), name.end()));
        ASSERT_NE(font, nullptr);
        const float spacing = QorvTest::ReadOr(c, 0.0f);
        // B has no space after it, A has none before it and the file has no kerning, so the file's
        // spacing alone lies between them.
        EXPECT_FLOAT_EQ(font->GetTextSize(L"BA").x, 8 + spacing + 10);
        EXPECT_FLOAT_EQ(font->GetTextSize(L"A\nB").y, 20 + spacing + 20);
    }
}

TEST_F(Font, MissingGlyphDrawsAWhiteBoxInTheTextColour)
{
    // The atlas is fully transparent, so real glyphs leave no trace and any coloured pixel comes
    // from the fallback box.
    Qorv::aFont* font = LoadLetters(0x00000000);
    ASSERT_NE(font, nullptr);
    graph->SetLinearFiltering(false);
    ASSERT_TRUE(graph->beginScene());
    font->DrawText({100, 100}, L"AZA", true, 0xFF00FF00);
    graph->endScene();
    // A is transparent; Z is missing: a 6 × 18 box after A's 10 pixels and the spaces 1 + 1 + 1.
    EXPECT_TRUE(ColorNear(PixelAt(105, 105), 0xFF000000));
    // The box starts at x = 100 + 10 + 3 = 113 and covers 113 to 118 across and 100 to 117 down.
    // These two probes are its opposite corners, and the next two lie one pixel below and one to
    // the right.
    EXPECT_TRUE(ColorNear(PixelAt(113, 100), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(118, 117), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(118, 118), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(119, 105), 0xFF000000));
}

TEST_F(Font, IntegerPositionsRoundHalfUpAndFarPensStayOffTheScreen)
{
    Qorv::aFont* font = LoadLetters(0xFFFFFFFF);
    ASSERT_NE(font, nullptr);
    graph->SetLinearFiltering(false);
    ASSERT_TRUE(graph->beginScene());
    // 10.4 rounds to 10 and 40.5 to 41, so the two glyphs cover x 10 to 19 and 41 to 50.
    font->DrawText({10.4f, 50.0f}, L"A", true, 0xFFFF0000);
    font->DrawText({40.5f, 50.0f}, L"A", true, 0xFF00FF00);
    // Pens beyond 16 bits are held at their ends, off the screen (66000 cut to 16 bits would be 464);
    // a pen that is not a number draws at 0.
    font->DrawText({1.0e10f, 100.0f}, L"A", true, 0xFFFFFFFF);
    font->DrawText({66000.0f, 100.0f}, L"A", true, 0xFFFFFFFF);
    font->DrawText({-1.0e10f, 100.0f}, L"A", true, 0xFFFFFFFF);
    font->DrawText({std::numeric_limits<float>::quiet_NaN(), 100.0f}, L"A", true, 0xFF0000FF);
    graph->endScene();
    // Samples the row across the whole screen width. A glyph is 10 wide and the samples are 8
    // apart, so none can slip between them. The first columns are left out because the pen that is
    // not a number draws there.
    for (int x = 0; x < 1024; x += 8) {
        if (x >= 10) {
            EXPECT_TRUE(ColorNear(PixelAt(x, 105), 0xFF000000)) << x;
        }
    }
    EXPECT_TRUE(ColorNear(PixelAt(9, 55), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(10, 55), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(19, 55), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(40, 55), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(41, 55), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(50, 55), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(0, 105), 0xFF0000FF));
}

TEST_F(Font, TinyLineHeightGivesAOnePixelFallbackBox)
{
    const QorvTest::Bytes png = QorvTest::MakePng(2, 1, {0xFFFFFFFF, 0xFFFFFFFF});
    WriteFile("tiny.png", std::string(png.begin(), png.end()));
    // The only glyph is 1 high, which makes the line height 1. No spacing is given.
    WriteFile("tiny.font", "[General]\r\nTexture=tiny.png\r\n[Charlist]\r\n41=0 0 2 1 0 0\r\n");
    Qorv::aFont* font = LoadFont(L"tiny.font");
    ASSERT_NE(font, nullptr);
    // A third of a line height of 1 leaves less than a pixel, so the width is held at 1, and the
    // height of the box image likewise.
    EXPECT_EQ(font->GetTextSize(L"Q").x, 1.0f);
    ASSERT_TRUE(font->GetData()->mFallbackImage);
    EXPECT_EQ(font->GetData()->mFallbackImage->GetHeight(), 1);
}

TEST_F(Font, FilesWithoutTextureOrOfAnotherKindAreNotLoaded)
{
    WriteFile("bare.font", "[General]\r\nCharSpacing=1\r\n[Charlist]\r\n41=0 0 10 20 0 1\r\n");
    // A font that names no texture is already refused when it is queued, so there is nothing to
    // load.
    EXPECT_FALSE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:bare.font"), Qorv::ResKind::Font, L"g"));

    Qorv::aFont other;
    // The size is taken less one to leave out the string's closing zero byte.
    auto bytes = QorvTest::MemFile(QorvTest::Bytes(kFont, kFont + sizeof kFont - 1));
    EXPECT_TRUE(other.Load(bytes, L"g", nullptr, nullptr)); // no ".font" path: nothing loaded
    EXPECT_EQ(other.GetTextSize(L"AB").x, 0.0f);

}

TEST(TextAlignment, WordsAreReadInLowerCaseAndOthersGiveZero)
{
    struct Case {
        const wchar_t* word;
        int horizontal;
        int vertical;
    };
    // Zero stands for left and top and also for any word not known, so "middle" and an empty word
    // cannot be told from them. "center" works in both directions, while "width" is a horizontal
    // word only.
    const Case cases[] = {
        {L"left", 0, 0}, {L"CENTER", 1, 1}, {L"Right", 2, 0}, {L"width", 3, 0},
        {L"top", 0, 0},  {L"Bottom", 0, 2}, {L"middle", 0, 0}, {L"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Qorv::TextHorzAlignFromString(c.word), c.horizontal) << c.word;
        EXPECT_EQ(Qorv::TextVertAlignFromString(c.word), c.vertical) << c.word;
        // The scene objects' names for the same words.
        EXPECT_EQ(Qorv::ParseHorizontalAlignment(c.word), c.horizontal) << c.word;
        EXPECT_EQ(Qorv::ParseVerticalAlignment(c.word), c.vertical) << c.word;
    }
}

// Runs the font tool built beside the tests on a monospaced system face, 20 pixels high.
bool MakeToolFont(const std::filesystem::path& folder, std::string& error)
{
    // readlink adds no closing zero, so the buffer starts zeroed and one byte is held back from
    // it.
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return error = "no executable path", false;
    // The tool is looked for in a "tools" folder beside the one that holds the test program: for
    // /b/tests/t that is /b/tools/qorv_fontmaker.
    const std::filesystem::path tool = std::filesystem::path(self).parent_path().parent_path() / "tools" / "qorv_fontmaker";
    if (!std::filesystem::exists(tool)) return error = "tool not built: " + tool.string(), false;
    Qorv::Platform::SystemFont face;
    // A system may hand back another face when the one asked for is absent, so the path of the
    // file is checked for "Mono" too.
    if (!face.Create(L"Liberation Mono", -20, 400, false) || face.FilePath().find("Mono") == std::string::npos)
        return error = "no monospaced face", false;
    // These strings own the text that argv points into, so they must live until the tool has been
    // started.
    const std::string toolText = tool.string(), faceText = face.FilePath(), folderText = folder.string();
    char* argv[] = {const_cast<char*>(toolText.c_str()), const_cast<char*>(faceText.c_str()), const_cast<char*>("20"),
                    const_cast<char*>(folderText.c_str()), const_cast<char*>("mono"), const_cast<char*>("20-7E"),
                    nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and zero means that the tool
    // started.
    if (posix_spawn(&pid, toolText.c_str(), nullptr, nullptr, argv, environ) != 0) return error = "spawn", false;
    int status = 0;
    // Waits for the tool to finish, so its files are complete before the font is loaded. The exit
    // code has meaning only if the process ended normally, hence the order of the two checks.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return error = "tool failed", false;
    return true;
}

TEST_F(Font, ToolMadeFontMeasuresAndDrawsItsGlyphsIntoASurface)
{
    std::string error;
    // The tool writes straight into the folder behind "res:", so LoadFont finds its output like
    // any other file.
    ASSERT_TRUE(MakeToolFont(temp.Path() / "res", error)) << error;
    Qorv::aFont* font = LoadFont(L"mono.font");
    ASSERT_NE(font, nullptr);
    // Liberation Mono advances 0.6 em: 12 pixels at 20.
    EXPECT_EQ(font->GetTextSize(L"HELLO").x, 60.0f);

    const Qorv::aFontDetail::aGlyph* h = font->GetData()->FindGlyph(L'H');
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->image, nullptr);
    Qorv::aSurface surface;
    ASSERT_TRUE(surface.Create(64, 32, true, false));
    graph->SetLinearFiltering(false);
    ASSERT_TRUE(surface.Begin(true, true, 0));
    font->DrawText({5, 3}, L"H", true, 0xFFFFFFFF);
    surface.End();

    // Every pixel of the glyph cell shows the atlas coverage (white blended onto transparent black).
    int inked = 0;
    for (int y = 0; y < h->rect.height; ++y)
        for (int x = 0; x < h->rect.width; ++x) {
            // The glyph's rectangle is its place in the atlas, and the alpha byte there is the
            // coverage. The same pixel of the surface lies at the pen, (5, 3), plus the offset
            // within the cell.
            const uint32_t coverage = h->image->GetPixel(h->rect.x + x, h->rect.y + y) >> 24;
            const uint32_t drawn = surface.GetTexture()->Pixel(uint32_t(5 + x), uint32_t(3 + y));
            // Multiplying by 0x010101 copies the coverage into all three colour channels, so 0x80
            // becomes 0x808080. The mask leaves alpha out of the comparison.
            EXPECT_TRUE(ColorNear(drawn & 0xFFFFFF, coverage * 0x010101u)) << x << "," << y;
            inked += coverage > 128;
        }
    // An empty glyph would match everywhere in the loop above, so enough well-covered pixels are
    // required. The pixel just left of the cell must keep the clear colour.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(surface.GetTexture()->Pixel(4, 10), 0u);
}

TEST_F(Font, RotatedTextTurnsAboutItsMiddleAndRectAlignmentCentres)
{
    Qorv::aFont* font = LoadLetters(0xFFFFFFFF);
    ASSERT_NE(font, nullptr);
    graph->SetLinearFiltering(false);

    // "AA" is 10 + 1 + 1 + 10 = 22 wide with a 2-pixel gap; turned a half turn about its middle it
    // covers the same box, the gap too.
    ASSERT_TRUE(graph->beginScene());
    font->DrawText({100, 100}, L"AA", false, 0xFFFFFFFF, nullptr, 3.14159265f);
    // The rectangle is given as x, y, width and height.
    const float rect[4] = {300, 300, 100, 40};
    font->DrawTextInRect(rect, L"AA", 1, 1, true, 0xFFFF0000);
    graph->endScene();
    EXPECT_TRUE(ColorNear(PixelAt(101, 101), 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(PixelAt(120, 118), 0xFFFFFFFF));
    // The text covers x 100 to 121 with its gap at 110 and 111, so 110 is inside the gap and 123
    // is past the right edge.
    EXPECT_TRUE(ColorNear(PixelAt(110, 110), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(123, 110), 0xFF000000));
    // Centred: x from 300 + (100 - 22) / 2 = 339 to 361, y from 310 to 330.
    EXPECT_TRUE(ColorNear(PixelAt(339, 310), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(338, 320), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(360, 329), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(361, 320), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(350, 320), 0xFF000000)); // the gap
}

} // namespace

namespace {

TEST_F(Font, FrameRateTextDrawsWithTheSystemFont)
{
    graph->mShowFps = true;
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    // Reads the top right corner of the screen, 32 by 20 pixels. No font was loaded in this test,
    // so the text there needs none from the manager.
    const std::vector<uint32_t> corner = graph->GetDevice().ReadPixels(992, 0, 32, 20);
    int lit = 0;
    for (uint32_t p : corner) lit += (p & 0xFF) > 128;
    // The number shown depends on timing, so the test asks only for some bright pixels and not for
    // a shape.
    EXPECT_GT(lit, 5);
}

} // namespace

namespace {

TEST_F(Font, FontsSharingATextureQueueItOnceAndALaterFontReusesTheLoadedTexture)
{
    WriteAtlas(0xFFFFFFFF);
    WriteFile("one.font", kFont);
    WriteFile("two.font", kFont);
    EXPECT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:one.font"), Qorv::ResKind::Font, L"g"));
    EXPECT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:two.font"), Qorv::ResKind::Font, L"g"));
    // Two fonts and the one texture they share make three tasks.
    EXPECT_EQ(manager->GetTaskCount(), 3u);
    manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    ASSERT_NE(manager->GetFont(L"one", L"g"), nullptr);
    ASSERT_NE(manager->GetFont(L"two", L"g"), nullptr);
    EXPECT_EQ(manager->GetFont(L"two", L"g")->GetTextSize(L"AB").x, 17.0f);

    // A font queued after its texture was loaded in the group uses that texture.
    WriteFile("three.font", kFont);
    // The capture begins before the third font is queued, so an error from queueing, loading or
    // looking up would fail the last check.
    QorvTest::CaptureLog log;
    EXPECT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:three.font"), Qorv::ResKind::Font, L"g"));
    // The texture is already loaded in this group, so only the font itself is queued.
    EXPECT_EQ(manager->GetTaskCount(), 1u);
    manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    Qorv::aFont* three = manager->GetFont(L"three", L"g");
    ASSERT_NE(three, nullptr);
    const auto* texture = manager->GetResource(L"letters", L"g", Qorv::ResKind::Image, false);
    ASSERT_NE(texture, nullptr);
    for (std::uint16_t code : {0x41, 0x42}) {
        const auto* glyph = three->GetData()->FindGlyph(code);
        ASSERT_NE(glyph, nullptr);
        // The same pointer, not just an equal picture, shows that no second copy of the texture
        // was loaded.
        EXPECT_EQ(glyph->image, texture);
    }
    EXPECT_EQ(three->GetTextSize(L"AB").x, 17.0f);
    EXPECT_TRUE(log.errors.empty());
}

} // namespace
