#include "game/SpyGame/Comics/ComicsPicture.h"
#include "game/SpyGame/Comics/ComicsPlayer.h"

#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/layout_engine.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

const char* const kLayout = R"(staticimage ComicsPlayer
{
  AreaRect 0 0 1024 768
  widget CmxView
  {
    AreaRect 100 50 400 300
  }
  window ButtonPanel
  {
    AreaRect 0 700 1024 60
    imagebutton CmxSkip
    {
      AreaRect 0 0 100 40
    }
    imagebutton CmxReplay
    {
      AreaRect 110 0 100 40
    }
    imagebutton CmxNext
    {
      AreaRect 220 0 100 40
    }
    imagebutton CmxContinue
    {
      AreaRect 330 0 100 40
    }
  }
}
)";

class ComicsPlayerTest : public QorvTest::LayoutEngine {
protected:
    void SetUp() override
    {
        LayoutEngine::SetUp();
        StartLayout(kLayout, {{L"comics", L"gamedata:Comics"}});
        player->OneTimeInit();
    }
    void TearDown() override
    {
        player.reset();
        LayoutEngine::TearDown();
    }

    bool Shown(const wchar_t* name) { return Find(name)->IsVisible(true); }
    void Put(const std::string& relative, const std::string& text) const
    {
        temp.Write("home/GameData/Comics/" + relative, text);
    }
    void PutPicture(const std::string& relative, uint32_t argb) const
    {
        const QorvTest::Bytes png = QorvTest::MakePng(8, 8, std::vector<uint32_t>(64, argb));
        Put(relative, std::string(png.begin(), png.end()));
    }
    // Runs frames of dt until the clock passes the time.
    void RunTo(float seconds, float dt = 0.125f)
    {
        while (player->GetPlayTime() + dt / 2 < seconds && player->IsVisible())
            player->Update(dt);
    }

    std::unique_ptr<CComicsPlayer> player = std::make_unique<CComicsPlayer>();
    QorvTest::CaptureLog log;
};

TEST_F(ComicsPlayerTest, PagesAdvanceOnTheClockAndTheLastPageEndsThePlay)
{
    Put("07_intro/playlist.ini", "[General]\n[a]\nTime=0\nFadeTime=0\n[b]\nTime=4\nFadeTime=0\n[c]\nTime=10\n"
                                 "FadeTime=0\n");
    Put("07_intro/07_01.pos", "a 0 0\nb 20 10\n");
    Put("07_intro/07_02.pos", "c 5 5\n");
    Put("07_intro/07_04.pos", "a 0 0\n");
    for (const char* picture : {"a", "b", "c"})
        PutPicture(std::string("07_intro/") + picture + ".png", 0xFFFF0000);

    ASSERT_TRUE(player->Open(L"07_intro"));
    EXPECT_EQ(player->GetPageCount(), 2u) << "page 04 follows a gap";
    EXPECT_TRUE(player->IsVisible());
    EXPECT_TRUE(Shown(L"CmxSkip"));
    EXPECT_TRUE(Shown(L"CmxNext"));
    EXPECT_FALSE(Shown(L"CmxReplay"));

    RunTo(1.0f);
    EXPECT_EQ(player->GetCurrentPage(), 0u);
    EXPECT_FALSE(player->GetPages()[0].IsFinished()) << "b waits for 4 s";

    // Next moves the clock to the first picture not shown yet.
    EXPECT_TRUE(player->Next());
    EXPECT_FLOAT_EQ(player->GetPlayTime(), 4.0f);
    player->Update(0.125f);
    EXPECT_TRUE(player->GetPages()[0].IsFinished());

    // The second page takes over at its first picture's time, not before.
    RunTo(9.75f);
    EXPECT_EQ(player->GetCurrentPage(), 0u);
    RunTo(10.125f);
    EXPECT_EQ(player->GetCurrentPage(), 1u);
    EXPECT_FALSE(player->GetPages()[0].IsActive());

    player->Update(0.125f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Shown(L"CmxReplay"));
    EXPECT_TRUE(Shown(L"CmxContinue"));
    EXPECT_FALSE(Shown(L"CmxNext"));

    // Replay starts again on page 0 with every picture waiting.
    Qorv::GUI::MouseEventArgs click(Find(L"CmxReplay"));
    Find(L"CmxReplay")->LaunchEvent(L"Click", click);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentPage(), 0u);
    EXPECT_FLOAT_EQ(player->GetPlayTime(), 0.0f);
    EXPECT_FALSE(player->GetPages()[1].IsFinished());

    Qorv::GUI::MouseEventArgs skip(Find(L"CmxSkip"));
    Find(L"CmxSkip")->LaunchEvent(L"Click", skip);
    EXPECT_FALSE(player->IsVisible());
    EXPECT_EQ(player->GetPageCount(), 0u);
}

