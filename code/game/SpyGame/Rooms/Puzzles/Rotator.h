#pragma once
// The drag-rotation control that puzzle rooms embed: turns mouse dragging around a centre into angle
// steps, accumulated into a value kept between 0 and a maximum, and carries the turned item's angle along.
// It draws nothing and knows no items. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CRotator {
public:
    CRotator() = default;
    virtual ~CRotator() = default;
    CRotator(const CRotator&) = default;
    CRotator& operator=(const CRotator&) = default;

    // Centre, dead-zone radius (rooms pass small values such as 5), maximum (held absolute, 0 for no
    // limit), value (held absolute) and the owning room's mode number. Scale and last position stay.
    virtual void Init(float centreX, float centreY, float deadRadius, float maximum, float value, int32_t mode);
    virtual void Init(const Qorv::aVector2& centre, float deadRadius, float maximum, float value, int32_t mode);
    virtual void SetCenter(float x, float y) { m_center = Qorv::aVector2(x, y); }
    virtual void SetCenter(const Qorv::aVector2& centre) { m_center = centre; }
    virtual void GetCenter(float* x, float* y) const;
    virtual const Qorv::aVector2& GetCenter() const { return m_center; }
    virtual void SetDeadRadius(float radius) { m_deadRadius = radius; }
    virtual float GetDeadRadius() const { return m_deadRadius; }
    // Held absolute; 0 lifts the limit.
    virtual void SetMaxValue(float maximum);
    virtual float GetMaxValue() const { return m_maxValue; }
    // Held absolute, not clamped.
    virtual void SetValue(float value);
    virtual float GetValue() const { return m_value; }
    // value / maximum; meaningless without a maximum.
    virtual float GetRatio() const { return m_value * m_inverseMax; }
    // The ratio clamped to [0, 1] sets the value; returns the new value.
    virtual float SetRatio(float ratio);
    virtual void SetLastPos(int32_t x, int32_t y);
    virtual void SetLastPos(float x, float y) { m_lastPos = Qorv::aVector2(x, y); }
    virtual void SetLastPos(const Qorv::aVector2& position) { m_lastPos = position; }
    // Each coordinate truncated toward zero.
    virtual void GetLastPos(int32_t* x, int32_t* y) const;
    virtual void GetLastPos(float* x, float* y) const;
    virtual const Qorv::aVector2& GetLastPos() const { return m_lastPos; }
    virtual void SetMode(int32_t mode) { m_mode = mode; }
    // A negative scale reverses the direction.
    virtual void SetScale(float scale) { m_scale = scale; }
    virtual float GetScale() const { return m_scale; }

    // One step of turning by the cursor: turns `angle` (radians, kept within 0..2π) and the value by the
    // cursor's movement around the centre (counter-clockwise on the screen is positive); the step applied,
    // 0 when clamped or inside the dead zone.
    virtual float StepDragAngle(float& angle, const Qorv::aVector2& position);
    // The same with the cursor as integers or as floats.
    virtual float Step(float& angle, int32_t x, int32_t y);
    virtual float Step(float& angle, float x, float y);

    int32_t GetMode() const { return m_mode; }

    // The control in an unnamed child unit behind a version byte: ten floats (centre, dead radius, last
    // position, two reserved, maximum, its inverse, value), the mode's low byte and the scale.
    static void SerializeUnit(Qorv::aSerialize::aSerializeUnit& unit, CRotator& control);
    void SerializeFields(Qorv::aSerialize::aSerializeUnit& unit);

protected:
    Qorv::aVector2 m_center;
    float m_deadRadius = 0.0f;
    Qorv::aVector2 m_lastPos;
    float m_reserved[2] = {0.0f, 0.0f};
    float m_maxValue = 0.0f; // absolute; 0 means no limit
    float m_inverseMax = 0.0f;
    float m_value = 0.0f;    // 0 to the maximum
    int32_t m_mode = 0;      // the owning room's
    float m_scale = 1.0f;
};
