// The patch of leaves: its outline geometry, the thinning of traced outlines, its settings lists, the
// outline cache in the room's folder and the brush tracker's saved form.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/LeafPolygonCache.h"
#include "game/SpyGame/Puzzles/MultiTouch.h"
#include "game/SpyGame/Puzzles/PatchOfLeaves.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "puzzle_room_env.h"
#include "rooms_test_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using Leaves = CPatchOfLeaves;
using Qorv::aVector2;

constexpr float kPi = 3.1415927f;

Leaves::CSubject Subject(Leaves::Polygon polygon)
{
    Leaves::CSubject subject;
    subject.polygon = std::move(polygon);
    Leaves::UpdateBounds(subject);
    return subject;
}

Leaves::Polygon Square(float x, float y, float side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

} // namespace

TEST(PatchOfLeaves, PolarAngleCountsCounterClockwiseOnScreenAndRotationFollowsIt)
{
    const aVector2 c(10.0f, 20.0f);
    EXPECT_NEAR(Leaves::PolarAngle({11.0f, 20.0f}, c), 0.0f, 1e-6f);
    EXPECT_NEAR(Leaves::PolarAngle({10.0f, 19.0f}, c), kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(Leaves::PolarAngle({9.0f, 20.0f}, c), kPi, 1e-6f);
    EXPECT_NEAR(Leaves::PolarAngle({10.0f, 21.0f}, c), 3.0f * kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(Leaves::PolarAngle(c, c), kPi / 2.0f, 1e-6f);
    Leaves::Polygon point{{11.0f, 20.0f}};
    Leaves::RotatePolygon(point, c, kPi / 2.0f);
    EXPECT_NEAR(point[0].x, 10.0f, 1e-5f);
    EXPECT_NEAR(point[0].y, 19.0f, 1e-5f); // above the centre on screen
}

TEST(PatchOfLeaves, PointInPolygonIsEvenOddWithTheTopEdgeOutside)
{
    const Leaves::Polygon square = Square(0.0f, 0.0f, 10.0f);
    struct Case {
        aVector2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{5.0f, 5.0f}, true},   {{15.0f, 5.0f}, false}, {{-5.0f, 5.0f}, false},
        {{5.0f, 0.0f}, false},  {{1.0f, 9.0f}, true},   {{5.0f, 11.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Leaves::IsPointInPolygon(c.point, square, 10.0f), c.inside) << c.point.x << ", " << c.point.y;
    // A vertex on the ray's line left of the point never counts: the diamond's left corner.
    const Leaves::Polygon diamond{{0.0f, 5.0f}, {5.0f, 0.0f}, {10.0f, 5.0f}, {5.0f, 10.0f}};
    EXPECT_TRUE(Leaves::IsPointInPolygon({5.0f, 5.0f}, diamond, 10.0f));
    EXPECT_FALSE(Leaves::IsPointInPolygon({5.0f, 5.0f}, {}, 0.0f));
}

TEST(PatchOfLeaves, OverlapIsTheCoverageOfTouchingOrNestedLeavesAndZeroOtherwise)
{
    const Leaves::CSubject big = Subject(Square(0.0f, 0.0f, 20.0f));
    struct Case {
        const char* what;
        Leaves::Polygon other;
        float overlap;
    };
    const std::vector<Case> cases = {
        {"self", Square(0.0f, 0.0f, 20.0f), 1.0f},
        {"boxes that only share an edge", Square(20.0f, 0.0f, 20.0f), 0.0f},
        {"apart", Square(50.0f, 50.0f, 5.0f), 0.0f},
        {"crossing edges: half of the other's box", Square(10.0f, 0.0f, 20.0f), 0.5f},
        {"nested, no edge touching", Square(5.0f, 5.0f, 4.0f), 1.0f},
        {"no outline", {}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Leaves::SubjectOverlap(big, Subject(c.other)), c.overlap) << c.what;
    // A box without area covers nothing instead of dividing by zero.
    const Leaves::CSubject line = Subject({{1.0f, 1.0f}, {1.5f, 8.0f}});
    EXPECT_EQ(Leaves::BoundsCoverage(big, line), 0.0f);
}

TEST(PatchOfLeaves, ThinningDropsPointsOnStraightRunsAndKeepsCorners)
{
    // Close points go first, then the middle of three in a row; the corner stays.
    const Leaves::Polygon raw{{0.0f, 0.0f}, {5.0f, 0.0f}, {20.0f, 0.0f}, {40.0f, 0.0f}, {40.0f, 20.0f}};
    const Leaves::Polygon thin = Leaves::ThinOutline(raw);
    ASSERT_EQ(thin.size(), 3u);
    EXPECT_EQ(thin[0], aVector2(0.0f, 0.0f));
    EXPECT_EQ(thin[1], aVector2(40.0f, 0.0f));
    EXPECT_EQ(thin[2], aVector2(40.0f, 20.0f));
    EXPECT_TRUE(Leaves::ThinOutline({}).empty());
}

TEST(PatchOfLeaves, ColourAndZoomListsReadTheirTexts)
{
    EXPECT_EQ(Leaves::ParseColorList({L"c89030", L"12", L"1234567"}),
              (std::vector<std::uint32_t>{0xffc89030u, 0xff000012u, 0xff123456u}));
    const std::vector<float> zooms = Leaves::ParseZoomList({L"0.5", L"2/2", L"x", L"0.9/1.1"});
    ASSERT_EQ(zooms.size(), 4u);
    EXPECT_FLOAT_EQ(zooms[0], 0.5f);
    EXPECT_FLOAT_EQ(zooms[1], 2.0f);
    EXPECT_FLOAT_EQ(zooms[2], 1.0f);
    EXPECT_GE(zooms[3], 0.9f);
    EXPECT_LE(zooms[3], 1.1f);
}

namespace {

std::vector<LeafOutline> TwoLeaves()
{
    return {{{1.5f, 2.0f}, {60.0f, 3.25f}, {30.0f, 44.0f}}, {}};
}

} // namespace

// The file holds, per leaf, the point count and the points' floats, with no header of its own.
TEST(PatchOfLeaves, TheCacheIsTheOutlinesAloneAndReadsBackWhatWasWritten)
{
    std::vector<std::uint8_t> bytes = WriteLeafPolygonCache(TwoLeaves());
    {
        Qorv::aSerialize::aSerializeArchive archive;
        std::vector<std::uint8_t> copy = bytes;
        archive.LoadFromBuffer(copy);
        std::int32_t count = 0;
        archive.SerializeInt(count);
        EXPECT_EQ(count, 3);
        float x = 0.0f;
        archive.SerializeBytes(&x, 4);
        EXPECT_EQ(x, 1.5f);
    }
    std::vector<LeafOutline> read(2);
    std::wstring error;
    EXPECT_EQ(ReadLeafPolygonCache(bytes, read, error), LeafCacheRead::Whole);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(read, TwoLeaves());
}

// A cut or changed file, or one with fewer outlines than leaves, is refused with no outline kept (the room
// traces again); one with more outlines keeps what it read and reports the rest.
TEST(PatchOfLeaves, ACacheThatIsCutDamagedOrShortIsRefused)
{
    const std::vector<std::uint8_t> good = WriteLeafPolygonCache(TwoLeaves());
    std::wstring error;
    for (std::size_t length = 0; length < good.size(); ++length) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        std::vector<LeafOutline> read(2);
        EXPECT_EQ(ReadLeafPolygonCache(cut, read, error), LeafCacheRead::Refused) << length;
        EXPECT_TRUE(read[0].empty());
    }
    std::vector<std::uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<LeafOutline> read(2);
    EXPECT_EQ(ReadLeafPolygonCache(flipped, read, error), LeafCacheRead::Refused);
    EXPECT_EQ(error.rfind(L"Serialization error: ", 0), 0u);

    std::vector<std::uint8_t> bytes = good;
    std::vector<LeafOutline> three(3);
    EXPECT_EQ(ReadLeafPolygonCache(bytes, three, error), LeafCacheRead::Refused) << "one leaf more";
    EXPECT_TRUE(three[0].empty());
    error.clear();
    std::vector<LeafOutline> one(1);
    EXPECT_EQ(ReadLeafPolygonCache(bytes, one, error), LeafCacheRead::WithUnreadData) << "one leaf less";
    EXPECT_EQ(one[0], TwoLeaves()[0]);
    EXPECT_EQ(error.rfind(L"Serialization error: ", 0), 0u);
}

// A point of the cache file that is not finite (a damaged file with a good check sum: the writer writes
// only finite ones) is refused like any damaged file: no outline kept, the room traces again.
TEST(PatchOfLeaves, ACacheWithAPointThatIsNotFiniteIsRefused)
{
    const float marker = 1234.5f;
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        for (const bool onY : {false, true}) {
            std::vector<LeafOutline> leaves = TwoLeaves();
            (onY ? leaves[0][2].y : leaves[0][2].x) = marker;
            std::vector<std::uint8_t> bytes = WriteLeafPolygonCache(leaves);
            const auto* from = reinterpret_cast<const std::uint8_t*>(&marker);
            const auto at = std::search(bytes.begin(), bytes.end(), from, from + 4);
            ASSERT_NE(at, bytes.end());
            std::memcpy(&*at, &value, 4);
            const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), bytes.size() - 4);
            for (std::size_t i = 0; i < 4; ++i)
                bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
            std::vector<LeafOutline> read(2);
            std::wstring error;
            EXPECT_EQ(ReadLeafPolygonCache(bytes, read, error), LeafCacheRead::Refused) << value << " " << onY;
            EXPECT_TRUE(read[0].empty());
            EXPECT_EQ(error.rfind(L"Serialization error: ", 0), 0u);
        }
    }
}

