/*
 * Checks the ini-style options file: parsing, queries, edits and saving. The text becomes an
 * ordered list of sections, each with an ordered list of entries, and repeated names are kept in
 * both. Lookups ignore case and stop at the first match, while a pair of cursors, one for the
 * current section and one for its key, lets a caller walk to the rest. Getters come in two kinds,
 * those that use the current section and those that name one, so a section must be current before
 * the first kind can find a value.
 */
#include "qorv/filesystem/a_options_file.h"

#include "a_zip_plugin_fixture.h"
#include "support/capture_log.h"
#include "support/float_texts.h"

#include <gtest/gtest.h>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;

namespace {

// Hands over the raw bytes, so the text goes through the same detection of its encoding as a
// file's content.
aOptionsFile Parse(const std::string& text)
{
    aOptionsFile file;
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return file;
}

// Writes the mark FF FE and then each character with its low byte first: U+041A becomes 1A 04. It
// holds only for characters of up to 16 bits, since higher bits are dropped.
std::string Utf16Le(const std::wstring& text)
{
    std::string out = "\xFF\xFE";
    for (wchar_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
    }
    return out;
}

class OptionsFileOnDisk : public QorvTest::FileSystemTest {};

} // namespace

TEST(OptionsFile, SectionsAndKeysIgnoreCaseAndTheFirstOfEqualNamesWins)
{
    aOptionsFile ini = Parse("[A]\nx=1\n[a]\nx=2\nk=first\nk=second\n");
    // [A] and [a] are equal names but remain two sections, and the first is current after loading.
    ASSERT_EQ(ini.GetSections().size(), 2u);
    EXPECT_EQ(ini.GetCurrentSectionName(), L"A");
    EXPECT_TRUE(ini.SetCurrentSection(L"a"));
    EXPECT_EQ(ini.GetCurrentSectionName(), L"A");
    EXPECT_EQ(ini.GetValue(L"X"), L"1");
    // k exists only in the second section, and a lookup by name does not go on to it when the
    // first lacks the key.
    EXPECT_EQ(ini.GetSectionValue(L"A", L"k"), L"");

    // The second section is reached by walking.
    ini.NextSection();
    EXPECT_EQ(ini.GetValue(L"K"), L"first");
    // Of the two keys called k only the first is changed, as the walk below shows.
    EXPECT_TRUE(ini.SetValue(L"k", L"changed"));
    std::vector<std::pair<std::wstring, std::wstring>> walked;
    for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey())
        walked.emplace_back(ini.GetCurrentKeyName(), ini.GetCurrentKeyValue());
    EXPECT_EQ(walked, (std::vector<std::pair<std::wstring, std::wstring>>{
                          {L"x", L"2"}, {L"k", L"changed"}, {L"k", L"second"}}));
    EXPECT_FALSE(ini.NextKey());
    ini.NextSection();
    EXPECT_TRUE(ini.IsSectionsEnd());
    ini.NextSection();
    // Moving on from the end stays at the end, and without a current section there are no keys to
    // walk either.
    EXPECT_TRUE(ini.IsSectionsEnd());
    EXPECT_TRUE(ini.IsKeysEnd());
    EXPECT_FALSE(ini.FirstKey());
}

TEST(OptionsFile, LinesParseAsTheFormatSays)
{
    const aOptionsFile ini = Parse("early=ignored\n"
                                   "  ; comment\n"
                                   "/ comment\n"
                                   "[ spaced]trailing\n"
                                   "no equals sign\n"
                                   "=v\n"
                                   "a=b=c\n"
                                   "x = 1;2\n"
                                   "A = 1 ; note\n"
                                   "  padded  =  value  \n"
                                   "[open\n"
                                   "key=\n");
    ASSERT_EQ(ini.GetSections().size(), 2u);
    const auto& first = ini.GetSections().front();
    EXPECT_EQ(first.GetName(), L" spaced");
    // The entry before the first section, the comments and the line without an equals sign are
    // gone. A line splits at its first equals sign, so a=b=c gives b=c, an empty key is allowed, a
    // semicolon cuts the value, and the spaces around key and value are trimmed. Inside the
    // brackets they stay, as in " spaced".
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"", L"v"}, {L"a", L"b=c"}, {L"x", L"1"}, {L"A", L"1"}, {L"padded", L"value"}};
    const std::vector<std::pair<std::wstring, std::wstring>> entries(first.GetEntries().begin(),
                                                                     first.GetEntries().end());
    EXPECT_EQ(entries, expected);
    // A missing closing bracket still opens a section.
    EXPECT_EQ(ini.GetSections().back().GetName(), L"open");
    // A key with nothing after its equals sign exists, with an empty value.
    EXPECT_TRUE(ini.HasSectionKey(L"OPEN", L"KEY"));
}

