/*
 * Builds curves from points or from bytes in the trajectory file layout and checks the polyline
 * they are flattened into, the lengths measured along it and the walk over it. A curve filled
 * point by point is ready at once, while the tests that use the polyline of one read from bytes
 * call Rebuild first. A walk begins with Start and advances by Move, whose result tells whether it
 * goes on, has met a stop point or has ended, and GetPosition then reads where it stands. The
 * later tests cover damaged files and saving a walk halfway.
 */
#include "qorv/gfx/a_curve.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Qorv::aCurve;
using Qorv::aTrajectory;

// A file image of the curve, with its closed word set when asked.
std::vector<uint8_t> Image(const aTrajectory& t, bool closed)
{
    // Given a null buffer, WriteToBuffer only returns the size, so the first call sizes the vector
    // and the second fills it.
    std::vector<uint8_t> bytes(t.WriteToBuffer(nullptr));
    t.WriteToBuffer(bytes.data());
    // The header is five 32-bit words and the closed word is the fifth, so byte 16 is its low
    // byte.
    bytes[16] = closed ? 1 : 0;
    return bytes;
}

// Makes a curve of straight pieces. The type is set before the first point, because SetType leaves
// a curve that already has points as it was.
aCurve Lines(std::initializer_list<std::pair<float, float>> points, bool closed = false)
{
    aCurve curve;
    curve.SetType(aTrajectory::TYPE_LINES);
    for (auto [x, y] : points)
        curve.AddPoint(x, y);
    // The closed word is set by writing the curve out, changing the image and reading it back into
    // the same curve, which then needs Rebuild to gain the closing side.
    if (closed) {
        const auto bytes = Image(curve, true);
        EXPECT_TRUE(curve.ReadFromBuffer(bytes.data(), bytes.size()));
        curve.Rebuild();
    }
    return curve;
}

TEST(Curve, StraightWalkStandsOnThePointAtTheDistanceAndEndsOnce)
{
    // The points are a 3-4-5 triangle's long side, 50 units long, so halfway along it is exactly
    // (15, 20).
    aCurve curve = Lines({{0, 0}, {30, 40}});
    EXPECT_DOUBLE_EQ(curve.GetLength(), 50.0);
    curve.Start();
    EXPECT_EQ(curve.Move(25), aCurve::MOVE_MOVING);
    float x = 0, y = 0, angle = 0;
    curve.GetPosition(&x, &y, &angle);
    EXPECT_NEAR(x, 15.0f, 1e-4);
    EXPECT_NEAR(y, 20.0f, 1e-4);
    // 25 + 30 would be 55, past the length of 50. The walk is held at the last point, reports the
    // end once and stops walking, so the next Move has nothing to advance.
    EXPECT_EQ(curve.Move(30), aCurve::MOVE_END);
    curve.GetPosition(&x, &y, nullptr);
    EXPECT_EQ(x, 30.0f);
    EXPECT_EQ(y, 40.0f);
    EXPECT_DOUBLE_EQ(curve.GetDistance(), 50.0);
    EXPECT_EQ(curve.Move(1), aCurve::MOVE_NOT_WALKING);
}