// Each point as two 4-byte floats after the count; a count the remaining bytes cannot hold is refused
// before anything is allocated.
TEST(PatchOfLeaves, PointVectorsKeepTheirFloatsAndRefuseACountTooLarge)
{
    using namespace Qorv::aSerialize;
    std::vector<std::uint8_t> bytes;
    {
        aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes, true);
        std::int32_t huge = 0x7fffffff;
        archive.SerializeInt(huge);
        float x = 1.0f;
        archive.SerializeBytes(&x, 4);
        archive.Close();
    }
    aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    std::vector<aVector2> points;
    EXPECT_THROW(SerializeVec2Vector(points, archive), aSerializeException);
    EXPECT_TRUE(points.empty());
}

// The tracker saves its points and its own point count; a count larger than the points saved never
// lets the owner read past them.
TEST(PatchOfLeaves, TheBrushTrackerReadsBackAndKeepsItsCountWithinItsPoints)
{
    using namespace Qorv::aSerialize;
    std::vector<std::uint8_t> bytes;
    {
        aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes, true);
        std::int32_t count = 2;
        archive.SerializeInt(count);
        for (std::int32_t i = 0; i < count; ++i)
            SerializeInUnnamedChild(archive, [&](aSerializeUnit& child) {
                std::int32_t x = 10 * (i + 1), y = 20 * (i + 1);
                child.SerializeBytes(&x, 4);
                child.SerializeBytes(&y, 4);
            });
        std::vector<std::int32_t> reserved(6, 0);
        SerializeRawVector(archive, reserved);
        std::int32_t pointCount = 6;
        archive.SerializeBytes(&pointCount, 4);
        std::uint8_t touching = 1;
        archive.SerializeBytes(&touching, 1);
        archive.Close();
    }
    CMultiTouch brush;
    aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    brush.Serialize(archive, 0);
    archive.Close();
    EXPECT_TRUE(brush.IsTouching());
    EXPECT_EQ(brush.GetPointCount(), 2);
    EXPECT_EQ(brush.GetPoint(1), (CMultiTouch::CTouchPoint{20, 40}));
}

