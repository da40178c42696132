// The dialog set on a layout of the in-game windows, and the end-of-investigation caption's timeline
// read back from the frame.
#include "dialogs_fixture.h"
#include "game_panel_env.h"

#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

const char* const kDialogSetLayout = R"(window InGamePause
{
  AreaRect 0 0 1024 768
}
window InGameMenu
{
  AreaRect 100 100 400 300
  imagebutton resume
  {
    AreaRect 10 10 100 40
  }
}
window ConfirmSaveExit
{
  AreaRect 100 100 400 300
}
window DialogYesNo
{
  AreaRect 100 100 400 300
}
window DialogOkRED
{
  AreaRect 100 100 400 300
}
)";

void UseWinMsg(const std::string& section)
{
    const std::string text = "[WinMsg]\n" + section;
    QE_Settings::GetIni().Clear();
    QE_Settings::GetIni().LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

class DialogSet : public QorvTest::DialogsEngine {
protected:
    void SetUp() override
    {
        DialogsEngine::SetUp();
        Use(kDialogSetLayout);
        QE_Settings::GetIni().Clear();
        set = std::make_unique<GameDialogSet>();
    }
    void TearDown() override
    {
        set.reset();
        QE_Settings::GetIni().Clear();
        DialogsEngine::TearDown();
    }
    static void Run(CInvestigationCompleteMsg& caption, int frames)
    {
        for (; frames > 0; --frames)
            caption.Update(0.02f);
    }

    std::unique_ptr<GameDialogSet> set;
};

TEST_F(DialogSet, InitSetsUpTheWindowsTheLayoutHasAndHideAllClosesEverything)
{
    EXPECT_FALSE(set->GetCompleteMsg().Show(false)); // before Init
    set->Init();
    EXPECT_EQ(set->GetInGameMenu().GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_EQ(set->GetYesNo().GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_EQ(set->GetMessageBox().GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_EQ(set->GetConfirmSaveExit().GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_FALSE(set->IsPauseWindowVisible());
    set->ShowPauseWindow(true);
    EXPECT_TRUE(set->IsPauseWindowVisible());
    EXPECT_EQ(files->server->GetRoot()->GetZOrder().back(), files->Find(L"InGamePause"));

    set->GetInGameMenu().Show();
    ClickOn(L"resume");
    set->Update(0.02f);
    EXPECT_EQ(set->GetInGameMenu().GetState(), CDialogInGameMenu::CMD_RESUME);
    set->GetYesNo().Show();
    set->GetMessageBox().Show();
    ASSERT_TRUE(set->GetCompleteMsg().Show(false));
    EXPECT_TRUE(set->GetCompleteMsg().IsShowing());
    set->HideAll();
    EXPECT_FALSE(set->GetInGameMenu().IsVisible());
    EXPECT_FALSE(set->GetYesNo().IsVisible());
    EXPECT_FALSE(set->GetMessageBox().IsVisible());
    EXPECT_FALSE(set->IsPauseWindowVisible());
    EXPECT_EQ(set->GetCompleteMsg().GetState(), CInvestigationCompleteMsg::STATE_IDLE);
}

// Without particles the caption pauses at once: 0.3 s pause, then 3 s of fade to black during which the
// caption stays opaque for 2 s and is gone when the fade ends (frames of 0.02 s).
TEST_F(DialogSet, TheCaptionPausesThenFadesToBlackAsItsTimingsSay)
{
    CInvestigationCompleteMsg& caption = set->GetCompleteMsg();
    caption.Init();
    ASSERT_TRUE(caption.Show(false));
    caption.Update(0.02f);
    EXPECT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_PAUSE);
    Run(caption, 15);
    EXPECT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_PAUSE);
    Run(caption, 1); // past 0.3 s
    EXPECT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_FADING);
    Run(caption, 75); // 1.5 s into the fade
    EXPECT_EQ(caption.GetCaptionAlpha(), 255);
    Qorv::aDrawHelper helper;
    graph->mClearColor = 0xFFFFFFFFu;
    EXPECT_TRUE(graph->beginScene());
    caption.Draw();
    graph->endScene();
    const uint32_t grey = PixelAt(10, 10) & 0xFF;
    EXPECT_NEAR(static_cast<int>(grey), 128, 3); // half-black over white
    Run(caption, 24);
    EXPECT_EQ(caption.GetCaptionAlpha(), 255); // 1.98 s
    Run(caption, 26);
    EXPECT_NEAR(caption.GetCaptionAlpha(), 127, 3); // 2.5 s
    Run(caption, 25);
    EXPECT_LE(caption.GetCaptionAlpha(), 1); // 3 s
    Run(caption, 2);
    EXPECT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_IDLE);
}

// The caption's alpha follows the timer in the pause as well: a pause longer than HideCaptionDelay fades
// it there, and the fade to black starts the timer, and the caption, afresh.
TEST_F(DialogSet, ALongPauseFadesTheCaptionByItsTimer)
{
    UseWinMsg("PauseTime=3\nHideCaptionDelay=1\nHideCaptionTime=1\nHideTime=3\n");
    CInvestigationCompleteMsg& caption = set->GetCompleteMsg();
    caption.Init();
    ASSERT_TRUE(caption.Show(false));
    caption.Update(0.02f);
    ASSERT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_PAUSE);
    Run(caption, 75); // 1.5 s into the pause
    EXPECT_NEAR(caption.GetCaptionAlpha(), 127, 3);
    Run(caption, 50); // 2.5 s
    EXPECT_EQ(caption.GetCaptionAlpha(), 0);
    Run(caption, 26); // past 3 s: the fade to black begins
    ASSERT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_FADING);
    EXPECT_EQ(caption.GetCaptionAlpha(), 255);
}

