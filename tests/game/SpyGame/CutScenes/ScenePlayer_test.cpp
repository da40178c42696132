/*
 * Plays movies through CScenePlayer on an engine set up inside the test and checks scale, fades,
 * subtitles, settings, music and error logs. A test calls Start to load a layout and build the
 * player, writes its movie, subtitles and settings with Put, then starts playback and steps time
 * by calling Update itself. The files must be in place before playback starts or the settings are
 * read. A second fixture reuses the same members but mounts the demo's data and layouts instead,
 * adding a comics player.
 */
#include "game/SpyGame/CutScenes/ScenePlayer.h"

#include "game/SpyGame/Comics/ComicsPlayer.h"

#include "game/SpyGame/CutScenes/CutSceneContent.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/video/theora_fixture.h"
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"
#include "support/engine/layout_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Qorv::GUI::Widget;

const char* const kLayout = R"(window ScenePlayer
{
  HorizontalAlign center
  VerticalAlign center
  statictext subtitles
  {
    AreaRect 0 600 1024 60
  }
  imagebutton skip
  {
    AreaRect 900 700 100 40
  }
}
)";

// A 64 x 48 movie of 20 frames at 10 per second, all white.
std::string WhiteMovie()
{
    QorvTest::TestVideo video;
    video.frames = 20;
    // The three arguments are ignored, so every pixel has one colour and a sampled pixel does not
    // depend on its place in the movie.
    video.color = [](int, int, int) { return QorvTest::Rgb{255, 255, 255}; };
    return QorvTest::EncodeTheora(video);
}

class ScenePlayerTest : public QorvTest::LayoutEngine {
protected:
    // Each test calls this itself instead of relying on SetUp, because the window size decides how
    // the movie is scaled.
    void Start(uint16_t width, uint16_t height)
    {
        StartLayout(kLayout, {{L"video", L"gamedata:Video"}}, width, height);
        drawHelper = std::make_unique<Qorv::aDrawHelper>();
        player = std::make_unique<CScenePlayer>();
        player->OneTimeInit();
    }
    // The player goes first, while the draw helper and the engine still exist. Leaving this to the
    // members' destructors would destroy the helper before the player, as members die in reverse
    // order of declaration, and both only after the engine's TearDown.
    void TearDown() override
    {
        player.reset();
        drawHelper.reset();
        LayoutEngine::TearDown();
    }
    // The path is the folder that the "video" alias of Start names, so Put("m.ogv") is opened as
    // "video:m.ogv".
    void Put(const std::string& relative, const std::string& bytes) const
    {
        temp.Write("home/GameData/Video/" + relative, bytes);
    }

    std::unique_ptr<CScenePlayer> player;
    std::unique_ptr<Qorv::aDrawHelper> drawHelper;
    QorvTest::CaptureLog log;
};

TEST_F(ScenePlayerTest, PlaysTheMovieCentredWithSubtitlesFadesInAndEnds)
{
    Start(1024, 768);
    Put("intro.ogv", WhiteMovie());
    Put("intro.srt", "1\n00:00:00,500 --> 00:00:01,000\nHello\nthere\n");
    Put("movies.ini", "[Default]\nStartFade=1\n");
    player->ShowAndPlayVideo(L"video:intro.ogv", false);
    ASSERT_TRUE(player->IsVisible());

    // A window 1024 wide scales the movie to 1024 pixels wide, centred on the screen.
    EXPECT_FLOAT_EQ(player->GetVideoScale().x, 16.0f);
    EXPECT_FLOAT_EQ(player->GetVideoPos().x, 0.0f);
    // Half the screen height less half the scaled movie: 48 * 16 / 2 = 384, so the movie exactly
    // fills the 768 lines.
    EXPECT_FLOAT_EQ(player->GetVideoPos().y, 384.0f - 384.0f);
    // Black fades out over the first second of the movie.
    EXPECT_NEAR(player->GetFadeFactor(), 1.0f - player->GetContent()->GetTime(), 1e-5f);

    for (int frame = 0; frame < 5; ++frame)
        player->Update(0.1f);
    EXPECT_NEAR(player->GetFadeFactor(), 1.0f - player->GetContent()->GetTime(), 1e-5f);
    // A factor near 0.4 puts the movie at about 0.6 s, which is also inside the subtitle's span of
    // 0.5 to 1.0 s.
    EXPECT_NEAR(player->GetFadeFactor(), 0.4f, 0.01f);
    EXPECT_EQ(Find(L"subtitles")->GetText(), L"Hello\rthere");
    RenderFrame();
    // The low byte is one colour channel: white under 0.4 of black gives 255 * 0.6 = 153, or 0x99,
    // between the two bounds. The point lies above the subtitle area, which starts at 600.
    const uint32_t grey = PixelAt(512, 300) & 0xFF;
    EXPECT_GT(grey, 0x70u) << "white movie under a 0.4 black overlay";
    EXPECT_LT(grey, 0xB0u);

    // Six more steps bring the time to about 1.2 s, past both the subtitle's end and the
    // one-second fade.
    for (int frame = 0; frame < 6; ++frame)
        player->Update(0.1f);
    EXPECT_EQ(Find(L"subtitles")->GetText(), L"");
    EXPECT_FLOAT_EQ(player->GetFadeFactor(), 0.0f) << "no seek file: no total time, no end fade";

    // The movie lasts 2 s, so some eight steps should do; the cap of 30 makes a player that never
    // ends fail the test instead of hanging it.
    for (int frame = 0; frame < 30 && player->IsVisible(); ++frame)
        player->Update(0.1f);
    EXPECT_FALSE(player->IsVisible()) << "the end of the movie hides the player";
    EXPECT_EQ(player->GetContent(), nullptr);
}

