#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(PlayBoathouse, AHiddenObjectIsFoundAndTheOarGoesIntoTheBoat)
{
    const QorvTest::PlayResult result = QorvTest::Play("boathouse.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The skip puts the oar in the boat and leaves the strip without it, as the oar put in by hand does.
TEST(PlayBoathouse, TheSkipPutsTheOarInTheBoatAndNotInTheStrip)
{
    const QorvTest::PlayResult result = QorvTest::Play("boathouse_oar_skip.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The boathouse key, taken back out of the scrolled inventory strip, opens the quay's store.
TEST(PlayBoathouse, TheKeyFromTheScrolledStripOpensTheStoreAndPauseAndMenuGiveTheRoomBack)
{
    const QorvTest::PlayResult result = QorvTest::Play("store_door.play");
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The oar put back into the strip, and the strip turned to the room's tasks over it (the boathouse's
// script, which shows the inventory when the oar goes into it, left out): a click where the oar's cell lies
// under the task list leaves it in the inventory.
TEST(PlayBoathouse, AnItemUnderTheTaskListIsNotTakenThroughIt)
{
    QorvTest::PlayOptions options{};
    options.dataTransform = [](const std::string& relative, const std::string& bytes) {
        if (relative != "_Investigations/01/Boathouse/events.ini") return bytes;
        return QorvTest::With(bytes, "Room OnAddToInventory", "void NotOnAddToInventory");
    };
    const QorvTest::PlayResult result = QorvTest::Play("boathouse_oar_under_tasks.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
