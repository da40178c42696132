#pragma once
// A trajectory flattened into a polyline (Catmull-Rom spline, cubic Bezier or straight lines), measured,
// and walked along by distance with an optional stop at a control point. The walk can be kept in a
// saved game through SaveState / LoadState.
#include "qorv/gfx/a_trajectory.h"
#include "qorv/util/a_vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {

class aCurve : public aTrajectory {
public:
    // Results of Move.
    enum MoveResult : int { MOVE_MOVING = 0, MOVE_END = 1, MOVE_NOT_WALKING = 2, MOVE_STOP_POINT = 3 };

    aCurve() = default;
    aCurve(const aCurve&) = default;
    aCurve& operator=(const aCurve&) = default;
    ~aCurve() override = default;

    // ReadFile, then Rebuild; on failure the curve keeps its points and polyline.
    bool LoadFromFile(const std::wstring& path);
    void AddPoint(float x, float y);
    void Clear();
    void SetType(int type);
    // Flattens the control points again; stops a running walk.
    void Rebuild();

    // A walk needs a polyline of at least two vertices; otherwise the curve stays idle.
    void Start();
    // Walks the distance; a MoveResult.
    int Move(float distance);
    void GetPosition(float* x, float* y, float* angle) const;
    double GetDistance() const { return mDistance; }
    bool IsWalking() const { return mWalking; }

    double GetLength();
    // -1 when an index is out of range (a closed curve has one index more: its end) or j < i.
    double GetLengthBetween(int i, int j);
    bool SetStopAtControlPoint(int n);

    const std::vector<aVector2>& GetPolyline() const { return mPolyline; }

    // The walk state record: u32 T, the trajectory image (T bytes), i32 reserved 1, i32 reserved -1,
    // u8 walking, f32 x, f32 y, f64 angle, f64 segment length, f64 segment position, i32 segment,
    // i32 control index, i32 stop segment, f32 stop position. Size T + 61.
    uint32_t SaveState(uint8_t* buffer) const;
    // False (nothing changed) when the record's size does not match its trajectory image, a number in it
    // is not finite or the walking byte is neither 0 nor 1; otherwise the trajectory is read (whatever its own sizes say), rebuilt and the walk
    // restored.
    bool LoadState(const uint8_t* data, std::size_t size);

private:
    using PointFunction = aVector2 (*)(const aVector2 (&p)[4], float t);
    void Subdivide(PointFunction curve, const aVector2 (&p)[4], float a, float b, const aVector2& start,
                   const aVector2& end, int depth);
    void FlattenPiece(PointFunction curve, const aVector2 (&p)[4], float a, float b, const aVector2& end);
    int NextControl(int index) const;

    std::vector<aVector2> mPolyline;
    std::vector<double> mControlLengths;
    double mLength = 0.0;
    int32_t mReserved1 = 1;
    int32_t mReserved2 = -1;

    bool mWalking = false;
    aVector2 mPosition;
    double mAngle = 0.0;
    double mSegmentLength = 0.0;
    double mSegmentPos = 0.0;
    int32_t mSegment = -1;
    int32_t mControlIndex = 0;
    double mDistance = 0.0;
    int32_t mStopSegment = -1;
    float mStopPos = 0.0f;
};

} // namespace Qorv
