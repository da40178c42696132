// The task window on the demo layout: scripted task lines added, struck and settled, the typing and the
// stroke timings, the slide and help states, the wrap of a line, a save and a load, and its drawing.
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game_panel_env.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using Qorv::aFileSystem::aPath;

// "t20" has 20 characters; the investigation has no name, so its text group is "".
const char* const kTaskStrings = "t20 = \"Find the old keys!!!\"\n"
                             "t2 = \"Ab\"\n"
                             "long = \"Look for the lamp and the rope in the boathouse, then open the chest.\"\n";

class GameTasksTest : public GamePanelTest::Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        temp.Write("home/tasks.strings", kTaskStrings);
        resources->AddOneFileToTask(aPath(L"home:tasks.strings"), Qorv::ResKind::String, L"");
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        investigation = std::make_unique<CInvestigation>();
        panel().Reset(false);
        panel().Show();
        panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    }
    void TearDown() override
    {
        investigation.reset();
        QE_Settings::Load(L"gamedata:quest_engine.ini"); // the demo's settings again for the tests after
        Env::TearDown();
    }
    // The panel built afresh on the demo layout, with these settings.
    void Rebuild(const std::string& settings)
    {
        dialogs.reset();
        gui.reset();
        temp.Write("home/quest_engine.ini", settings);
        QE_Settings::Load(L"home:quest_engine.ini");
        gui = std::make_unique<Qorv::GUI::Server>();
        gui->Load(aPath(L"gui:index.agui"));
        gui->InitializeWidgets();
        dialogs = std::make_unique<GameDialogSet>();
        dialogs->GetSpeechManager().Init();
        panel().Init(dialogs.get());
        panel().Reset(false);
        panel().Show();
        panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    }
    // The wait of the script command WaitTaskAnim: the task window updated while a line animates; the
    // frames it took, at most `limit`.
    int WaitTaskAnim(int limit)
    {
        int frames = 0;
        for (; frames < limit && panel().IsTasksVisible() && panel().IsTaskAnimating(); ++frames)
            panel().UpdateTasks(0.02f);
        return frames;
    }
    CGameTasks& tasks() { return panel().GetStaticPanel().GetTasks(); }
    const CGameTasks::TaskLine& Line(const std::wstring& id)
    {
        for (const CGameTasks::TaskLine& line : tasks().GetLines())
            if (line.id == id)
                return line;
        static const CGameTasks::TaskLine none;
        ADD_FAILURE() << "no line";
        return none;
    }
    // Opens the window fully.
    void Open()
    {
        tasks().ShowTasks(true, false);
        for (int i = 0; i < 30 && tasks().GetSlideState() != CGameTasks::SLIDE_OPEN; ++i)
            tasks().Update(0.02f);
        ASSERT_EQ(tasks().GetSlideState(), CGameTasks::SLIDE_OPEN);
    }

    std::unique_ptr<CInvestigation> investigation;
};

} // namespace

TEST_F(GameTasksTest, LinesAreAddedStruckAndKeptAsCompletedAfterHide)
{
    EXPECT_FALSE(panel().AddTask(L"no_such_text")); // no string: ignored without a message
    EXPECT_TRUE(log.errors.empty() || !log.HasError(L"no_such_text"));
    EXPECT_TRUE(panel().AddTask(L"t20"));
    EXPECT_TRUE(panel().HasNewTasks());
    EXPECT_TRUE(panel().AddTask(L"t2"));
    EXPECT_FALSE(panel().AddTask(L"t2"));
    EXPECT_TRUE(log.HasError(L"CGameTasks::AddTask(). Task Exist t2."));
    EXPECT_TRUE(panel().MarkTaskComplete(L"t20"));

    struct Case {
        const wchar_t* id;
        bool exists, complete;
    };
    const Case before[] = {{L"t20", true, true}, {L"t2", true, false}, {L"long", false, false}};
    for (const Case& c : before) {
        EXPECT_EQ(panel().TaskExists(c.id), c.exists) << Qorv::Platform::ToUtf8(c.id);
        EXPECT_EQ(panel().IsTaskComplete(c.id), c.complete) << Qorv::Platform::ToUtf8(c.id);
    }
    tasks().Hide(); // the struck line leaves the window, its id stays known
    ASSERT_EQ(tasks().GetLines().size(), 1u);
    EXPECT_EQ(tasks().GetCompletedIds(), std::vector<std::wstring>{L"t20"});
    for (const Case& c : before) {
        EXPECT_EQ(panel().TaskExists(c.id), c.exists) << Qorv::Platform::ToUtf8(c.id);
        EXPECT_EQ(panel().IsTaskComplete(c.id), c.complete) << Qorv::Platform::ToUtf8(c.id);
    }
    EXPECT_FALSE(panel().MarkTaskComplete(L"t20"));
    EXPECT_TRUE(log.HasError(L"CGameTasks::DelTask(). Task not exist t20."));
    EXPECT_EQ(Line(L"t2").state, CGameTasks::LINE_SHOWN); // settled: every character visible
    EXPECT_EQ(Line(L"t2").text.visible, 2u);
}

