/*
 * Checks the functions that turn text into numbers, rectangles, vectors and hex quads, and the
 * String resources made from .txt and .strings files. The reader tests call those functions
 * directly and need no environment. The StringTables tests write files below "text", let LoadAll
 * queue and load the folder, and read the result back by name and group. The last one loads a
 * single file into a resource of its own, without the manager's queue.
 */
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"
#include "res_test_env.h"
#include "support/capture_log.h"
#include "support/float_texts.h"

#include <gtest/gtest.h>

using Qorv::aResManager;
namespace ResKind = Qorv::ResKind;

TEST(ValueReaders, NumbersReadLikeTheirFormats)
{
    struct Case {
        const wchar_t* text;
        int32_t asInt;
        bool asBool;
        uint32_t asHex;
        float asFloat;
    };
    // Each text goes through all four readers, which differ in base. "017" is octal 15 as an int
    // (8 + 7), 0x17 as hex and 17 as a float. "-5" wraps to 0xFFFFFFFB as hex. The bool follows
    // the int, so "ff00ff00" is false although its hex value is not 0.
    const Case cases[] = {
        {L"42", 42, true, 0x42, 42.0f},
        {L"0x1F", 31, true, 0x1F, 31.0f}, // "%f" reads hexadecimal floats too
        {L"017", 15, true, 0x17, 17.0f},
        {L"-5", -5, true, 0xFFFFFFFBu, -5.0f},
        {L"0", 0, false, 0, 0.0f},
        {L"abc", 0, false, 0xABC, 0.0f},
        {L"xyz", 0, false, 0, 0.0f},
        {L"", 0, false, 0, 0.0f},
        {L" 1.5 rest", 1, true, 1, 1.5f},
        {L"ff00ff00", 0, false, 0xFF00FF00u, 0.0f},
    };
    for (const Case& c : cases) {
        // Narrows each wide character to a char, which is enough for the plain ASCII texts of the
        // table.
        SCOPED_TRACE(testing::Message() << "text: " << std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_EQ(Qorv::StringToInt(c.text), c.asInt);
        EXPECT_EQ(Qorv::StringToBool(c.text), c.asBool);
        EXPECT_EQ(Qorv::StringToHex(c.text), c.asHex);
        EXPECT_FLOAT_EQ(Qorv::StringToFloat(c.text), c.asFloat);
    }
}

// A layout property whose float is not finite reads as one that is not a number: 0, or for a vector
// the component it had.
TEST(ValueReaders, FloatsNotFiniteReadAsNoNumber)
{
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::wstring text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(Qorv::StringToFloat(text), QorvTest::ReadOr(c, 0.0f));
        // Starts from values other than 0, so a component that was kept can be told from one that
        // was reset.
        Qorv::aVector2 v(7.0f, 8.0f);
        EXPECT_EQ(Qorv::StringToVector2(L"2 " + text, v), Qorv::aVector2(2.0f, QorvTest::ReadOr(c, 8.0f)));
        // Reading stops at the first component that is no number: the valid "2" after it is not
        // used, and both components keep their values.
        if (!c.number) {
            Qorv::aVector2 kept(7.0f, 8.0f);
            EXPECT_EQ(Qorv::StringToVector2(text + L" 2", kept), Qorv::aVector2(7.0f, 8.0f));
        }
    }
}

TEST(ValueReaders, RectanglesVectorsAndHexQuadsFillWhatTheTextHolds)
{
    Qorv::aShortRect rect;
    // The nines show that the rectangle is cleared before it is filled: "3 -4" returns 2 and
    // leaves 0, not 9, in the last two fields. An empty text returns 0 and clears all four.
    Qorv::RectSet(rect, 9, 9, 9, 9);
    EXPECT_EQ(Qorv::StringToRect(L"3 -4", rect), 2);
    EXPECT_EQ(rect, (Qorv::aShortRect{3, -4, 0, 0}));
    EXPECT_EQ(Qorv::StringToRect(L"1 2 300 400", rect), 4);
    EXPECT_EQ(rect, (Qorv::aShortRect{1, 2, 300, 400}));
    EXPECT_EQ(Qorv::StringToRect(L"", rect), 0);
    EXPECT_EQ(rect, (Qorv::aShortRect{}));

    // A vector, unlike a rectangle, keeps whatever the text does not supply: "1.5" replaces x and
    // leaves y at 8.
    Qorv::aVector2 v(7.0f, 8.0f);
    Qorv::StringToVector2(L"", v);
    EXPECT_EQ(v, Qorv::aVector2(7.0f, 8.0f));
    Qorv::StringToVector2(L"1.5", v);
    EXPECT_EQ(v, Qorv::aVector2(1.5f, 8.0f));
    EXPECT_EQ(Qorv::StringToVector2(L"-2 0.25", v), Qorv::aVector2(-2.0f, 0.25f));

    // Quads behave like rectangles: two values are read, and the fives in the other two places
    // become 0.
    uint32_t quad[4] = {5, 5, 5, 5};
    EXPECT_EQ(Qorv::StringToHex4(L"a ff", quad), 2);
    EXPECT_EQ(quad[0], 0xAu);
    EXPECT_EQ(quad[1], 0xFFu);
    EXPECT_EQ(quad[2], 0u);
    EXPECT_EQ(quad[3], 0u);
}

