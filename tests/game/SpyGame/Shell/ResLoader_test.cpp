/*
 * These tests drive the loading screen through its states and check the captions, the picture
 * sizes and the progress bar it draws. Init brings the loader to ready, ChooseBackground prepares
 * it and shows the screen, StartLoading begins the queued work, and repeated Update calls carry it
 * to finished and then back to ready. A call made in the wrong state is ignored, so the order
 * matters in the tests too. The fixture writes a small layout, strings and pictures to a temporary
 * home folder, and the loader reads them through the real file system, resource and GUI objects on
 * a headless display.
 */
#include "game/SpyGame/Shell/ResLoader.h"

#include "platform/system/native_path.h"
#include "platform/testing/display_hooks.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Qorv::GUI::Widget;
using Qorv::aFileSystem::aPath;

// "Tag" carries numbers for the loader. On Bar it is the length in pixels at full progress, here
// 150 although the widget is 100 wide; on Bullet it is the distance from the picture's left edge
// to the point that follows the end of the bar.
const char* const kLoaderLayout = R"(fontlist
{
  load loading
}
widget LoadingScreen
{
  AreaRect 0 0 1024 768
  staticimage BackgroundImage
  {
    HorizontalAlign center
    VerticalAlign center
  }
  staticimage Smoke
  {
    HorizontalAlign center
    VerticalAlign bottom
    NormalImage smoke:LoadingScreen
  }
  widget Logo
  {
  }
  statictext TextArea
  {
    AreaRect 100 500 600 40
    TextNormalColor ff102030
  }
  widget Progress
  {
    AreaRect 200 600 100 24
    staticimage Bar
    {
      AreaRect 0 5 100 10
      NormalImage bar:LoadingScreen
      Tag 150
    }
    staticimage Bullet
    {
      AreaRect 0 0 8 8
      NormalImage bullet:LoadingScreen
      Tag 4
    }
  }
}
)";

class ResLoaderTest : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        Put("GUI/LoadingScreen.agui", kLoaderLayout);
        Put("Text/Main.strings", "chp.loading = \"Loading\"\nchp.01 = \"Chapter 1:\"\nchp.01i = \"The Keeper\"\n"
                                 "room.Hall = \"The hall\"\n");
        // The picture is wider than the 100 pixel Bar widget, so the drawing test can tell that
        // the split between normal and stretched columns follows the widget and not the picture.
        PutPicture("Images/LoadingScreen/bar.png", 120, 10);
        PutPicture("Images/LoadingScreen/bullet.png", 8, 8);
        PutPicture("Images/LoadingScreen/smoke.png", 64, 128); // taller than wide
        PutPicture("Images/LoadingScreen/Backgrounds/empty.png", 40, 30);
        core.Init();
        // "gamedata" is assigned first because the folders of the other three are given as paths
        // inside it.
        core.SetAssign(L"gamedata", aPath(L"home:GameData"));
        for (const auto& [assign, folder] : {std::pair{L"images", L"gamedata:Images"}, {L"fonts", L"gamedata:Fonts"},
                                             {L"gui", L"gamedata:GUI"}})
            core.SetAssign(assign, aPath(folder));
        resources = std::make_unique<Qorv::aResManager>();
        gui = std::make_unique<Qorv::GUI::Server>();
    }
    // Takes things down in the reverse order of their use: the loader works with the GUI and the
    // resources, and all of them sit on the file system core.
    void TearDown() override
    {
        loader.reset();
        gui.reset();
        resources.reset();
        core.Shutdown();
        // The next test has its own files, so path spellings cached for this one must not carry
        // over.
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }
    void Put(const std::string& path, const std::string& text) { temp.Write("home/GameData/" + path, text); }
    void PutPicture(const std::string& path, uint32_t w, uint32_t h)
    {
        const auto png = QorvTest::MakePng(w, h, std::vector<uint32_t>(std::size_t(w) * h, 0xFF808080u));
        Put(path, std::string(png.begin(), png.end()));
    }
    Widget* Find(const wchar_t* name) { return gui->GetRoot()->FindChild(name, true); }
    // Runs a whole batch load of one queued file and reports the states Update returned.
    std::vector<int32_t> LoadOneFile()
    {
        // The string file is queued again under its own group, just to give the batch something to
        // load. StartLoading has an effect if ChooseBackground has prepared the loader; otherwise
        // it is ignored.
        resources->AddOneFileToTask(aPath(L"gamedata:Text/Main.strings"), Qorv::ResKind::String, L"again");
        loader->StartLoading();
        std::vector<int32_t> states;
        // Stops at the first ready state. The limit of 100 frames, 2 seconds of 0.02 each, turns a
        // load that never ends into a failed check instead of a hang.
        for (int frame = 0; frame < 100 && (states.empty() || states.back() != CResLoader::STATE_READY); ++frame)
            states.push_back(loader->Update(0.02f));
        return states;
    }

    Qorv::aFileSystem::aFSCore core;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<Qorv::GUI::Server> gui;
    // Created with the fixture, before SetUp has made the servers and the GUI, so the constructor
    // cannot depend on them; Init does the work that does.
    std::unique_ptr<CResLoader> loader = std::make_unique<CResLoader>();
    QorvTest::CaptureLog log;
};