TEST_F(GameTasksTest, TextTypesAtSymbolSpeedAndTheStrokeWaitsForTheLinesAbove)
{
    // The demo's [SPY_Task]: 0.03 s a character, 400 px a second.
    Open();
    ASSERT_TRUE(panel().AddTask(L"t20"));
    ASSERT_TRUE(panel().AddTask(L"t2"));
    ASSERT_TRUE(panel().MarkTaskComplete(L"t2")); // its stroke waits for t20's typing
    EXPECT_TRUE(panel().IsTaskAnimating());
    int frames = 0;
    while (Line(L"t20").state == CGameTasks::LINE_APPEARING && frames < 1000) {
        tasks().Update(0.01f);
        ++frames;
        if (Line(L"t20").state == CGameTasks::LINE_APPEARING) {
            EXPECT_EQ(Line(L"t2").timer, 0.0f);
        }
    }
    EXPECT_NEAR(frames * 0.01f, 20 * 0.03f, 0.011f);
    const float length = Line(L"t2").strikeLength;
    EXPECT_NEAR(length, Line(L"t2").text.lines.at(0).width + 10.0f, 1e-4f);
    frames = 0;
    while (Line(L"t2").state == CGameTasks::LINE_STRIKING && frames < 1000) {
        tasks().Update(0.01f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.01f, length / 400.0f, 0.011f);
    EXPECT_FALSE(panel().IsTaskAnimating());
}

// A script's WaitTaskAnim ends whatever "SymbolSpeed" and "StrikeSpeed" are (frames of 0.02 s): speeds
// that no timer passes (0 or below; "nan" and "inf" read as 0) or too small for the timer to advance show
// the text, or draw the stroke, at once; a wait that the float timer would never count out ("SymbolSpeed"
// 5e5 s a character, a stroke of 0.001 px/s) is cut at an hour. The demo's speeds keep their timing.
TEST_F(GameTasksTest, TheTaskAnimationWaitEndsWhateverTheSpeeds)
{
    struct Frames {
        int least, most;
    };
    constexpr Frames kAtOnce{1, 1}, kTyped{29, 31}, kStruck{1, 100}, kHour{179000, 181000};
    const struct {
        const char *symbol, *strike;
        Frames typing, striking;
    } cases[] = {
        {"0.03", "400", kTyped, kStruck},   {"nan", "400", kAtOnce, kStruck},   {"inf", "400", kAtOnce, kStruck},
        {"-inf", "400", kAtOnce, kStruck},  {"0", "400", kAtOnce, kStruck},     {"-1", "400", kAtOnce, kStruck},
        {"1e-39", "400", kAtOnce, kStruck}, {"1e-7", "400", kAtOnce, kStruck},  {"5e5", "400", kHour, kStruck},
        {"1e30", "400", kHour, kStruck},    {"0.03", "nan", kTyped, kAtOnce},   {"0.03", "0", kTyped, kAtOnce},
        {"0.03", "-5", kTyped, kAtOnce},    {"0.03", "inf", kTyped, kAtOnce},   {"0.03", "-inf", kTyped, kAtOnce},
        {"0.03", "1e30", kTyped, kAtOnce},  {"0.03", "5e5", kTyped, kAtOnce},   {"0.03", "1e-39", kTyped, kAtOnce},
        {"0.03", "1e-7", kTyped, kAtOnce},  {"0.03", "0.001", kTyped, kHour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.strike);
        Rebuild(std::string("[SPY_Task]\nSymbolSpeed=") + c.symbol + "\nStrikeSpeed=" + c.strike + "\n");
        Open();
        ASSERT_TRUE(panel().AddTask(L"t20"));
        const int typing = WaitTaskAnim(200000);
        EXPECT_GE(typing, c.typing.least);
        EXPECT_LE(typing, c.typing.most);
        EXPECT_EQ(Line(L"t20").state, CGameTasks::LINE_SHOWN);
        EXPECT_EQ(Line(L"t20").text.visible, 20u);
        ASSERT_TRUE(panel().MarkTaskComplete(L"t20"));
        const int striking = WaitTaskAnim(200000);
        EXPECT_GE(striking, c.striking.least);
        EXPECT_LE(striking, c.striking.most);
        EXPECT_EQ(Line(L"t20").state, CGameTasks::LINE_STRUCK);
        EXPECT_GE(Line(L"t20").timer, Line(L"t20").strikeLength);
    }
}

// A stroke speed near the float's largest over a long frame: the stroke's timer, which the save keeps, stays
// finite.
TEST_F(GameTasksTest, AFastStrokeOverALongFrameKeepsAFiniteTimer)
{
    Rebuild("[SPY_Task]\nSymbolSpeed=0.03\nStrikeSpeed=3.4e38\n");
    Open();
    ASSERT_TRUE(panel().AddTask(L"t20"));
    WaitTaskAnim(1000);
    ASSERT_TRUE(panel().MarkTaskComplete(L"t20"));
    panel().UpdateTasks(2.0f);
    EXPECT_EQ(Line(L"t20").state, CGameTasks::LINE_STRUCK);
    EXPECT_TRUE(std::isfinite(Line(L"t20").timer));
    EXPECT_GE(Line(L"t20").timer, Line(L"t20").strikeLength);
}

TEST_F(GameTasksTest, ShowAndHelpFollowTheirStateTable)
{
    CGameTasks& t = tasks();
    EXPECT_FALSE(t.IsVisible());
    t.ShowTasks(false, false); // closed: nothing
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_CLOSED);
    t.ShowTasks(true, false);
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_OPENING);
    EXPECT_TRUE(t.IsVisible());
    EXPECT_EQ(W(L"SPY2_TasksPanel")->GetX(), -360);
    t.ShowTasks(false, false); // not fully open: nothing without force
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_OPENING);
    for (int i = 0; i < 17; ++i) // a third of a second
        t.Update(0.02f);
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_OPEN);
    EXPECT_EQ(W(L"SPY2_TasksPanel")->GetX(), 0);

    t.ToggleHelp(); // open in task mode: close, then reopen with the help
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_CLOSING_TO_HELP);
    for (int i = 0; i < 17; ++i)
        t.Update(0.02f);
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_OPENING);
    EXPECT_TRUE(t.IsHelpMode());
    EXPECT_TRUE(W(L"caption_help")->IsVisible(true));
    EXPECT_FALSE(W(L"caption_task")->IsVisible(true));
    for (int i = 0; i < 17; ++i)
        t.Update(0.02f);
    t.ShowTasks(false, false); // help mode: close and come back with the tasks
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_CLOSING_TO_TASKS);
    for (int i = 0; i < 17; ++i)
        t.Update(0.02f);
    EXPECT_FALSE(t.IsHelpMode());
    t.ShowTasks(false, true); // forced while opening
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_CLOSING);
    for (int i = 0; i < 17; ++i)
        t.Update(0.02f);
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_CLOSED);
    EXPECT_FALSE(t.IsVisible());

    // The task buttons toggle the window like ShowTasks.
    W(L"BtnTasks")->SetEnabled(true);
    Qorv::GUI::EventArgs args;
    W(L"BtnTasks")->LaunchEvent(L"Click", args);
    EXPECT_EQ(t.GetSlideState(), CGameTasks::SLIDE_OPENING);
}

