#pragma once
// The drag-rotation control that puzzle rooms embed: turns mouse dragging around a centre into angle
// steps, accumulated into a value kept between 0 and a maximum. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>

class CRotator {
public:
    CRotator() = default;
    virtual ~CRotator() = default;
    CRotator(const CRotator&) = default;
    CRotator& operator=(const CRotator&) = default;

    // Centre, dead-zone radius (rooms pass small values such as 5), maximum (held absolute, 0 for no
    // limit), value (held absolute) and the owning room's mode number.
    virtual void Init(float centreX, float centreY, float deadRadius, float maximum, float value, int32_t mode);

    // One step of turning by the cursor: turns `angle` (radians, kept within 0..2π) and the value by the
    // cursor's movement around the centre; the step applied, 0 when clamped or inside the dead zone.
    // Built with the room effect helpers.
    virtual float StepDragAngle(float& angle, const Qorv::aVector2& position);
    // The same with the cursor as integers or as floats.
    virtual float Step(float& angle, int32_t x, int32_t y);
    virtual float Step(float& angle, float x, float y);

protected:
    Qorv::aVector2 m_center;
    float m_deadRadius = 0.0f;
    Qorv::aVector2 m_lastPos;
    float m_maxValue = 0.0f; // absolute; 0 means no limit
    float m_value = 0.0f;    // 0 to the maximum
    float m_scale = 1.0f;
    int32_t m_mode = 0; // the owning room's
};
