/*
 * Checks the text helpers by comparing their results with literal values: conversion between
 * numbers, wide text and code pages, printf-style formatting, joining and splitting, case-blind
 * ordering, fixed-format readers and the delimiter splitter. The splitter test reuses one object,
 * so it also shows that Split replaces the segments of the call before, while AddSegment adds to
 * them. The last tests run the shared table kFloatTexts through several readers and take the
 * expected value from ReadOr, which makes the readers agree on what counts as a number.
 */
#include "qorv/util/a_text_utils.h"
#include "qorv/util/a_text_numbers.h"

#include "support/float_texts.h"

#include <cstdio>
#include <cwchar>
#include <gtest/gtest.h>
#include <map>

using namespace Qorv;

TEST(TextConversions, NumbersToTextAndBack)
{
    EXPECT_EQ(IntToWString(-42), L"-42");
    // 4000000000 is above the largest signed 32-bit value, so it would come out negative if it
    // passed through an int on the way.
    EXPECT_EQ(UIntToWString(4000000000u), L"4000000000");
    EXPECT_EQ(FloatToWString(0.5f), L"0.5");
    EXPECT_EQ(FloatToWString(1e20f), L"1e+20");
    // The flag only decides on the 0x prefix; the digits are lower case either way, as the second
    // call shows with 0xABC.
    EXPECT_EQ(UIntToHexWString(255, true), L"0xff");
    EXPECT_EQ(UIntToHexWString(0xABCu, false), L"abc");

    // Leading blanks are skipped and reading ends at the first character that is no digit, so the
    // letters behind -17 do no harm. Text without any digits gives 0.
    EXPECT_EQ(Text::ToInt(L"  -17abc"), -17);
    EXPECT_EQ(Text::ToInt(L"x"), 0);
    EXPECT_EQ(Text::ToInt(L"99999999999"), 2147483647); // clamped like a 32-bit long
    EXPECT_FLOAT_EQ(Text::ToFloat(L"2.5e1"), 25.0f);
    EXPECT_EQ(Text::ToFloat(L"?"), 0.0f);
}

