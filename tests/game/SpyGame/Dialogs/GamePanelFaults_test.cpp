// The game panel on a layout that lacks widgets and on settings it cannot use as they are: the missing
// widgets of the panel's own window, blockers and buttons are named in the log (those of the static and
// dynamic panels and the task window are left alone silently), the hint count and the slide speeds are
// guarded, and a speech without a font shows without text.
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game_panel_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Qorv::aFileSystem::aPath;

// No blockers, no static panel, room buttons without "skip_text" and "HelpPuzzle"; the strip rests where it
// shows.
const char* const kFaultsLayout = "window SpyGameInterface\n{\n  AreaRect 0 0 1024 768\n"
                            "  widget GamePanelDynamic\n  {\n    AreaRect 230 -8 564 96\n  }\n"
                            "  widget SkipBtnPanel\n  {\n    AreaRect 800 600 200 48\n    Visible 0\n"
                            "    imagebutton Skip\n    {\n      AreaRect 0 0 120 40\n    }\n  }\n}\n";
const char* const kSettings = "[HintButton]\nCountDefault=0\nHintTime=5\n"
                              "[DynamicPanel]\nWaitCloseTime=3\nMoveSpeed=0\nMoveVelocity=400\n"
                              "[Speech]\nCoordY=40\nLineHeight=25\n";

class GamePanelFaults : public GamePanelTest::Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        dialogs.reset();
        gui.reset();
        temp.Write("home/panel.agui", kFaultsLayout);
        temp.Write("home/quest_engine.ini", kSettings);
        QE_Settings::Load(L"home:quest_engine.ini");
        gui = std::make_unique<Qorv::GUI::Server>();
        gui->Load(aPath(L"home:panel.agui"));
        gui->InitializeWidgets();
        dialogs = std::make_unique<GameDialogSet>();
        dialogs->GetSpeechManager().Init();
        panel().Init(dialogs.get());
    }
    void TearDown() override
    {
        QE_Settings::Load(L"gamedata:quest_engine.ini"); // the demo's settings again for the tests after
        Env::TearDown();
    }
};

} // namespace

TEST_F(GamePanelFaults, MissingWidgetsAreNamedAndTheModesAndButtonsLeaveThemAlone)
{
    for (const wchar_t* name : {L"GamePanelBlocker", L"GamePanelBlockerL", L"GamePanelBlockerR"})
        EXPECT_TRUE(log.HasError(L"CDialogSpyGamePanel::Init(). Widget " + std::wstring(name) + L" not found"));
    for (const wchar_t* name : {L"skip_text", L"HelpPuzzle"})
        EXPECT_TRUE(log.HasError(L"cRoomButtons::Init(). Widget " + std::wstring(name) + L" not found"));
    for (const wchar_t* part : {L"CGamePanelStatic", L"CGamePanelDynamic", L"CGameTasks"})
        EXPECT_FALSE(log.HasError(part)) << part;

    for (int mode : {CDialogSpyGamePanel::MODE_NONE, CDialogSpyGamePanel::MODE_BLOCKED,
                     CDialogSpyGamePanel::MODE_HOLDING_ITEM, CDialogSpyGamePanel::MODE_NONE})
        panel().SetMode(mode);
    panel().Reset(true);
    panel().Show();
    panel().Update(0.02f);

    // Buttons short of their widgets stay inert: never shown, never charged, never hit.
    cRoomButtons& buttons = panel().GetRoomButtons();
    buttons.Show(true, 100.0f);
    float elapsed = 100.0f;
    buttons.Update(0.02f, &elapsed, false, false);
    EXPECT_FALSE(buttons.IsSkipEnabled());
    EXPECT_EQ(buttons.GetFillWidth(), 0);
    EXPECT_FALSE(W(L"SkipBtnPanel")->IsVisible(false));
    EXPECT_FALSE(panel().HitTest(850, 610));
}

TEST_F(GamePanelFaults, NoHintsAndSlideSpeedAreGuardedAndASpeechNeedsNoFont)
{
    // CountDefault 0 is taken as it stands: no hint can be ready.
    CGamePanelStatic& hints = panel().GetStaticPanel();
    EXPECT_EQ(hints.GetCountDefault(), 0);
    hints.SetHintCount(3);
    EXPECT_EQ(hints.GetHintCount(), 0);

    // MoveSpeed 0 and a strip laid out where it rests: the slide ends at once instead of never.
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    ASSERT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN);
    strip.ShowTasksTab();
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
    panel().Update(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_SHOWN);
    EXPECT_FALSE(strip.IsSliding());

    // [Speech] without a font: nothing said at Init; a speech is queued and shown, its text without lines.
    EXPECT_FALSE(log.HasError(L"CPersSpeechManager"));
    temp.Write("home/speech.strings", "quay1_Detective = \"The door is locked.\"\n");
    resources->AddOneFileToTask(aPath(L"home:speech.strings"), Qorv::ResKind::String, L"Quay");
    resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
    CPersSpeechManager& speech = dialogs->GetSpeechManager();
    speech.AddSpeech(L"quay1_Detective", L"Quay", CPersSpeechManager::kDefaultY);
    ASSERT_FALSE(speech.IsIdle());
    EXPECT_TRUE(speech.GetQueue().front().text.GetLines().empty());
    speech.Update(0.02f);
    ASSERT_TRUE(graph->beginScene());
    speech.Draw();
    graph->endScene();
    EXPECT_FALSE(log.HasError(L"CPersSpeechManager"));
}

