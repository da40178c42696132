// The chase characters on a map of their own, without animation items: the start cell, the zone at rest
// and while walking, the target's look sequence after a long run, and a walk saved and read back.
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Puzzles/HuntActor.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ActorFixture {
    Qorv::aVector2 origin{0.0f, 0.0f};
    Qorv::aVector2 cell{40.0f, 40.0f};
    Qorv::aVector2 tracked;
    Qorv::aFileSystem::aOptionsFile file;
    CLogicMap map;
    CSpyItemManager items;
    QorvTest::CaptureLog log; // the missing animation keys are logged

    explicit ActorFixture(const std::string& section)
    {
        const std::string text = "[Map]\nSize=8 3\nMap00=00000000\nMap01=0L0000S0\nMap02=00000000\n"
                                 "SearchDir=1 0, -1 0, 0 1, 0 -1\n" + section;
        file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        map.Load(file, &origin, &cell);
    }
    bool Init(HuntActor& actor, const wchar_t* section, std::int32_t kind)
    {
        file.SetCurrentSection(section);
        return actor.Init(&map, nullptr, kind, file, items, &origin, &cell, &tracked);
    }
};

CellPath Row(std::int32_t from, std::int32_t to, std::int32_t y)
{
    CellPath path;
    for (std::int32_t x = from; from < to ? x <= to : x >= to; x += from < to ? 1 : -1)
        path.push_back({x, y});
    return path;
}

std::vector<std::uint8_t> Save(HuntActor& actor)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    actor.Serialize(archive);
    archive.Close();
    return bytes;
}

void Load(HuntActor& actor, std::vector<std::uint8_t> bytes)
{
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    actor.Serialize(archive);
    archive.Close();
}

} // namespace

// An actor takes its start cell (which becomes free), rests with its reach as zone (one step for a
// detective), walks with the path and two steps round its destination as zone, and stops at the end.
TEST(ChaseActor, StartCellZonesAndTheEndOfAWalk)
{
    ActorFixture f("[Lamonte]\nViewRange=45\nMoveSpeed=400\n");
    HuntActor lamonte;
    ASSERT_TRUE(f.Init(lamonte, L"Lamonte", 3));
    EXPECT_EQ(lamonte.GetCell(), (CellPos{1, 1}));
    EXPECT_EQ(f.map.GetCellValue({1, 1}), CLogicMap::kFree);
    EXPECT_FLOAT_EQ(lamonte.GetViewRange(), 45.0f);
    EXPECT_TRUE(lamonte.IsIdle());
    EXPECT_EQ(lamonte.GetZone().size(), 5u);

    EXPECT_TRUE(lamonte.GetRunAnims().empty());

    // Animation items the room does not have are left out of their list.
    HuntActor missing;
    ActorFixture g("[Lamonte]\nRunAnims = NO_RUN_UP, NO_RUN_RIGHT\n");
    ASSERT_TRUE(g.Init(missing, L"Lamonte", 3));
    EXPECT_TRUE(missing.GetRunAnims().empty());

    lamonte.MoveAlong(Row(2, 4, 1));
    EXPECT_TRUE(lamonte.IsRunning());
    EXPECT_EQ(lamonte.GetDestination(), (CellPos{4, 1}));
    EXPECT_EQ(lamonte.GetZone().size(), 11u); // the path and the 11 cells within two steps of (4, 1), which hold it
    for (int frame = 0; frame < 100 && lamonte.IsRunning(); ++frame)
        lamonte.Update(0.02f);
    EXPECT_TRUE(lamonte.IsIdle());
    EXPECT_EQ(lamonte.GetDestination(), (CellPos{-1, -1}));

    HuntActor nobody;
    EXPECT_FALSE(f.Init(nobody, L"Lamonte", 2)); // no "T" on the map
    lamonte.MoveAlong({});
    EXPECT_TRUE(lamonte.GetZone().empty());
}