TEST(TextConversions, UnsignedReadersBehaveLikeA32BitWcstoul)
{
    struct Case { const wchar_t* text; uint32_t decimal; uint32_t hex; };
    // The minus sign is applied in unsigned arithmetic, so "-1" becomes 0 - 1 = 0xFFFFFFFF, and a
    // sign must touch its digits, or the result is 0. In decimal "0xff" ends at the x and gives 0.
    // The run of nines is too large for 32 bits in both bases and stays at the maximum instead of
    // wrapping.
    const Case cases[] = {
        {L"123", 123u, 0x123u},
        {L"0xff", 0u, 0xFFu},
        {L"FF102030", 0u, 0xFF102030u},
        {L"-1", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {L" +7", 7u, 7u},
        {L"- 5", 0u, 0u},
        {L"+ 5", 0u, 0u},
        {L"- -5", 0u, 0u},
        {L"99999999999", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {L"zz", 0u, 0u},
        {L"", 0u, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToULong(c.text), c.decimal) << c.text;
        EXPECT_EQ(HexStringToULong(c.text), c.hex) << c.text;
    }
}

TEST(TextConversions, NarrowTextStopsAtZeroAndUsesCodePage)
{
    // The length 5 is given because a plain literal would already end at the zero byte while the
    // std::string is built, and the conversion would have nothing to stop at.
    EXPECT_EQ(StringToWString(std::string("ab\0cd", 5), 0, 0), L"ab");
    // Byte 0xC0 is the Cyrillic capital A only in code page 1251; in 1252 it is an accented Latin
    // A. The result therefore depends on the code page argument being used.
    EXPECT_EQ(StringToWString("\xC0", 1251, 0), L"\u0410");
    EXPECT_EQ(Text::StringToWide("\xE9t\xE9"), L"\u00e9t\u00e9");
    EXPECT_EQ(Text::CharToWide(nullptr), L"");
    EXPECT_EQ(WStringToString(std::wstring(L"ab\0cd", 5), 0, 0), "ab");
    EXPECT_EQ(WStringToString(L"\u0416", 65001, 0), "\xD0\x96");
    // Code page 1252 has no Cyrillic letters, so the character is replaced by a question mark and
    // the conversion still gives a result.
    EXPECT_EQ(WStringToString(L"\u0416", 1252, 0), "?");
}

TEST(TextNumbers, MinMaxClamp)
{
    EXPECT_EQ(MinFloat(1.0f, -2.0f), -2.0f);
    EXPECT_EQ(MaxFloat(1.0f, -2.0f), 1.0f);
    EXPECT_EQ(ClampFloat(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(ClampFloat(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ClampFloat(0.25f, 0.0f, 1.0f), 0.25f);
}

TEST(TextConversions, UpperAndLowerCopies)
{
    // Letters outside ASCII change case too, here one Cyrillic and one accented Latin letter,
    // while the colon passes through.
    EXPECT_EQ(ToUpper(L"GameData:\u0436\u00e9"), L"GAMEDATA:\u0416\u00c9");
    EXPECT_EQ(ToLower(L"MAIN.Strings"), L"main.strings");
}

TEST(TextFormat, WideFormatTakesWideStrings)
{
    const std::wstring name = L"room";
    // In a wide format %s means a wide string here, as on Windows. Standard C reads the same %s as
    // narrow text and wants %ls.
    EXPECT_EQ(FormatWString(L"CInventory::AddItem(). Error, item \"%s\" %d", name.c_str(), 3),
              L"CInventory::AddItem(). Error, item \"room\" 3");
    // The float nearest to 1.005 is about 1.004999995, so two decimals round down to 1.00, not up
    // to 1.01.
    EXPECT_EQ(FormatWString(L"%.2f", 1.005f), L"1.00"); // floats promote to double
    EXPECT_EQ(FormatString("%s=%d", "k", 1), "k=1");
}

namespace {
// Turns a variable argument list into the va_list that FormatWStringV takes. The result is held in
// a local so that va_end runs before the return.
bool FormatV(std::wstring& out, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool ok = FormatWStringV(out, format, args);
    va_end(args);
    return ok;
}
} // namespace

TEST(TextFormat, EmptyResultIsAFailureAndEmptiesTheString)
{
    std::wstring out = L"old";
    EXPECT_FALSE(FormatV(out, L""));
    EXPECT_TRUE(out.empty());
    // The format is not empty this time but its result is, so success hangs on the text produced
    // and not on the format.
    EXPECT_FALSE(FormatV(out, L"%s", L""));
    EXPECT_TRUE(FormatV(out, L"%d-%s", 4, L"x"));
    EXPECT_EQ(out, L"4-x");
}

TEST(TextJoin, SeparatorOnlyBetweenElements)
{
    EXPECT_EQ(JoinStrings({}, L", "), L"");
    EXPECT_EQ(JoinStrings({L"a"}, L", "), L"a");
    EXPECT_EQ(JoinStrings({L"a", L"b", L"c"}, L", "), L"a, b, c");
}

TEST(TextSplit, RunsOfDelimitersCountAsOneAndPiecesAreAppended)
{
    std::vector<std::wstring> tokens{L"keep"};
    // The delimiter text is a set of characters: a comma or a blank separates alone, and a mixed
    // run counts once. Runs at the start and end make no empty pieces. The return value is -1
    // although three pieces were added, so it is no count.
    EXPECT_EQ(SplitStringToTokens(L",,a, b,,c ", tokens, L", "), -1);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"keep", L"a", L"b", L"c"}));

    std::list<std::wstring> list;
    // Without delimiters the whole text is one piece, but an empty text gives no piece at all, not
    // an empty one.
    SplitToList(L"one two", list, L"");
    EXPECT_EQ(list, (std::list<std::wstring>{L"one two"}));
    list.clear();
    SplitToList(L"", list, L",");
    EXPECT_TRUE(list.empty());

    std::vector<int> ints;
    // The empty piece between the two commas vanishes, while "x" keeps its place as a 0, which
    // leaves three numbers.
    SplitToInts(L"1,,2,x", ints, L",");
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 0}));
    std::vector<float> floats;
    SplitToFloats(L"0.5 -2", floats, L" ");
    EXPECT_EQ(floats, (std::vector<float>{0.5f, -2.0f}));
}

