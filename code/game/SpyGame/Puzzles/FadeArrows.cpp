#include "game/SpyGame/Puzzles/FadeArrows.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Shell/QE_Settings.h"

#include <limits>

void CFadeArrows::SetArrow(CSpyItem* item)
{
    if (mArrow) mArrow->SetAlpha(0.0f, false);
    if (item) {
        mArrow = item;
        mArrow->SetAlpha(0.0f, false);
        QE_Settings::MOVE_ARROWS::Settings settings{1.0f / mFadeRate, mShowTime};
        QE_Settings::MOVE_ARROWS::GetSettings(settings);
        // A fade time of 0 or less would divide by zero (a NaN alpha at dt 0): such fades are instant.
        mFadeRate = settings.fadetime > 0.0f ? 1.0f / settings.fadetime : std::numeric_limits<float>::infinity();
        mShowTime = settings.showtime;
    }
    mState = FadeIn;
    mTimer = 0.0f;
    mActive = false;
}

// The alpha change of this frame; an instant fade covers the whole range whatever dt is.
float CFadeArrows::FadeStep(float dt) const
{
    return mFadeRate == std::numeric_limits<float>::infinity() ? 1.0f : mFadeRate * dt;
}

void CFadeArrows::Update(float dt, bool hide)
{
    if (!mArrow) return;
    float alpha = mArrow->GetAlpha();
    if (!mActive) mActive = !hide;
    if (mActive) {
        switch (mState) {
        case FadeIn:
            if (alpha < 1.0f) alpha += FadeStep(dt);
            if (alpha >= 1.0f) {
                alpha = 1.0f;
                mState = Shown;
            }
            break;
        case Shown:
            mTimer += dt;
            if (mTimer > mShowTime && hide) {
                mState = FadeOut;
                mTimer = 0.0f;
            }
            break;
        case FadeOut:
            // An alpha already at 0 (set from outside) ends the fade-out rather than leaving it stuck.
            if (!hide && alpha > 0.0f) {
                mState = FadeIn;
                break;
            }
            if (alpha > 0.0f) alpha -= FadeStep(dt);
            if (alpha <= 0.0f) {
                alpha = 0.0f;
                mState = FadeIn;
                mActive = false;
            }
            break;
        }
    }
    mArrow->SetAlpha(alpha, false);
}