// The target with three look sets comes to rest after a path of more than five cells with set 1, then
// set 2, set 1 backwards and set 0; after a shorter path it rests in set 0 at once.
TEST(ChaseActor, TheTargetsLookSequenceAfterALongRun)
{
    ActorFixture f("[Target]\nLookAnimsCount=3\nMoveSpeed=1000\n");
    HuntActor target;
    ASSERT_TRUE(f.Init(target, L"Target", 4));
    EXPECT_EQ(target.GetCurrentLookSet(), 0);
    EXPECT_EQ(target.GetIdleStep(), 1);
    EXPECT_EQ(target.GetZone().size(), 1u + 4u + 5u + 3u); // three steps round (6, 1) on a map of 8 x 3

    target.MoveAlong(Row(5, 0, 1));
    EXPECT_EQ(target.GetPathLength(), 6);
    for (int frame = 0; frame < 100 && target.IsRunning(); ++frame)
        target.Update(0.02f);
    ASSERT_TRUE(target.IsIdle());
    std::vector<std::pair<int, int>> seen{{target.GetCurrentLookSet(), target.GetIdleStep()}};
    for (int frame = 0; frame < 3; ++frame) {
        target.Update(0.02f);
        seen.emplace_back(target.GetCurrentLookSet(), target.GetIdleStep());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {1, 4}, {0, 1}}));

    target.MoveAlong(Row(1, 5, 1));
    for (int frame = 0; frame < 100 && target.IsRunning(); ++frame)
        target.Update(0.02f);
    EXPECT_EQ(target.GetCurrentLookSet(), 0);
    EXPECT_EQ(target.GetIdleStep(), 1);
}

// A look-set count beyond 16 is cut to 16 with one log line naming the file, the section and the key.
TEST(ChaseActor, LookSetCountsAreBoundedAndLoggedOnce)
{
    struct Case {
        const char* count;
        std::size_t sets;
        std::size_t lines;
    };
    const Case cases[] = {{"2000000000", 16, 1}, {"17", 16, 1}, {"16", 16, 0}, {"-5", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ActorFixture f(std::string("[Target]\nLookAnimsCount=") + c.count + "\n");
        HuntActor target;
        ASSERT_TRUE(f.Init(target, L"Target", 4));
        EXPECT_EQ(target.GetLookSetCount(), c.sets);
        EXPECT_EQ(f.log.CountErrors(L"room.ini [Target] LookAnimsCount"), c.lines);
    }
}

// A walk saved half-way is read back into a fresh actor and goes on to the same end.
TEST(ChaseActor, ASavedWalkGoesOnAfterReading)
{
    ActorFixture f("[Lamonte]\nMoveSpeed=100\n");
    HuntActor lamonte;
    ASSERT_TRUE(f.Init(lamonte, L"Lamonte", 3));
    lamonte.SetSelected(true);
    lamonte.MoveAlong(Row(2, 6, 1));
    for (int frame = 0; frame < 20; ++frame)
        lamonte.Update(0.02f);
    ASSERT_TRUE(lamonte.IsRunning());
    const std::vector<std::uint8_t> bytes = Save(lamonte);

    HuntActor restored;
    restored.Rebind(&f.map, nullptr, &f.origin, &f.cell, &f.tracked);
    Load(restored, bytes);
    EXPECT_TRUE(restored.IsRunning());
    EXPECT_TRUE(restored.IsSelected());
    EXPECT_EQ(restored.GetDestination(), (CellPos{6, 1}));
    EXPECT_EQ(restored.GetZone(), lamonte.GetZone());
    EXPECT_EQ(Save(restored), bytes);
    int frames = 0;
    for (; frames < 200 && restored.IsRunning(); ++frames)
        restored.Update(0.02f);
    EXPECT_TRUE(restored.IsIdle());
    // 160 units to go at 100 a second: 80 frames.
    EXPECT_NEAR(frames, 80, 2);
}
