/*
 * Checks how text is broken into lines, justified and measured against its box, and how style
 * records are resolved. The fixture loads a small font with round glyph sizes, so line widths can
 * be added up by hand. Layout happens in SetStyle: text, font, wrap and scale are set first, and
 * later changes show in the lines only after another SetStyle. The test without a font stands
 * outside the fixture, as it needs no files.
 */
#include "qorv/gfx/a_text_sprite.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gfx/a_font.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Qorv::aTextSprite;
using Qorv::aTextStyle;

// A font without texture: "A", "B", "C" 20 wide, the blank 10 wide, every glyph 10 high.
class TextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders exist and both variables point to them before core.Init runs, which keeps
        // the file system core inside the temporary directory.
        std::filesystem::create_directories(temp.Path() / "home");
        std::filesystem::create_directories(temp.Path() / "sys");
        ::setenv("QORV_HOME", (temp.Path() / "home").c_str(), 1);
        ::setenv("QORV_FOLDER_ROOT", (temp.Path() / "sys").c_str(), 1);
        core.Init();
        // The keys are character codes in hexadecimal: 41 is A and 20 is the blank. With both
        // spacings 0, the width of a line is the plain sum of its glyphs.
        temp.Write("test.font", "[General]\nCharSpacing=0\nLineSpacing=0\n[Charlist]\n"
                                "41=0 0 20 10 0 0\n42=20 0 20 10 0 0\n43=40 0 20 10 0 0\n20=60 0 10 10 0 0\n");
        const auto path = Qorv::Platform::FromNativePath((temp.Path() / "test.font").string());
        ASSERT_TRUE(font.LoadFromFile(Qorv::aFileSystem::aPath(path), L"test", nullptr, nullptr));
    }

    // Environment variables belong to the whole process; left set, they would lead later tests to
    // a directory of this one.
    void TearDown() override
    {
        ::unsetenv("QORV_HOME");
        ::unsetenv("QORV_FOLDER_ROOT");
    }

    // Laid out with the sprite's own font and word wrap.
    aTextSprite Layout(const std::wstring& text, uint16_t width, uint16_t height = 0, bool wrap = true)
    {
        aTextSprite sprite(text, width, height, false);
        // The sprite holds only a pointer to the fixture's font and must not outlive the test.
        sprite.mFont = &font;
        sprite.mWordWrap = wrap;
        // Runs the layout, so it has to come after the font and the wrap flag. With a null style
        // the sprite's own members apply.
        sprite.SetStyle(nullptr);
        return sprite;
    }

    // A line is a start and a length within the full text. Blanks and line breaks dropped at a
    // wrap therefore lie outside every range and do not appear here.
    static std::vector<std::wstring> LineTexts(const aTextSprite& sprite)
    {
        std::vector<std::wstring> texts;
        for (const auto& line : sprite.GetLines())
            texts.push_back(sprite.GetText().substr(line.start, line.length));
        return texts;
    }

    QorvTest::TempDir temp;
    Qorv::aFileSystem::aFSCore core;
    Qorv::aFont font;
};

TEST_F(TextLayout, LinesBreakAtBlanksLineBreaksAndOverlongWords)
{
    struct Case {
        std::wstring text;
        uint16_t width;
        std::vector<std::wstring> lines;
    };
    // Width 100: "ABC ABC" needs 60 + 10 + 60 = 130 and breaks at the blank, while "A A A" takes
    // 80 and another blank and letter would make 110. At width 50 a third A would need 60, so the
    // word itself is cut. Width 0 sets no limit and keeps leading and trailing blanks.
    const std::vector<Case> cases = {
        {L"ABC ABC", 100, {L"ABC", L"ABC"}},
        {L"AAAA", 50, {L"AA", L"AA"}},
        {L"A\r\nB", 100, {L"A", L"B"}},
        {L"A\n\nB", 100, {L"A", L"", L"B"}},
        {L"AB   ", 0, {L"AB   "}},
        {L"A A A A A", 100, {L"A A A", L"A A"}},
        {L"  AB", 0, {L"  AB"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineTexts(Layout(c.text, c.width)), c.lines) << std::string(c.text.begin(), c.text.end());
}

TEST_F(TextLayout, JustificationSpreadsTheRestOverTheBlanksOfWrappedLinesOnly)
{
    const aTextSprite sprite = Layout(L"A A A A A\nA A", 100);
    const auto& lines = sprite.GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].width, 80.0f);
    EXPECT_EQ(lines[0].justify, 10.0f); // 20 left over, two blanks
    EXPECT_EQ(lines[1].justify, 0.0f);  // ends at a line break
    EXPECT_EQ(lines[2].justify, 0.0f);  // the last line

    // The first line has 40 left over but no blank inside it, so there is nothing to spread the
    // rest over and justify stays 0.
    const aTextSprite noInnerBlank = Layout(L"ABC ABC", 100);
    EXPECT_EQ(noInnerBlank.GetLines()[0].width, 60.0f);
    EXPECT_EQ(noInnerBlank.GetLines()[0].justify, 0.0f);
}

