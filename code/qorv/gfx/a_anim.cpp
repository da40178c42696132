#include "qorv/gfx/a_anim.h"

#include "qorv/log/a_log.h"

#include <cmath>

namespace Qorv {

void aAnim::Restart()
{
    mTime = 0.0f;
    mFlags = mInitFlags;
    mFinished = false;
}

void aAnim::setFrameTime(float t)
{
    if (!(t > 0.0f)) {
        // The check sits in the header, which is included through its folder: the location keeps it.
        Log::LogError(L"Qorv::aAnim::setFrameTime: t>0 (gfx/a_anim.h, line 36)");
        return; // a tick of no time would never end the stepping loop
    }
    mFrameTime = t;
}

void aAnim::Update(float dt)
{
    // A time step that is not a number or infinite would stay in mTime for good: it is ignored.
    if (mFinished || !std::isfinite(dt))
        return;
    mTime += dt;
    while (mFrameTime <= mTime) {
        const float left = mTime - mFrameTime;
        if (left == mTime) { // the tick is too small to count against the time: stop rather than spin
            mTime = 0.0f;
            return;
        }
        mTime = left;
        const bool backwards = (mFlags & FLAG_BACKWARDS) != 0;
        const bool atEnd = (backwards ? IsFirstFrame() : IsLastFrame()) && GetHoldCount() == 1;
        if (atEnd && (mFlags & FLAG_PINGPONG)) {
            mFlags ^= FLAG_BACKWARDS;
            if (!(mFlags & FLAG_LOOP))
                mFlags &= ~FLAG_PINGPONG;
            continue;
        }
        if (atEnd && !(mFlags & FLAG_LOOP)) {
            mFinished = true;
            return;
        }
        if (backwards)
            PrevFrame();
        else
            NextFrame();
    }
}

} // namespace Qorv