TEST_F(GameTasksTest, WrapBreaksAtBlanksAndLineBreaksAndCutsLongWords)
{
    Qorv::GUI::Widget* region = W(L"TextRegion");
    struct Case {
        std::wstring text;
        float limit;
    };
    const Case cases[] = {
        {L"ab\r\ncd\nef", 1000.0f},
        {L"Look for the lamp and the rope in the boathouse", 120.0f},
        {L"Lighthousekeeperschest", 60.0f},
        {L"one   two", 1000.0f},
    };
    for (const Case& c : cases) {
        TaskText text;
        text.Wrap(c.text, region, c.limit);
        ASSERT_FALSE(text.lines.empty());
        std::wstring joined;
        for (const TaskText::Line& line : text.lines) {
            const std::wstring part = c.text.substr(line.first, line.count);
            EXPECT_GT(line.count, 0u);
            EXPECT_TRUE(line.count == 1 || line.width <= c.limit) << Qorv::Platform::ToUtf8(part);
            EXPECT_NE(part.front(), L' ');
            joined += part + L"|";
        }
        if (c.text == L"ab\r\ncd\nef") {
            EXPECT_EQ(joined, L"ab|cd|ef|");
        } else if (c.text == L"one   two") {
            EXPECT_EQ(joined, L"one   two|");
        } else if (c.text[0] == L'L' && c.text.find(L' ') != std::wstring::npos) {
            for (const TaskText::Line& line : text.lines) // every cut is at a blank
                EXPECT_TRUE(line.first + line.count == c.text.size() || c.text[line.first + line.count] == L' ');
        } else {
            EXPECT_GT(text.lines.size(), 1u); // a long word is cut where it no longer fits
        }
        EXPECT_EQ(text.visible, c.text.size());
    }
    TaskText empty;
    empty.Wrap(L"", region, 100.0f);
    EXPECT_TRUE(empty.lines.empty());
    empty.Wrap(L"abc", region, 0.0f);
    EXPECT_TRUE(empty.lines.empty());
}