TEST_F(ScenePlayerTest, ANarrowWindowScalesToItsHeightAndSkipHides)
{
    Start(800, 600);
    Put("m.ogv", WhiteMovie());
    player->ShowAndPlayVideo(L"video:m.ogv", true);
    ASSERT_TRUE(player->IsVisible());
    // 600 / 48 = 12.5, and 64 * 12.5 = 800 fills the width as well, hence x is 0.
    EXPECT_FLOAT_EQ(player->GetVideoScale().y, 12.5f);
    EXPECT_FLOAT_EQ(player->GetVideoPos().x, 0.0f);

    Qorv::GUI::MouseEventArgs click(Find(L"skip"));
    // The event goes straight to the widget, so the result does not depend on the pointer or on
    // where the button lies.
    Find(L"skip")->LaunchEvent(L"Click", click);
    EXPECT_FALSE(player->IsVisible());
}

TEST_F(ScenePlayerTest, MovieSettingsLayTheirSectionOverTheDefaults)
{
    Start(1024, 768);
    Put("a.ogv", WhiteMovie());
    // The section is named after the file without its "video:" prefix. EndFade is in both sections
    // and the movie's 1 wins over 2, while StartFade comes from the defaults alone.
    Put("movies.ini", "[Default]\nStartFade=0.5\nEndFade=2\nMusicVolume=0.3\nPauseGlobalMusic=1\n"
                      "[a.ogv]\nEndFade=1\nBackgroundMusic=theme\nMusicLoop=1\nKeyFramesList=2, 5(m2) 7(broken, 8 9(m3)\n");
    player->ReadExtPlaySettings(L"video:a.ogv");
    EXPECT_FLOAT_EQ(player->GetStartFade(), 0.5f);
    EXPECT_FLOAT_EQ(player->GetEndFade(), 1.0f);
    EXPECT_FLOAT_EQ(player->GetMusicVolume(), 0.3f);
    EXPECT_EQ(player->GetBackgroundMusic(), L"theme");
    EXPECT_TRUE(player->GetMusicLoop());
    EXPECT_TRUE(player->GetPauseGlobalMusic());
    // A "(" without ")" spoils its own item only: the items after it are key frames of their own.
    ASSERT_EQ(player->GetKeyFrames().size(), 5u);
    EXPECT_FLOAT_EQ(player->GetKeyFrames()[1].time, 5.0f);
    EXPECT_EQ(player->GetKeyFrames()[1].music, L"m2");
    EXPECT_FLOAT_EQ(player->GetKeyFrames()[2].time, 7.0f);
    EXPECT_EQ(player->GetKeyFrames()[2].music, L"");
    EXPECT_FLOAT_EQ(player->GetKeyFrames()[3].time, 8.0f);
    EXPECT_FLOAT_EQ(player->GetKeyFrames()[4].time, 9.0f);
    EXPECT_EQ(player->GetKeyFrames()[4].music, L"m3");
    EXPECT_TRUE(log.HasError(L"CScenePlayer::ReadExtPlaySettings(). Error in KeyFrames list for movie \"a.ogv\""));

    // Another movie of the folder takes the defaults and no key frames.
    player->ReadExtPlaySettings(L"video:b.ogv");
    // A second read starts afresh: the EndFade of 1 and the five key frames of "a.ogv" must not
    // linger.
    EXPECT_FLOAT_EQ(player->GetEndFade(), 2.0f);
    EXPECT_TRUE(player->GetKeyFrames().empty());
}