// Follows one load from construction to ready, then prepares the loader again and tries a choice
// that comes too early.
TEST_F(ResLoaderTest, StatesRunReadyPreparedLoadingFinishedAndBackWithTheFinishReportedOnce)
{
    loader->StartLoading(); // out of order: ignored
    EXPECT_EQ(loader->GetState(), CResLoader::STATE_CONSTRUCTED);
    loader->Init();
    EXPECT_EQ(loader->GetState(), CResLoader::STATE_READY);
    EXPECT_FALSE(Find(L"LoadingScreen")->IsVisible(true));
    loader->StartLoading();
    EXPECT_EQ(loader->GetState(), CResLoader::STATE_READY);

    loader->ChooseBackground(L"", L"");
    EXPECT_EQ(loader->GetState(), CResLoader::STATE_PREPARED);
    EXPECT_TRUE(Find(L"LoadingScreen")->IsVisible(true));
    std::vector<int32_t> states = LoadOneFile();
    // The check of the last but one state below needs at least two entries, so a shorter run has
    // to stop the test here.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(std::count(states.begin(), states.end(), CResLoader::STATE_FINISHED), 1);
    // The last state is ready, so finished stands just before it: the Update after the finish is
    // the one that returns to ready.
    EXPECT_EQ(states[states.size() - 2], CResLoader::STATE_FINISHED);
    EXPECT_EQ(loader->GetProgressLength(), 150); // progress 1 times the bar's "Tag"
    // Back to ready: the background is dropped from the widget and hidden.
    EXPECT_FALSE(Find(L"BackgroundImage")->IsVisible(true));
    EXPECT_EQ(static_cast<Qorv::GUI::StaticImage*>(Find(L"BackgroundImage"))->GetNormalImage(), nullptr);

    // A second load may be prepared straight after the finish, without the Update that returns to ready.
    loader->ChooseBackground(L"", L"");
    states = LoadOneFile();
    loader->ChooseBackground(L"", L"");
    loader->ChooseBackground(L"01", L""); // while prepared: accepted only in states 1 and 4
    // The caption would read "Chapter 1:" if the choice of "01" had been accepted.
    EXPECT_EQ(loader->GetFirstCaption().text, L"Loading");
}