// Wrapping measures with the widget's font size: at size 2 a line is twice as wide and breaks where the
// wider text no longer fits. The drawing places the characters without it: the line pitch stays.
TEST_F(GameTasksTest, WrapScalesWithTheFontSize)
{
    Qorv::GUI::Widget* region = W(L"TextRegion");
    const std::wstring words = L"Put the oar into the boat";
    TaskText plain;
    plain.Wrap(words, region, 1000.0f);
    ASSERT_EQ(plain.lines.size(), 1u);
    const float width = plain.lines[0].width;
    const float pitch = plain.LinePitch();

    region->SetFontSize(2.0f);
    TaskText doubled;
    doubled.Wrap(words, region, 1000.0f);
    ASSERT_EQ(doubled.lines.size(), 1u);
    EXPECT_NEAR(doubled.lines[0].width, 2.0f * width, 0.01f);
    EXPECT_NEAR(doubled.LinePitch(), pitch, 0.01f);
    EXPECT_NEAR(doubled.height, plain.height, 0.01f) << "one line: the font's line height";
    doubled.Wrap(words, region, 1.5f * width);
    EXPECT_GT(doubled.lines.size(), 1u);
    for (const TaskText::Line& line : doubled.lines)
        EXPECT_LE(line.width, 1.5f * width);
    region->SetFontSize(1.0f);
}

TEST_F(GameTasksTest, SaveAndLoadSettleTheLines)
{
    Open();
    ASSERT_TRUE(panel().AddTask(L"t20"));
    ASSERT_TRUE(panel().AddTask(L"t2"));
    ASSERT_TRUE(panel().AddTask(L"long"));
    tasks().Update(0.1f);
    ASSERT_TRUE(panel().MarkTaskComplete(L"t2"));
    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    tasks().Serialize(unit, 0);
    unit.Finish();

    panel().ClearAllTasks();
    EXPECT_FALSE(panel().TaskExists(L"t20"));
    unit.StartRead();
    tasks().Serialize(unit, 0);
    unit.Finish();
    ASSERT_EQ(tasks().GetLines().size(), 2u);
    EXPECT_EQ(Line(L"t20").state, CGameTasks::LINE_SHOWN);
    EXPECT_EQ(Line(L"t20").text.visible, 20u);
    EXPECT_GT(Line(L"long").text.lines.size(), 1u);
    EXPECT_TRUE(panel().IsTaskComplete(L"t2"));
    EXPECT_EQ(tasks().GetSlideState(), CGameTasks::SLIDE_CLOSED);
    EXPECT_FALSE(tasks().IsVisible());

    // A line's record: version, state, timer, then its id as a plain 32-bit length and UTF-16 units.
    Qorv::aSerialize::aSerializeUnit layout;
    layout.StartWrite();
    tasks().Serialize(layout, 0);
    layout.Finish();
    layout.StartRead();
    std::int32_t count = 0;
    layout.SerializeInt(count);
    ASSERT_EQ(count, 2);
    const auto line = layout.GetChildSystem(L"");
    std::uint8_t head[9] = {};
    line->SerializeBytes(head, sizeof(head));
    std::uint32_t length = 0;
    line->SerializeBytes(&length, sizeof(length));
    EXPECT_EQ(length, 3u);
    char16_t id[3] = {};
    line->SerializeBytes(id, sizeof(id));
    EXPECT_EQ(std::u16string(id, 3), u"t20");
    EXPECT_EQ(line->GetRemainingBytes(), 0u);
}

TEST_F(GameTasksTest, DrawsTheStateIconAndTheStroke)
{
    Open();
    ASSERT_TRUE(panel().AddTask(L"t2"));
    for (int i = 0; i < 10; ++i) // typed out (a line struck while typing keeps the letters it has)
        tasks().Update(0.02f);
    ASSERT_TRUE(panel().MarkTaskComplete(L"t2"));
    for (int i = 0; i < 100; ++i)
        tasks().Update(0.02f);
    ASSERT_EQ(Line(L"t2").state, CGameTasks::LINE_STRUCK);
    Render();
    // TextRegion at (20, 124): the completed icon (a green disc of radius 6 at 8, 8), then the red stroke
    // from 7 px before the text (x 20 + 16 + 5 - 7 = 34) at the text's top (y 124 + 2).
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(20 + 8, 124 + 8), 0xFF40C060u)) << std::hex << PixelAt(28, 132);
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(34 + 2, 126 + 1), 0xFFD02820u)) << std::hex << PixelAt(36, 127);
}
