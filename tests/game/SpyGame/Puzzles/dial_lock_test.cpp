// The dial lock's pause and flashes at settings that would hold them: a "Pause" beyond what the float timer
// counts is cut to an hour, and a flash whose fade "Speed" cannot change its alpha (0, a word, below 0, tiny)
// ends at once. A one-symbol lock with the combination "A".
#include "game/SpyGame/Puzzles/DoorLock.h"
#include "puzzle_room_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include "qorv/serialize/a_serialize_archive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

class DialLock : public PuzzleTest::PuzzleRoomTest {
protected:
    CDoorLock& OpenLock(const std::string& keys)
    {
        CDoorLock& room = Open<CDoorLock>(
            "DoorLock",
            {{"CIRCLE", 200, 200, 100, 100}, {"ARROW", 240, 200}, {"CENTER", 250, 250, 2, 2}, {"A_SYM", 400, 240},
             {"A_AXIS", 350, 250, 2, 2}, {"A_GOOD", 400, 280}, {"A_BAD", 400, 320}},
            "[MAIN]\nSymboles = A_SYM\nCombination0 = A\nCircle = CIRCLE\nArrow = ARROW\nCenter = CENTER\n" + keys +
                "\n[A_SYM]\nPlace = A_AXIS\nAxis = A_AXIS\nGoodUse = A_GOOD\nBadUse = A_BAD\n");
        room.RunUserFuncFromCode(L"StartPuzzle");
        return room;
    }
    // Frames of dt until the lock is in the mode; answers the frames run (the limit when it never is).
    static int UntilMode(CDoorLock& room, std::int32_t mode, float dt, int limit)
    {
        int frames = 0;
        for (; frames < limit && room.GetMode() != mode; ++frames)
            room.Update(dt, false);
        return frames;
    }
};

} // namespace

// The example turns to "A", pauses, then turns back to rest and hands over to input: a pause of 3e38 s, which a
// float timer never counts past, is cut to an hour (and logged); ordinary, 0 and tiny pauses are as written.
TEST_F(DialLock, APauseBeyondAnHourIsCutToAnHour)
{
    const struct {
        const char* pause;
        int most;   // seconds until input, at one second a frame
        bool logged;
    } cases[] = {{"3e38", 3610, true}, {"3600", 3610, false}, {"2", 10, false}, {"0", 10, false},
                 {"nan", 10, false},   {"1e-39", 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pause);
        TearDown();
        SetUp();
        QorvTest::CaptureLog log;
        CDoorLock& room = OpenLock(std::string("Pause = ") + c.pause + "\n");
        EXPECT_EQ(log.HasError(L"Pause = 3e38: above 3600; 3600 is taken"), c.logged);
        const int frames = UntilMode(room, 1, 1.0f, 4000);
        EXPECT_LE(frames, c.most);
        EXPECT_GE(frames, c.most > 1000 ? 3600 : 0);
        EXPECT_NO_THROW(env->Restore(env->Save()));
    }
}

// The right letter flashes the good-use item: it fades in, holds a tenth of a second and fades out. A fade
// speed that cannot move its alpha left it visible and fading for good; such a flash now ends at once.
TEST_F(DialLock, AFlashThatCannotFadeEndsAtOnce)
{
    for (const char* speed : {"0", "nan", "-4", "1e-39", "4"}) {
        SCOPED_TRACE(speed);
        TearDown();
        SetUp();
        CDoorLock& room = OpenLock(std::string("Pause = 0\nSpeed = ") + speed + "\n");
        ASSERT_LT(UntilMode(room, 1, 0.02f, 1000), 1000);
        Click(room, L"A_SYM");
        ASSERT_EQ(room.GetCombinationIndex(), 1);
        EXPECT_TRUE(room.GetItem(L"A_GOOD")->IsVisible());
        int frames = 0;
        for (; frames < 1000 && room.GetSymbols()[0].fadeState != 2; ++frames)
            room.Update(0.02f, false);
        EXPECT_LT(frames, 100);
        EXPECT_FALSE(room.GetItem(L"A_GOOD")->IsVisible());
    }
}

// The example's pause timer from a save changed by hand: far below 0 it held the example for good (the timer
// never climbed to its limit); it is now held between 0 and the limit. One that is not a number is refused.
TEST_F(DialLock, ASavedPauseTimerIsHeldWithinItsPause)
{
    CDoorLock& room = OpenLock("Pause = 2\n");
    // Into the pause: the turn speed, the pause, its limit and its timer lie in a row in the save.
    for (int frame = 0; frame < 3; ++frame)
        room.Update(0.02f, false);
    const std::vector<std::uint8_t> saved = env->Save();
    const float two = 2.0f;
    std::uint8_t pattern[8];
    std::memcpy(pattern, &two, 4);
    std::memcpy(pattern + 4, &two, 4);
    const auto at = std::search(saved.begin(), saved.end() - 4, std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, saved.end() - 4) << "the pause and its limit";
    const std::size_t timer = static_cast<std::size_t>(at - saved.begin()) + 8;
    const auto withTimer = [&](float value) {
        std::vector<std::uint8_t> bytes(saved.begin(), saved.end() - 4); // without the check sum
        std::memcpy(bytes.data() + timer, &value, 4);
        const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        return bytes;
    };
    ASSERT_NO_THROW(env->Restore(withTimer(-1e30f)));
    EXPECT_LT(UntilMode(room, 1, 0.02f, 100000), 1000) << "the example goes on to input";
    EXPECT_ANY_THROW(env->Restore(withTimer(std::numeric_limits<float>::quiet_NaN())));
}
