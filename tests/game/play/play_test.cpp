// Playing the demo investigation from the main menu: the start behind the loading screen, the first room.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PlayGame, PlayLoadsBehindTheLoadingScreenAndEntersTheFirstRoom)
{
    const QorvTest::PlayResult result = QorvTest::Play("play_first_room.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayGame, PlayEntersTheFirstRoomFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("play_first_room.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