// A fade to black longer than the caption's delay and fade: the caption stays transparent instead of
// coming back opaque.
TEST_F(DialogSet, ACaptionPastItsOwnFadeStaysTransparent)
{
    UseWinMsg("HideTime=5\nHideCaptionDelay=1\nHideCaptionTime=1\nPauseTime=0\n");
    CInvestigationCompleteMsg& caption = set->GetCompleteMsg();
    caption.Init();
    caption.Show(true);
    caption.Update(0.02f);
    caption.Update(0.02f);
    ASSERT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_FADING);
    Run(caption, 200); // 4 s into the fade of 5
    EXPECT_TRUE(caption.IsShowing());
    EXPECT_EQ(caption.GetCaptionAlpha(), 0);
}

// Whatever "WinMsg" gives, the caption ends the case: a time that is not finite reads as 0, a negative one
// is 0, and the pause and the fade last an hour at most; the cover and the caption stay within their ranges.
TEST_F(DialogSet, EveryWinMsgTimingEndsTheCaption)
{
    struct Case {
        const char* settings;
        float lastsAtMost; // seconds from Show to idle: the pause and the fade, and a second to spare
    };
    const Case cases[] = {
        {"HideTime=nan\n", 4.5f},
        {"PauseTime=nan\n", 4.5f},
        {"HideTime=inf\nPauseTime=-inf\n", 4.5f},
        {"HideTime=1e999\nPauseTime=1e999\n", 4.5f},
        {"HideTime=-5\nPauseTime=-1\n", 1.0f},
        {"HideTime=1e-39\nPauseTime=1e-39\n", 1.0f},
        {"HideTime=1e10\n", 3601.5f},
        {"PauseTime=1e10\nHideTime=0\n", 3601.5f},
        {"HideCaptionTime=nan\nHideCaptionDelay=nan\n", 4.5f},
        {"HideCaptionTime=1e-39\nHideCaptionDelay=-1e10\n", 4.5f},
    };
    constexpr float kStep = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        UseWinMsg(c.settings);
        CInvestigationCompleteMsg caption;
        caption.Init();
        ASSERT_TRUE(caption.Show(false));
        float seconds = 0.0f;
        while (caption.IsShowing() && seconds <= c.lastsAtMost) {
            caption.Update(kStep);
            seconds += kStep;
            const float cover = caption.GetCoverAlpha();
            ASSERT_TRUE(cover >= 0.0f && cover <= 1.0f) << cover;
            caption.GetCaptionAlpha();
        }
        EXPECT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_IDLE) << seconds << " s";
    }
}

// The caption's particle phase ends whatever the demo's "InvestigationComplete" is changed to (frames of
// 0.02 s): the first run only plays, a run still going after 10 s is ended, and after 20 s the caption
// goes on to its pause with the particles still alive; the demo's own burst keeps its timing.
class CaptionParticles : public GamePanelTest::Env {};

TEST_F(CaptionParticles, ThePhaseEndsWhateverTheParticleFileSays)
{
    auto* particles = dynamic_cast<Qorv::aParticleSystem*>(
        resources->GetResource(L"InvestigationComplete", L"", Qorv::ResKind::ParticleSystem, false));
    ASSERT_NE(particles, nullptr);
    const Qorv::aParticleSystem::Params demo = particles->GetParams();
    using Params = Qorv::aParticleSystem::Params;
    const struct {
        const char* what;
        std::function<void(Params&)> change;
        int least, most;
    } cases[] = {
        {"the demo's", [](Params&) {}, 60, 81},
        {"restarts at once", [](Params& p) { p.emitterRTime = {0, 0}; }, 60, 81},
        {"endless", [](Params& p) { p.emitterLife = {-1, -1}; }, 500, 551},
        {"a run of 1e30 s", [](Params& p) { p.emitterLife = {1e30f, 1e30f}; }, 500, 551},
        {"particles outliving the restart",
         [](Params& p) {
             p.emitterRTime = {0.5f, 0.5f};
             p.particleLife = {30, 30};
         },
         1000, 1001},
        {"particles that never die", [](Params& p) { p.particleLife = {1e30f, 1e30f}; }, 1000, 1001},
        {"renewed in place", [](Params& p) { p.loop = true; }, 1000, 1001},
        {"a burst in a crawling simulation",
         [](Params& p) {
             p.emitterLife = {0, 0};
             p.updateMultiply = 1e-9f;
         },
         1000, 1001},
        {"bursts restarting at once", [](Params& p) { p.emitterLife = {0, 0}; p.emitterRTime = {0, 0}; }, 30, 51},
    };
    CInvestigationCompleteMsg& caption = dialogs->GetCompleteMsg();
    caption.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        particles->GetParams() = demo;
        c.change(particles->GetParams());
        ASSERT_TRUE(caption.Show(false));
        int frames = 0;
        for (; caption.GetState() == CInvestigationCompleteMsg::STATE_PARTICLES && frames < 5000; ++frames)
            caption.Update(0.02f);
        EXPECT_GE(frames, c.least);
        EXPECT_LE(frames, c.most);
        for (int after = 0; caption.IsShowing() && after < 200; ++after) // the pause and the fade: 3.3 s
            caption.Update(0.02f);
        EXPECT_EQ(caption.GetState(), CInvestigationCompleteMsg::STATE_IDLE);
    }
}

} // namespace
