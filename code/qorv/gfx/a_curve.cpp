/*
 * Turns control points into a polyline, then measures that polyline and walks along it by
 * distance. The editing methods here end in Rebuild, which stops the walk, drops the cached length
 * and flattens curved pieces by recursive halving. Control points that the curve passes through
 * land on the polyline bit for bit, because GetLength, SetStopAtControlPoint and Move find them
 * again by exact comparison. Start resets the walk, a stop may then be set, and Move is called
 * repeatedly until it reports the end.
 */
#include "qorv/gfx/a_curve.h"


#include <cmath>
#include <cstring>

namespace Qorv {

namespace {

// Subdivision stops here even when a piece is not yet flat.
constexpr int kMaxDepth = 16;
// Beyond this many vertices pieces are no longer subdivided (each still ends on its end point), so a
// file of huge or wild points cannot make a polyline far larger than itself.
constexpr std::size_t kMaxSubdividedVertices = 1u << 16;

// The four weights add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
aVector2 Bezier(const aVector2 (&p)[4], float t)
{
    const float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * t * u * u) + p[2] * (3.0f * t * t * u) + p[3] * (t * t * t);
}

// Runs from p[1] at t = 0 to p[2] at t = 1; p[0] and p[3] only bend it. At t = 0.5 the weights are
// -1/16, 9/16, 9/16 and -1/16.
aVector2 CatmullRom(const aVector2 (&p)[4], float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const aVector2 r = p[1] * 2.0f + (p[2] - p[0]) * t + (p[0] * 2.0f - p[1] * 5.0f + p[2] * 4.0f - p[3]) * t2 +
                       (p[1] * 3.0f - p[0] - p[2] * 3.0f + p[3]) * t3;
    return r * 0.5f;
}

double SegmentLength(const aVector2& a, const aVector2& b)
{
    // Widened before subtracting, so the difference is not rounded to float.
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double SegmentAngle(const aVector2& a, const aVector2& b)
{
    return std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x);
}

// Copies raw bytes because the one-byte walking flag leaves the later fields unaligned. The type
// of the argument sets the width in the record, so changing a member's type changes the format.
template <class T>
void Put(uint8_t*& p, const T& value)
{
    std::memcpy(p, &value, sizeof value);
    p += sizeof value;
}

template <class T>
void Get(const uint8_t*& p, T& value)
{
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
}

} // namespace

bool aCurve::LoadFromFile(const std::wstring& path)
{
    // A failed read returns before Rebuild, so a running walk goes on undisturbed.
    if (!ReadFile(path))
        return false;
    Rebuild();
    return true;
}

void aCurve::AddPoint(float x, float y)
{
    AddControlPoint(x, y);
    Rebuild();
}

void aCurve::Clear()
{
    ClearControlPoints();
    Rebuild();
}

void aCurve::SetType(int type)
{
    SetTypeIfEmpty(type);
    Rebuild();
}

// Appends the curve between parameters a and b, without its start point, which is already on the
// polyline. The left half recurses first, so vertices come out in walking order.
void aCurve::Subdivide(PointFunction curve, const aVector2 (&p)[4], float a, float b, const aVector2& start,
                       const aVector2& end, int depth)
{
    const float m = (a + b) * 0.5f;
    const aVector2 mid = curve(p, m);
    // Equal ends must count as flat here, since the test below divides by the squared chord
    // length.
    bool flat = start == end || depth >= kMaxDepth || mPolyline.size() >= kMaxSubdividedVertices;
    if (!flat) {
        const double ex = static_cast<double>(end.x) - start.x;
        const double ey = static_cast<double>(end.y) - start.y;
        const double mx = static_cast<double>(mid.x) - start.x;
        const double my = static_cast<double>(mid.y) - start.y;
        // The cross product over the chord length is the midpoint's distance from the chord,
        // compared squared with half a unit. Chord (0,0) to (10,0) with midpoint (5,1) gives 100 /
        // 100 = 1, so it splits; midpoint (5,0.4) gives 16 / 100 = 0.16 and is flat.
        const double cross = mx * ey - my * ex;
        // A distance that is not a number (points that are not finite) counts as flat.
        flat = !(cross * cross / (ex * ex + ey * ey) >= 0.25);
    }
    if (flat) {
        mPolyline.push_back(end);
        return;
    }
    Subdivide(curve, p, a, m, start, mid, depth + 1);
    Subdivide(curve, p, m, b, mid, end, depth + 1);
}