TEST_F(ComicsPlayerTest, APictureIsDrawnAtTheViewPlusItsOffsetOnceItsTimeComes)
{
    Put("01_x/playlist.ini", "[a]\nTime=1\nFadeTime=0\n");
    Put("01_x/01_01.pos", "a 30.5xyz 40\n");
    PutPicture("01_x/a.png", 0xFF00FF00);
    ASSERT_TRUE(player->Open(L"01_x"));

    RenderFrame();
    EXPECT_NE(PixelAt(100 + 32, 50 + 42) & 0x00FFFFFF, 0x0000FF00u) << "not drawn before its time";
    RunTo(1.0f);
    player->Update(0.125f);
    RenderFrame();
    EXPECT_EQ(PixelAt(100 + 32, 50 + 42) & 0x00FFFFFF, 0x0000FF00u);
    EXPECT_NE(PixelAt(100 + 32 + 10, 50 + 42) & 0x00FFFFFF, 0x0000FF00u);
}

TEST_F(ComicsPlayerTest, APictureFadesInOverItsFadeTimeInFrameSteps)
{
    Put("01_x/playlist.ini", "[pic]\nTime=3\nFadeTime=0.125\n");
    PutPicture("01_x/pic.jpg", 0xFF808080);
    Qorv::aFileSystem::aOptionsFile playlist;
    ASSERT_TRUE(playlist.Load(aPath(L"comics:01_x/playlist.ini")));
    CComicsPicture picture;
    ASSERT_TRUE(picture.Load(L"comics:01_x/", L"pic  -2 7"));
    ASSERT_TRUE(picture.ReadSettings(playlist));
    EXPECT_EQ(picture.GetOffset().x, -2.0f);
    EXPECT_TRUE(picture.IsName(L"PIC"));

    const float dt = 1.0f / 32.0f;
    picture.Update(dt, 2.99f);
    EXPECT_EQ(picture.GetState(), CComicsPicture::STATE_WAITING);
    std::vector<uint32_t> alphas;
    for (float clock = 3.0f; alphas.size() < 5; clock += dt) {
        picture.Update(dt, clock);
        alphas.push_back(picture.GetColor() >> 24);
    }
    EXPECT_EQ(alphas, (std::vector<uint32_t>{0, 63, 127, 191, 255}));
    EXPECT_EQ(picture.GetState(), CComicsPicture::STATE_SHOWN);

    picture.Reset();
    EXPECT_EQ(picture.GetState(), CComicsPicture::STATE_WAITING);
}