TEST(TextNoCase, MapKeysIgnoreCase)
{
    std::map<std::wstring, int, Text::map_nocase_compare> map;
    map[L"Images"] = 1;
    map[L"IMAGES"] = 2;
    map[L"\u0416"] = 3;
    // The size is checked before the lookup with operator[] below, since that would insert a key
    // it does not find.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[L"images"], 2);
    EXPECT_EQ(map.count(L"\u0436"), 1u);
    // By plain character codes "Banana" comes first, as B is 0x42 and a is 0x61. Asking both ways
    // round shows that the order ignores case and is strict.
    EXPECT_TRUE(Text::map_nocase_compare()(L"apple", L"Banana"));
    EXPECT_FALSE(Text::map_nocase_compare()(L"Banana", L"apple"));
}

TEST(TextFixedFormats, UnmatchedFieldsKeepPreviousValues)
{
    aVector2 v(9, 9);
    // The x matches no number, so the second field is not written and keeps its 9.
    ParseVec2(L"1.5 x", v);
    EXPECT_EQ(v, aVector2(1.5f, 9.0f));
    EXPECT_EQ(ParseVec2(L"-1 2.25"), aVector2(-1.0f, 2.25f));

    int32_t x = 5, y = 6;
    ReadPoint(L"-3", x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 6);

    const aShortRect r = ReadRect(L"-10 20 300 40");
    EXPECT_EQ(r, (aShortRect{-10, 20, 300, 40}));

    float f[4] = {1, 2, 3, 4};
    ReadFloat4(L"0.5 0.25", f);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[1], 0.25f);
    EXPECT_EQ(f[2], 3.0f);
    EXPECT_EQ(f[3], 4.0f);
}

TEST(TextSplitAtColon, AfterColonFirst)
{
    // The text behind the colon comes first in the pair. Only the first colon splits, so "key:1"
    // stays whole, and text without a colon goes into the first member.
    EXPECT_EQ(Text::SplitAtColon(L"Hero:key:1"), (std::pair<std::wstring, std::wstring>{L"key:1", L"Hero"}));
    EXPECT_EQ(Text::SplitAtColon(L"key"), (std::pair<std::wstring, std::wstring>{L"key", L""}));
}

TEST(TextSplitter, SegmentsInsideAndOutsideDelimiters)
{
    using Segs = std::vector<std::pair<bool, std::wstring>>;
    // Reduces the segments to pairs of outside flag and text, so that a whole split can be
    // compared in one step.
    auto segments = [](const Text::aTextSplitter& s) {
        Segs out;
        for (const auto& seg : s.GetSegments())
            out.emplace_back(seg.outside, seg.text);
        return out;
    };
    Text::aTextSplitter splitter(L"(", L")", L"=");

    splitter.Split(L"a(b=c)d");
    EXPECT_EQ(segments(splitter), (Segs{{true, L"a"}, {false, L"b=c"}, {true, L"d"}}));
    EXPECT_FALSE(splitter.IsPlainText());
    ASSERT_FALSE(splitter.IsEnd());
    EXPECT_EQ(splitter.Current().text, L"a");

    splitter.Split(L"abc");
    EXPECT_EQ(segments(splitter), (Segs{{true, L"abc"}}));
    EXPECT_TRUE(splitter.IsPlainText());

    // The opening delimiter has no partner, so the text behind it is dropped and only "a" is left.
    splitter.Split(L"a(b");
    EXPECT_EQ(segments(splitter), (Segs{{true, L"a"}}));

    // The empty pair "()" gives no segment, and neither does the empty text before the first
    // delimiter.
    splitter.Split(L"(Fps=25)()x(NLoops=3)");
    EXPECT_EQ(segments(splitter), (Segs{{false, L"Fps=25"}, {true, L"x"}, {false, L"NLoops=3"}}));

    EXPECT_EQ(splitter.GetTextBeforeSeparator(L"b=c"), L"b");
    EXPECT_EQ(splitter.GetTextAfterSeparator(L"b=c"), L"c");
    EXPECT_EQ(splitter.GetTextAfterSeparator(L"bc"), L"");
    EXPECT_EQ(splitter.GetTextBeforeSeparator(L"bc"), L"bc");
}

