// The demo's video group on the quay, played from the folder and from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PlayVideoGroup, TheQuaysWavesShowOneClipAtATimeByChance)
{
    const QorvTest::PlayResult result = QorvTest::Play("video_group.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayVideoGroup, TheQuaysWavesPlayFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("video_group.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
