// Full screen as the game runs on a desktop larger than its screen.
#include "game/SpyGame/Shell/Profile.h"
#include "platform/testing/display_hooks.h"
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace Inject = Qorv::Platform::Test;

TEST(PlayFullScreen, TheScreenIsScaledBetweenBlackBarsAndClicksReachWhatIsShown)
{
    // A 1920 x 1080 desktop listing only its own mode, in both depths.
    const std::vector<Qorv::Platform::DisplayMode> modes{{1920, 1080, 60, Qorv::Platform::FORMAT_X8R8G8B8, 0},
                                                         {1920, 1080, 60, Qorv::Platform::FORMAT_R5G6B5, 1}};
    Inject::SetModes(modes);
    Inject::SetDesktop(modes.front());
    Inject::SetWorkArea(Qorv::Platform::Rect{0, 0, 1920, 1040});
    Inject::ClearFullscreenRequests();
    Profile::GetCurrent().SetFullscreen(true);
    const QorvTest::PlayResult result = QorvTest::Play("full_screen.play");
    const std::vector<Inject::FullscreenRequest> requests = Inject::FullscreenRequests();
    Inject::SetModes(std::nullopt);
    Inject::SetDesktop(std::nullopt);
    Inject::SetWorkArea(std::nullopt);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    // Desktop full screen at the start, a window and full screen again: never a mode change.
    using Request = Inject::FullscreenRequest;
    EXPECT_EQ(std::count(requests.begin(), requests.end(), Request::ModeChange), 0);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), Request::Desktop), 2);
}

} // namespace
