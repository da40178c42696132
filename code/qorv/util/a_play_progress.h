#pragma once
// What a wait for the end of something that plays (an animation, a particle system, a video, a sound)
// reads of it, and the wait itself: it ends when the thing has ended, when it can no longer come nearer
// to an end (held, hidden, not run at all, or going on without end), and, for one that plays again and
// again by itself, at the end of the run it was in when the wait began. Main thread only.
#include <cstdint>

namespace Qorv {

struct aPlayProgress {
    // Not at its end yet (a held one too).
    bool playing = false;
    // Time brings it nearer to the end of a run: it is run and not held, and its runs end.
    bool advancing = false;
    // Runs ended of a thing that plays again by itself (an endless loop count, a looping video or sound,
    // an emitter that starts anew); only its changes count, not its value.
    uint32_t runsEnded = 0;
};

class aPlayEndWait {
public:
    // Whether the wait goes on. The first call, and the first after an end or a Cancel, begins a wait at
    // the run in progress.
    bool IsWaiting(const aPlayProgress& now)
    {
        if (!mBegun) {
            mBegun = true;
            mRunsAtBegin = now.runsEnded;
        }
        const bool waiting = now.playing && now.advancing && now.runsEnded == mRunsAtBegin;
        if (!waiting) mBegun = false;
        return waiting;
    }
    // The next call begins a new wait.
    void Cancel() { mBegun = false; }

private:
    bool mBegun = false;
    uint32_t mRunsAtBegin = 0;
};

} // namespace Qorv
