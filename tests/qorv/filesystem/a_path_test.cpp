/*
 * Checks how path text is split into components and flags and joined back, and how file masks are
 * matched against whole names. Most path checks go round in a circle: SetText or a constructor
 * parses the text, GetText builds it again, and the result may be parsed once more. GetText(true)
 * adds the network or long-path prefix and GetText(false) leaves it out. Components() exposes the
 * parsed parts, so paths with equal text can still be told apart.
 */
#include "qorv/filesystem/a_path.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <string>
#include <vector>

using Qorv::aFileSystem::aPath;
using Qorv::aFileSystem::MaskToRegex;

namespace {

std::vector<std::wstring> Components(const aPath& path)
{
    std::vector<std::wstring> out;
    // The last index is inclusive and is -1 for an empty path, so the loop then does not run and
    // the result is an empty vector.
    for (int i = 0; i <= path.GetLastIndex(); ++i)
        out.push_back(path.GetComponent(i));
    return out;
}

} // namespace

TEST(Path, ParsesIntoComponentsAndBuildsTextBack)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> components;
        // 2 marks a network path and 1 a path with a ".." component; the ".." itself stays among
        // the components.
        std::uint32_t flags;
        std::wstring prefixed;
        std::wstring plain;
    };
    // "home:GameData" is one component and "home:\GameData" two, yet both build the same text,
    // because no separator is written after "home:". After the drive "C:" it is written.
    const std::vector<Case> cases = {
        {L"", {}, 0, L"", L""},
        {L"a//b\\\\c/", {L"a", L"b", L"c"}, 0, L"a\\b\\c", L"a\\b\\c"},
        {L"/lead", {L"lead"}, 0, L"lead", L"lead"},
        {L"home:GameData", {L"home:GameData"}, 0, L"home:GameData", L"home:GameData"},
        {L"home:\\GameData", {L"home:", L"GameData"}, 0, L"home:GameData", L"home:GameData"},
        {L"C:\\", {L"C:"}, 0, L"C:", L"C:"},
        {L"C:\\Games", {L"C:", L"Games"}, 0, L"C:\\Games", L"C:\\Games"},
        {L"\\\\server\\share", {L"server", L"share"}, 2, L"\\\\server\\share", L"server\\share"},
        {L"\\\\?\\UNC\\server\\share", {L"server", L"share"}, 2, L"\\\\server\\share", L"server\\share"},
        {L"\\\\?\\C:\\x", {L"C:", L"x"}, 0, L"C:\\x", L"C:\\x"},
        {L"a\\..\\b", {L"a", L"..", L"b"}, 1, L"a\\..\\b", L"a\\..\\b"},
        {L"gamedata:images\\*.png", {L"gamedata:images", L"*.png"}, 0, L"gamedata:images\\*.png",
         L"gamedata:images\\*.png"},
    };
    for (const Case& c : cases) {
        aPath path;
        EXPECT_TRUE(path.SetText(c.text));
        EXPECT_EQ(Components(path), c.components);
        EXPECT_EQ(path.GetFlags(), c.flags);
        EXPECT_EQ(path.GetText(true), c.prefixed);
        EXPECT_EQ(path.GetText(false), c.plain);
        // The prefixed text parses back to the same path (an assign joined to its folder excepted).
        if (c.text != L"home:\\GameData") {
            const aPath again(path.GetText(true));
            EXPECT_EQ(Components(again), c.components);
            EXPECT_EQ(again.GetFlags(), c.flags);
        }
    }
    // The folder text keeps the closing backslash that GetText drops: the same path gives "C:" in
    // the table above.
    EXPECT_EQ(aPath(L"C:\\").GetFolderText(true), L"C:\\");
    EXPECT_EQ(aPath().GetLastIndex(), -1);
}

TEST(Path, InvalidCharactersEmptyThePath)
{
    // In the last text the "?" of the prefix is accepted; the one in "a?" makes it fail.
    for (const std::wstring text : {L"a?b", L"a<b", L"a>b", L"a\"b", L"a|b", L"a\tb", L"\\\\?\\UNC\\s\\a?"}) {
        // Starts filled, so that IsEmpty proves a failed SetText drops the old content too.
        aPath path(L"keep\\me");
        EXPECT_FALSE(path.SetText(text));
        EXPECT_TRUE(path.IsEmpty());
    }
    // "*" is accepted in a component, unlike "?".
    aPath star;
    EXPECT_TRUE(star.SetText(L"images\\*.png"));
    aPath appended(L"a");
    // A bad part costs the whole path, including the "a" already there.
    appended.Append(L"b?");
    EXPECT_TRUE(appended.IsEmpty());
}

TEST(Path, LongPrefixStartsAbove252Characters)
{
    // "C:\" is 3 characters, so 3 + 249 = 252 is the longest text without the prefix, and 250 more
    // makes 253, the first with it.
    const aPath at252(L"C:\\" + std::wstring(249, L'x'));
    ASSERT_EQ(at252.GetText(false).size(), 252u);
    EXPECT_EQ(at252.GetText(true), at252.GetText(false));

    const aPath at253(L"C:\\" + std::wstring(250, L'x'));
    EXPECT_EQ(at253.GetText(true), L"\\\\?\\" + at253.GetText(false));
    EXPECT_EQ(Components(aPath(at253.GetText(true))), Components(at253));

    // The plain text has no leading backslashes, so the long network prefix goes directly before
    // "server".
    const aPath unc(L"\\\\server\\" + std::wstring(250, L'y'));
    EXPECT_EQ(unc.GetText(true), L"\\\\?\\UNC\\" + unc.GetText(false));
    EXPECT_EQ(aPath(unc.GetText(true)).GetFlags(), aPath::kUnc);
}