TEST_F(ScenePlayerTest, AMissingMovieIsLoggedAndNothingShows)
{
    Start(1024, 768);
    player->ShowAndPlayVideo(L"video:none.ogv", false);
    EXPECT_FALSE(player->IsVisible());
    EXPECT_TRUE(log.HasError(L"CScenePlayer::ShowAndPlayVideo(). Error play movie \"none.ogv\""));
}

// The game's music, put back after a movie with music of its own, keeps the pan it had.
TEST_F(ScenePlayerTest, TheGameMusicComesBackWithItsPan)
{
    Start(1024, 768);
    const std::string wav =
        QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(96000, 0.5f), 1, 48000);
    for (const wchar_t* name : {L"theme", L"movie_theme"})
        ASSERT_TRUE(resources->AddResource(name, L"", std::shared_ptr<Qorv::aSound>(QorvTest::LoadSound(wav, {}, L"~Music~"))));
    // This local is destroyed at the end of the test body, before TearDown resets the player, so
    // the movie is hidden while the music player still exists.
    Qorv::aMusicPlayer music(1.0f);
    // The pan of -0.4 differs from the 0.5 of the movie's music, so a pan left over from the movie
    // cannot pass for the restored one.
    ASSERT_TRUE(music.PlayMusic(L"theme", L"", 0, 0, 1.0f, -0.4f, true));
    Put("m.ogv", WhiteMovie());
    Put("movies.ini", "[Default]\nBackgroundMusic=movie_theme\n");
    player->ShowAndPlayVideo(L"video:m.ogv", true);
    ASSERT_TRUE(player->IsVisible());
    ASSERT_NE(music.GetCurrentSound(), nullptr);
    EXPECT_FLOAT_EQ(music.GetCurrentSound()->GetPan(), 0.5f); // the movie's own music
    player->Hide();
    std::wstring name, group;
    ASSERT_TRUE(music.GetCurrentMusic(name, group));
    EXPECT_EQ(name, L"theme");
    EXPECT_FLOAT_EQ(music.GetCurrentSound()->GetPan(), -0.4f);
}

} // namespace

namespace {

// The demo's intro and comics, played by the players over the demo's own layouts.
class DemoPlayersTest : public ScenePlayerTest {
protected:
    void SetUp() override
    {
        // Start is not used here, so drawHelper stays null, and resetting it in the inherited
        // TearDown does nothing.
        HeadlessEngine::SetUp();
        MountDemo(QORV_DEMO_HOME,
                  {{L"video", L"gamedata:Video"}, {L"comics", L"gamedata:Comics"}, {L"fonts", L"gamedata:Fonts"}});
        LoadLayouts({L"gui:index.agui"});
        player = std::make_unique<CScenePlayer>();
        player->OneTimeInit();
        comics = std::make_unique<CComicsPlayer>();
        comics->OneTimeInit();
    }
    void TearDown() override
    {
        comics.reset();
        ScenePlayerTest::TearDown();
    }
    std::unique_ptr<CComicsPlayer> comics;
};

TEST_F(DemoPlayersTest, TheIntroShowsItsSubtitlesAndTheComicsItsTwoPages)
{
    player->ShowAndPlayVideo(L"video:01_intro.ogv", false);
    ASSERT_TRUE(player->IsVisible());
    ASSERT_EQ(player->GetKeyFrames().size(), 1u);
    for (int frame = 0; frame < 10; ++frame)
        player->Update(0.1f);
    EXPECT_EQ(Find(L"subtitles")->GetText(), L"The lighthouse keeper has not been seen for three days.");
    player->Hide();

    ASSERT_TRUE(comics->Open(L"01_keeper"));
    EXPECT_EQ(comics->GetPageCount(), 2u);
    // At most 200 steps of 0.05 s, 10 s in all, for the pages to play out.
    for (int frame = 0; frame < 200 && comics->IsPlaying(); ++frame)
        comics->Update(0.05f);
    // Pages count from 0, so 1 is the second and last.
    EXPECT_EQ(comics->GetCurrentPage(), 1u);
    EXPECT_FALSE(comics->IsPlaying());
    EXPECT_TRUE(Find(L"CmxReplay")->IsVisible(true));
}

} // namespace
