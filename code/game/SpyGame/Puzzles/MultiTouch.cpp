#include "game/SpyGame/Puzzles/MultiTouch.h"

#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

CMultiTouch::CMultiTouch() : mPoints(kPoints), mReserved(kPoints, 0) {}

CMultiTouch::~CMultiTouch() = default;

void CMultiTouch::Reset()
{
    mTouching = false;
    mPointCount = kPoints;
    mPoints.assign(kPoints, CTouchPoint{});
}

std::int32_t CMultiTouch::GetPointCount() const
{
    return std::clamp(mPointCount, 0, static_cast<std::int32_t>(mPoints.size()));
}

void CMultiTouch::Update(const Qorv::aVector2& offset)
{
    mSpacingX = -20.0f;
    mSpacingY = -14.0f;
    if (!mInput) return;
    const std::int32_t button = mInput->GetMouseButtonState(0);
    if (button == Qorv::aInputServer::STATE_RELEASED) {
        std::fill(mPoints.begin(), mPoints.end(), CTouchPoint{});
        mTouching = false;
    }
    if (button == Qorv::aInputServer::STATE_PRESSED) mTouching = true;
    if (!mTouching || mPoints.empty()) return;
    std::int32_t mx = 0;
    std::int32_t my = 0;
    mInput->GetMousePos(mx, my);
    CTouchPoint& first = mPoints[0];
    // The offset comes from the room's data: not a number is 0, and one beyond any screen is cut to 16 bits,
    // so the point stays an int.
    first.x = mx + Qorv::Math::SaturatingCast<std::int16_t>(offset.x + 0.5f);
    first.y = my + Qorv::Math::SaturatingCast<std::int16_t>(offset.y + 0.5f);
    for (std::int32_t j = 1; j < GetPointCount(); ++j) {
        CTouchPoint& point = mPoints[static_cast<std::size_t>(j)];
        point.x = static_cast<std::int32_t>(mSpacingX * static_cast<float>(j)) + first.x;
        point.y = static_cast<std::int32_t>(mSpacingY * static_cast<float>(j)) + first.y;
    }
}

// The stored point count is kept for the file's sake; GetPointCount never reaches past the vector. The
// owner keeps a record per point for six points, so a save with more does not fit.
void CMultiTouch::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    std::vector<CTouchPoint> points = mPoints;
    SerializeVector(unit, points, [](aSerializeUnit& u, CTouchPoint& point) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializeFourBytes(child, point.x);
            SerializeFourBytes(child, point.y);
        });
    });
    SavedPartCheck(unit, nullptr, L"CMultiTouch::Serialize")
        .Count(static_cast<std::int64_t>(points.size()), kPoints, L"brush points");
    mPoints = std::move(points);
    SerializeRawVector(unit, mReserved);
    SerializeFourBytes(unit, mPointCount);
    SerializePuzzleFlag(unit, mTouching);
}