// The brush's offset comes from the room's data: not a number counts as 0 and one beyond any screen is cut
// to 16 bits, so every point is an int; the trailing points keep their steps.
TEST(PatchOfLeaves, TheBrushOffsetOfAnySizeKeepsItsPointsInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float offset;
        std::int32_t x;
    } cases[] = {{nan, 100},          {10.6f, 111},         {-3.7f, 97},          {1e10f, 100 + 32767},
                 {-1e30f, 100 - 32768}, {inf, 100 + 32767}, {-inf, 100 - 32768}, {1e-40f, 100}};
    Qorv::aInputServer input;
    input.mMouseX = 100;
    input.mMouseY = 50;
    input.mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
    for (const auto& c : cases) {
        CMultiTouch brush;
        brush.BindInputServer(&input);
        brush.Update(aVector2(c.offset, c.offset));
        ASSERT_TRUE(brush.IsTouching());
        EXPECT_EQ(brush.GetPoint(0).x, c.x) << c.offset;
        EXPECT_EQ(brush.GetPoint(0).y, c.x - 50) << c.offset;
        EXPECT_EQ(brush.GetPoint(5).x, c.x - 100) << c.offset;
        EXPECT_EQ(brush.GetPoint(5).y, c.x - 50 - 70) << c.offset;
    }
}

