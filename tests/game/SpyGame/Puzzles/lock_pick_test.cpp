// The lock pick: a stroke's flip comes even when one frame carries the return past its end.
#include "game/SpyGame/Puzzles/LockPick.h"
#include "puzzle_room_env.h"

#include <gtest/gtest.h>

namespace {

class LockPickRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    LockPick& OpenLock()
    {
        return Open<LockPick>("LockPick", {{"PICK", 20, 300}, {"P1", 100, 100}, {"P2", 200, 100}}, "",
                              "[Pins]\nToggleMode = 1\nItems = P1, P2\nP1 = 0\nP2 = 1\n");
    }
    // Frames of dt until the pick rests again.
    static void FinishStroke(LockPick& lock, float dt)
    {
        for (int i = 0; i < 1000 && lock.GetPhase() != 0; ++i)
            lock.Update(dt, false);
    }
};

} // namespace

// P1 lifted while down flips it up; lifted again while up, its flip comes on the return. A frame long
// enough to end the return at once (a stalled machine) still flips it, on the pin the pick worked on.
TEST_F(LockPickRoom, TheFlipOnTheReturnComesAlsoWhenOneFrameEndsTheReturn)
{
    for (const float lastFrame : {0.02f, 5.0f}) {
        SCOPED_TRACE(lastFrame);
        LockPick& lock = OpenLock();
        Click(lock, L"P1");
        FinishStroke(lock, 0.02f);
        ASSERT_TRUE(lock.GetPins()[0].up);
        Click(lock, L"P1");
        while (lock.GetPhase() != 6 && lock.GetPhase() != 0)
            lock.Update(0.02f, false);
        ASSERT_EQ(lock.GetPhase(), 6);
        lock.Update(lastFrame, false);
        FinishStroke(lock, 0.02f);
        EXPECT_FALSE(lock.GetPins()[0].up);
        EXPECT_FALSE(lock.GetPins()[1].up);
        EXPECT_EQ(lock.GetCurrentPin(), -1);
    }
}
