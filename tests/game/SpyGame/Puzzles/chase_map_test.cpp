// The chase map: loading [Map], the wave path search, the reach flood, link groups, the cell under a
// point; the line of sight of the chase room and the direction sectors of its characters.
#include "support/capture_log.h"
#include "game/SpyGame/Puzzles/HuntActor.h"
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"
#include "game/SpyGame/Puzzles/LogicMap.h"
#include "qorv/filesystem/a_options_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MapFixture {
    Qorv::aVector2 origin{100.0f, 50.0f};
    Qorv::aVector2 cell{40.0f, 40.0f};
    CLogicMap map;

    explicit MapFixture(const std::string& text)
    {
        Qorv::aFileSystem::aOptionsFile file;
        file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        map.Load(file, &origin, &cell);
    }
};

std::string Grid(const std::string& size, const std::vector<std::string>& rows,
                 const std::string& dirs = "1 0, -1 0, 0 1, 0 -1")
{
    std::string text = "[Map]\nSize=" + size + "\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "Map%.2zu", i);
        text += std::string(key) + "=" + rows[i] + "\n";
    }
    return text + "SearchDir=" + dirs + "\n";
}

std::vector<CellPos> AsVector(const CellPath& path)
{
    return {path.begin(), path.end()};
}

using Cells = std::vector<CellPos>;

} // namespace

