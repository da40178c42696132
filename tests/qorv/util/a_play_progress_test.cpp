#include "qorv/util/a_play_progress.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Qorv::aPlayEndWait;
using Qorv::aPlayProgress;

// A wait reads its thing once a frame: it goes on while the thing plays and advances and has not ended the
// run it was in at the wait's first frame; after an end the next frame begins a new wait.
TEST(PlayEndWait, EndsAtTheEndWhenHeldOrAtTheEndOfTheRunItBeganIn)
{
    struct Case {
        const char* what;
        std::vector<aPlayProgress> frames;
        std::vector<bool> waiting;
    };
    const Case cases[] = {
        {"plays, then ends", {{true, true, 0}, {true, true, 0}, {false, false, 0}}, {true, true, false}},
        {"held from the start", {{true, false, 0}, {true, false, 0}}, {false, false}},
        {"held after a while", {{true, true, 0}, {true, false, 0}}, {true, false}},
        {"not playing", {{false, true, 0}}, {false}},
        {"a run ends", {{true, true, 7}, {true, true, 7}, {true, true, 8}}, {true, true, false}},
        {"runs ended before the wait do not count", {{true, true, 40}, {true, true, 40}}, {true, true}},
        {"a new wait after an end", {{true, true, 1}, {true, true, 2}, {true, true, 2}, {true, true, 3}},
         {true, false, true, false}},
        {"a count that starts again at 0 (played anew)", {{true, true, 5}, {true, true, 0}}, {true, false}},
        {"a count that wraps", {{true, true, 0xFFFFFFFFu}, {true, true, 0}}, {true, false}},
    };
    for (const Case& c : cases) {
        aPlayEndWait wait;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(wait.IsWaiting(c.frames[i], 0.02f), c.waiting[i]) << c.what << ", frame " << i;
    }
}

// A cancelled wait begins again at the next frame's run.
TEST(PlayEndWait, CancelBeginsANewWaitAtTheRunInProgress)
{
    aPlayEndWait wait;
    EXPECT_TRUE(wait.IsWaiting({true, true, 3}, 0.02f));
    wait.Cancel();
    EXPECT_TRUE(wait.IsWaiting({true, true, 4}, 0.02f));
    EXPECT_FALSE(wait.IsWaiting({true, true, 5}, 0.02f));
}

// Something that advances too slowly ever to end (a speed of 1e-30, a life of 1e30) ends its wait after an
// hour of frames, whatever they are; frame times that are no time do not count.
TEST(PlayEndWait, AWaitEndsAfterAnHourOfFrames)
{
    const aPlayProgress endless{true, true, 0};
    struct Case {
        const char* what;
        float dt;
        long long framesWaiting; // frames after the first that still wait (-1: waits for ever)
    };
    const Case cases[] = {
        {"frames of 0.02 s (a little below 0.02 as floats)", 0.02f, 180000},
        {"frames of 1 s", 1.0f, 3599},
        {"a frame longer than an hour", 1e30f, 0},
        {"an infinite frame", std::numeric_limits<float>::infinity(), 0},
        {"frames of no time", 0.0f, -1},
        {"negative frames", -1.0f, -1},
        {"frames that are not a number", std::numeric_limits<float>::quiet_NaN(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aPlayEndWait wait;
        ASSERT_TRUE(wait.IsWaiting(endless, c.dt)) << "the first frame begins the wait";
        const long long frames = c.framesWaiting < 0 ? 200000 : c.framesWaiting;
        long long waited = 0;
        while (waited < frames && wait.IsWaiting(endless, c.dt)) ++waited;
        EXPECT_EQ(waited, frames);
        if (c.framesWaiting >= 0) {
            EXPECT_FALSE(wait.IsWaiting(endless, c.dt));
        }
    }
    // After its end the next frame begins a new wait.
    aPlayEndWait wait;
    EXPECT_TRUE(wait.IsWaiting(endless, 0.0f));
    EXPECT_FALSE(wait.IsWaiting(endless, 4000.0f));
    EXPECT_TRUE(wait.IsWaiting(endless, 0.02f));
}

// What only the player's input moves counts no time, however long the frames: it ends only at its end, when
// held, or at the end of its run; once time moves it again (a chest disk that the player set opening), the
// hour counts from there.
TEST(PlayEndWait, AWaitOnWhatOnlyInputMovesCountsNoTime)
{
    aPlayProgress byInput{true, true, 0};
    byInput.inputOnly = true;
    for (const float dt : {0.02f, 1.0f, 3600.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(dt);
        aPlayEndWait wait;
        for (int frame = 0; frame < 5000; ++frame) ASSERT_TRUE(wait.IsWaiting(byInput, dt)) << frame;
        aPlayProgress ended = byInput;
        ended.playing = false;
        EXPECT_FALSE(wait.IsWaiting(ended, dt));
    }
    aPlayEndWait held;
    aPlayProgress heldByInput = byInput;
    heldByInput.advancing = false;
    EXPECT_FALSE(held.IsWaiting(heldByInput, 0.02f));
    aPlayEndWait run;
    EXPECT_TRUE(run.IsWaiting(byInput, 4000.0f));
    aPlayProgress nextRun = byInput;
    nextRun.runsEnded = 1;
    EXPECT_FALSE(run.IsWaiting(nextRun, 0.02f));

    aPlayEndWait thenByTime;
    EXPECT_TRUE(thenByTime.IsWaiting(byInput, 0.0f));
    EXPECT_TRUE(thenByTime.IsWaiting(byInput, 4000.0f));
    EXPECT_TRUE(thenByTime.IsWaiting({true, true, 0}, 3599.0f));
    EXPECT_FALSE(thenByTime.IsWaiting({true, true, 0}, 1.0f));
}