TEST_F(TextLayout, FitLinesSizesAndFitFollowTheBox)
{
    aTextSprite fixed = Layout(L"A\nA\nA\nA", 100, 20);
    // A box 20 high holds two lines of 10, yet the text height still counts all four.
    EXPECT_EQ(fixed.GetFitFormattedLines(), 2u);
    EXPECT_EQ(fixed.GetTextHeight(), 40.0f);
    EXPECT_FALSE(fixed.IsTextFit());

    aTextSprite automatic = Layout(L"A\nA\nA\nA", 0, 0);
    EXPECT_EQ(automatic.GetFitFormattedLines(), 4u);
    EXPECT_EQ(automatic.GetBoxHeight(), 40.0f);
    EXPECT_EQ(automatic.GetBoxWidth(), 20.0f);
    // With automatic size the indent is added on both sides, 20 + 2 * 3 and 40 + 2 * 2, and the
    // box follows without a new SetStyle.
    automatic.SetIndent(3, 2);
    EXPECT_EQ(automatic.GetBoxWidth(), 26.0f);
    EXPECT_EQ(automatic.GetBoxHeight(), 44.0f);

    aTextSprite narrow = Layout(L"AB", 50, 0, false);
    // An indent of 6 on each side leaves 38 of the 50, less than the 40 the text needs.
    narrow.SetIndent(6, 0);
    EXPECT_TRUE(narrow.MustReformat());
    narrow.SetStyle(nullptr);
    EXPECT_EQ(narrow.GetTextWidth(), 40.0f);
    EXPECT_FALSE(narrow.IsTextFit());
}

TEST_F(TextLayout, StaleFitCountIsReportedAndLayoutWaitsForSetStyle)
{
    aTextSprite sprite = Layout(L"A", 100);
    sprite.SetText(L"A\nB");
    QorvTest::CaptureLog log;
    // SetText has not laid out the new text, so the count still belongs to the old single line and
    // the call logs an error.
    EXPECT_EQ(sprite.GetFitFormattedLines(), 1u);
    EXPECT_TRUE(log.HasError(L"Qorv::aTextSprite::GetFitFormattedLines: mMustReformat == false"));
    sprite.SetStyle(nullptr);
    EXPECT_EQ(sprite.GetLines().size(), 2u);
}

TEST_F(TextLayout, StyleChainGivesEachPropertyFromTheNearestRecordThatSetsIt)
{
    aTextStyle base;
    base.font = &font;
    base.wordWrap = true;
    base.scale = 3.0f;
    aTextStyle child;
    child.parent = &base;
    // Only the scale is taken from the child, so 0.5 wins over the 3.0 of the base; font and word
    // wrap come from the base.
    child.overrides = Qorv::TEXT_SCALE;
    child.scale = 0.5f;

    aTextSprite sprite(L"ABC ABC", 100, 0, false);
    sprite.mScale = 4.0f; // not used: the bit is not in mOwnBits
    sprite.SetStyle(&child);
    EXPECT_EQ(sprite.GetLines().size(), 1u); // 65 wide at scale 0.5
    EXPECT_EQ(sprite.GetLineWidth(0), 65.0f);

    // With the bit set, the sprite's own scale of 4.0 goes before the whole chain.
    sprite.mOwnBits = Qorv::TEXT_SCALE;
    sprite.SetStyle(&child);
    EXPECT_EQ(sprite.GetLines().size(), 6u); // 80 per letter: one letter per line, the blank skipped
    // Index 9 is past the six lines and gives a width of 0.
    EXPECT_EQ(sprite.GetLineWidth(9), 0.0f);
}

TEST(TextSprite, WithoutFontNothingIsLaidOutOrDrawn)
{
    aTextSprite sprite(L"AB", 0, 0, false);
    sprite.SetStyle(nullptr);
    EXPECT_TRUE(sprite.GetLines().empty());
    EXPECT_EQ(sprite.GetTextWidth(), 0.0f);
    sprite.Draw(Qorv::aVector2(0, 0));
}

} // namespace
