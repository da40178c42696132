// The click penalty in the running game (mouse_freeze.play): clicking at random while the boathouse's task
// list is open hooks the pointer and scales its motion down, for the freeze time, then gives it back.
#include "game/SpyGame/Shell/Mouse.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sample {
    int frame = 0;
    bool hooked = false;
    float factor = 1.0f;
    int x = 0;
};

TEST(PlayMouseFreeze, RandomClicksWithAnOpenTaskSlowThePointerForTheFreezeTime)
{
    std::vector<Sample> samples;
    QorvTest::PlayOptions options{};
    options.onFrame = [&samples](const QorvTest::PlayView& view) {
        const cMouse* mouse = cMouse::GetSingletonPtr();
        const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
        const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
        if (!mouse || !input) return;
        samples.push_back({view.frame, mouse->IsHookInstalled(), mouse->GetSpeedFactor(), input->mMouseX});
    };
    const QorvTest::PlayResult result = QorvTest::Play("mouse_freeze.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);

    // The hook holds the pointer from the third click for the freezing time, the fade-in and the recovery
    // (0.3 + 5 + 1 s: 315 frames of 0.02 s).
    std::vector<std::size_t> hooked;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i].hooked) hooked.push_back(i);
    ASSERT_FALSE(hooked.empty()) << "the pointer never froze";
    EXPECT_EQ(hooked.back() - hooked.front() + 1, hooked.size()) << "one freeze";
    EXPECT_NEAR(static_cast<double>(hooked.size()), 315.0, 3.0);

    // A second after the freeze the factor is a tenth: the mouse's 200 px to the right move the pointer 20.
    const std::size_t start = hooked.front();
    ASSERT_LT(start + 60, samples.size());
    EXPECT_NEAR(samples[start + 40].factor, 0.1f, 1e-4f);
    int before = samples[start + 40].x;
    int after = before;
    for (std::size_t i = start + 40; i < hooked.back(); ++i) after = samples[i].x;
    EXPECT_NEAR(after - before, 20, 1) << "from " << before;
    // Recovered, the pointer goes where the mouse takes it again: the recording's point.
    ASSERT_GT(samples.size(), hooked.back() + 5);
    EXPECT_FALSE(samples.back().hooked);
    EXPECT_EQ(samples.back().x, 440);
}

} // namespace