// Layouts without the panel's own window: its absence is named, and hiding and showing the panel (as a
// starting investigation hides every dialog) leave it alone.
TEST_F(GamePanelFaults, APanelWithoutItsWindowIsNamedAndHidesAndShowsAsNothing)
{
    dialogs.reset();
    gui.reset();
    temp.Write("home/other.agui", "window Other\n{\n  AreaRect 0 0 1024 768\n}\n");
    gui = std::make_unique<Qorv::GUI::Server>();
    gui->Load(aPath(L"home:other.agui"));
    gui->InitializeWidgets();
    dialogs = std::make_unique<GameDialogSet>();
    panel().Init(dialogs.get());
    EXPECT_TRUE(log.HasError(L"CDialogSpyGamePanel::Init(). Widget SpyGameInterface not found"));

    dialogs->HideAllAndGamePanel();
    panel().Show();
    EXPECT_FALSE(panel().IsVisible());
    panel().Hide();
    EXPECT_FALSE(panel().IsVisible());
}

namespace {

// A strip laid out 88 pixels above its resting place, on the demo's layout for the rest.
const char* const kSlideLayout = "window SpyGameInterface\n{\n  AreaRect 0 0 1024 768\n"
                                 "  widget GamePanelDynamic\n  {\n    AreaRect 230 -96 564 96\n  }\n}\n";

} // namespace

// Whatever "MoveSpeed" and "MoveVelocity" are, the strip opens and closes within a bounded number of frames
// and lands exactly at its ends: NaN or infinite speeds, speeds that cancel out half-way (a negative
// velocity), or a base speed too small to move the float end the slide at once instead of never.
TEST_F(GamePanelFaults, TheSlideEndsWhateverItsSpeeds)
{
    const struct {
        const char *speed, *velocity;
    } cases[] = {
        {"0.5", "400"}, {"nan", "5"},    {"5", "nan"},      {"nan", "nan"}, {"inf", "0"},
        {"5", "inf"},   {"1e30", "0"},   {"5", "-400"},     {"-1", "-inf"}, {"1e-39", "5"},
        {"5", "1e30"},  {"0", "1e-39"},
    };
    for (const auto& c : cases) {
        dialogs.reset();
        gui.reset();
        temp.Write("home/slide.agui", kSlideLayout);
        temp.Write("home/quest_engine.ini", std::string("[DynamicPanel]\nWaitCloseTime=0.1\nMoveSpeed=") + c.speed +
                                                "\nMoveVelocity=" + c.velocity + "\n");
        QE_Settings::Load(L"home:quest_engine.ini");
        gui = std::make_unique<Qorv::GUI::Server>();
        gui->Load(aPath(L"home:slide.agui"));
        gui->InitializeWidgets();
        dialogs = std::make_unique<GameDialogSet>();
        panel().Init(dialogs.get());
        panel().Reset(false);
        panel().Show();
        panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
        CGamePanelDynamic& strip = panel().GetDynamicPanel();
        Qorv::GUI::Widget* window = W(L"GamePanelDynamic");
        ASSERT_EQ(window->GetY(), -8) << c.speed << " " << c.velocity;

        strip.ShowTasksTab();
        for (int frame = 0; frame < 300 && strip.GetSlideState() == CGamePanelDynamic::SLIDE_OPENING; ++frame)
            panel().Update(0.02f);
        EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_SHOWN) << c.speed << " " << c.velocity;
        EXPECT_EQ(window->GetY(), -96) << c.speed << " " << c.velocity;

        // Without a room task list the shown strip closes after WaitCloseTime (the slide-only update
        // runs the timer whatever the mouse does).
        for (int frame = 0; frame < 300 && strip.GetSlideState() != CGamePanelDynamic::SLIDE_HIDDEN; ++frame)
            strip.UpdateSlideOnly(0.02f);
        EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN) << c.speed << " " << c.velocity;
        EXPECT_EQ(window->GetY(), -8) << c.speed << " " << c.velocity;
    }
}