// The path holds every step after the start up to the target; among equal routes the read-back prefers
// left, right, up, down from the target.
TEST(ChaseMap, PathSearchTable)
{
    MapFixture open(Grid("3 3", {"000", "000", "000"}));
    MapFixture walled(Grid("4 3", {"0010", "0011", "0000"}));
    struct Case {
        const char* name;
        const CLogicMap& map;
        CellPos from;
        CellPos to;
        Cells path;
    } cases[] = {
        {"self", open.map, {1, 1}, {1, 1}, {}},
        {"neighbour", open.map, {1, 1}, {2, 1}, {{2, 1}}},
        {"corner to corner", open.map, {0, 0}, {2, 2}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"and back", open.map, {2, 2}, {0, 0}, {{2, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {"walled in", walled.map, {0, 0}, {3, 0}, {}},
        {"onto a wall", walled.map, {0, 0}, {2, 0}, {}},
        {"from outside", open.map, {-1, 0}, {2, 2}, {}},
        {"to outside", open.map, {0, 0}, {3, 0}, {}},
        {"around the wall", walled.map, {1, 0}, {3, 2}, {{1, 1}, {1, 2}, {2, 2}, {3, 2}}},
    };
    QorvTest::CaptureLog log;
    for (const Case& c : cases)
        EXPECT_EQ(AsVector(c.map.CalcPath(c.from, c.to)), c.path) << c.name;
    EXPECT_TRUE(log.errors.empty());
}

// A row of the wrong length stays wall; the start letters and link letters load; a map without size or
// with a negative one is empty and every cell reads as a wall.
TEST(ChaseMap, LoadingRowsLettersAndSizes)
{
    MapFixture m(Grid("4 3", {"T0L0", "00S", "0D0D"}));
    EXPECT_EQ(m.map.GetWidth(), 4);
    EXPECT_EQ(m.map.GetHeight(), 3);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(m.map.GetCellValue({x, 1}), CLogicMap::kWall) << x;
    EXPECT_EQ(m.map.GetCellValue({0, 0}), 2);
    EXPECT_EQ(m.map.GetCellValue({2, 0}), 3);
    EXPECT_EQ(m.map.GetCellValue({1, 2}), CLogicMap::kFree);
    CellPos found;
    EXPECT_TRUE(m.map.FindCellByValue(3, found));
    EXPECT_EQ(found, (CellPos{2, 0}));
    EXPECT_FALSE(m.map.FindCellByValue(4, found));
    ASSERT_EQ(m.map.GetLinkGroups().size(), 1u);
    EXPECT_EQ(m.map.GetLinkGroups().front().cells, (Cells{{1, 2}, {3, 2}}));

    QorvTest::CaptureLog log;
    for (const std::string size : {"-4 3", "0 3", "x"}) {
        MapFixture empty(Grid(size, {"0000", "0000", "0000"}));
        EXPECT_EQ(empty.map.GetWidth(), 0) << size;
        EXPECT_EQ(empty.map.GetCellValue({0, 0}), CLogicMap::kWall) << size;
        EXPECT_TRUE(empty.map.CalcPath({0, 0}, {1, 0}).empty()) << size;
    }
    EXPECT_TRUE(log.HasError(L"CLogicMap::Load(). Wrong map size -4 3"));
}

// Writing through the cell outside the grid leaves it a wall.
TEST(ChaseMap, TheOutsideStaysWall)
{
    MapFixture m(Grid("2 2", {"00", "00"}));
    m.map.GetCell(-1, 0) = CLogicMap::kFree;
    EXPECT_EQ(m.map.GetCell(5, 5), CLogicMap::kWall);
    EXPECT_EQ(m.map.GetCellsInReach({0, 0}, 1), (CellPath{{0, 0}, {1, 0}, {0, 1}}));
}

// One step reaches the four neighbours in the order of SearchDir; an odd number of numbers gives no
// directions at all; two steps add the next ring once each.
TEST(ChaseMap, ReachFollowsTheSearchDirections)
{
    MapFixture m(Grid("5 5", {"00000", "00000", "00000", "00000", "00000"}));
    EXPECT_EQ(AsVector(m.map.GetCellsInReach({2, 2}, 1)), (Cells{{2, 2}, {3, 2}, {1, 2}, {2, 3}, {2, 1}}));
    EXPECT_EQ(m.map.GetCellsInReach({2, 2}, 2).size(), 13u);
    EXPECT_EQ(m.map.GetCellsInReach({2, 2}, 0).size(), 1u);
    MapFixture odd(Grid("3 3", {"000", "000", "000"}, "1, 0, -1"));
    EXPECT_TRUE(odd.map.GetSearchDirs().empty());
    EXPECT_EQ(AsVector(odd.map.GetCellsInReach({1, 1}, 3)), (Cells{{1, 1}}));
}

// A link letter's other cell is picked; a group of one cell has no partner.
TEST(ChaseMap, LinkedCells)
{
    std::vector<std::string> rows(8, "0000000000");
    rows[1][3] = 'D';
    rows[6][8] = 'D';
    rows[4][4] = 'e';
    MapFixture m(Grid("10 8", rows));
    for (int i = 0; i < 5; ++i) {
        CellPos out;
        ASSERT_TRUE(m.map.PickLinkedCell({3, 1}, out));
        EXPECT_EQ(out, (CellPos{8, 6}));
    }
    CellPos out;
    EXPECT_FALSE(m.map.PickLinkedCell({4, 4}, out));
    EXPECT_FALSE(m.map.PickLinkedCell({0, 0}, out));
}

// The way across links, leg by leg: three levels joined by the stairs "a" and "b", the leg ending on the
// first link cell it steps onto; a group of one cell ("d") is walked over as a plain cell; a walker put
// down on a link cell steps off and back onto it when that is the shorter way; nothing without a way.
TEST(ChaseMap, LegsAcrossLinksTable)
{
    MapFixture levels(Grid("6 5", {"L0d0a0", "111111", "a0000b", "111111", "b000S0"}));
    MapFixture back(Grid("5 3", {"c000S", "11111", "c000c"}));
    MapFixture cut(Grid("6 5", {"L000a0", "111111", "a00000", "111111", "b000S0"}));
    struct Case {
        const char* name;
        const CLogicMap& map;
        CellPos from;
        CellPos to;
        Cells leg;
    } const cases[] = {
        {"to the first stair", levels.map, {0, 0}, {4, 4}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"from its foot to the next", levels.map, {0, 2}, {4, 4}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"on the target's level", levels.map, {0, 4}, {4, 4}, {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        {"off the stair and back", back.map, {0, 2}, {4, 0}, {{1, 2}, {0, 2}}},
        {"no stair to the target's level", cut.map, {0, 0}, {4, 4}, {}},
        {"self", levels.map, {1, 0}, {1, 0}, {}},
        {"outside", levels.map, {0, 0}, {6, 4}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AsVector(c.map.CalcPathAcrossLinks(c.from, c.to)), c.leg) << c.name;
    EXPECT_TRUE(levels.map.CalcPath({0, 0}, {4, 4}).empty()) << "the plain search knows no links";
    EXPECT_TRUE(levels.map.IsLinkCell({4, 0}));
    EXPECT_FALSE(levels.map.IsLinkCell({2, 0})) << "a group of one cell sends nobody";
    EXPECT_FALSE(levels.map.IsLinkCell({1, 0}));
}

// The cell at a client point: the origin and the room's offset count; the right and bottom borders are
// outside.
TEST(ChaseMap, CellAtAPoint)
{
    MapFixture m(Grid("3 2", {"000", "000"}));
    const Qorv::aVector2 offset(10.0f, 0.0f);
    struct Case {
        float x, y;
        CellPos cell;
    } cases[] = {
        {110.0f, 50.0f, {0, 0}},  {229.9f, 129.9f, {2, 1}}, {230.0f, 60.0f, {-1, -1}},
        {120.0f, 130.0f, {-1, -1}}, {109.0f, 60.0f, {-1, -1}}, {150.0f, 49.0f, {-1, -1}},
        {151.0f, 91.0f, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.map.GetCellAtPoint(c.x, c.y, offset), c.cell) << c.x << " " << c.y;
}

// Only the first point of the pixel line and every 32nd after it are tested against the wall cells on the
// cell line: along row 0 from the centre of cell 0 (x 10) they are x = 10, 42, 74, 106, ... A wall that no
// tested point falls into is seen through; a wall beside the line never blocks.
TEST(ChaseRoom, LineOfSightTestsEvery32ndPointAgainstTheWallsOnTheLine)
{
    const Qorv::aVector2 cell(20.0f, 20.0f);
    auto centre = [&](int x, int y) { return CellPos{x * 20 + 10, y * 20 + 10}; };
    struct Case {
        const char* row0;
        CellPos from, to;
        bool clear;
    };
    const Case cases[] = {
        {"000010000", {0, 0}, {8, 0}, true},  // the wall spans x 80-99: between 74 and 106
        {"001000000", {0, 0}, {8, 0}, false}, // x 40-59 holds the point 42
        {"100000000", {0, 0}, {8, 0}, false}, // the first point, on the detective's own cell
        {"000010000", {0, 1}, {8, 1}, true},  // the wall beside the line
        {"000010000", {0, 0}, {3, 0}, true},  // the wall beyond the target
        {"010000000", {0, 0}, {7, 0}, true},  // x 20-39 lies between 10 and 42 ...
        {"010000000", {7, 0}, {0, 0}, false}, // ... but from x 150 the points are 150, 118, 86, 54, 22
    };
    for (const Case& c : cases) {
        MapFixture m(Grid("9 2", {c.row0, "000000000"}));
        EXPECT_EQ(CHuntTheShotgunMan::IsLineClear(m.map, c.from, c.to, centre(c.from.x, c.from.y),
                                                  centre(c.to.x, c.to.y), cell),
                  c.clear)
            << c.row0 << " from " << c.from.x << "," << c.from.y;
    }
}

// Quarter-turn sectors of atan2 angles, y growing downwards; exactly +pi and -pi are left.
TEST(ChaseActor, DirectionSectors)
{
    constexpr float pi = 3.14159265f;
    struct Case {
        float angle;
        std::int32_t dir;
    } cases[] = {
        {0.0f, HuntActor::Right}, {pi / 2, HuntActor::Down}, {-pi / 2, HuntActor::Up}, {pi, HuntActor::Left},
        {-pi, HuntActor::Left},  {pi / 4 - 0.01f, HuntActor::Right}, {pi / 4 + 0.01f, HuntActor::Down},
        {-3 * pi / 4 + 0.01f, HuntActor::Up}, {-3 * pi / 4 - 0.01f, HuntActor::Left},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HuntActor::DirIndex(c.angle), c.dir) << c.angle;
}