void aCurve::FlattenPiece(PointFunction curve, const aVector2 (&p)[4], float a, float b, const aVector2& end)
{
    // Starts at the last vertex, so the caller must have pushed the curve's first point.
    Subdivide(curve, p, a, b, mPolyline.back(), end, 0);
}

void aCurve::Rebuild()
{
    // Zero makes the next GetLength measure again.
    mLength = 0.0;
    mWalking = false;
    mPolyline.clear();
    // The polyline stays empty, which keeps Start from beginning a walk.
    if (mPoints.size() < 2)
        return;

    std::vector<aVector2> work;
    // Three more is the most that is added below, by a closed spline.
    work.reserve(mPoints.size() + 3);
    const auto at = [this](std::size_t i) { return aVector2(mPoints[i].x, mPoints[i].y); };

    switch (mType) {
    case TYPE_LINES:
        for (std::size_t i = 0; i < mPoints.size(); ++i)
            mPolyline.push_back(at(i));
        if (IsClosed())
            mPolyline.push_back(at(0));
        break;
    case TYPE_BEZIER: {
        for (std::size_t i = 0; i < mPoints.size(); ++i)
            work.push_back(at(i));
        // The first point serves as the last anchor: six points closed give seven entries and so
        // two full groups.
        if (IsClosed())
            work.push_back(at(0));
        mPolyline.push_back(work[0]);
        // Anchor, handle, handle, anchor: points that do not complete a group are left out.
        for (std::size_t a = 0; a + 3 < work.size(); a += 3) {
            const aVector2 p[4] = {work[a], work[a + 1], work[a + 2], work[a + 3]};
            // The piece is cut into quarters before any flatness test. A symmetric S has its
            // middle exactly on the chord and would otherwise pass as flat after one look.
            FlattenPiece(Bezier, p, 0.0f, 0.25f, Bezier(p, 0.25f));
            FlattenPiece(Bezier, p, 0.25f, 0.5f, Bezier(p, 0.5f));
            FlattenPiece(Bezier, p, 0.5f, 0.75f, Bezier(p, 0.75f));
            // Ends on the stored anchor instead of an evaluated point, so rounding cannot spoil
            // the exact comparison.
            FlattenPiece(Bezier, p, 0.75f, 1.0f, p[3]);
        }
        break;
    }
    case TYPE_CATMULL_ROM: {
        const std::size_t count = mPoints.size();
        if (IsClosed()) {
            // Neighbours wrap around: points A, B, C become C, A, B, C, A, B, whose three windows
            // draw A to B, B to C and C to A.
            work.push_back(at(count - 1));
            for (std::size_t i = 0; i < count; ++i)
                work.push_back(at(i));
            work.push_back(at(0));
            work.push_back(at(1));
        } else {
            // An open spline has no outer neighbours, so its end points are doubled: A, B, C
            // become A, A, B, C, C, giving two segments.
            work.push_back(at(0));
            for (std::size_t i = 0; i < count; ++i)
                work.push_back(at(i));
            work.push_back(at(count - 1));
        }
        mPolyline.push_back(work[1]);
        for (std::size_t i = 0; i + 3 < work.size(); ++i) {
            const aVector2 p[4] = {work[i], work[i + 1], work[i + 2], work[i + 3]};
            // The segment ends exactly on its control point, so measuring can find it.
            FlattenPiece(CatmullRom, p, 0.0f, 0.5f, CatmullRom(p, 0.5f));
            FlattenPiece(CatmullRom, p, 0.5f, 1.0f, p[2]);
        }
        break;
    }
    default:
        break;
    }
}

int aCurve::NextControl(int index) const
{
    const int next = index + 1;
    return next >= static_cast<int>(mPoints.size()) ? 0 : next;
}

// Sums the segments once and notes the running length at each control point on the way. The result
// is cached until Rebuild; a length of 0 is measured anew on each call.
double aCurve::GetLength()
{
    if (mLength != 0.0)
        return mLength;
    if (mPolyline.size() < 2)
        return 0.0;
    const std::size_t count = mPoints.size();
    // One entry more than there are points: the last holds the full way round a closed curve.
    mControlLengths.assign(count + 1, 0.0);
    double length = 0.0;
    std::size_t match = 1;
    bool matching = count > 1;
    for (std::size_t v = 1; v < mPolyline.size(); ++v) {
        length += SegmentLength(mPolyline[v - 1], mPolyline[v]);
        if (!matching)
            continue;
        const aVector2& vertex = mPolyline[v];
        // Points are sought in order, one at a time. Lines through (0,0), (3,4) and (3,10) record
        // 0, 5 and 11.
        if (vertex.x != mPoints[match].x || vertex.y != mPoints[match].y)
            continue;
        if (match == 0) {
            mControlLengths[count] = length;
            matching = false;
            continue;
        }
        mControlLengths[match] = length;
        if (++match == count) {
            // After the last point, a closed curve still has to meet point 0 again for its final
            // entry.
            match = 0;
            matching = IsClosed();
        }
    }
    mLength = length;
    return mLength;
}