namespace {

// The leaf room "Patch" with bare objects for its leaves (no pictures, so no outlines are traced), the
// given room.ini options and vertex items.
struct LeavesFixture {
    explicit LeavesFixture(const std::string& options, const std::string& extraLayouts = "",
                           const std::string& extraItems = "")
    {
        std::string layouts = "@background {Class=object, X=0, Y=0, Width=800, Height=600}\n" + extraLayouts;
        std::string items = "[BACKGROUND]\nObject=background\n" + extraItems;
        for (const char* name : {"Q1", "Q2", "Q50", "Q500"}) {
            std::string object = name;
            object[0] = 'q';
            layouts += "@" + object + " {Class=object, X=300, Y=300, Width=20, Height=20}\n";
            items += std::string("[") + name + "]\nObject=" + object + "\n";
        }
        env.Write("_Locations/Park/Patch/room.ini", "[Room]\nClass = PatchOfLeaves\nRoomSize = 800 600\n" + options);
        env.Write("_Locations/Park/Patch/layouts.list", layouts);
        env.Write("_Locations/Park/Patch/items.ini", items);
        env.Write("_Investigations/Case/Patch/room_ext.ini", "[SETUP]\nLimLeaves = 1\n");
        room.Create(env.rooms.get(), nullptr, nullptr);
        const std::wstring folder = L"gamedata:_Locations/Park/Patch/";
        room.Load(L"Patch", L"Case", folder, L"gamedata:_Investigations/Case/Patch/",
                  Qorv::aFileSystem::aPath(folder + L"room.ini"), false);
        room.AfterLoadInit(nullptr);
        room.Reset(true);
    }
    ~LeavesFixture() { room.Unload(); }

    RoomsTest::Env env;
    Leaves room;
};

const std::string kAreas = "[Options]\nWorkAreaPolygon = 10 10, 790 10, 790 590, 10 590, 7\n";

} // namespace