TEST(Curve, ClosedSquareMeasuresItsSidesUpToTheClosingPoint)
{
    aCurve curve = Lines({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Four corners give five vertices, because the closing side ends on a repeat of the first
    // corner.
    EXPECT_EQ(curve.GetPolyline().size(), 5u);
    EXPECT_DOUBLE_EQ(curve.GetLength(), 40.0);
    // Index 4 is the closing point: from 1 to 4 there are three sides of 10, from 0 to 4 all four.
    // A pair in falling order, or an index past the closing point, answers -1.
    EXPECT_DOUBLE_EQ(curve.GetLengthBetween(1, 4), 30.0);
    EXPECT_DOUBLE_EQ(curve.GetLengthBetween(0, 4), 40.0);
    EXPECT_EQ(curve.GetLengthBetween(2, 1), -1.0);
    EXPECT_EQ(curve.GetLengthBetween(0, 5), -1.0);
}

TEST(Curve, StopPointFiresOnceAndNeverAtTheOpenEnd)
{
    aCurve curve = Lines({{0, 0}, {10, 0}, {20, 0}});
    ASSERT_TRUE(curve.SetStopAtControlPoint(1));
    curve.Start(); // Start clears any stop point
    ASSERT_TRUE(curve.SetStopAtControlPoint(1));
    EXPECT_EQ(curve.Move(5), aCurve::MOVE_MOVING);
    // 5 + 6 = 11 passes the point at distance 10, so this step reports it. The stop is then spent
    // and the next step moves on.
    EXPECT_EQ(curve.Move(6), aCurve::MOVE_STOP_POINT);
    EXPECT_EQ(curve.Move(1), aCurve::MOVE_MOVING);

    curve.Start();
    // The last point of an open curve is accepted as a stop, but a step that reaches it reports
    // the end of the walk instead. The first point and an index past the last are refused.
    ASSERT_TRUE(curve.SetStopAtControlPoint(2));
    EXPECT_EQ(curve.Move(25), aCurve::MOVE_END);
    EXPECT_FALSE(curve.SetStopAtControlPoint(0));
    EXPECT_FALSE(curve.SetStopAtControlPoint(3));
}

TEST(Curve, BezierPointsGroupAnchorsWithHandlesAndEndOnTheLastAnchor)
{
    aCurve curve;
    curve.SetType(aTrajectory::TYPE_BEZIER);
    curve.AddPoint(0, 0);
    curve.AddPoint(100, 50);
    curve.AddPoint(200, 0);
    // Kind 0 marks an anchor and 3 a handle. Each anchor after the first brings two handles before
    // it, so three added points become 1 + 3 * 2 = 7 control points.
    const std::vector<int32_t> kinds = {0, 3, 3, 0, 3, 3, 0};
    ASSERT_EQ(curve.GetControlPointCount(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(curve.GetPoints()[i].kind, kinds[i]) << i;
    ASSERT_GE(curve.GetPolyline().size(), 9u);
    EXPECT_EQ(curve.GetPolyline().back(), Qorv::aVector2(200, 0));
    EXPECT_GT(curve.GetLength(), 200.0);
    EXPECT_EQ(curve.GetLengthBetween(0, 3), 0.0); // handles stop the matching

    // With points present the change of type is ignored.
    curve.SetType(aTrajectory::TYPE_LINES);
    EXPECT_EQ(curve.GetType(), aTrajectory::TYPE_BEZIER);
}

TEST(Curve, CatmullRomPassesThroughEveryControlPoint)
{
    // No type is set here: a new curve is Catmull-Rom.
    aCurve curve;
    for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {50, 80}, {120, 10}, {200, 90}})
        curve.AddPoint(x, y);
    const auto& line = curve.GetPolyline();
    ASSERT_GT(line.size(), 7u);
    EXPECT_EQ(line.front(), Qorv::aVector2(0, 0));
    EXPECT_EQ(line.back(), Qorv::aVector2(200, 90));
    const double whole = curve.GetLength();
    EXPECT_GT(curve.GetLengthBetween(1, 2), 0.0);
    // The span from the first to the last control point equals the whole length only if the
    // polyline really begins and ends on those points.
    EXPECT_NEAR(curve.GetLengthBetween(0, 3), whole, 1e-6);
}

// A trajectory file of wild points (huge, infinite or not numbers) flattens into a polyline of bounded
// size that still ends on its last anchor, instead of one of millions of vertices.
TEST(Curve, WildPointsFlattenIntoABoundedPolyline)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t type;
        float wild;           // every handle (Bezier) or every other point (Catmull-Rom) is (+-wild, wild)
        std::size_t exactly;  // the vertex count when no piece can be subdivided, else 0
    };
    // 33 is 4 * 8 + 1: four pieces for each of the eight segments, each adding its end, after one
    // starting vertex.
    const Case cases[] = {
        {"Bezier, huge handles", aTrajectory::TYPE_BEZIER, 1e30f, 0},
        {"Bezier, infinite handles", aTrajectory::TYPE_BEZIER, inf, 33},
        {"Bezier, handles not numbers", aTrajectory::TYPE_BEZIER, nan, 33},
        {"Catmull-Rom, huge points", aTrajectory::TYPE_CATMULL_ROM, 1e30f, 0},
    };
    constexpr std::size_t kSegments = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight Bezier segments take 25 points, a first anchor and then two handles and an anchor
        // each. Eight Catmull-Rom segments take 9.
        const std::size_t count = c.type == aTrajectory::TYPE_BEZIER ? 1 + 3 * kSegments : kSegments + 1;
        std::vector<uint8_t> bytes;
        const auto put = [&bytes](const void* v) {
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(v), static_cast<const uint8_t*>(v) + 4);
        };
        // The words are the number of size words, the size of the block with type and closed (8
        // bytes), the size of the points (16 bytes each), the type and the closed word.
        const uint32_t header[5] = {2, 8, static_cast<uint32_t>(16 * count), static_cast<uint32_t>(c.type), 0};
        for (const uint32_t& word : header) put(&word);
        for (std::size_t i = 0; i < count; ++i) {
            const bool wild = c.type == aTrajectory::TYPE_BEZIER ? i % 3 != 0 : i % 2 == 1;
            const float sign = i % 4 < 2 ? 1.0f : -1.0f;
            const float x = wild ? sign * c.wild : float(10 * i);
            const float y = wild ? c.wild : 5.0f; // never on one line with the anchors
            const int32_t kind = c.type == aTrajectory::TYPE_BEZIER && i % 3 != 0 ? 3 : 0;
            const uint32_t flag = 0;
            put(&x), put(&y), put(&kind), put(&flag);
        }
        aCurve curve;
        ASSERT_TRUE(curve.ReadFromBuffer(bytes.data(), bytes.size()));
        curve.Rebuild();
        const auto& line = curve.GetPolyline();
        // The budget, the pieces already begun (one per subdivision level) and one end per piece.
        EXPECT_LE(line.size(), (1u << 16) + 16 + 4 * kSegments + 1);
        if (c.exactly) {
            EXPECT_EQ(line.size(), c.exactly);
        }
        ASSERT_FALSE(line.empty());
        // The last index, 24 or 8, is never a wild one, so the end is known: x is 240 or 80.
        EXPECT_EQ(line.back(), Qorv::aVector2(float(10 * (count - 1)), 5.0f));
    }
}

