#pragma once
// A list of control points with a curve type and a closed flag, kept in a small binary file format:
//   u32 n (2), u32 settings size (8), u32 points size (16 per point),
//   settings: i32 type, u32 closed word; points: f32 x, f32 y, i32 kind, u8 flag, 3 padding bytes.
// All little-endian, no alignment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {

class aTrajectory {
public:
    enum CurveType : int32_t { TYPE_CATMULL_ROM = 0, TYPE_BEZIER = 1, TYPE_LINES = 2 };
    enum PointKind : int32_t { POINT_ANCHOR = 0, POINT_HANDLE = 3 };

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        int32_t kind = POINT_ANCHOR;
        uint8_t flag = 0; // carried through files and copies, read by nothing
    };

    aTrajectory() = default;
    aTrajectory(const aTrajectory&) = default;
    aTrajectory& operator=(const aTrajectory&) = default;
    virtual ~aTrajectory() = default;

    // On a Bezier trajectory that has points, two handles at (x, y) come before the anchor.
    void AddControlPoint(float x, float y);
    // Removes all points and opens the curve.
    void ClearControlPoints();
    // Only while there are no points.
    void SetTypeIfEmpty(int type);
    bool GetControlPoint(uint32_t index, float& x, float& y) const;
    uint32_t GetControlPointCount() const { return static_cast<uint32_t>(mPoints.size()); }

    int32_t GetType() const { return mType; }
    bool IsClosed() const { return (mClosed & 0xFF) != 0; }
    const std::vector<Point>& GetPoints() const { return mPoints; }

    // The file image's size (20 + 16 per point); with a buffer, the image is written into it.
    uint32_t WriteToBuffer(uint8_t* buffer) const;
    // False when the header's sizes do not add up to the data's length; type, closed word and the points
    // that the data holds are read all the same. Data too short for the three size words changes nothing.
    bool ReadFromBuffer(const uint8_t* data, std::size_t size);
    // Reads the whole file through a memory file; false when it cannot be read or is malformed.
    bool ReadFile(const std::wstring& path);

protected:
    int32_t mType = TYPE_CATMULL_ROM;
    uint32_t mClosed = 0; // low byte: closed flag
    std::vector<Point> mPoints;
};

} // namespace Qorv
