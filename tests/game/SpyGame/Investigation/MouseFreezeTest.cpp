// The click penalty driven frame by frame as the investigation drives it: clicks counted in a window,
// the slow-down fading in, holding and fading out, and what interrupts it.
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_text_utils.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr float kFreezeFrame = 0.1f;

class MouseFreezeTest : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        input = std::make_unique<QorvTest::ScriptedInput>();
        freeze.LoadSettings();
    }
    // One frame as the investigation runs it: the click count (when the left button went down in the
    // frames listed), then the timers.
    void Frame(bool click, bool enabled = true)
    {
        input->mButtonStates[0] = click ? Qorv::aInputServer::STATE_PRESSED : Qorv::aInputServer::STATE_UP;
        freeze.CountClick(kFreezeFrame);
        freeze.Update(kFreezeFrame, enabled);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(false);
    }

    CMouseFreeze freeze;
};

} // namespace

// The defaults: three clicks in 1.1 s slow the cursor to a tenth over 0.3 s; the recovery starts 5.3 s
// after the freeze began and takes 1 s, then the mouse is let go.
TEST_F(MouseFreezeTest, DefaultTimeline)
{
    Frame(true);
    Frame(true);
    EXPECT_FALSE(freeze.IsFrozen());
    Frame(true); // 0.3 s into the window: the third click
    ASSERT_TRUE(freeze.IsFrozen());
    EXPECT_TRUE(freeze.IsMouseHooked());
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_SLOWING);
    EXPECT_NEAR(freeze.GetSpeedFactor(), 0.7f, 1e-4f) << "0.1 s into the fade-in";
    Frame(false);
    EXPECT_NEAR(freeze.GetSpeedFactor(), 0.4f, 1e-4f);
    Frames(2);
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_STEADY);
    EXPECT_FLOAT_EQ(freeze.GetSpeedFactor(), 0.1f);
    Frames(48); // 5.2 s since the freeze
    EXPECT_TRUE(freeze.IsFrozen());
    Frames(2); // 5.4 s
    EXPECT_FALSE(freeze.IsFrozen());
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_RECOVERING);
    EXPECT_GT(freeze.GetSpeedFactor(), 0.1f);
    EXPECT_LT(freeze.GetSpeedFactor(), 1.0f);
    EXPECT_TRUE(freeze.IsMouseHooked());
    Frames(12);
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_STEADY);
    EXPECT_FALSE(freeze.IsMouseHooked());
}

// Clicks count from the start of the window until it runs out; the click of the frame in which it runs
// out is lost.
TEST_F(MouseFreezeTest, ClicksCountOnlyInsideOneWindow)
{
    struct Case {
        const char* what;
        std::set<int> clickFrames;
        bool frozen;
    };
    const Case cases[] = {
        {"three clicks within 1.1 s", {1, 5, 10}, true},
        {"the third click in the frame the window runs out", {1, 5, 12}, false},
        {"a new window after the old one ran out", {1, 13, 14, 15}, true},
        {"two clicks only", {1, 2}, false},
    };
    for (const Case& c : cases) {
        CMouseFreeze fresh;
        fresh.LoadSettings();
        for (int frame = 1; frame <= 20 && !fresh.IsFrozen(); ++frame) {
            input->mButtonStates[0] =
                c.clickFrames.count(frame) ? Qorv::aInputServer::STATE_PRESSED : Qorv::aInputServer::STATE_HELD;
            fresh.CountClick(kFreezeFrame);
            fresh.Update(kFreezeFrame, true);
        }
        EXPECT_EQ(fresh.IsFrozen(), c.frozen) << c.what;
    }
}