TEST(Curve, FileImageRoundTripsAndBadSizesKeepWhatWasRead)
{
    aCurve curve = Lines({{1, 2}, {3, 4}, {5, 6}});
    auto bytes = Image(curve, false);
    ASSERT_EQ(bytes.size(), 20u + 16u * 3);

    aTrajectory copy;
    ASSERT_TRUE(copy.ReadFromBuffer(bytes.data(), bytes.size()));
    EXPECT_EQ(copy.GetType(), aTrajectory::TYPE_LINES);
    float x = 0, y = 0;
    ASSERT_TRUE(copy.GetControlPoint(2, x, y));
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);

    // A false result keeps the type, the closed word and the points that the data holds.
    struct Case {
        const char* what;
        std::size_t size;
        uint32_t pointsSize;
        int type;
        uint32_t points;
    };
    // The truncated image keeps 63 bytes, 43 of them after the header, which hold two whole points
    // of 16. With only 8 bytes nothing is taken, so the target keeps its default type and the
    // point it had.
    for (const Case& c : {Case{"truncated", bytes.size() - 5, 48, aTrajectory::TYPE_LINES, 2},
                          Case{"too short for a header", 8, 48, aTrajectory::TYPE_CATMULL_ROM, 1},
                          Case{"points size past the end", bytes.size(), 0xFFFFFFF0u, aTrajectory::TYPE_LINES, 3},
                          Case{"points size short of the end", bytes.size(), 16, aTrajectory::TYPE_LINES, 1}}) {
        QorvTest::CaptureLog log;
        auto broken = bytes;
        // Writes the points size into the third header word, low byte first.
        broken[8] = static_cast<uint8_t>(c.pointsSize);
        broken[9] = static_cast<uint8_t>(c.pointsSize >> 8);
        broken[10] = static_cast<uint8_t>(c.pointsSize >> 16);
        broken[11] = static_cast<uint8_t>(c.pointsSize >> 24);
        aTrajectory target;
        // A point put in beforehand shows whether reading replaced the old points or left them.
        target.AddControlPoint(9, 9);
        EXPECT_FALSE(target.ReadFromBuffer(broken.data(), c.size)) << c.what;
        EXPECT_TRUE(log.errors.empty()) << c.what;
        EXPECT_EQ(target.GetType(), c.type) << c.what;
        EXPECT_EQ(target.GetControlPointCount(), c.points) << c.what;
    }
}

TEST(Curve, ThreeSizeWordsAreReadWithTheBlocksAfterThem)
{
    aCurve curve = Lines({{1, 2}, {3, 4}});
    auto bytes = Image(curve, false);
    // Claims three size words and inserts a third size of zero after the first two, so the type,
    // closed word and points all lie four bytes later. The reader must find them by the count, and
    // logs an error although it succeeds.
    std::vector<uint8_t> three(bytes.begin(), bytes.begin() + 12);
    three[0] = 3;
    three.insert(three.end(), {0, 0, 0, 0});
    three.insert(three.end(), bytes.begin() + 12, bytes.end());
    QorvTest::CaptureLog log;
    aTrajectory t;
    EXPECT_TRUE(t.ReadFromBuffer(three.data(), three.size()));
    EXPECT_TRUE(log.HasError(L"aTrajectory. Possibly incorrect file, try converting..."));
    EXPECT_EQ(t.GetControlPointCount(), 2u);
}

TEST(Curve, SavedWalkResumesWithEqualPositions)
{
    aCurve a = Lines({{0, 0}, {10, 0}, {10, 10}, {30, 10}});
    // 7 + 6 = 13 leaves the walk 3 units past the first corner. The later steps reach 15, 19.5 and
    // 22.5, so the restored curve also has to turn the second corner, at 20.
    a.Start();
    a.Move(7);
    a.Move(6);
    std::vector<uint8_t> state(a.SaveState(nullptr));
    // The state is the file image, 20 + 16 * 4 bytes, followed by 61 bytes for the walk.
    ASSERT_EQ(state.size(), 20u + 16u * 4 + 61u);
    a.SaveState(state.data());

    aCurve b;
    ASSERT_TRUE(b.LoadState(state.data(), state.size()));
    EXPECT_TRUE(b.IsWalking());
    for (float step : {2.0f, 4.5f, 3.0f}) {
        // Positions are compared exactly, not nearly, so the saved state may lose no precision.
        EXPECT_EQ(a.Move(step), b.Move(step));
        float ax, ay, bx, by;
        a.GetPosition(&ax, &ay, nullptr);
        b.GetPosition(&bx, &by, nullptr);
        EXPECT_EQ(ax, bx);
        EXPECT_EQ(ay, by);
    }

    // A record shorter than its size says is refused before anything is read.
    aCurve c;
    EXPECT_FALSE(c.LoadState(state.data(), state.size() - 1));
    EXPECT_EQ(c.GetControlPointCount(), 0u);
}

} // namespace