// A negative "FadeTime" gives ratios below the fade curve's start: the picture stays fading at alpha 0.
TEST_F(ComicsPlayerTest, ANegativeFadeTimeHoldsThePictureAtAlphaZero)
{
    Put("01_x/playlist.ini", "[pic]\nTime=0\nFadeTime=-0.5\n");
    PutPicture("01_x/pic.png", 0xFF808080);
    Qorv::aFileSystem::aOptionsFile playlist;
    ASSERT_TRUE(playlist.Load(aPath(L"comics:01_x/playlist.ini")));
    CComicsPicture picture;
    ASSERT_TRUE(picture.Load(L"comics:01_x/", L"pic 0 0"));
    ASSERT_TRUE(picture.ReadSettings(playlist));
    for (float clock = 0.0f; clock < 2.0f; clock += 0.125f) {
        picture.Update(0.125f, clock);
        EXPECT_EQ(picture.GetColor() >> 24, 0u) << clock;
    }
    EXPECT_EQ(picture.GetState(), CComicsPicture::STATE_FADING_IN);
}

TEST_F(ComicsPlayerTest, BadComicsAreRefusedOrLeftOutWithALogLine)
{
    EXPECT_FALSE(player->Open(L"missing"));
    EXPECT_TRUE(log.HasError(L"CComicsPlayer::Open(). Comics not find \"missing\""));

    Put("02_noplaylist/02_01.pos", "a 0 0\n");
    EXPECT_FALSE(player->Open(L"02_noplaylist"));

    // A comics without a single page would leave a player that nothing can close.
    Put("03_empty/playlist.ini", "[General]\n");
    EXPECT_FALSE(player->Open(L"03_empty"));
    EXPECT_FALSE(player->IsVisible());

    // Lines with other than three fields, or naming no picture, are dropped; the page stays.
    Put("04_lines/playlist.ini", "[a]\nTime=0\n");
    Put("04_lines/04_01.pos", "a 1\nmissing 0 0\na 1 2 3\n\na 0 0\n");
    PutPicture("04_lines/a.bmp", 0xFFFFFFFF);
    ASSERT_TRUE(player->Open(L"04_lines"));
    ASSERT_EQ(player->GetPageCount(), 1u);
    EXPECT_EQ(player->GetPages()[0].GetContents().size(), 1u);
}

// Layouts without the "ComicsPlayer" window.
class ComicsPlayerWithoutWindow : public ComicsPlayerTest {
protected:
    void SetUp() override
    {
        LayoutEngine::SetUp();
        StartLayout("window Other\n{\n  AreaRect 0 0 100 100\n}\n", {{L"comics", L"gamedata:Comics"}});
        player->OneTimeInit();
    }
};

// Without its window the player still runs the dialog base's set-up (which names the missing window) and
// stays not set up; Open is not refused for it: the comics loads, and nothing of it is shown.
TEST_F(ComicsPlayerWithoutWindow, SetUpNamesTheMissingWindowAndOpenIsNotRefused)
{
    EXPECT_TRUE(log.HasError(L"CDialogBase::OneTimeInit(). Variable 'm_widget' do not initialized."));
    EXPECT_EQ(player->GetState(), CDialogBase::STATE_NOT_SET_UP);
    Put("01_x/playlist.ini", "[a]\nTime=0\nFadeTime=0\n");
    Put("01_x/01_01.pos", "a 0 0\n");
    PutPicture("01_x/a.png", 0xFF00FF00);
    EXPECT_TRUE(player->Open(L"01_x"));
    EXPECT_EQ(player->GetPageCount(), 1u);
    EXPECT_FALSE(player->IsVisible());
    player->Update(0.125f);
    RenderFrame();
    player->Hide();
    EXPECT_EQ(player->GetPageCount(), 0u);
}

TEST(ComicsVolume, TheSoundtrackIsLouderThanTheMusicOptionUpTo085)
{
    EXPECT_NEAR(CComicsPlayer::SoundtrackVolumeFor(0.5f), 0.588f, 0.001f);
    EXPECT_FLOAT_EQ(CComicsPlayer::SoundtrackVolumeFor(0.85f), 1.0f);
    EXPECT_FLOAT_EQ(CComicsPlayer::SoundtrackVolumeFor(0.0f), 0.0f);
}

} // namespace
