/*
 * Drives one item's visibility and alpha from a small state machine with a single time counter
 * that each state uses in its own way. The counter climbs to the fade duration, restarts at 0 for
 * the hold, then runs down from the duration to 0. Update does nothing until Attach has supplied
 * an item and FadeIn has made it visible. The saved record holds the item, flag, state and time,
 * while the durations come from the settings through Attach.
 */
#include "game/SpyGame/Puzzles/ItemFader.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"

#include <algorithm>

namespace {

// Below the minimum gives the minimum, else at most the maximum: defined also when a negative "fadetime" or
// "showtime" puts the maximum below the minimum (std::clamp is not).
float ClampTime(float value, float minimum, float maximum)
{
    return value < minimum ? minimum : std::min(value, maximum);
}

} // namespace

CItemFader::CItemFader() : m_curve(Qorv::Math::IT_EXP_IN, 1.0f, 0.0f, 1.0f) {}

void CItemFader::Attach(CSpyItem* item)
{
    m_item = item;
    if (m_item) m_item->SetVisible(false);
    QE_Settings::MOVE_ARROWS::Settings settings{m_duration, m_hold};
    QE_Settings::MOVE_ARROWS::GetSettings(settings);
    m_duration = settings.fadetime;
    m_hold = settings.showtime;
}

void CItemFader::FadeIn()
{
    m_active = true;
    if (m_state == FadingOut) {
        // The time is kept: a fade-out with 0.3 left of a duration of 1.0 climbs again from 0.3
        // without a jump.
        m_state = FadingIn;
    } else if (m_state == Hidden) {
        m_state = FadingIn;
        m_time = 0.0f;
    }
    if (!m_item) return;
    m_item->SetVisible(true);
    Update(0.0f);
}

// A zero or negative duration counts as finished, which also avoids the division.
float CItemFader::Fraction() const { return m_duration > 0.0f ? m_time / m_duration : 1.0f; }

float CItemFader::GetAlpha()
{
    const float t = m_state == Shown ? 1.0f : m_state == Hidden ? 0.0f : std::clamp(Fraction(), 0.0f, 1.0f);
    return m_curve.Evaluate(t);
}

void CItemFader::ApplyAlpha() { m_item->SetAlpha(m_curve.Evaluate(std::clamp(Fraction(), 0.0f, 1.0f)), false); }

void CItemFader::Update(float dt)
{
    if (!m_item || !m_item->IsVisible()) return;
    switch (m_state) {
    case FadingIn:
        m_time = ClampTime(m_time + dt, 0.0f, m_duration);
        ApplyAlpha();
        // The exact comparison works because the clamp puts the time on the duration itself, so
        // the quotient is exactly 1.
        if (Fraction() == 1.0f) {
            m_state = Shown;
            m_time = 0.0f;
        }
        break;
    case Shown: {
        m_time = ClampTime(m_time + dt, 0.0f, m_hold);
        const float t = m_hold > 0.0f ? m_time / m_hold : 1.0f;
        // While the owner still wants the item, the time just rests at the hold limit.
        if (t == 1.0f && !m_active) {
            m_state = FadingOut;
            m_time = m_duration;
        }
        break;
    }
    case FadingOut:
        m_time = ClampTime(m_time - dt, 0.0f, m_duration);
        ApplyAlpha();
        if (m_time <= 0.0f) {
            m_state = Hidden;
            m_item->SetVisible(false);
        }
        break;
    default:
        break;
    }
}

void CItemFader::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](Qorv::aSerialize::aSerializeUnit& child) {
        SerializeSpyItemRef(child, m_item);
        SerializePuzzleFlag(child, m_active);
        SerializeFourBytes(child, m_state);
        SerializeFourBytes(child, m_time);
    });
    // A damaged save's state out of range hides the item rather than leaving the fader stuck.
    if (m_state < FadingIn || m_state > Hidden) m_state = Hidden;
}