// The menu gives the cursor its normal speed back and leaving it brings the slow-down back; a partial
// interrupt (the room became busy, an item was picked) starts the recovery, a full one ends everything.
TEST_F(MouseFreezeTest, MenuAndInterrupts)
{
    for (int i = 0; i < 3; ++i)
        Frame(true);
    Frames(5);
    ASSERT_FLOAT_EQ(freeze.GetSpeedFactor(), 0.1f);
    Frame(false, false);
    EXPECT_FLOAT_EQ(freeze.GetSpeedFactor(), 1.0f) << "in the menu";
    EXPECT_FALSE(freeze.IsEnabled());
    Frame(false, true);
    EXPECT_FLOAT_EQ(freeze.GetSpeedFactor(), 0.1f) << "back from the menu";
    EXPECT_TRUE(freeze.IsFrozen());

    freeze.Interrupt(false);
    EXPECT_FALSE(freeze.IsFrozen());
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_RECOVERING);
    EXPECT_TRUE(freeze.IsMouseHooked()) << "the recovery fades out first";

    freeze.Interrupt(true);
    EXPECT_EQ(freeze.GetMode(), CMouseFreeze::MODE_STEADY);
    EXPECT_FALSE(freeze.IsMouseHooked());

    // Reset(true) skips the counting call that follows (the click that ran the script command).
    freeze.Reset(true);
    Frame(true);
    EXPECT_EQ(freeze.GetClickCount(), 0);
    Frame(true);
    EXPECT_EQ(freeze.GetClickCount(), 1);
}

// A speed divisor of zero or less would give an endless or backward speed: it is logged and the default
// kept.
TEST_F(MouseFreezeTest, BadSpeedDivisorKeepsTheDefault)
{
    QorvTest::CaptureLog log;
    Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
    ini.AddSection(L"MouseFreeze", true);
    ini.SetSectionValue(L"MouseFreeze", L"freezing_msSpeedKf", L"0");
    CMouseFreeze bad;
    bad.LoadSettings();
    ini.SetSectionValue(L"MouseFreeze", L"freezing_msSpeedKf", L"10");
    EXPECT_FLOAT_EQ(bad.GetSpeedFactor(), 0.1f);
    EXPECT_TRUE(log.HasError(L"CMouseFreeze::LoadSettings(). Bad freezing_msSpeedKf 0.000000, 10 is used."));
}

// Whatever "MouseFreeze" gives, the cursor's speed stays a finite number and the freeze lets the mouse
// go: a divisor whose inverse is not finite keeps 10, a non-finite time reads 0 (as a word that is not a
// number does), and no time lasts more than an hour.
TEST_F(MouseFreezeTest, AnySettingsEndTheFreezeAtAFiniteSpeed)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        float speed;       // the slowed factor
        float lastsAtMost; // seconds from the third click until the mouse is let go
    };
    const Case cases[] = {
        {L"freezing_msSpeedKf", L"1e-39", 0.1f, 7.0f},  {L"freezing_msSpeedKf", L"nan", 0.1f, 7.0f},
        {L"freezing_msSpeedKf", L"inf", 0.1f, 7.0f},    {L"freezing_msSpeedKf", L"-1e10", 0.1f, 7.0f},
        {L"freezing_msSpeedKf", L"1e10", 1e-10f, 7.0f}, {L"freezing_time", L"nan", 0.64f, 2.0f}, // read as no number: 0 s
        {L"freezing_time", L"1e10", 0.1f, 3605.0f},     {L"freezing_time", L"-1e10", 0.19f, 2.0f},
        {L"freezing_fadeOutTime", L"nan", 0.1f, 7.0f},  {L"freezing_fadeOutTime", L"1e10", 0.1f, 7300.0f},
        {L"freezing_fadeInTime", L"1e-39", 0.1f, 7.0f}, {L"freezing_fadeInTime", L"inf", 0.1f, 7.0f},
    };
    constexpr float kStep = 0.5f;
    Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
    for (const Case& c : cases) {
        SCOPED_TRACE(Qorv::Text::WStringToString(std::wstring(c.key) + L"=" + c.value));
        ini.Clear();
        ini.AddSection(L"MouseFreeze", true);
        ini.SetSectionValue(L"MouseFreeze", c.key, c.value);
        freeze.LoadSettings();
        ini.Clear();
        Frame(true);
        Frame(true);
        Frame(true);
        ASSERT_TRUE(freeze.IsMouseHooked());
        float seconds = 0.0f;
        float slowest = freeze.GetSpeedFactor();
        while ((freeze.IsFrozen() || freeze.IsMouseHooked()) && seconds <= c.lastsAtMost) {
            freeze.CountClick(kStep);
            freeze.Update(kStep, true);
            seconds += kStep;
            ASSERT_TRUE(std::isfinite(freeze.GetSpeedFactor())) << freeze.GetSpeedFactor();
            slowest = std::min(slowest, freeze.GetSpeedFactor());
        }
        EXPECT_FALSE(freeze.IsMouseHooked()) << seconds << " s";
        EXPECT_NEAR(slowest, c.speed, c.speed * 1e-3f);
    }
}