class StringTables : public ::testing::Test {
protected:
    // Queues every "String" file of res:text into the group and loads at once.
    void LoadAll(const std::wstring& group)
    {
        // A failed ASSERT here leaves only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(env.manager->AddDirToTask(Qorv::aFileSystem::aPath(L"res:text"), ResKind::String, group));
        env.manager->LoadTasks(aResManager::LoadAtOnce);
    }
    std::wstring Text(const std::wstring& name, const std::wstring& group)
    {
        return Qorv::GetStringResourceText(name, group);
    }

    QorvTest::ResTestEnv env;
};

TEST_F(StringTables, TxtFileBecomesOneTextJoinedWithCrLf)
{
    // Both "\n" and "\r\n" end a line, and the final line break adds no empty line to the text.
    env.Write("text/three.txt", "one\ntwo\r\nthree\n");
    env.Write("text/empty.txt", "");
    env.Write("text/utf8.txt", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9");
    LoadAll(L"g");
    EXPECT_EQ(Text(L"three", L"g"), L"one\r\ntwo\r\nthree");
    // An empty file still becomes a resource, which the empty text alone would not prove.
    EXPECT_TRUE(Qorv::HasStringResource(L"empty", L"g"));
    EXPECT_EQ(Text(L"empty", L"g"), L"");
    // The byte order mark is dropped and the bytes C3 A9 are decoded to the one character U+00E9.
    EXPECT_EQ(Text(L"utf8", L"g"), L"\u00E9t\u00E9");
}

TEST_F(StringTables, StringsFileStoresEveryEntryAndReportsFaultyLines)
{
    env.Write("text/Room_common.strings",
              "; a comment\n"                          // 1
              "\t\n"                                   // 2
              "   ; indented comment\n"                // 3
              "\n"                                     // 4
              "hello = \"Hello, world\"\n"             // 5
              "tight=\"no blanks\"\n"                  // 6
              "quoted = \"say \"hi\" twice\" tail\n"   // 7
              "multi = \"line one\\nline two\"\n"      // 8
              "tight = \"again\"\n"                    // 9
              "nokey\n"                                // 10
              "novalue = no quotes\n"                  // 11
              "single = \"open\n"                      // 12
              "hello = \"second hello\"\n");           // 13
    QorvTest::CaptureLog log;
    LoadAll(L"room");

    EXPECT_EQ(Text(L"hello", L"room"), L"Hello, world");
    EXPECT_EQ(Text(L"TIGHT", L"room"), L"no blanks");
    // A value runs from the first quote of the line to the last, so inner quotes stay and the text
    // after the last one is ignored.
    EXPECT_EQ(Text(L"quoted", L"room"), L"say \"hi\" twice");
    EXPECT_EQ(Text(L"multi", L"room"), L"line one\nline two");
    // The file only supplies entries; its own name does not become a resource.
    EXPECT_FALSE(Qorv::HasStringResource(L"Room_common", L"room"));
    EXPECT_FALSE(Qorv::HasStringResource(L"nokey", L"room"));

    const std::vector<std::wstring> expected{
        // In the order of the lines: the repeat before the faulty lines is reported before them.
        L"Qorv::aResManager::AddResource(). String resource \"room:tight\" already exist!",
        L"Qorv::aStringResource::Load(). Error in file \"Room_common.strings\" line: 10 (nokey).",
        L"Qorv::aStringResource::Load(). Error in file \"Room_common.strings\" line: 11 (novalue = no quotes).",
        L"Qorv::aStringResource::Load(). Error in file \"Room_common.strings\" line: 12 (single = \"open).",
        L"Qorv::aResManager::AddResource(). String resource \"room:hello\" already exist!",
    };
    EXPECT_EQ(log.errors, expected);
}

TEST_F(StringTables, TableEntriesSendNoCreationNotificationButTxtFilesDo)
{
    env.Write("text/a.strings", "k = \"v\"\n");
    env.Write("text/b.txt", "b");
    QorvTest::NotificationLog notes;
    // Connected before LoadAll, so the log holds the whole run.
    env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);
    LoadAll(L"");
    EXPECT_EQ(notes.Ids(), (std::vector<int>{0, 1, 3}));
    // Two resources are loaded but one creation is announced, the one for b.txt. The last check
    // shows that the entry "k" is there all the same.
    ASSERT_EQ(notes.created.size(), 1u);
    EXPECT_EQ(notes.created[0], env.manager->GetResource(L"b", L"", ResKind::String, false));
    EXPECT_EQ(Text(L"k", L""), L"v");
}

TEST_F(StringTables, LoadFromFileBuildsAResourceOutsideTheManager)
{
    env.Write("text/alone.txt", "a\nb");
    // The test owns this resource itself. LoadFromFile joins lines with CR LF as a queued load
    // does, but registers nothing under the file's name.
    Qorv::aStringResource text;
    EXPECT_TRUE(text.LoadFromFile(Qorv::aFileSystem::aPath(L"res:text\\alone.txt"), L"", nullptr, nullptr));
    EXPECT_EQ(text.mText, L"a\r\nb");
    EXPECT_FALSE(Qorv::HasStringResource(L"alone", L""));

    QorvTest::CaptureLog log;
    Qorv::aStringResource missing;
    // A file that cannot be opened gives false and a log line.
    EXPECT_FALSE(missing.LoadFromFile(Qorv::aFileSystem::aPath(L"res:text\\none.txt"), L"", nullptr, nullptr));
    EXPECT_TRUE(log.HasError(L"fileopen error."));
}
