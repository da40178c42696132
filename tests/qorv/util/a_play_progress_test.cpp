#include "qorv/util/a_play_progress.h"

#include <gtest/gtest.h>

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
            EXPECT_EQ(wait.IsWaiting(c.frames[i]), c.waiting[i]) << c.what << ", frame " << i;
    }
}

// A cancelled wait begins again at the next frame's run.
TEST(PlayEndWait, CancelBeginsANewWaitAtTheRunInProgress)
{
    aPlayEndWait wait;
    EXPECT_TRUE(wait.IsWaiting({true, true, 3}));
    wait.Cancel();
    EXPECT_TRUE(wait.IsWaiting({true, true, 4}));
    EXPECT_FALSE(wait.IsWaiting({true, true, 5}));
}