TEST(PatchOfLeaves, SettingsGiveTheAreasAndCoefficientsAndQ50HasNoSubject)
{
    LeavesFixture fixture(kAreas);
    const Leaves& room = fixture.room;
    EXPECT_EQ(room.GetWorkArea(), (Leaves::Polygon{{10, 10}, {790, 10}, {790, 590}, {10, 590}}));
    EXPECT_EQ(room.GetPlacementArea(), room.GetWorkArea());
    EXPECT_FLOAT_EQ(room.GetMoveCoefficient(), 2.0f);
    EXPECT_FLOAT_EQ(room.GetTurnCoefficient(), 4.0f);
    EXPECT_FLOAT_EQ(room.GetGlideCoefficient(), 0.95f);
    EXPECT_EQ(room.GetBrushOffset(), aVector2());
    std::vector<std::wstring> names;
    for (const Leaves::CSubject& subject : room.GetSubjects()) {
        names.push_back(subject.item->GetName());
        EXPECT_EQ(subject.id, static_cast<std::int32_t>(names.size() - 1));
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Q1", L"Q2", L"Q500"}));
    EXPECT_EQ(room.GetTemplates().size(), 4u);
    EXPECT_EQ(room.GetInertia().size(), 3u);
    EXPECT_FALSE(room.IsPolygonsReady());
}

TEST(PatchOfLeaves, VertexItemsOutrankTheKeyOnlyFromThreeOn)
{
    const std::string three = "@m00 {Class=object, X=0, Y=0, Width=2, Height=2}\n"
                              "@m01 {Class=object, X=700, Y=0, Width=2, Height=2}\n"
                              "@m02 {Class=object, X=0, Y=500, Width=2, Height=2}\n";
    const std::string threeItems = "[M00]\nObject=m00\n[M01]\nObject=m01\n[M02]\nObject=m02\n";
    {
        LeavesFixture items(kAreas + "KoefMove = 3\noffset = 10.6 -3.7\n", three, threeItems);
        EXPECT_EQ(items.room.GetWorkArea(), (Leaves::Polygon{{0, 0}, {700, 0}, {0, 500}}));
        EXPECT_FLOAT_EQ(items.room.GetMoveCoefficient(), 3.0f);
        EXPECT_EQ(items.room.GetBrushOffset(), aVector2(10.6f, -3.7f));
    }
    LeavesFixture two(kAreas, three.substr(0, three.rfind("@m02")), "[M00]\nObject=m00\n[M01]\nObject=m01\n");
    EXPECT_EQ(two.room.GetWorkArea().size(), 4u);
}

// Moving the room moves the areas and the live outlines with it, not the templates'; the skip does nothing.
TEST(PatchOfLeaves, MovingTheRoomMovesItsAreasAndTheSkipDoesNothing)
{
    LeavesFixture fixture(kAreas);
    Leaves& room = fixture.room;
    const Leaves::Polygon before = room.GetWorkArea();
    room.SetPosition(room.GetPosition() + aVector2(5.0f, -3.0f));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(room.GetWorkArea()[i], before[i] + aVector2(5.0f, -3.0f));
    EXPECT_EQ(room.GetPlacementArea(), room.GetWorkArea());
    room.SkipPuzzle();
    EXPECT_FALSE(room.IsDone());
    EXPECT_FALSE(room.GetFlags().solveButton);
}

// The end test counts the live leaves less 2 and takes one off for each leaf after the back-most one that
// lies off the grass; the back-most leaf is never looked at.
TEST(PatchOfLeaves, TheEndCountLooksAtEveryLeafButTheBackMost)
{
    LeavesFixture fixture(kAreas, "@m_pale_grass {Class=object, X=250, Y=250, Width=100, Height=100}\n",
                          "[#M_PALE_GRASS]\nObject=m_pale_grass\n");
    Leaves& room = fixture.room;
    ASSERT_EQ(room.GetSubjects().size(), 3u);
    struct Case {
        std::vector<const wchar_t*> offGrass;
        std::int32_t count;
    };
    const std::vector<Case> cases = {
        {{}, 1},           {{L"Q1"}, 1},           {{L"Q500"}, 0},
        {{L"Q1", L"Q2"}, 0}, {{L"Q2", L"Q500"}, -1}, {{L"Q1", L"Q2", L"Q500"}, -1},
    };
    for (const Case& c : cases) {
        for (const wchar_t* name : {L"Q1", L"Q2", L"Q500"})
            room.GetItem(name)->SetPos(aVector2(290.0f, 290.0f), false);
        for (const wchar_t* name : c.offGrass)
            room.GetItem(name)->SetPos(aVector2(600.0f, 500.0f), false);
        EXPECT_EQ(room.EndCount(), c.count) << c.offGrass.size() << " off the grass";
    }
    EXPECT_EQ(room.GetSubjects()[0].item->GetName(), L"Q1");
}

namespace {

// The leaf room with pictures: two 40 x 40 leaves, Q2 over Q1's upper right corner, kept where they are
// (a placement area too small to scatter them) in a work area as large as the room.
class LeafRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // The room's folder on disk.
    std::filesystem::path RoomFolder() const { return env->data.Folder().Path() / "_Locations/Lab/Puzzle"; }
    std::filesystem::path CacheFile() const { return RoomFolder() / "Polygones/polygon.data"; }
    Leaves& Open(const std::string& options = "") { return Enter(Build(options)); }
    // The room loaded and reset, its pictures not yet loaded.
    Leaves& Build(const std::string& options = "")
    {
        return PuzzleRoomTest::Build<Leaves>(
            "PatchOfLeaves",
            {{"BACKGROUND", 0, 0, 500, 400}, {"SHETKA", 480, 380, 10, 10}, {"Q1", 100, 200, 40, 40}, {"Q2", 125, 175, 40, 40}},
            "[SETUP]\nLimLeaves = 0\n",
            "[Options]\nWorkAreaPolygon = 0 0, 500 0, 500 400, 0 400\nWorkAreaPolygonInit = 0 0, 1 0, 1 1, 0 1\n" +
                options);
    }
    // Contact point 1 holds Q1 while point 0 holds nothing (its last position reads (-1, -1)); dragging Q1 to
    // the right pushes Q2, which turns about point 1, below Q2's centre: counter-clockwise. Answers the turn.
    float PushTurn(const std::string& options)
    {
        Leaves& room = Open(options);
        EXPECT_TRUE(room.IsPolygonsReady());
        room.SetHeldItem(room.GetItem(L"SHETKA"));
        const aVector2 q1 = room.GetItem(L"Q1")->GetCenter();
        // Point 0 is the mouse, point 1 lies 20 left and 14 up of it: 10 below Q1's centre.
        const int x = static_cast<int>(q1.x) + 20;
        const int y = static_cast<int>(q1.y) + 24;
        Frame(room, x, y, Qorv::aInputServer::STATE_PRESSED);
        const std::int32_t q1Id = room.GetSubjects()[0].item->GetName() == L"Q1" ? room.GetSubjects()[0].id : room.GetSubjects()[1].id;
        EXPECT_EQ(room.GetHeld()[0], -1);
        EXPECT_EQ(room.GetHeld()[1], q1Id);
        const float before = room.GetItem(L"Q2")->GetAngle();
        const aVector2 q2 = room.GetItem(L"Q2")->GetPos();
        Frame(room, x + 4, y, Qorv::aInputServer::STATE_HELD);
        EXPECT_GT(room.GetItem(L"Q2")->GetPos().x, q2.x) << "Q2 is pushed";
        float turn = room.GetItem(L"Q2")->GetAngle() - before;
        if (turn > kPi) turn -= 2.0f * kPi;
        if (turn < -kPi) turn += 2.0f * kPi;
        // About (-1, -1), above and left of Q2, the same push would turn it clockwise.
        EXPECT_GT(turn, 0.0f);
        return turn;
    }
    // One frame with the left button in the given state and the mouse at (x, y).
    void Frame(Leaves& room, int x, int y, std::int32_t button)
    {
        MoveMouse(x, y);
        input->mButtonStates[0] = button;
        room.Update(0.02f, false);
    }
};

} // namespace

