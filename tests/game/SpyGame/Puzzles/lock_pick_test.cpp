// The lock pick: a stroke's flip comes even when one frame carries the return past its end.
#include "game/SpyGame/Puzzles/LockPick.h"
#include "puzzle_room_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LockPickRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    LockPick& OpenLock(const std::string& moreKeys = "")
    {
        return Open<LockPick>("LockPick", {{"PICK", 20, 300}, {"P1", 100, 100}, {"P2", 200, 100}}, "",
                              "[Pins]\nToggleMode = 1\nItems = P1, P2\nP1 = 0\nP2 = 1\n" + moreKeys);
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

// A MoveSpeed of 0, below 0, not a number or so small that a phase would outlast an hour is logged and 1
// taken, so every stroke ends; an hour a phase and faster are taken as written.
TEST_F(LockPickRoom, EveryStrokeEndsWhateverTheMoveSpeed)
{
    const struct {
        const char* speed;
        float frame; // seconds, so that a stroke of the speed taken ends within the frames given
        bool asWritten;
    } cases[] = {{"0", 0.02f, false},     {"-1", 0.02f, false},   {"1e-40", 0.02f, false}, {"-1e30", 0.02f, false},
                 {"1e-4", 0.02f, false},  {"nan", 0.02f, false},  {"0.000278", 100.0f, true}, {"1e30", 0.02f, true},
                 {"2", 0.02f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        QorvTest::CaptureLog log;
        LockPick& lock = OpenLock(std::string("MoveSpeed = ") + c.speed + "\n");
        Click(lock, L"P1");
        FinishStroke(lock, c.frame);
        EXPECT_EQ(lock.GetPhase(), 0);
        EXPECT_TRUE(lock.GetPins()[0].up);
        const std::string speed = c.speed;
        // "nan" reads 0, as a word that is not a number does (logged, as 0 is; not counted here).
        if (speed != "nan") {
            EXPECT_EQ(log.CountErrors(L"MoveSpeed = " + std::wstring(speed.begin(), speed.end()) +
                                      L": a phase would not end; 1 is taken"),
                      c.asWritten ? 0u : 1u);
        }
        env.reset(); // the next case in a world of its own
        env = std::make_unique<RoomsTest::Env>();
    }
}