TEST(OptionsFile, TypedGettersConvertAndFallBackToDefaults)
{
    CaptureLog log;
    aOptionsFile ini = Parse("[S]\nint=12abc\nword=abc\nneg= -7\nhex=FF808080\nf=2.5\nb2=2\nb0=0\nbno=no\n"
                             "vec=1.5 -2\nhalf=3\nlist=a,,b,\nints=1,,2,x\nfloats=0.5 1.5\nbig=99999999999\n");
    // The leading digits count and the rest is ignored. A text without any gives 0, not the
    // default, which is kept for a key that is absent.
    EXPECT_EQ(ini.GetCurrentInt(L"int", 5), 12);
    EXPECT_EQ(ini.GetCurrentInt(L"word", 5), 0);
    EXPECT_EQ(ini.GetCurrentInt(L"neg", 5), -7);
    EXPECT_EQ(ini.GetCurrentInt(L"absent", 5), 5);
    EXPECT_EQ(ini.GetCurrentUInt(L"int", 1), 12u);
    // Numbers out of range clamp as 32-bit conversions do.
    EXPECT_EQ(ini.GetCurrentInt(L"big", 0), 2147483647);
    EXPECT_EQ(ini.GetCurrentUInt(L"big", 0), 0xFFFFFFFFu);
    std::uint32_t colour = 0;
    ini.GetCurrentHex(L"hex", colour, 1);
    EXPECT_EQ(colour, 0xFF808080u);
    ini.GetCurrentHex(L"absent", colour, 1);
    EXPECT_EQ(colour, 1u);
    EXPECT_FLOAT_EQ(ini.GetCurrentFloat(L"f", 0), 2.5f);
    EXPECT_TRUE(ini.GetCurrentBool(L"b2", false));
    EXPECT_FALSE(ini.GetCurrentBool(L"b0", true));
    // A flag is read as a number: 2 is true, and "no" gives 0 and so false, although the default
    // is true.
    EXPECT_FALSE(ini.GetCurrentBool(L"bno", true));
    EXPECT_TRUE(ini.GetCurrentBool(L"absent", true));
    const auto v = ini.GetCurrentVec2(L"vec", {9, 9});
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
    const auto half = ini.GetCurrentVec2(L"half", {9, 8});
    EXPECT_FLOAT_EQ(half.x, 3.0f);
    // Only one number is given, so y keeps the 8 of the default.
    EXPECT_FLOAT_EQ(half.y, 8.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat(L"s", L"f", 0), 2.5f);
    EXPECT_EQ(ini.GetString(L"s", L"word", L"d"), L"abc");
    EXPECT_EQ(ini.GetString(L"s", L"absent", L"d"), L"d");
    EXPECT_TRUE(log.errors.empty()); // value getters never report an absent key

    std::list<std::wstring> strings{L"kept"};
    EXPECT_TRUE(ini.GetCurrentStringList(L"list", strings, L","));
    // List getters append to what the caller passes in and drop empty pieces, so a,,b, adds just a
    // and b.
    EXPECT_EQ(strings, (std::list<std::wstring>{L"kept", L"a", L"b"}));
    std::vector<int> ints;
    EXPECT_TRUE(ini.GetIntList(L"ints", ints, L","));
    // The empty piece between the commas is dropped, but x is a piece and reads as 0.
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 0}));
    std::vector<float> floats;
    EXPECT_TRUE(ini.GetFloatList(L"floats", floats, L" "));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 1.5f}));
    std::vector<std::wstring> tokens;
    EXPECT_TRUE(ini.GetStringList(L"S", L"list", tokens, L","));
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b"}));

    EXPECT_FALSE(ini.GetCurrentStringList(L"absent", strings, L","));
    // Unlike the value getters, the list getters report a missing key or section.
    EXPECT_TRUE(log.HasError(L"Cannot find key \"absent\" in section [S] !"));
    EXPECT_FALSE(ini.GetStringList(L"nope", L"list", tokens, L","));
    EXPECT_TRUE(log.HasError(L"section [nope] not find."));
}