TEST(TextSplitter, AddSegmentMergesOutsideTextAndDropsEmpty)
{
    Text::aTextSplitter splitter(L"(", L")", L"=");
    splitter.AddSegment(L"", true);
    splitter.AddSegment(L"a", true);
    splitter.AddSegment(L"b", true);
    // Inside segments stay apart even when they are neighbours. With the empty text dropped and
    // "a" and "b" merged, three segments remain: "ab", "c" and "d".
    splitter.AddSegment(L"c", false);
    splitter.AddSegment(L"d", false);
    ASSERT_EQ(splitter.GetSegments().size(), 3u);
    EXPECT_EQ(splitter.GetSegments().front().text, L"ab");
}

TEST(TextSplitter, FindDelimiterStopsAtFirstDifference)
{
    std::size_t position = 0;
    // A false result does not mean that no delimiter follows. The single < at 1 starts a match,
    // the x at 2 breaks it, and the call returns there. The next call goes on from 2, matches at 3
    // and 4 and leaves the position behind the delimiter, at 5.
    EXPECT_FALSE(Text::aTextSplitter::FindDelimiter(position, L"a<x<<b", L"<<"));
    EXPECT_EQ(position, 2u); // on the differing 'x'
    EXPECT_TRUE(Text::aTextSplitter::FindDelimiter(position, L"a<x<<b", L"<<"));
    EXPECT_EQ(position, 5u);
    EXPECT_FALSE(Text::aTextSplitter::FindDelimiter(position, L"a<x<<b", L"<<"));
    EXPECT_EQ(position, 6u);
    position = 0;
    EXPECT_TRUE(Text::aTextSplitter::FindDelimiter(position, L"ab<", L"<<")); // text ended mid-way
}

// ---- Numbers that are not finite -----------------------------------------------------------------

using QorvTest::kFloatTexts;
using QorvTest::ReadOr;

TEST(TextFiniteNumbers, ReadFiniteNumberTakesANumberNotFiniteAsNoNumber)
{
    for (const auto& c : kFloatTexts) {
        SCOPED_TRACE(Text::WStringToString(c.text));
        float value = 7.0f;
        const wchar_t* end = nullptr;
        EXPECT_EQ(Text::ReadFiniteNumber(c.text, value, &end), c.number);
        // The fallback equals the value set beforehand, so a failed read must leave the variable
        // alone.
        EXPECT_EQ(value, ReadOr(c, 7.0f));
        // The end is behind the number ("12abc": at the 'a'), or at the start when there is none.
        EXPECT_EQ(end, c.text + (c.number ? std::wcsspn(c.text, L"0123456789.e+-") : 0));
    }
    // A double holds more: 1e300 is finite there, 1e999 is not.
    double wide = 7.0;
    EXPECT_TRUE(Text::ReadFiniteNumber(L" 1e300 ", wide));
    EXPECT_EQ(wide, 1e300);
    for (const wchar_t* text : {L"1e999", L"-1e400", L"nan", L"-inf", L""}) {
        EXPECT_FALSE(Text::ReadFiniteNumber(text, wide));
        EXPECT_EQ(wide, 1e300);
    }
}

