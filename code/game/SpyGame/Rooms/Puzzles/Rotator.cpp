#include "game/SpyGame/Rooms/Puzzles/Rotator.h"

#include <cmath>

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
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

} // namespace

void CRotator::Init(float centreX, float centreY, float deadRadius, float maximum, float value, int32_t mode)
{
    m_center = Qorv::aVector2(centreX, centreY);
    m_deadRadius = deadRadius;
    m_maxValue = std::fabs(maximum);
    m_mode = mode;
    m_value = std::fabs(value);
}

float CRotator::StepDragAngle(float& angle, const Qorv::aVector2& position)
{
    if ((position - m_center).Length() <= m_deadRadius) {
        m_lastPos = position;
        return 0.0f;
    }
    const float current = PolarAngle(m_center - position);
    const float last = PolarAngle(m_center - m_lastPos);
    float step = (last - current) * m_scale;
    // Crossing the ray of angle 0 takes the shorter way round.
    if (std::fabs(step) > kPi) step += step > 0.0f ? -kTwoPi : kTwoPi;

    bool clamped = false;
    const float next = m_value + step;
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
