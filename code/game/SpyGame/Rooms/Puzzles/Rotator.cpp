/*
 * Turns successive cursor positions around a centre into signed angle steps and adds them to a
 * value and to the caller's angle. Both Step overloads feed StepDragAngle, which compares the new
 * position with the stored last one, so a drag has to begin with SetLastPos or its first step is
 * measured from an old point. SetMaxValue sets the limit that the value is held to while dragging,
 * and SerializeUnit saves the control's fields through SerializeFields.
 */
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"

#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

float PolarAngle(const Qorv::aVector2& v)
{
    Qorv::aVector2 polar;
    v.CartesianToPolar(polar);
    return polar.y;
}

// Into [0, 2π); fmod rather than a subtraction loop, so a huge or non-finite angle cannot hang the frame.
float WrapAngle(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f) angle += kTwoPi;
    // A tiny negative angle such as -1e-9 plus 2π rounds to 2π itself in a float; this second test
    // brings it to 0 and keeps the upper end excluded.
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

} // namespace

void CRotator::Init(float centreX, float centreY, float deadRadius, float maximum, float value, int32_t mode)
{
    Init(Qorv::aVector2(centreX, centreY), deadRadius, maximum, value, mode);
}

void CRotator::Init(const Qorv::aVector2& centre, float deadRadius, float maximum, float value, int32_t mode)
{
    m_center = centre;
    m_deadRadius = deadRadius;
    SetMaxValue(maximum);
    m_mode = mode;
    SetValue(value);
}

void CRotator::GetCenter(float* x, float* y) const
{
    if (x) *x = m_center.x;
    if (y) *y = m_center.y;
}

void CRotator::SetMaxValue(float maximum)
{
    m_maxValue = std::fabs(maximum);
    // Without a maximum the inverse is infinite, so GetRatio gives infinity, or NaN for a value of
    // 0.
    m_inverseMax = m_maxValue != 0.0f ? 1.0f / m_maxValue : std::numeric_limits<float>::infinity();
}

void CRotator::SetValue(float value)
{
    m_value = std::fabs(value);
}

float CRotator::SetRatio(float ratio)
{
    ratio = ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
    m_value = ratio * m_maxValue;
    return m_value;
}

void CRotator::SetLastPos(int32_t x, int32_t y)
{
    m_lastPos = Qorv::aVector2(static_cast<float>(x), static_cast<float>(y));
}

void CRotator::GetLastPos(int32_t* x, int32_t* y) const
{
    // The last position may come from a save.
    if (x) *x = Qorv::Math::SaturatingCast<int32_t>(m_lastPos.x);
    if (y) *y = Qorv::Math::SaturatingCast<int32_t>(m_lastPos.y);
}

void CRotator::GetLastPos(float* x, float* y) const
{
    if (x) *x = m_lastPos.x;
    if (y) *y = m_lastPos.y;
}

float CRotator::StepDragAngle(float& angle, const Qorv::aVector2& position)
{
    // The last position follows the cursor inside the dead zone too, so the first step outside
    // starts from the latest point and not from where the cursor came in.
    if ((position - m_center).Length() <= m_deadRadius) {
        m_lastPos = position;
        return 0.0f;
    }
    const float current = PolarAngle(m_center - position);
    const float last = PolarAngle(m_center - m_lastPos);
    // With the last angle 0.1 and the current one 6.2 at scale 1 the raw step is -6.1; the
    // correction below adds 2π and leaves about 0.18.
    float step = (last - current) * m_scale;
    // Crossing the ray of angle 0 takes the shorter way round.
    if (std::fabs(step) > kPi) step += step > 0.0f ? -kTwoPi : kTwoPi;

    bool clamped = false;
    const float next = m_value + step;
    // The step is cut to what was left: with maximum 6, value 5.9 and step 0.3 the angle still
    // turns by 0.1, while the return value is 0.
    if (m_maxValue != 0.0f && next > m_maxValue) {
        step = m_maxValue - m_value;
        m_value = m_maxValue;
        clamped = true;
    } else if (m_maxValue != 0.0f && next < 0.0f) {
        step = -m_value;
        m_value = 0.0f;
        clamped = true;
    } else {
        m_value = next;
    }

    angle = WrapAngle(angle + step);
    m_lastPos = position;
    return clamped ? 0.0f : step;
}

float CRotator::Step(float& angle, int32_t x, int32_t y)
{
    return StepDragAngle(angle, Qorv::aVector2(static_cast<float>(x), static_cast<float>(y)));
}

float CRotator::Step(float& angle, float x, float y)
{
    return StepDragAngle(angle, Qorv::aVector2(x, y));
}

void CRotator::SerializeUnit(Qorv::aSerialize::aSerializeUnit& unit, CRotator& control)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&control](Qorv::aSerialize::aSerializeUnit& child) {
        control.SerializeFields(child);
    });
}

void CRotator::SerializeFields(Qorv::aSerialize::aSerializeUnit& unit)
{
    float* const floats[] = {&m_center.x, &m_center.y,  &m_deadRadius, &m_lastPos.x,   &m_lastPos.y,
                             &m_reserved[0], &m_reserved[1], &m_maxValue};
    for (float* field : floats)
        Qorv::aSerialize::SerializeFloat(unit, *field);
    // A rotator without a maximum (the screw-top's) saves an infinite inverse: only +infinity is kept.
    unit.SerializeBytes(&m_inverseMax, 4);
    if (unit.IsReading() && (std::isnan(m_inverseMax) || m_inverseMax == -std::numeric_limits<float>::infinity()))
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
    Qorv::aSerialize::SerializeFloat(unit, m_value);
    // Only the low byte of the mode is kept.
    std::uint8_t mode = static_cast<std::uint8_t>(m_mode & 0xFF);
    unit.SerializeBytes(&mode, 1);
    // The upper 24 bits stay as they were: a mode of 0x102 read with a saved byte of 5 becomes
    // 0x105.
    m_mode = static_cast<int32_t>((static_cast<std::uint32_t>(m_mode) & ~0xFFu) | mode);
    Qorv::aSerialize::SerializeFloat(unit, m_scale);
}