// A float that is not finite reads as a text that is not a number: 0 for a single value and in a list,
// the default's component for a pair; no getter complains.
TEST(OptionsFile, FloatGettersTakeANumberNotFiniteAsNoNumber)
{
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::wstring text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        CaptureLog log;
        const std::string narrow(text.begin(), text.end());
        aOptionsFile ini = Parse("[S]\nsingle=" + narrow + "\npair=2 " + narrow + "\nlist=1, " + narrow + ", 2\n");
        // The key is present, so the default of 9 is not used for a text that is no number.
        EXPECT_EQ(ini.GetCurrentFloat(L"single", 9.0f), QorvTest::ReadOr(c, 0.0f));
        EXPECT_EQ(ini.GetFloat(L"S", L"single", 9.0f), QorvTest::ReadOr(c, 0.0f));
        const Qorv::aVector2 fallback(7, 8);
        const Qorv::aVector2 pair(2.0f, QorvTest::ReadOr(c, 8.0f));
        EXPECT_EQ(ini.GetCurrentVec2(L"pair", fallback), pair);
        EXPECT_EQ(ini.GetVector2InSection(L"S", L"pair", fallback), pair);
        // A pair whose first number is not finite is read no further.
        if (!c.number) {
            ini.SetValue(L"pair", text + L" 2");
            // The 2 after the bad text would be a valid y, yet both components come from the
            // default.
            EXPECT_EQ(ini.GetCurrentVec2(L"pair", fallback), fallback);
        }
        std::vector<float> list{5.0f};
        EXPECT_TRUE(ini.GetFloatList(L"list", list, L", "));
        // The 5 already in the list stays in front, and a piece that is no number keeps its place
        // as 0.
        EXPECT_EQ(list, (std::vector<float>{5.0f, 1.0f, QorvTest::ReadOr(c, 0.0f), 2.0f}));
        EXPECT_TRUE(log.errors.empty());
    }
}

// The getters of a named section that the puzzle rooms read: a byte kept to its low 8 bits, a vector
// whose missing half keeps the default, an integer list, a flag; each with its default when the key is absent.
TEST(OptionsFile, NamedSectionGettersOfBytesVectorsListsAndFlags)
{
    const aOptionsFile ini = Parse("[S]\nbyte=300\nsmall=7\nvec=1.5 -2\nhalf=4\nlist=1, 2,3\non=2\noff=0\n[T]\n");
    // 300 is 256 + 44, so the low 8 bits give 44.
    EXPECT_EQ(ini.GetByteInSection(L"S", L"byte", 9), 44);
    EXPECT_EQ(ini.GetByteInSection(L"S", L"small", 9), 7);
    EXPECT_EQ(ini.GetByteInSection(L"T", L"byte", 9), 9);
    EXPECT_EQ(ini.GetVector2InSection(L"S", L"vec", {5.0f, 6.0f}), Qorv::aVector2(1.5f, -2.0f));
    EXPECT_EQ(ini.GetVector2InSection(L"S", L"half", {5.0f, 6.0f}), Qorv::aVector2(4.0f, 6.0f));
    // A section that does not exist gives the default just as a missing key does.
    EXPECT_EQ(ini.GetVector2InSection(L"X", L"vec", {5.0f, 6.0f}), Qorv::aVector2(5.0f, 6.0f));
    std::vector<int> list;
    EXPECT_TRUE(ini.GetIntListFromSection(L"S", L"list", list, L", "));
    // The separator text is a set of characters: "1, 2,3" splits at the comma with a space and at
    // the bare comma alike.
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(ini.GetIntListFromSection(L"T", L"list", list, L", "));
    EXPECT_TRUE(ReadIniBool(ini, L"S", L"on", false));
    EXPECT_FALSE(ReadIniBool(ini, L"S", L"off", true));
    EXPECT_TRUE(ReadIniBool(ini, L"T", L"on", true));
}

TEST(OptionsFile, QueriesAndEditsReportWithTheirMessages)
{
    CaptureLog log;
    aOptionsFile ini;
    // A new object has no section, so reading, setting and setting by section name all fail, each
    // with its own message.
    EXPECT_EQ(ini.GetValue(L"k"), L"");
    EXPECT_TRUE(log.HasError(L"Error get key \"k\" from unspecified current section!"));
    EXPECT_FALSE(ini.SetValue(L"k", L"v"));
    EXPECT_TRUE(log.HasError(L"error create section key 'k=v'."));
    EXPECT_FALSE(ini.SetSectionValue(L"S", L"k", L"v"));
    EXPECT_TRUE(log.HasError(L"error create key 'k' in section [S]."));
    EXPECT_EQ(ini.GetValueDef(L"k", L"def"), L"def");

    EXPECT_TRUE(ini.AddSection(L"S", false));
    // With false the section is added without becoming current, so the cursor still stands at the
    // end.
    EXPECT_TRUE(ini.IsSectionsEnd());
    EXPECT_TRUE(ini.AddSection(L"T", true));
    EXPECT_EQ(ini.GetCurrentSectionName(), L"T");
    EXPECT_TRUE(ini.AddSection(L"s", true)); // a repeated name: the earlier section becomes current
    EXPECT_EQ(ini.GetCurrentSectionName(), L"S");
    EXPECT_TRUE(ini.SetCurrentValueUInt(L"n", 42));
    EXPECT_TRUE(ini.SetCurrentValueFloat(L"f", 0.25f));
    EXPECT_TRUE(ini.SetSectionValue(L"t", L"k", L"v"));
    EXPECT_EQ(ini.GetValue(L"n"), L"42");
    EXPECT_EQ(ini.GetValue(L"f"), L"0.25");
    EXPECT_EQ(ini.GetSectionValue(L"T", L"K"), L"v");
    EXPECT_EQ(ini.GetSectionValue(L"T", L"missing"), L"");
    EXPECT_TRUE(log.HasError(L"key \"missing\" in section [T] not find."));
    EXPECT_FALSE(ini.SetCurrentSection(L"none"));
    // A name that is not found leaves the current section as it was.
    EXPECT_EQ(ini.GetCurrentSectionName(), L"S");

    // A copy has its own sections, keys and cursors.
    aOptionsFile copy = ini;
    EXPECT_EQ(copy.GetCurrentSectionName(), L"S");
    copy.SetValue(L"n", L"7");
    EXPECT_EQ(copy.GetValue(L"N"), L"7");
    EXPECT_EQ(ini.GetValue(L"n"), L"42");
    ini.Clear();
    EXPECT_TRUE(ini.IsSectionsEnd());
    // S, T and the repeated s make three, because adding an equal name still adds a section.
    // Clearing the original does not touch the copy.
    EXPECT_EQ(copy.GetSections().size(), 3u);
}