// Without an investigation the caption is the general loading text. With one it is the chapter's
// number and title, and a room replaces both with its own name; a room that has no string shows
// its name after "@". The logo goes with an investigation. "TextArea" starts at (100, 500) and is
// 600 by 40, so its centre is (100 + 300, 500 + 20) = (400, 520).
TEST_F(ResLoaderTest, CaptionAndBackgroundFollowTheInvestigationAndRoom)
{
    loader->Init();
    struct Case {
        const wchar_t* investigation;
        const wchar_t* room;
        const wchar_t* first;
        const wchar_t* second;
        bool logo;
        bool background; // "empty" exists, "01" does not
    };
    const Case cases[] = {
        {L"", L"", L"Loading", L"", false, true},
        {L"01", L"", L"Chapter 1:", L"The Keeper", true, false},
        {L"01", L"Hall", L"The hall", L"", true, false},
        {L"01", L"Attic", L"@Attic", L"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room, c.room + std::wcslen(c.room)));
        // From the second case on, this finishes the load prepared by the case before and returns
        // the loader to ready, without which ChooseBackground would be ignored. In the first case
        // the loader is already ready and nothing has been prepared, so no load starts.
        LoadOneFile();
        loader->ChooseBackground(c.investigation, c.room);
        EXPECT_EQ(loader->GetFirstCaption().text, c.first);
        EXPECT_EQ(loader->GetSecondCaption().text, c.second);
        // Without a font every text measures 0: it starts at the centre of "TextArea".
        EXPECT_EQ(loader->GetFirstCaption().position, Qorv::aVector2(400.0f, 520.0f));
        EXPECT_EQ(Find(L"Logo")->IsVisible(true), c.logo);
        Widget* background = Find(L"BackgroundImage");
        EXPECT_EQ(background->IsVisible(true), c.background);
        // The picture itself is handed to the static image widget, which draws it.
        const Qorv::aImage* shown = static_cast<Qorv::GUI::StaticImage*>(background)->GetNormalImage();
        EXPECT_EQ(shown != nullptr, c.background);
        if (c.background) {
            // The picture keeps its size of 40 by 30. The position counts from the centre
            // alignment, so half of each side is taken off: -20 and -15.
            EXPECT_EQ(background->GetArea(), (Qorv::aShortRect{-20, -15, 40, 30}));
            EXPECT_EQ(shown->GetWidth(), 40);
        }
    }
}

// The smoke is scaled to the screen width with its proportions kept: 1024 * 128 / 64 = 2048 high.
// Centred across, it starts at -1024 / 2 = -512; aligned to the bottom, it starts its whole height
// above that edge, at -2048.
TEST_F(ResLoaderTest, SmokeFitsTheScreenWidthInFloats)
{
    loader->Init();
    // 64 x 128: an integer ratio of the sides would be 0 and divide by zero.
    EXPECT_EQ(Find(L"Smoke")->GetArea(), (Qorv::aShortRect{-512, -2048, 1024, 2048}));
    // The arguments are the target width, then the picture's width and height: 1024 * 64 / 512 =
    // 128. A picture side of 0 gives a height of 0 instead of a division by zero.
    EXPECT_EQ(CResLoader::FitHeight(1024, 512, 64), 128);
    EXPECT_EQ(CResLoader::FitHeight(1024, 0, 64), 0);
    EXPECT_EQ(CResLoader::FitHeight(1024, 64, 0), 0);
}

TEST_F(ResLoaderTest, BarStretchesItsLastColumnBeyondItsWidthAndTheBulletRidesItsPoint)
{
    loader->Init();
    // Needed for the load further down: StartLoading is ignored until a background has been
    // chosen.
    loader->ChooseBackground(L"", L"");
    // Returns the draw calls of one DrawProgress. Earlier records are cleared first, and the
    // device is flushed while recording is still on, so that draws held back in a batch are
    // counted too.
    const auto sprites = [&] {
        Qorv::Platform::Test::ClearRecordedDraws();
        Qorv::Platform::Test::RecordDraws(true);
        loader->DrawProgress();
        graph->GetDevice().Flush();
        Qorv::Platform::Test::RecordDraws(false);
        return Qorv::Platform::Test::RecordedDraws();
    };
    // Progress 0: no bar, the bullet's point at the bar's left edge (200, 605).
    std::vector<Qorv::Platform::Test::DrawCall> draws = sprites();
    ASSERT_EQ(draws.size(), 1u);
    // The 4 is the bullet's "Tag": its point, not its left edge, sits at the end of the bar.
    EXPECT_EQ(draws[0].vertices[0].x, 200.0f - 4.0f);
    EXPECT_EQ(draws[0].vertices[0].y, 605.0f - 2.0f);

    LoadOneFile(); // progress 1: 150 pixels on a bar 100 wide
    draws = sprites();
    // A bar longer than its widget takes two draws, and the bullet comes last, on top. The length
    // of 150 splits into 100 pixels drawn one to one, from 200 to 300, and the last column
    // stretched over the other 50, from 300 to 350.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].vertices[3].x - draws[0].vertices[0].x, 100.0f); // the bar's first 100 columns
    EXPECT_EQ(draws[1].vertices[0].x, 300.0f);                          // its last column, stretched
    EXPECT_EQ(draws[1].vertices[3].x, 350.0f);
    EXPECT_EQ(draws[2].vertices[0].x, 200.0f + 150.0f - 4.0f); // the bullet beyond the widget
}

} // namespace