double aCurve::GetLengthBetween(int i, int j)
{
    const int limit = static_cast<int>(mPoints.size()) + (IsClosed() ? 1 : 0);
    if (i < 0 || j < 0 || i >= limit || j >= limit || j < i)
        return -1.0;
    // Called to fill mControlLengths; the returned length is not needed.
    GetLength();
    if (static_cast<std::size_t>(j) >= mControlLengths.size())
        return -1.0;
    return mControlLengths[j] - mControlLengths[i];
}

// Call it after Start, which clears the stop. The search begins with point 1, so index 0 gives
// false.
bool aCurve::SetStopAtControlPoint(int n)
{
    if (n < 0 || n >= static_cast<int>(mPoints.size()))
        return false;
    std::size_t match = 1;
    for (std::size_t v = 0; v < mPolyline.size() && match < mPoints.size(); ++v) {
        const aVector2& vertex = mPolyline[v];
        if (vertex.x != mPoints[match].x || vertex.y != mPoints[match].y)
            continue;
        if (static_cast<int>(match) == n) {
            // Vertex v is also where segment v begins, so the stop lies at position 0 of that
            // segment.
            mStopSegment = static_cast<int32_t>(v);
            mStopPos = 0.0f;
            return true;
        }
        ++match;
    }
    return false;
}

void aCurve::Start()
{
    mSegmentPos = 0.0;
    // A zero length and segment -1 make the first Move step onto segment 0 at once, even for a
    // distance of 0.
    mSegmentLength = 0.0;
    mSegment = -1;
    mDistance = 0.0;
    mControlIndex = 0;
    mStopSegment = -1;
    mWalking = mPolyline.size() >= 2;
    if (!mWalking)
        return;
    mPosition = mPolyline[0];
    mAngle = SegmentAngle(mPolyline[0], mPolyline[1]);
}

// Uses up whole segments, then places the walker inside the current one. On (0,0), (3,4), (3,10),
// a Move of 7 spends 5 on the first segment and ends 2 into the second, at (3,6).
int aCurve::Move(float distance)
{
    if (!mWalking)
        return MOVE_NOT_WALKING;
    mDistance += distance;
    mSegmentPos += distance;
    const int last = static_cast<int>(mPolyline.size()) - 1;
    // With <=, segments of zero length are stepped over and a walker exactly on a vertex belongs
    // to the next segment.
    while (mSegmentLength <= mSegmentPos) {
        mSegmentPos -= mSegmentLength;
        ++mSegment;
        if (mSegment >= last) {
            mPosition = mPolyline[last];
            // Distance beyond the end is dropped, so the total equals the curve's length.
            mDistance = GetLength();
            mWalking = false;
            return MOVE_END;
        }
        const aVector2& from = mPolyline[mSegment];
        const aVector2& to = mPolyline[mSegment + 1];
        mAngle = SegmentAngle(from, to);
        mSegmentLength = SegmentLength(from, to);
        if (mPoints.empty())
            continue;
        const int next = NextControl(mControlIndex);
        // Only the next control point in order can advance the index, even where the curve crosses
        // an earlier one.
        if (from.x == mPoints[next].x && from.y == mPoints[next].y)
            mControlIndex = next;
    }
    if (mSegment >= 0) {
        const aVector2& from = mPolyline[mSegment];
        mPosition = aVector2(static_cast<float>(from.x + std::cos(mAngle) * mSegmentPos),
                             static_cast<float>(from.y + std::sin(mAngle) * mSegmentPos));
    }
    // Reported once, and the walk goes on with the next Move. The walker may already be past the
    // point. A move that reaches the end returns MOVE_END above, without coming here.
    if (mStopSegment >= 0 && (mSegment > mStopSegment || (mSegment == mStopSegment && mSegmentPos >= mStopPos))) {
        mStopSegment = -1;
        return MOVE_STOP_POINT;
    }
    return MOVE_MOVING;
}