TEST(TextFiniteNumbers, TextUtilityReadersTakeANumberNotFiniteAsNoNumber)
{
    for (const auto& c : kFloatTexts) {
        SCOPED_TRACE(Text::WStringToString(c.text));
        const std::wstring text(c.text);
        EXPECT_EQ(Text::ToFloat(text), ReadOr(c, 0.0f));

        std::vector<float> pieces;
        // The case stands between two good numbers, so a piece that is no number must still take
        // its place as 0 and not shift the 2.
        SplitToFloats(L"1," + text + L",2", pieces, L",");
        EXPECT_EQ(pieces, (std::vector<float>{1.0f, ReadOr(c, 0.0f), 2.0f}));
        std::list<float> listed;
        SplitToFloats(text, listed, L" ");
        EXPECT_EQ(listed, (std::list<float>{ReadOr(c, 0.0f)}));

        // In a fixed format the case is the last field; what it does not give keeps its value.
        aVector2 pair(7, 8);
        ParseVec2(L"2 " + text, pair);
        EXPECT_EQ(pair, aVector2(2.0f, ReadOr(c, 8.0f)));
        EXPECT_EQ(ParseVec2(L"-2 " + text), aVector2(-2.0f, ReadOr(c, 0.0f)));

        float four[4] = {9, 9, 9, 9};
        ReadFloat4(L"1 2 3 " + text, four);
        EXPECT_EQ(four[3], ReadOr(c, 9.0f));
        float a = 5, b = 5, d = 5, e = 5;
        // This overload keeps what the variables held, here 5. The one that returns an array has
        // no earlier values, so its unread field is 0.
        ReadFloat4(L"1 2 3 " + text, a, b, d, e);
        EXPECT_EQ((std::array<float, 4>{a, b, d, e}), (std::array<float, 4>{1, 2, 3, ReadOr(c, 5.0f)}));
        EXPECT_EQ(ReadFloat4(L"1 2 3 " + text), (std::array<float, 4>{1, 2, 3, ReadOr(c, 0.0f)}));
    }
}

// A number that is not finite ends a scan as a field that does not match: the fields from it on keep
// their values, whatever their kind, and the count stops before it.
TEST(TextFiniteNumbers, ScanFiniteStopsAtTheFirstNumberNotFinite)
{
    struct Case {
        const wchar_t* text;
        int read;
        unsigned hex;
        float f;
        int i;
        double d;
    };
    // A field that was not read is expected to hold its preset from the loop below: 0xabc, -1, -1
    // and -1. In the second row 1e300 is beyond a float, whose limit is about 3.4e38, so the count
    // is 1 and the readable 3 and 4 are not stored. A text of blanks ends before the first field
    // and gives EOF, not 0.
    const Case cases[] = {
        {L"ff 1.5 3 1e300", 4, 0xff, 1.5f, 3, 1e300}, // 1e300 fits a double
        {L"ff 1e300 3 4", 1, 0xff, -1.0f, -1, -1.0},   // but not a float
        {L"ff nan 3 4", 1, 0xff, -1.0f, -1, -1.0},
        {L"ff 2 3 inf", 3, 0xff, 2.0f, 3, -1.0},
        {L"ff 2 3 1e999", 3, 0xff, 2.0f, 3, -1.0},
        {L"ff 2 x 4", 2, 0xff, 2.0f, -1, -1.0},       // a field that does not match, as before
        {L"ff 1e-39 -7 -1e-300", 4, 0xff, 1e-39f, -7, -1e-300},
        {L"   ", EOF, 0xabc, -1.0f, -1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text::WStringToString(c.text));
        unsigned hex = 0xabc;
        float f = -1.0f;
        int i = -1;
        double d = -1.0;
        EXPECT_EQ(Text::ScanFinite(c.text, L"%x %f %d %lf", &hex, &f, &i, &d), c.read);
        EXPECT_EQ(hex, c.hex);
        EXPECT_EQ(f, c.f);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(d, c.d);
    }
    // The separators of the format stay as swscanf reads them.
    float lo = 0, hi = 0;
    EXPECT_EQ(Text::ScanFinite(L"0.5/nan", L"%f/%f", &lo, &hi), 1);
    EXPECT_EQ(lo, 0.5f);
    EXPECT_EQ(hi, 0.0f);
}
