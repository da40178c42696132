#include "game/SpyGame/Shell/SplashManager.h"

#include "shell_files.h"

#include "platform/display/input.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SplashTest : public QorvTest::ShellFiles {};

TEST_F(SplashTest, OnlySectionsNamedExactlySplashAreEntriesWithPathsBesideTheSettings)
{
    PutHome("branding/settings.ini", "[splash]\nimage=logo.png\nsound=logo.wav\ncentered=1\nskip=2\n"
                                     "fadeintime=0.5\nshowtime=2\nfadeouttime=0.25\nfadeincolor=ff102030\n"
                                     "fadeoutcolor=80ffffff\n"
                                     "[Splash]\nshowtime=5\n[splash2]\nshowtime=5\n[splash]\nimage=intro.ogv\nvideo=1\n");
    const SplashManager splash(L"home:branding/settings.ini");
    ASSERT_EQ(splash.GetEntries().size(), 2u);
    const SplashManager::Entry& first = splash.GetEntries()[0];
    EXPECT_EQ(first.image, L"home:branding/logo.png");
    EXPECT_EQ(first.sounds, std::vector<std::wstring>{L"home:branding/logo.wav"});
    EXPECT_TRUE(first.centered);
    EXPECT_FALSE(first.video);
    EXPECT_EQ(first.skip, SplashManager::SKIP_TO_LAST);
    EXPECT_EQ(first.fadeInTime, 0.5f);
    EXPECT_EQ(first.showTime, 2.0f);
    EXPECT_EQ(first.fadeOutTime, 0.25f);
    EXPECT_EQ(first.fadeInColor, 0xff102030u);
    EXPECT_EQ(first.fadeOutColor, 0x80ffffffu);
    const SplashManager::Entry& second = splash.GetEntries()[1];
    EXPECT_TRUE(second.video);
    EXPECT_TRUE(second.sounds.empty());
    EXPECT_EQ(second.showTime, 0.0f);

    const SplashManager missing(L"home:branding/none.ini");
    EXPECT_TRUE(missing.GetEntries().empty());
}

TEST_F(SplashTest, EachEntryFadesInShowsAndFadesOutAndAnEntryOfZeroTimesLastsOneFrame)
{
    PutHome("branding/settings.ini", "[splash]\nfadeintime=1\nshowtime=1\nfadeouttime=0.5\n[splash]\n");
    SplashManager splash(L"home:branding/settings.ini");
    EXPECT_EQ(splash.GetIndex(), -1);
    EXPECT_FALSE(splash.Update(0.1f)); // not started
    splash.Start(0.8f);
    EXPECT_EQ(splash.GetIndex(), 0);
    EXPECT_EQ(splash.GetFade(), 0.0f);
    const struct {
        float step;
        float fade;
        int index;
    } timeline[] = {
        {0.25f, 0.25f, 0}, {0.75f, 1.0f, 0}, // fading in
        {0.5f, 1.0f, 0},   {0.5f, 1.0f, 0},  // shown
        {0.25f, 0.5f, 0},  {0.25f, 0.0f, 0}, // fading out
        {0.25f, 1.0f, 1},                    // over: the next entry, without fade-in, starts opaque
    };
    for (const auto& t : timeline) {
        EXPECT_TRUE(splash.Update(t.step));
        EXPECT_FLOAT_EQ(splash.GetFade(), t.fade);
        EXPECT_EQ(splash.GetIndex(), t.index);
    }
    EXPECT_FALSE(splash.Update(0.02f)); // the entry of zero times ends in its first frame: finished
    EXPECT_EQ(splash.GetIndex(), -1);
}

