// Moving about the demo: a close-up zooming open from the click point and closed back into it, jump fades,
// the global map with its two locations and the message over the darkened room, and the room hints, each
// through a save and restore mid-way.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

QorvTest::PlayOptions FromThePak()
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    return options;
}

TEST(PlayRoomTravel, ACloseUpZoomsFromTheClickPointAndClosesBackIntoIt)
{
    const QorvTest::PlayResult result = QorvTest::Play("close_up_zoom.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayRoomTravel, TheGlobalMapLeadsToBothLocationsAndRemembersTheRoomLeft)
{
    const QorvTest::PlayResult result = QorvTest::Play("global_map.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayRoomTravel, TheGlobalMapLeadsToBothLocationsFromTheDataContainer)
{
    const QorvTest::PlayResult result = QorvTest::Play("global_map.play", FromThePak());
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
