#pragma once
// What a wait for the end of something that plays (an animation, a particle system, a video, a sound)
// reads of it, and the wait itself: it ends when the thing has ended, when it can no longer come nearer
// to an end (held, hidden, not run at all, or going on without end), and, for one that plays again and
// again by itself, at the end of the run it was in when the wait began; and after an hour of waiting in
// any case (a speed or a time so far from the ordinary that its end would never come). The hour counts
// only frames in which time moves the thing: one that only the player's input moves waits for the input.
// Main thread only.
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
    // Only the player's input moves it now (a room steps it by a turn or a drag, or not at all until the
    // player starts it): a wait on it counts no time, so time alone never ends it.
    bool inputOnly = false;
};

class aPlayEndWait {
public:
    // The longest wait, in seconds.
    static constexpr double kLongestWait = 3600.0;

    // Whether the wait goes on, `dt` seconds after the last call (none counted when it is not a positive
    // number, or when only input moves the thing). The first call, and the first after an end or a Cancel, begins a wait at the run in progress.
    bool IsWaiting(const aPlayProgress& now, float dt)
    {
        if (!mBegun) {
            mBegun = true;
            mRunsAtBegin = now.runsEnded;
            mWaited = 0.0;
        } else if (dt > 0.0f && !now.inputOnly) {
            mWaited += dt;
        }
        const bool waiting = now.playing && now.advancing && now.runsEnded == mRunsAtBegin && mWaited < kLongestWait;
        if (!waiting) mBegun = false;
        return waiting;
    }
    // The next call begins a new wait.
    void Cancel() { mBegun = false; }

private:
    bool mBegun = false;
    uint32_t mRunsAtBegin = 0;
    double mWaited = 0.0;
};

} // namespace Qorv
