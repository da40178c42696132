#pragma once
// CMultiTouch: the brush of the leaf room as six contact points in a row. While the left button is down
// point 0 follows the mouse plus an offset and the others trail up and to the left at fixed steps; the
// owner reads the points and the touching flag directly. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <vector>

namespace Qorv {
class aInputServer;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CMultiTouch {
public:
    static constexpr std::int32_t kPoints = 6;

    struct CTouchPoint {
        std::int32_t x = -1;
        std::int32_t y = -1;
        bool operator==(const CTouchPoint&) const = default;
    };

    CMultiTouch();
    virtual ~CMultiTouch();
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    void BindInputServer(const Qorv::aInputServer* input) { mInput = input; }
    // Once or twice a frame: a press starts touching, a release clears the points; while touching the
    // points follow the mouse.
    void Update(const Qorv::aVector2& offset);
    // Not touching; the points keep their places ((-1, -1) for all after Reset).
    void StopTouching() { mTouching = false; }
    void Reset();

    bool IsTouching() const { return mTouching; }
    // The points in use: never more than the vector holds.
    std::int32_t GetPointCount() const;
    const CTouchPoint& GetPoint(std::int32_t index) const { return mPoints[static_cast<std::size_t>(index)]; }

private:
    std::vector<CTouchPoint> mPoints;
    std::vector<std::int32_t> mReserved;
    std::int32_t mPointCount = kPoints;
    bool mTouching = false;
    float mSpacingX = -20.0f;
    float mSpacingY = -14.0f;
    const Qorv::aInputServer* mInput = nullptr;
};
