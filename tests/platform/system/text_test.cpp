/*
 * Pins the text layer: conversion between wide text and UTF-8, UTF-16 and code pages, the choice
 * of the ANSI code page from the locale, case mapping and comparison, and printf-style formatting
 * with Windows conventions. The parts lean on each other: code page 0 and the formatters'
 * crossings between narrow and wide text go through the ANSI setting, and comparison must agree
 * with ToUpperChar. That setting and the environment belong to the whole process, so the tests
 * that change them put them back.
 */
#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace Qorv::Platform;

TEST(PlatformText, Utf8RoundTripsEveryPlane)
{
    // Covers the four UTF-8 lengths: A and z take one byte, U+00E9 and U+0416 two, U+20AC three
    // and U+1F600 four.
    const std::wstring text = L"A\u00e9\u0416\u20ac\U0001F600z";
    const std::string bytes = ToUtf8(text);
    EXPECT_EQ(bytes, "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(FromUtf8(bytes), text);
}

TEST(PlatformText, MalformedUtf8BecomesReplacementPerInvalidPart)
{
    struct Case { std::string bytes; std::wstring expected; };
    // E2 82 could still begin a valid character, so both bytes share one replacement. C0, ED A0
    // and F4 90 cannot begin one, so their bytes are replaced singly, giving two, three and four
    // marks. The first literal is split because \x80b would be read as one longer escape.
    const Case cases[] = {
        {"a\x80" "b", L"a\uFFFDb"},              // stray continuation byte
        {"\xE2\x82", L"\uFFFD"},                 // truncated sequence: one replacement
        {"\xC0\xAF", L"\uFFFD\uFFFD"},           // overlong lead byte and its continuation
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromUtf8(c.bytes), c.expected);
    // A surrogate has no UTF-8 form, so U+FFFD is written in its place. The cast is needed because
    // a literal may not name a surrogate.
    EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(PlatformText, Utf16BothByteOrdersWithSurrogatePairs)
{
    const std::wstring text = L"A\u0416\U0001F600";
    const std::string le = ToUtf16(text, false);
    const std::string be = ToUtf16(text, true);
    // The length of 8 keeps the zero bytes, where a plain C string would end. U+1F600 less 0x10000
    // is 0xF600: its upper ten bits 0x3D give D83D and its lower ten 0x200 give DE00.
    EXPECT_EQ(le, std::string("A\0\x16\x04\x3D\xD8\x00\xDE", 8));
    EXPECT_EQ(be, std::string("\0A\x04\x16\xD8\x3D\xDE\x00", 8));
    EXPECT_EQ(FromUtf16(le, false), text);
    EXPECT_EQ(FromUtf16(be, true), text);
    // A lone high surrogate and an odd trailing byte.
    EXPECT_EQ(FromUtf16(std::string("\x3D\xD8" "A\0" "B", 5), false), L"\uFFFDA");
}

TEST(PlatformText, CodePagesMapTheirUpperHalf)
{
    struct Case { int codePage; std::string bytes; std::wstring wide; };
    const Case cases[] = {
        {1252, "\x80\xE9\xFF", L"\u20AC\u00E9\u00FF"},
        {1251, "\xC0\xFF\xA8\xB8", L"\u0410\u044F\u0401\u0451"},
        {1250, "\x8A\xB9\xF8", L"\u0160\u0105\u0159"},
        {65001, "\xD0\x96", L"\u0416"},
    };
    // The rows are read both ways, so a byte and its character must map to each other, not just
    // one to the other.
    for (const auto& c : cases) {
        EXPECT_EQ(ToWide(c.bytes, c.codePage), c.wide) << c.codePage;
        EXPECT_EQ(FromWide(c.wide, c.codePage), c.bytes) << c.codePage;
    }
    // U+0416 has no byte in page 1252, so a question mark takes its place and the text after it
    // carries on.
    EXPECT_EQ(FromWide(L"\u0416x", 1252), "?x");
    // Values outside the plane never alias a table entry by truncation.
    EXPECT_EQ(FromWide(std::wstring{static_cast<wchar_t>(0x120AC), static_cast<wchar_t>(-0xDF54)}, 1252), "??");
    EXPECT_EQ(ToWide("\x81", 1252), L"\u0081"); // undefined bytes keep their value
    EXPECT_EQ(FromWide(L"\u0081", 1252), "\x81");
    // An unsupported page gives empty text, even for plain ASCII input.
    EXPECT_TRUE(ToWide("abc", 437).empty());
}

TEST(PlatformText, CodePageZeroFollowsTheAnsiSetting)
{
    // Relies on 1252 being in force at the start, so a test that changes the setting must restore
    // it.
    EXPECT_EQ(AnsiCodePage(), 1252);
    EXPECT_EQ(ToWide("\xC0", 0), L"\u00C0");
    SetAnsiCodePage(1251);
    EXPECT_EQ(ToWide("\xC0", 0), L"\u0410");
    SetAnsiCodePage(437); // unsupported: ignored
    EXPECT_EQ(AnsiCodePage(), 1251);
    // Later conversions through code page 0 count on this, such as the narrow byte E9 that FormatW
    // is expected to turn into U+00E9.
    SetAnsiCodePage(1252);
}

TEST(PlatformText, LocaleDecidesTheAnsiCodePageAsWindowsDoes)
{
    struct Case { const char* locale; int codePage; };
    // The language picks the page and a modifier can overrule it: sr gives 1251 but sr with @latin
    // 1250, uz gives 1252 but uz with @cyrillic 1251. Letter case does not matter, as HU_hu shows,
    // and other languages here fall back to 1252.
    const Case cases[] = {
        {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251}, {"bg_BG.UTF-8", 1251}, {"be_BY", 1251},
        {"sr_RS", 1251},       {"sr_RS@latin", 1250}, {"uz_UZ@cyrillic", 1251}, {"uz_UZ", 1252},
        {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250}, {"HU_hu", 1250}, {"hsb_DE.UTF-8", 1250},
        {"de_DE.UTF-8", 1252}, {"en_US", 1252}, {"C", 1252}, {"POSIX", 1252}, {"C.UTF-8", 1252}, {"", 1252},
        {"rus", 1252}, // a three-letter word is not the two-letter code
    };
    for (const Case& c : cases) EXPECT_EQ(AnsiCodePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(PlatformText, UserLocaleNameTakesLcAllThenLcCtypeThenLang)
{
    struct Saved { const char* name; std::string value; bool set; };
    // The flag tells an unset variable from one set to empty text, so the end of the test can
    // restore either state.
    Saved saved[] = {{"LC_ALL", "", false}, {"LC_CTYPE", "", false}, {"LANG", "", false}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s = {s.name, v, true};
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LANG");
    EXPECT_EQ(UserLocaleName(), "C");
    ::setenv("LANG", "pl_PL.UTF-8", 1);
    EXPECT_EQ(UserLocaleName(), "pl_PL.UTF-8");
    ::setenv("LC_CTYPE", "", 1); // empty counts as not set
    EXPECT_EQ(UserLocaleName(), "pl_PL.UTF-8");
    ::setenv("LC_CTYPE", "ru_RU", 1);
    EXPECT_EQ(UserLocaleName(), "ru_RU");
    ::setenv("LC_ALL", "de_DE", 1);
    EXPECT_EQ(UserLocaleName(), "de_DE");
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore.
    for (const Saved& s : saved)
        s.set ? ::setenv(s.name, s.value.c_str(), 1) : ::unsetenv(s.name);
}

TEST(PlatformText, CaseMappingCoversLatinCyrillicGreek)
{
    struct Case { wchar_t lower; wchar_t upper; };
    const Case cases[] = {
        {L'a', L'A'}, {L'\u00e9', L'\u00c9'}, {L'\u0101', L'\u0100'}, {L'\u017e', L'\u017d'},
        {L'\u0436', L'\u0416'}, {L'\u0451', L'\u0401'}, {L'\u03b1', L'\u0391'}, {L'\u03c9', L'\u03a9'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUpperChar(c.lower), c.upper) << int(c.lower);
        EXPECT_EQ(ToLowerChar(c.upper), c.lower) << int(c.upper);
    }
    EXPECT_EQ(ToUpperChar(L'1'), L'1');
    EXPECT_EQ(ToUpperChar(L'\u00df'), L'\u00df'); // no one-character upper case
    EXPECT_EQ(ToLowerChar(L'\u0130'), L'i');       // simple mappings where the full one has two characters
    EXPECT_EQ(ToUpperChar(L'\u1f80'), L'\u1f88');
    EXPECT_EQ(ToUpperChar(static_cast<wchar_t>(0x1F600)), static_cast<wchar_t>(0x1F600));
}

TEST(PlatformText, CompareNoCaseOrdersIgnoringCase)
{
    EXPECT_EQ(CompareNoCase(L"GameData", L"gamedata"), 0);
    EXPECT_EQ(CompareNoCase(L"\u0416\u0451", L"\u0436\u0401"), 0);
    // By raw code a lower-case a (97) would sort after a capital B (66); only folded letters put
    // apple first.
    EXPECT_LT(CompareNoCase(L"apple", L"BANANA"), 0);
    EXPECT_GT(CompareNoCase(L"b", L"A"), 0);
    // Once folded, the shorter text is a prefix of the longer one and sorts before it.
    EXPECT_LT(CompareNoCase(L"ab", L"ABC"), 0);
}

// The order must be that of comparing ToUpperChar of each character, by code point, for every
// character: ASCII, Latin-1, other scripts, characters outside the tables and outside 16 bits.
TEST(PlatformText, CompareNoCaseAgreesWithCharacterMappingOverMixedScripts)
{
    // A plain model of the required order: the first differing upper-case character decides, and
    // after an equal common part the shorter text comes first.
    const auto reference = [](std::wstring_view a, std::wstring_view b) {
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            const wchar_t x = ToUpperChar(a[i]);
            const wchar_t y = ToUpperChar(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    };
    std::vector<wchar_t> chars;
    // Starts at zero on purpose: the texts carry their length, so a zero character in the middle
    // must not end a comparison.
    for (wchar_t c = 0; c < 0x100; ++c) chars.push_back(c);
    for (const wchar_t c : {L'\u0100', L'\u0101', L'\u017d', L'\u017e', L'\u0130', L'\u0131', L'\u0391', L'\u03b1',
                            L'\u03c2', L'\u03c3', L'\u0401', L'\u0416', L'\u0436', L'\u0451', L'\u1e9e', L'\u1f80',
                            L'\u1f88', L'\u212a', L'\uff21', L'\uff41', L'\uffff'})
        chars.push_back(c);
    chars.push_back(static_cast<wchar_t>(0x1F600));
    chars.push_back(static_cast<wchar_t>(0x10400)); // outside the tables: compared as it is
    // Where wchar_t is signed this value sorts below zero, and CompareNoCase must place it as the
    // model does.
    chars.push_back(static_cast<wchar_t>(-1));
    // The 280 characters make 78,400 pairs, so failures are counted and checked once at the end.
    int mismatches = 0;
    for (const wchar_t x : chars)
        for (const wchar_t y : chars) {
            // The outer letters differ only in case, so a comparison has to fold them and go on
            // both to the tested character and past it.
            const std::wstring a{L'k', x, L'Z'};
            const std::wstring b{L'K', y, L'z'};
            const int expected = reference(a, b);
            // The result is compared by value, not by sign, so CompareNoCase must return exactly
            // -1, 0 or 1.
            if (CompareNoCase(a, b) != expected || EqualNoCase(a, b) != (expected == 0)) ++mismatches;
            if (CompareNoCase(a, b + L"\u0416") >= 0 && expected == 0) ++mismatches; // longer text sorts after
            // Texts that agree over the shorter one's length are still unequal when their lengths
            // differ.
            if (EqualNoCase(a, a.substr(0, 2))) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(EqualNoCase(L"", L""));
    EXPECT_TRUE(EqualNoCase(L"\u0416\u0451Ab", L"\u0436\u0401aB"));
    EXPECT_FALSE(EqualNoCase(L"abc", L"abd"));
    EXPECT_FALSE(EqualNoCase(L"abc", L"ab"));
}

TEST(PlatformText, FormatWTakesWideStringsForPercentS)
{
    EXPECT_EQ(FormatW(L"%s=%d", L"x\u0416", 5), L"x\u0416=5");
    // In a wide format plain s and c take wide arguments and the capitals narrow ones, while the h
    // and l prefixes fix the width outright.
    EXPECT_EQ(FormatW(L"%S|%hs|%ls|%c|%C", "n", "h", L"l", L'\u0416', 'q'), L"n|h|l|\u0416|q");
    // Precision cuts before width pads: wxyz becomes wx and then fills five places. The star takes
    // its width, 4, from the arguments ahead of the value 7.
    EXPECT_EQ(FormatW(L"[%-5s][%5.2s][%*d]", L"ab", L"wxyz", 4, 7), L"[ab   ][   wx][   7]");
    // 3.142 has five characters, so three zeros bring it to the width of 8. I64 is the Windows
    // prefix for a 64-bit integer.
    EXPECT_EQ(FormatW(L"%08.3f %x %I64d %%", 3.14159, 255u, 1234567890123LL), L"0003.142 ff 1234567890123 %");
    EXPECT_EQ(FormatW(L"%.2S", "ab\xE9"), L"ab"); // narrow text read no further than the precision
    EXPECT_EQ(FormatW(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
    EXPECT_EQ(FormatW(L"%S", "\xE9"), L"\u00E9"); // narrow arguments cross over through code page 0
}

TEST(PlatformText, FormatWKeepsUnknownConversionsAndNeverStoresThroughPercentN)
{
    // An unknown conversion and a lone percent at the end are copied as they stand, while %5%
    // gives one percent sign without padding.
    EXPECT_EQ(FormatW(L"%y|%5%|100%"), L"%y|%|100%");
    int stored = -1;
    // The pointer is still taken off the argument list, otherwise %d would read it instead of 3.
    EXPECT_EQ(FormatW(L"ab%n%d", &stored, 3), L"ab3");
    EXPECT_EQ(stored, -1);
}

TEST(PlatformText, FormatANarrowConventions)
{
    // The capital swaps meaning here: %s is narrow and %S wide, and U+00E9 comes out as byte E9
    // under page 1252.
    EXPECT_EQ(FormatA("%s %S %d", "a", L"\u00e9", -3), "a \xE9 -3");
    // For integers the precision is a minimum number of digits, so 7 becomes 0007 and 3 becomes
    // 03.
    EXPECT_EQ(FormatA("%.4u %.2u", 7u, 3u), "0007 03");
}
