// Moving about the demo: a close-up zooming open from the click point and closed back into it, jump fades,
// the global map with its two locations and the message over the darkened room, and the room hints, each
// through a save and restore mid-way.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The demo's settings with the hint recharging in two seconds, so that a recording presses it often.
std::string QuickHintSettings()
{
    const char* data = std::getenv("QORV_TEST_DATA");
    std::ifstream file(std::filesystem::path(data ? data : ".") / "../../../demo/GameData/quest_engine.ini",
                       std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("HintTime=60");
    if (at != std::string::npos) text.replace(at, 11, "HintTime=2");
    return text;
}

TEST(PlayRoomTravel, TheHintButtonRingsItemsStillToBeFoundWithoutRepeats)
{
    QorvTest::PlayOptions options{};
    const std::string settings = QuickHintSettings();
    ASSERT_NE(settings.find("HintTime=2"), std::string::npos);
    options.dataFiles = {{"quest_engine.ini", settings}};
    const QorvTest::PlayResult result = QorvTest::Play("room_hints.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
