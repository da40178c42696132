#pragma once
// CFadeArrows: one hint arrow of a puzzle room. The room binds one of its scene items at reset and drives it
// once a frame; the arrow fades in when the room stops hiding it, stays fully shown at least "showtime"
// seconds and fades out once the room hides it again. The fade level is the item's own alpha, read and
// written back every frame; the item belongs to the room. Timings: [Move_Arrows] "fadetime" and "showtime"
// of the game settings. Held by value; main thread only.
class CSpyItem;

class CFadeArrows {
public:
    enum State : int { FadeIn = 0, Shown = 1, FadeOut = 2 };

    CFadeArrows() = default;
    virtual ~CFadeArrows() = default;

    // Hides the arrow bound so far; a non-null item becomes the arrow at alpha 0 and the timings are read.
    // Either way the cycle starts over (fade-in, inactive). A null item keeps the binding.
    virtual void SetArrow(CSpyItem* item);
    virtual CSpyItem* GetArrow() const { return mArrow; }
    // One frame; hide is true while the room does not want the arrow. A begun fade-in always completes.
    virtual void Update(float dt, bool hide);

    State GetState() const { return mState; }
    bool IsActive() const { return mActive; }
    // Alpha per second; infinite for a fade time of 0 or less (the fades take one frame).
    float GetFadeRate() const { return mFadeRate; }
    float GetShowTime() const { return mShowTime; }

private:
    float FadeStep(float dt) const;

    CSpyItem* mArrow = nullptr;
    float mFadeRate = 1.0f;
    float mShowTime = 0.0f;
    bool mActive = false;
    State mState = FadeIn;
    float mTimer = 0.0f;
};