void aCurve::GetPosition(float* x, float* y, float* angle) const
{
    if (x)
        *x = mPosition.x;
    if (y)
        *y = mPosition.y;
    if (angle)
        *angle = static_cast<float>(mAngle);
}

// Call it with null first to learn the size, then with a buffer of that many bytes.
uint32_t aCurve::SaveState(uint8_t* buffer) const
{
    const uint32_t trajectorySize = WriteToBuffer(nullptr);
    // 4 bytes for the size, 8 reserved, 1 flag, 8 for the place, 24 for three doubles, 12 for
    // three indices and 4 for the stop position.
    const uint32_t total = trajectorySize + 61;
    if (!buffer)
        return total;
    uint8_t* p = buffer;
    Put(p, trajectorySize);
    WriteToBuffer(p);
    p += trajectorySize;
    const uint8_t walking = mWalking ? 1 : 0;
    Put(p, mReserved1);
    Put(p, mReserved2);
    Put(p, walking);
    Put(p, mPosition.x);
    Put(p, mPosition.y);
    Put(p, mAngle);
    Put(p, mSegmentLength);
    Put(p, mSegmentPos);
    Put(p, mSegment);
    Put(p, mControlIndex);
    Put(p, mStopSegment);
    Put(p, mStopPos);
    return total;
}

namespace {

// The record's numbers are all finite: the trajectory's points and the walk's place, angle and lengths.
bool IsStateFinite(const uint8_t* data, uint32_t trajectorySize)
{
    // Parsed into a scratch trajectory, so a refused record leaves the curve untouched.
    aTrajectory trajectory;
    trajectory.ReadFromBuffer(data + 4, trajectorySize);
    for (const aTrajectory::Point& point : trajectory.GetPoints())
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return false;
    // Skips the two reserved numbers and the walking flag.
    const uint8_t* p = data + 4 + trajectorySize + 9;
    float x = 0, y = 0, stopPos = 0;
    double angle = 0, segmentLength = 0, segmentPos = 0;
    Get(p, x);
    Get(p, y);
    Get(p, angle);
    Get(p, segmentLength);
    Get(p, segmentPos);
    // Skips the segment, control and stop indices, which are integers.
    p += 12;
    Get(p, stopPos);
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(angle) && std::isfinite(segmentLength) &&
           std::isfinite(segmentPos) && std::isfinite(stopPos);
}

} // namespace

// All checks come before the first write to the curve. The size sum is made in 64 bits, because a
// stored size near the 32-bit limit would wrap to a small total.
bool aCurve::LoadState(const uint8_t* data, std::size_t size)
{
    uint32_t trajectorySize = 0;
    if (data && size >= 4)
        std::memcpy(&trajectorySize, data, 4);
    // The fields after the trajectory are only read when the size says they are all there.
    if (!data || size < 4 || static_cast<uint64_t>(trajectorySize) + 61 != size)
        return false;
    if (!IsStateFinite(data, trajectorySize))
        return false;
    // The walking flag (after the two reserved numbers) is a byte 0 or 1.
    if (data[4 + static_cast<std::size_t>(trajectorySize) + 8] > 1)
        return false;
    ReadFromBuffer(data + 4, trajectorySize);
    // Must precede the fields below: it clears the walking flag and builds the polyline that the
    // segment index refers to.
    Rebuild();
    const uint8_t* p = data + 4 + trajectorySize;
    uint8_t walking = 0;
    Get(p, mReserved1);
    Get(p, mReserved2);
    Get(p, walking);
    Get(p, mPosition.x);
    Get(p, mPosition.y);
    Get(p, mAngle);
    Get(p, mSegmentLength);
    Get(p, mSegmentPos);
    Get(p, mSegment);
    Get(p, mControlIndex);
    Get(p, mStopSegment);
    Get(p, mStopPos);
    mWalking = walking != 0;
    // A walk that cannot stand on this polyline is not resumed.
    const int32_t last = static_cast<int32_t>(mPolyline.size()) - 1;
    // Segment -1 is a walk started but not yet moved. The last vertex begins no segment, so an
    // index of last or more is refused.
    if (mSegment < -1 || mSegment >= last || mControlIndex < 0 ||
        mControlIndex >= static_cast<int32_t>(mPoints.size()))
        mWalking = false;
    return true;
}

} // namespace Qorv
