#pragma once
// A sprite that steps through its frames by time: forwards or backwards, once, in a loop or back and
// forth. Idle after construction until Restart.
#include "qorv/gfx/a_sprite.h"

#include <cstdint>

namespace Qorv {

class aAnim : public aSprite {
public:
    // Playback flags.
    enum : uint32_t { FLAG_LOOP = 1, FLAG_BACKWARDS = 2, FLAG_PINGPONG = 4 };

    aAnim() = default;
    ~aAnim() override = default;

    // Starts from the current frame with mInitFlags.
    void Restart();
    // Seconds per tick; a value not above 0 raises a soft assertion and is refused.
    void setFrameTime(float t);
    float GetFrameTime() const { return mFrameTime; }
    bool IsFinished() const { return mFinished; }
    uint32_t GetFlags() const { return mFlags; }
    void Update(float dt);

    // Playback flags that Restart copies; owners write them before Restart.
    uint32_t mInitFlags = FLAG_LOOP;

private:
    bool mFinished = true;
    float mFrameTime = 0.025f;
    float mTime = 0.0f;
    uint32_t mFlags = 0;
};

} // namespace Qorv