TEST_F(OptionsFileOnDisk, SaveWritesSectionsInOrderAsUtf8)
{
    aOptionsFile ini = Parse("; lost\n[A]\nx = 1\nx=2\n\n\n[a]\ny=\u00e9\n[Empty]\n");
    ini.Save(aPath(EnginePath("out.ini")));
    // The comment is lost, spaces around the equals sign go, and one empty line separates
    // sections, with nothing after the last. The input has no byte order mark, so the two bytes C3
    // A9 of é are read as two characters and written back as C3 83 C2 A9.
    EXPECT_EQ(mTemp.Read("out.ini"), "\xEF\xBB\xBF[A]\r\nx=1\r\nx=2\r\n\r\n[a]\r\ny=\xC3\x83\xC2\xA9\r\n\r\n[Empty]");

    aOptionsFile reread;
    EXPECT_TRUE(reread.Load(aPath(EnginePath("out.ini"))));
    EXPECT_EQ(reread.GetSections().size(), 3u);

    aOptionsFile one;
    one.AddSection(L"Only", true);
    one.Save(aPath(EnginePath("one.ini")));
    EXPECT_EQ(mTemp.Read("one.ini"), "\xEF\xBB\xBF[Only]");

    aOptionsFile none;
    // Saving without any section removes the file already there instead of writing an empty one.
    none.Save(aPath(EnginePath("one.ini")));
    EXPECT_FALSE(mTemp.Exists("one.ini"));

    CaptureLog log;
    aOptionsFile missing(aPath(EnginePath("missing.ini")));
    // The constructor loads too; it has no return value, so a missing file shows only as an empty
    // list of sections.
    EXPECT_TRUE(missing.GetSections().empty());
    EXPECT_FALSE(missing.Load(aPath(EnginePath("missing.ini"))));
    // A load that fails keeps what was read before.
    EXPECT_FALSE(reread.Load(aPath(EnginePath("missing.ini"))));
    EXPECT_EQ(reread.GetSections().size(), 3u);
}

TEST_F(OptionsFileOnDisk, Utf16IniInsideAContainerIsQueriedWithoutRegardToCase)
{
    // Entry name, section and keys are all stored in another case than the one they are asked for
    // in below.
    mTemp.Write("pak/Settings/Game.INI",
                Utf16Le(L"[Graphics]\r\nWidth = 1024\r\nTitle=\u041A\u0432\u0435\u0441\u0442\r\n[Sound]\r\nVolume=0.5\r\n"));
    Zip("pak", "data.pak", "-9");
    ASSERT_TRUE(aFileSys::AddContainer(L"gamedata:", aPath(EnginePath("data.pak"))));

    aOptionsFile ini;
    ASSERT_TRUE(ini.Load(aPath(L"gamedata:settings\\game.ini")));
    ASSERT_TRUE(ini.SetCurrentSection(L"GRAPHICS"));
    EXPECT_EQ(ini.GetCurrentInt(L"width", 0), 1024);
    // The Cyrillic title comes back whole only if the UTF-16 mark is recognised and both bytes of
    // each character are joined.
    EXPECT_EQ(ini.GetValue(L"TITLE"), L"\u041A\u0432\u0435\u0441\u0442");
    EXPECT_FLOAT_EQ(ini.GetFloat(L"sound", L"VOLUME", 0), 0.5f);
}