// Whatever times a splash gives, the start-up goes on: a non-finite time reads 0 (as a word that is not a
// number does), a negative one is 0, and none lasts more than an hour. The fade stays within 0 to 1 on the
// way.
TEST_F(SplashTest, EveryTimeEndsTheSplash)
{
    struct Case {
        const char* section;
        float fadeIn, show, fadeOut; // as read
        float lastsAtMost;           // seconds
    };
    const Case cases[] = {
        {"fadeintime=inf\nshowtime=1\n", 0.0f, 1.0f, 0.0f, 1.5f},
        {"fadeintime=nan\nshowtime=nan\nfadeouttime=nan\n", 0.0f, 0.0f, 0.0f, 0.5f},
        {"fadeintime=1e999\nshowtime=-inf\nfadeouttime=-1e999\n", 0.0f, 0.0f, 0.0f, 0.5f},
        {"fadeintime=-2\nshowtime=-1\nfadeouttime=-0.5\n", 0.0f, 0.0f, 0.0f, 0.5f},
        {"fadeintime=1e-39\nshowtime=1e-39\nfadeouttime=1e-39\n", 1e-39f, 1e-39f, 1e-39f, 0.5f},
        {"fadeintime=1e10\nfadeouttime=1e10\n", 3600.0f, 0.0f, 3600.0f, 7201.0f},
        {"showtime=1e10\n", 0.0f, 3600.0f, 0.0f, 3601.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        PutHome("branding/settings.ini", std::string("[splash]\n") + c.section);
        SplashManager splash(L"home:branding/settings.ini");
        ASSERT_EQ(splash.GetEntries().size(), 1u);
        const SplashManager::Entry& entry = splash.GetEntries()[0];
        EXPECT_FLOAT_EQ(entry.fadeInTime, c.fadeIn);
        EXPECT_FLOAT_EQ(entry.showTime, c.show);
        EXPECT_FLOAT_EQ(entry.fadeOutTime, c.fadeOut);
        splash.Start(1.0f);
        float seconds = 0.0f;
        bool playing = true;
        while (playing && seconds <= c.lastsAtMost) {
            playing = splash.Update(0.25f);
            seconds += 0.25f;
            ASSERT_TRUE(splash.GetFade() >= 0.0f && splash.GetFade() <= 1.0f) << splash.GetFade();
        }
        EXPECT_FALSE(playing) << seconds << " s";
        EXPECT_EQ(splash.GetIndex(), -1);
    }
}

// A skip in mode 2 moves the index to the last entry while the shown one fades out by its own fade time,
// whatever the last entry's (none, or another).
class SplashSkip : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        core.Init();
    }
    void TearDown() override
    {
        core.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    Qorv::aFileSystem::aFSCore core;
};

TEST_F(SplashSkip, ToTheLastEntryFadesOutByTheShownEntrysOwnTime)
{
    for (const char* lastFadeOut : {"0", "2"}) {
        SCOPED_TRACE(lastFadeOut);
        temp.Write("home/branding/settings.ini", "[splash]\nskip=2\nshowtime=60\nfadeouttime=0.5\n[splash]\nshowtime=1\n"
                                                 "[splash]\nshowtime=1\nfadeouttime=" + std::string(lastFadeOut));
        SplashManager splash(L"home:branding/settings.ini");
        splash.Start(1.0f);
        EXPECT_TRUE(splash.Update(0.1f));
        Qorv::Platform::Test::InjectKey(Qorv::Platform::Key::Space, true);
        input->Update();
        EXPECT_TRUE(splash.Update(0.1f)); // skipped: the index is on the last entry
        EXPECT_EQ(splash.GetIndex(), 2);
        Qorv::Platform::Test::InjectKey(Qorv::Platform::Key::Space, false);
        input->Update();
        for (const float fade : {0.5f, 0.0f}) {
            EXPECT_TRUE(splash.Update(0.25f));
            EXPECT_FLOAT_EQ(splash.GetFade(), fade);
        }
        EXPECT_FALSE(splash.Update(0.1f)); // faded out: the last entry does not play
        EXPECT_EQ(splash.GetIndex(), -1);
    }
}

} // namespace
