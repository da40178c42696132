// The demo's video group on the quay, played from the folder and from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayVideoGroup, TheQuaysWavesShowOneClipAtATimeByChance)
{
    QorvTest::ExpectCleanPlay("video_group.play");
}

TEST(PlayVideoGroup, TheQuaysWavesPlayFromTheDataContainer)
{
    QorvTest::ExpectCleanPlay("video_group.play", QorvTest::DataForm::Pak);
}

} // namespace