// Contact point 1 holds Q1 while point 0 holds nothing (its last position reads (-1, -1)); dragging Q1 to the
// right pushes Q2, which turns about point 1, below Q2's centre: counter-clockwise, by at most a degree.
TEST_F(LeafRoom, PushedLeavesTurnAboutThePushingContactPoint)
{
    EXPECT_LE(PushTurn(""), 0.0174533f);
}

// A turn coefficient of 0 turns the pushed leaf by the cap, one degree.
TEST_F(LeafRoom, ATurnCoefficientOf0TurnsByTheCap)
{
    EXPECT_NEAR(PushTurn("KoefRotate = 0\n"), 0.0174533f, 1e-6f);
}

// A push coefficient near 3e38 and a glide coefficient above 1 (up to 3e38, or far below -1) would grow the
// pushed and gliding leaves' velocities to infinity, and the glide records are saved: they stay on the float
// range, every leaf stays a finite place in the work area and the room's save loads again.
TEST_F(LeafRoom, HugeCoefficientsKeepTheGlidesFiniteAndTheSaveLoads)
{
    for (const char* options : {"KoefMove = 3e38\n", "koefInert = 3e38\n", "koefInert = -3e38\n", "koefInert = 1.5\n",
                                "KoefMove = 3e38\nkoefInert = 3e38\n", "koefInert = 0.95\n"}) {
        SCOPED_TRACE(options);
        TearDown();
        SetUp();
        Leaves& room = Open(options);
        room.SetHeldItem(room.GetItem(L"SHETKA"));
        const aVector2 q1 = room.GetItem(L"Q1")->GetCenter();
        const int x = static_cast<int>(q1.x) + 20;
        const int y = static_cast<int>(q1.y) + 24;
        Frame(room, x, y, Qorv::aInputServer::STATE_PRESSED);
        Frame(room, x + 40, y, Qorv::aInputServer::STATE_HELD); // Q1 dragged into Q2: Q2 is pushed
        Frame(room, x + 40, y, Qorv::aInputServer::STATE_RELEASED);
        for (int frame = 0; frame < 300; ++frame)
            Frame(room, x + 40, y, Qorv::aInputServer::STATE_UP);
        for (const Leaves::CInertia& record : room.GetInertia()) {
            EXPECT_TRUE(std::isfinite(record.velocity.x) && std::isfinite(record.velocity.y))
                << record.velocity.x << ", " << record.velocity.y;
            EXPECT_TRUE(std::isfinite(record.factor));
        }
        for (const Leaves::CSubject& subject : room.GetSubjects()) {
            EXPECT_TRUE(room.IsInsideWorkArea(subject.polygon));
            const aVector2 pos = subject.item->GetPos();
            EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(subject.item->GetAngle()));
        }
        EXPECT_NO_THROW(env->Restore(env->Save()));
    }
}

