// The program as it starts and ends: on the demo data in both forms, and the start-up failures.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

using QorvTest::DataForm;
using QorvTest::Play;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;

TEST(PlayStartUp, ReachesTheMainMenuFromTheDataFolderAndEndsCleanly)
{
    const PlayResult result = Play("start_up.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// Runs the same script as the folder test, so only the form of the data differs between the two.
TEST(PlayStartUp, ReachesTheMainMenuFromTheDataContainer)
{
    PlayOptions options;
    options.form = DataForm::Pak;
    const PlayResult result = Play("start_up.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayStartUp, FailuresShowTheirMessageAndEndWithTheirCode)
{
    PlayOptions noDevice;
    // The value is above the int32_t maximum, so the cast makes it negative, which is how an
    // HRESULT marks failure.
    noDevice.failDeviceCreate = static_cast<int32_t>(0x88760868u); // D3DERR_NOTAVAILABLE
    PlayResult result = Play("no_device.play", noDevice);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_NE(result.exitCode, 0);

    // Fresh options keep the device failure out of this run, which has to fail for lack of data
    // alone.
    PlayOptions noData;
    noData.form = DataForm::None;
    result = Play("no_game_data.play", noData);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_NE(result.exitCode, 0);
}

} // namespace