TEST(Path, FileNamePartsComeFromTheText)
{
    // The file name starts after the last backslash or, without one, after the colon; the
    // directory keeps that separator.
    const aPath path(L"gamedata:images\\a.png");
    EXPECT_EQ(path.GetExtension(), L"png");
    EXPECT_EQ(path.GetFileName(), L"a.png");
    EXPECT_EQ(path.GetDirectory(), L"gamedata:images\\");
    EXPECT_EQ(path.GetFileTitle(), L"a");
    EXPECT_EQ(aPath(L"gamedata:").GetFileName(), L"");
    EXPECT_EQ(aPath(L"gamedata:").GetDirectory(), L"gamedata:");
    EXPECT_EQ(aPath(L"plain").GetFileName(), L"plain");
    EXPECT_EQ(aPath(L"plain").GetDirectory(), L"");
    // The extension search runs over folder names too.
    EXPECT_EQ(aPath(L"dir.d\\file").GetExtension(), L"d\\file");
    // The valid indexes are 0 and 1; one outside them gives an empty text.
    EXPECT_EQ(aPath(L"a\\b").GetComponent(2), L"");
    EXPECT_EQ(aPath(L"a\\b").GetComponent(-1), L"");
}

TEST(Path, CombineAndAppendJoinWithOneSeparator)
{
    aPath a(L"a");
    // Combine returns a new value and leaves its object alone, while Append changes it.
    EXPECT_EQ(a.Combine(L"b"), L"a\\b");
    EXPECT_EQ(a.GetText(), L"a");
    EXPECT_EQ(a.Combine(aPath(L"x\\y")).GetText(), L"a\\x\\y");
    a.Append(L"b");
    EXPECT_EQ(a.GetText(), L"a\\b");

    aPath empty;
    empty.Append(L"x");
    EXPECT_EQ(Components(empty), std::vector<std::wstring>{L"x"});

    aPath unc(L"\\\\server\\share");
    // Append keeps the network flag, so the leading backslashes return in the prefixed text.
    unc.Append(L"file");
    EXPECT_EQ(unc.GetText(true), L"\\\\server\\share\\file");
    // A backslash follows the colon here, although GetText joins "home:" and "GameData" without
    // one.
    EXPECT_EQ(aPath(L"gamedata:").GetChildText(L"a.png"), L"gamedata:\\a.png");
}

TEST(Path, ComparisonIgnoresCaseAndFlags)
{
    EXPECT_TRUE(aPath(L"Images\\A.PNG") == aPath(L"images/a.png"));
    // The flags are 2 and 0, but only the components count.
    EXPECT_TRUE(aPath(L"\\\\server\\share") == aPath(L"server\\share"));
    EXPECT_TRUE(aPath(L"A") < aPath(L"b"));
    EXPECT_FALSE(aPath(L"b") < aPath(L"A"));
    // Same text, different components.
    EXPECT_EQ(aPath(L"home:GameData").GetText(), aPath(L"home:\\GameData").GetText());
    EXPECT_TRUE(aPath(L"home:GameData") != aPath(L"home:\\GameData"));
    EXPECT_TRUE(aPath(L"\u0416") == aPath(L"\u0436")); // Cyrillic letters fold too
}

TEST(MaskToRegex, MatchesWholeNamesWithoutRegardToCase)
{
    struct Case {
        std::wstring masks;
        std::wstring name;
        bool matches;
    };
    // "|" separates whole masks, or endings inside braces. "+" and "." are literal: as regex
    // operators they would let "a+b.txt" match "aab.txt" and "a+bxtxt".
    const std::vector<Case> cases = {
        {L"*.PNG", L"picture.png", true},
        {L"a?c", L"abc", true},
        {L"a?c", L"ac", false},
        {L"a+b.txt", L"a+b.txt", true},
        {L"a+b.txt", L"aab.txt", false},
        {L"a+b.txt", L"a+bxtxt", false},
        {L"*.png|*.jpg", L"x.jpg", true},
        {L"*.png|*.jpg", L"x.gif", false},
        {L"*.{png|jpg}", L"x.JPG", true},
        {L"*.{png|jpg}", L"x.png.bak", false},
        {L"(x)$^", L"(x)$^", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boost::regex_match(c.name, MaskToRegex(c.masks)), c.matches)
            << std::string(c.masks.begin(), c.masks.end()) << " / " << std::string(c.name.begin(), c.name.end());
}

TEST(MaskToRegex, UnbalancedMaskMatchesNothingInsteadOfThrowing)
{
    // An unclosed group is an invalid expression, for which boost::regex would normally throw; the
    // caller gets a regex that rejects even "a".
    EXPECT_FALSE(boost::regex_match(std::wstring(L"a"), MaskToRegex(L"{a")));
    EXPECT_FALSE(boost::regex_match(std::wstring(L"a"), MaskToRegex(L"[a")));
}