// Without the file the outlines are traced and written into the room's folder, and a later set-up reads
// them from there; where the file cannot be written the room goes on with its traced outlines, silently.
TEST_F(LeafRoom, TheOutlinesAreTracedOnceIntoTheRoomsFolderAndReadFromThere)
{
    {
        QorvTest::CaptureLog log;
        Leaves& room = Open();
        ASSERT_TRUE(room.IsPolygonsReady());
        EXPECT_FALSE(room.GetTemplates()[0].polygon.empty());
        EXPECT_FALSE(std::filesystem::exists(CacheFile()));
        room.Reset(true);
        room.Enter(nullptr);
        EXPECT_TRUE(room.IsPolygonsReady());
        EXPECT_EQ(log.CountErrors(L"outline cache"), 0u);
    }
    TearDown();
    SetUp();
    std::filesystem::create_directories(RoomFolder() / "Polygones");
    QorvTest::CaptureLog log;
    Leaves& room = Open();
    ASSERT_TRUE(room.IsPolygonsReady());
    EXPECT_EQ(log.CountErrors(L"outline cache"), 0u);
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    const Leaves::Polygon traced = room.GetTemplates()[0].polygon;
    EXPECT_FALSE(traced.empty());

    // The file is read as it stands: outlines written for these leaves by someone else are taken as given.
    const std::vector<LeafOutline> given = {{{1.0f, 1.0f}, {30.0f, 1.0f}, {15.0f, 30.0f}}, {{2.0f, 2.0f}}};
    const std::vector<std::uint8_t> bytes = WriteLeafPolygonCache(given);
    env->Write("_Locations/Lab/Puzzle/Polygones/polygon.data", bytes);
    room.Reset(true);
    room.Enter(nullptr);
    ASSERT_TRUE(room.IsPolygonsReady());
    EXPECT_EQ(room.GetTemplates()[0].polygon, given[0]);
    EXPECT_EQ(room.GetTemplates()[1].polygon, given[1]);

    // A damaged file is refused, logged, and the outlines are traced again; the file is left as it is.
    std::vector<std::uint8_t> damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x40;
    env->Write("_Locations/Lab/Puzzle/Polygones/polygon.data", damaged);
    room.Reset(true);
    room.Enter(nullptr);
    ASSERT_TRUE(room.IsPolygonsReady());
    EXPECT_EQ(room.GetTemplates()[0].polygon, traced);
    EXPECT_EQ(log.CountErrors(L"Serialization error: "), 1u);
    EXPECT_EQ(std::filesystem::file_size(CacheFile()), damaged.size());
}

// A leaf whose picture never comes (its file is gone when the room's pictures load) gets no outline; the
// others are traced, and the room is set up: the skip is switched off.
TEST_F(LeafRoom, ALeafWithoutItsPictureLeavesOnlyItselfWithoutAnOutline)
{
    Leaves& room = Build();
    std::filesystem::remove(RoomFolder() / "Images/q2.png");
    Enter(room);
    ASSERT_TRUE(room.IsPolygonsReady());
    ASSERT_EQ(room.GetTemplates().size(), 2u);
    EXPECT_FALSE(room.GetTemplates()[0].polygon.empty());
    EXPECT_TRUE(room.GetTemplates()[1].polygon.empty());
    EXPECT_FALSE(room.GetFlags().solveButton);
}

// Clones beyond 100 a leaf are cut to 100 with one log line naming the file, the section and the key.
TEST_F(LeafRoom, ClonesAreBoundedAndLoggedOnce)
{
    QorvTest::CaptureLog log;
    Leaves& room = Open("[Q1]\nClones = 2000000000\n[Q2]\nClones = 3\n");
    EXPECT_EQ(room.GetAllLeaves().size(), 2u + 100u + 3u);
    EXPECT_EQ(log.CountErrors(L"room.ini [Q1] Clones"), 1u);
}

// A leaf whose main object is no picture gets no outline, and none of the others does either: logged once
// for all the entries of a reset.
TEST(PatchOfLeaves, ALeafWithoutAPictureIsLoggedOnce)
{
    QorvTest::CaptureLog log;
    LeavesFixture fixture(kAreas);
    fixture.room.InitAfterResources();
    fixture.room.InitAfterResources();
    EXPECT_FALSE(fixture.room.IsPolygonsReady());
    EXPECT_EQ(log.CountErrors(L"is not a picture"), 1u);
}
