#pragma once
// CItemFader: fades one scene item in along an exponential ease-in curve, keeps it shown while its owner
// wants it (and at least the "showtime" of "Move_Arrows"), then fades it out the same curve backwards.
// A value type embedded in its owner; the item is borrowed. Main thread only.
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;

class CItemFader {
public:
    enum State : std::int32_t { FadingIn = 0, Shown = 1, FadingOut = 2, Hidden = 3 };

    CItemFader();

    // Stores and hides the item and reads the durations; state, time and active flag stay.
    void Attach(CSpyItem* item);
    // Wants the item shown: a fade-out reverses where it stands, a hidden fader starts at time 0.
    void FadeIn();
    // The owner no longer wants the item; the fade-out starts once the hold time has passed.
    void ClearActive() { m_active = false; }
    // Advances by the frame time; frozen while the item is hidden by anything else.
    void Update(float dt);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    std::int32_t GetState() const { return m_state; }
    float GetTime() const { return m_time; }
    bool IsActive() const { return m_active; }
    CSpyItem* GetItem() const { return m_item; }
    // The alpha of the current state: the curve at the fade time while fading, full when shown, 0 hidden.
    float GetAlpha();

private:
    float Fraction() const;
    void ApplyAlpha();

    CSpyItem* m_item = nullptr;
    Qorv::Math::aInterpolator<float, 0> m_curve;
    bool m_active = false;
    float m_time = 0.0f;
    std::int32_t m_state = Hidden;
    float m_duration = 1.0f;
    float m_hold = 0.0f;
};
