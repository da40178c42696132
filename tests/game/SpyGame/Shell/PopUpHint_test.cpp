/*
 * Shows a pop-up hint on a headless 1024 x 768 screen and measures where its window lands and what
 * it says. The fixture writes a layout and a string table to temporary files, loads both, and
 * initialises the hint once the widgets exist. ShowFor then takes a point, a minimum width and a
 * string key, fills the text widget, and sizes and places the window around it.
 */
#include "game/SpyGame/Shell/PopUpHint.h"

#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Qorv::aFileSystem::aPath;

// The text's offset of 10 serves as the margin, and the width of 200 is less than the 300 the
// tests ask for.
const char* const kHintLayout = R"(fontlist
{
  hint loading
}
window Hint
{
  AreaRect 0 0 200 40
  statictext text
  {
    AreaRect 10 10 180 20
    Font hint
    WordWrap 1
  }
}
)";

class PopUpHintTest : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        temp.Write("home/GameData/GUI/hint.agui", kHintLayout);
        temp.Write("home/GameData/Text/Main.strings", "hint.Play = \"Start the game.\"\nhint.Empty = \"\"\n");
        core.Init();
        // "gui" is defined through "gamedata", which is itself defined through "home", so one
        // temporary folder serves both the layout and the strings.
        core.SetAssign(L"gamedata", aPath(L"home:GameData"));
        core.SetAssign(L"gui", aPath(L"gamedata:GUI"));
        resources = std::make_unique<Qorv::aResManager>();
        resources->AddOneFileToTask(aPath(L"gamedata:Text/Main.strings"), Qorv::ResKind::String, L"");
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        gui = std::make_unique<Qorv::GUI::Server>();
        gui->Load(aPath(L"gui:hint.agui"));
        gui->InitializeWidgets();
        hint = std::make_unique<CPopUpHint>();
        hint->Init();
        window = gui->GetRoot()->FindChild(L"Hint", true);
    }
    // Taken down in the reverse order of SetUp: the hint before the server that owns its widgets,
    // and the file system after everything that loads through it.
    void TearDown() override
    {
        hint.reset();
        gui.reset();
        resources.reset();
        core.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    Qorv::aFileSystem::aFSCore core;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<Qorv::GUI::Server> gui;
    std::unique_ptr<CPopUpHint> hint;
    Qorv::GUI::Widget* window = nullptr;
    QorvTest::CaptureLog log;
};

TEST_F(PopUpHintTest, TheWindowGoesAboveThePointBelowItNearTheTopAndStaysOnTheScreen)
{
    ASSERT_EQ(hint->GetState(), CPopUpHint::STATE_HIDDEN);
    hint->ShowFor(500, 300, 300, L"hint.Play", L"");
    ASSERT_TRUE(window->IsVisible(true));
    EXPECT_EQ(hint->GetState(), CPopUpHint::STATE_SHOWN);
    EXPECT_EQ(window->GetWidth(), 300);               // the minimum width over the layout's 200
    // The height is measured, not written as a number, because it depends on the font and on how
    // the text wraps.
    const int h = window->GetHeight();
    const Qorv::GUI::Widget* text = window->FindChild(L"text", true);
    EXPECT_EQ(text->GetText(), L"Start the game.");
    EXPECT_EQ(text->GetWidth(), 300 - 2 * 10);         // the text's x offset is the margin on each side
    EXPECT_EQ(h, text->GetHeight() + 2 * 10);
    EXPECT_EQ(window->GetY(), 300 - h - 2);           // its bottom 2 pixels above the point
    EXPECT_EQ(window->GetX(), 500 - 150);             // centred on the point
    EXPECT_EQ(hint->GetAlpha(), 0.0f);                // fading in from nothing

    struct Case {
        int x, y;
        int left, top;
    };
    // With a width of 300 the window starts 150 left of the point. At x = 20 that would be -130,
    // moved to 0; at x = 1020 it would be 870, moved to 1024 - 300 = 724. At y = 10 the place
    // above would be negative, so the top goes to 34.
    const Case cases[] = {
        {500, 10, 350, 10 + 24},      // no room above: below the point
        {20, 300, 0, 300 - h - 2},    // the left edge
        {1020, 300, 724, 300 - h - 2}, // the right edge
        {500, 760, 350, 760 - h - 2},
    };
    for (const Case& c : cases) {
        // The hint is still shown from the call before; a new call moves it without hiding it
        // first.
        hint->ShowFor(c.x, c.y, 300, L"hint.Play", L"");
        EXPECT_EQ(window->GetX(), c.left) << c.x << "," << c.y;
        EXPECT_EQ(window->GetY(), c.top) << c.x << "," << c.y;
    }
    hint->ShowFor(500, 2, 300, L"hint.Play", L""); // below would leave the screen: clamped to its bottom
    EXPECT_LE(window->GetY() + h, 768);
}

TEST_F(PopUpHintTest, AnEmptyTextShowsTheNotFoundNotice)
{
    // The key exists in the string table with an empty text, yet it is reported by name just like
    // an absent one.
    hint->ShowFor(500, 300, 300, L"hint.Empty", L"");
    EXPECT_TRUE(window->IsVisible(true));
    EXPECT_EQ(hint->GetState(), CPopUpHint::STATE_SHOWN);
    const Qorv::GUI::Widget* text = window->FindChild(L"text", true);
    EXPECT_EQ(text->GetText(), L"String 'hint.Empty' not found!");
}

// A "Hint" window without its "text" widget never shows a hint.
TEST_F(PopUpHintTest, AWindowWithoutItsTextWidgetShowsNoHint)
{
    // This hint was initialised with the text widget present, so it is released before that widget
    // is destroyed; a new one then meets the bare window.
    hint.reset();
    window->DestroyChildren();
    hint = std::make_unique<CPopUpHint>();
    hint->Init();
    EXPECT_EQ(hint->GetState(), CPopUpHint::STATE_HIDDEN);
    hint->ShowFor(500, 300, 300, L"hint.Play", L"");
    EXPECT_FALSE(window->IsVisible(true));
    EXPECT_EQ(hint->GetState(), CPopUpHint::STATE_HIDDEN);
}

} // namespace
