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
#include "support/engine/audio_engine.h"
#include "support/engine/layout_engine.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QorvTest::NoSoundOutputEnvironment);

// A sound of two seconds, for a comics' music track.
std::shared_ptr<Qorv::aSound> TwoSecondSound()
{
    using namespace QorvTest::AudioFixtures;
    return QorvTest::LoadSound(MakeWav(Constant(96000, 0.5f), 1, 48000), {}, L"~Music~");
}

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

// A picture "Time" or "FadeTime" that is NaN or infinite reads 0, as a word that is not a number does (shown
// at the page's start; no fade): the page it is last on still finishes, and the play ends.
TEST_F(ComicsPlayerTest, TimesThatAreNotFiniteNeverHoldThePlay)
{
    const struct {
        const char *time, *fade;
    } cases[] = {{"1", "0"},   {"nan", "0"}, {"inf", "0"},  {"-inf", "0"}, {"1", "nan"},
                 {"1", "inf"}, {"1", "-inf"}, {"nan", "nan"}, {"inf", "inf"}};
    int number = 0;
    for (const auto& c : cases) {
        const std::string name = "01_t" + std::to_string(number++);
        // "b" is timed first, "a" last: the page is finished once "a" shows.
        Put(name + "/playlist.ini",
            std::string("[b]\nTime=0.25\nFadeTime=0\n[a]\nTime=") + c.time + "\nFadeTime=" + c.fade + "\n");
        Put(name + "/01_01.pos", "a 0 0\nb 10 10\n");
        PutPicture(name + "/a.png", 0xFF00FF00);
        PutPicture(name + "/b.png", 0xFF0000FF);
        ASSERT_TRUE(player->Open(std::wstring(name.begin(), name.end())));
        for (int frame = 0; frame < 40 && player->IsPlaying(); ++frame)
            player->Update(0.125f);
        EXPECT_FALSE(player->IsPlaying()) << c.time << " " << c.fade;
        EXPECT_TRUE(player->GetPages()[0].IsFinished()) << c.time << " " << c.fade;
        player->Hide();
    }
}

// The comics' music starts at its "Time" in whole milliseconds; a time that is NaN, below 0 or past the
// sound's end (far past the milliseconds a position holds, too) leaves it at its start.
TEST_F(ComicsPlayerTest, TheMusicStartsAtItsTimeWhateverTheTime)
{
    const std::shared_ptr<Qorv::aSound> theme = TwoSecondSound();
    ASSERT_TRUE(resources->AddResource(L"theme", L"", theme));
    const struct {
        const char* time;
        uint32_t position;
    } cases[] = {{"1.5", 1500}, {"0", 0},   {"1e-39", 0},       {"nan", 0},          {"-3", 0},
                 {"-inf", 0},   {"inf", 0}, {"1e30", 0},        {"4294967.296", 0}, {"1.9999", 1999}};
    int number = 0;
    for (const auto& c : cases) {
        const std::string name = "01_m" + std::to_string(number++);
        Put(name + "/playlist.ini", std::string("[General]\nTrack=theme\nTime=") + c.time + "\n[a]\nTime=0\n");
        Put(name + "/01_01.pos", "a 0 0\n");
        PutPicture(name + "/a.png", 0xFF00FF00);
        ASSERT_TRUE(player->Open(std::wstring(name.begin(), name.end())));
        ASSERT_EQ(player->GetMusicSound(), theme.get()) << c.time;
        EXPECT_TRUE(theme->IsPlaying()) << c.time;
        EXPECT_EQ(theme->GetPosition(), c.position) << c.time;
        player->Hide();
        EXPECT_FALSE(theme->IsPlaying()) << c.time;
        EXPECT_EQ(player->GetMusicSound(), nullptr) << c.time;
    }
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

// Without its window nothing hides the player: a comics opened while the track of the one before still
// loops stops that track before its own starts, and Hide stops the last.
TEST_F(ComicsPlayerWithoutWindow, ASecondComicsStopsTheTrackOfTheFirst)
{
    const std::shared_ptr<Qorv::aSound> first = TwoSecondSound();
    const std::shared_ptr<Qorv::aSound> second = TwoSecondSound();
    ASSERT_TRUE(resources->AddResource(L"first_theme", L"", first));
    ASSERT_TRUE(resources->AddResource(L"second_theme", L"", second));
    for (const char* name : {"01_one", "02_two"}) {
        const std::string track = name[1] == '1' ? "first_theme" : "second_theme";
        Put(std::string(name) + "/playlist.ini", "[General]\nTrack=" + track + "\n[a]\nTime=0\n");
        Put(std::string(name) + "/" + std::string(name).substr(0, 2) + "_01.pos", "a 0 0\n");
        PutPicture(std::string(name) + "/a.png", 0xFF00FF00);
    }
    ASSERT_TRUE(player->Open(L"01_one"));
    EXPECT_FALSE(player->IsVisible());
    EXPECT_TRUE(first->IsPlaying());
    ASSERT_TRUE(player->Open(L"02_two"));
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(player->GetMusicSound(), second.get());
    player->Hide();
    EXPECT_FALSE(second->IsPlaying());
}

TEST(ComicsVolume, TheSoundtrackIsLouderThanTheMusicOptionUpTo085)
{
    EXPECT_NEAR(CComicsPlayer::SoundtrackVolumeFor(0.5f), 0.588f, 0.001f);
    EXPECT_FLOAT_EQ(CComicsPlayer::SoundtrackVolumeFor(0.85f), 1.0f);
    EXPECT_FLOAT_EQ(CComicsPlayer::SoundtrackVolumeFor(0.0f), 0.0f);
}

} // namespace
