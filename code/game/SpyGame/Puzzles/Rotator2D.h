#pragma once
// CRotator2D: drives one value (an angle) from a start towards a target at a constant speed, or endlessly
// without a target, returning each frame's step for the owner to apply. Derived rotators replace Init,
// Update and Serialize; CRotator2DEx keeps its angles within one turn and takes the shorter way round.
// Main thread only.
#include <cstdint>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CRotator2D {
public:
    CRotator2D() = default;
    CRotator2D(const CRotator2D&) = default;
    CRotator2D& operator=(const CRotator2D&) = default;
    virtual ~CRotator2D() = default;

    // Stopped, current = from; both ends exactly 0 set endless (never cleared here).
    virtual void Init(float from, float to, float speed);
    // The step of this frame; 0 while stopped or for a frame time of 0. Stops on the update that passes the
    // target; a step that gets no nearer (a speed of 0, below 0 or NaN, or too small to move the value) or
    // one longer than the whole way ends the run on the target at once.
    virtual float Update(float dt);
    virtual void Start() { mRunning = true; }
    virtual void Stop() { mRunning = false; }
    virtual bool IsRunning() const { return mRunning; }
    // from, to, speed, current (4 bytes each), running, endless (1 byte each).
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    // The rotator in an unnamed child unit of the unit behind a version byte 0, through its virtual
    // Serialize (so derived rotators save their own form).
    static void SerializeChild(Qorv::aSerialize::aSerializeUnit& unit, CRotator2D& rotator);

    // An owner's angle turned by a step: angle + turn as floats while that is finite and within kFarAngle
    // (a thousand turns); beyond, the sum taken in double with `exactTurn` (the same turn computed in double)
    // and wrapped into one turn (−2π, 2π), so that steps of any size keep the angle finite, pointing the same way.
    static constexpr float kFarAngle = 6.2831855f * 1024.0f;
    static float AddTurn(float angle, float turn, double exactTurn);

    float GetFrom() const { return mFrom; }
    float GetTo() const { return mTo; }
    float GetSpeed() const { return mSpeed; }
    float GetCurrent() const { return mCurrent; }
    bool IsEndless() const { return mEndless; }

protected:
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mSpeed = 0.0f;
    float mCurrent = 0.0f;
    bool mRunning = false;
    bool mEndless = false;
};

// An angle turned within one turn [0, 2π]: the turn takes the shorter way round (through 0 when both ways
// are equal) and ends exactly on the target. The speed's sign is the direction.
class CRotator2DEx : public CRotator2D {
public:
    static constexpr float kTwoPi = 6.2831855f;

    // Both angles brought into [0, 2π]; stopped. A turn whose ends are equal ends at its first update.
    void Init(float from, float to, float speed) override;
    // A step that does not move the angle (a speed of 0 or NaN, or one too small for the float) or one of a
    // whole turn or more ends the turn at once: it returns the rest of the way, in the turn's direction.
    float Update(float dt) override;
    // One more unnamed child unit holding a byte 0 and the base rotator's fields.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;

    // The angle brought into [0, 2π] (2π itself stays).
    static float Wrap(float angle);

private:
    float Finish();
};
