// The global map with its locations read from room.ini: hidden until scripts show them, the new-locations
// list, hover and click choosing and remembering the room to travel to, the pulse, and a saved map coming
// back exactly.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/GlobalInv.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "rooms_test_env.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

using RoomsTest::Env;

class GlobalMapTest : public QorvTest::HeadlessEngine {
protected:
    // Rooms RoomA and RoomB; the map's locations Harbour (RoomA, RoomB, Gone), Town (RoomB) and Ghost
    // (no item); Harbour at (100, 100) 50 x 50, Town over it at (120, 120).
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        env = std::make_unique<Env>();
        env->Room("Harbour", "RoomA", "RoomBase");
        env->Room("Harbour", "RoomB", "RoomBase");
        env->Room("Global", "GlobalMap", "GlobalMap",
                  "[Locations]\nHarbour = RoomA, RoomB  Gone\nTown = RoomB\nGhost = RoomA\n");
        env->Write("_Locations/Global/GlobalMap/layouts.list",
                   "harbour {X=100, Y=100, Width=50, Height=50}\ntown {X=120, Y=120, Width=50, Height=50}\n"
                   "selection {X=0, Y=0, Width=10, Height=10}\n");
        env->Write("_Locations/Global/GlobalMap/items.ini",
                   "[Harbour]\nObject=harbour\n[Town]\nObject=town\n[SELECTION]\nObject=selection\n");
        env->rooms->Create(nullptr, nullptr);
        for (const wchar_t* name : {L"RoomA", L"RoomB"})
            ASSERT_TRUE(env->rooms->AddRoom(name, L"", L"gamedata:_Investigations/Case/" + std::wstring(name) + L"/", false));
        ASSERT_TRUE(env->rooms->AddRoom(L"GlobalMap", L"", L"gamedata:_Investigations/Case/GlobalMap/", false));
        env->rooms->AfterLoadInitRoom(L"GlobalMap", nullptr);
        map = env->Get<CGlobalMap>(L"GlobalMap");
        ASSERT_NE(map, nullptr);
        map->Reset(true);
    }
    void TearDown() override
    {
        env.reset();
        HeadlessEngine::TearDown();
    }

    GlobalMapLocation& Location(const std::wstring& name) { return map->GetLocations().at(name); }
    // One frame of the map's mouse pass with the pointer there, pressed or not.
    std::wstring Track(int x, int y, bool click)
    {
        input->mMouseX = x;
        input->mMouseY = y;
        input->mButtonStates[0] = click ? Qorv::aInputServer::STATE_PRESSED : Qorv::aInputServer::STATE_UP;
        return map->TrackLocations(0.02f);
    }

    std::unique_ptr<Env> env;
    CGlobalMap* map = nullptr;
};

// Locations come hidden from room.ini; scripts show them, flag them new once, and clicking takes the
// first room of the investigation, remembers it, and prefers a remembered room while it exists.
TEST_F(GlobalMapTest, LocationsShowClickAndRememberTheirRoom)
{
    ASSERT_EQ(map->GetLocations().size(), 2u) << "Ghost has no item";
    const std::vector<GlobalMapLocationRoom>& rooms = Location(L"Harbour").mRooms;
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_TRUE(rooms[0].exists && rooms[1].exists);
    EXPECT_FALSE(rooms[2].exists) << "Gone is no room of the investigation";
    EXPECT_FALSE(Location(L"Harbour").mItem->IsVisible());
    EXPECT_EQ(Track(110, 110, true), L"") << "a hidden location is never under the cursor";

    map->SetVisibleLocation(L"HARBOUR", true, true, true);
    map->SetVisibleLocation(L"harbour", true, false, true);
    map->SetVisibleLocation(L"Town", true, false, false);
    EXPECT_EQ(map->GetNewLocations(), std::list<std::wstring>{L"Harbour"});
    EXPECT_FALSE(map->HasNoNewLocations());
    QorvTest::CaptureLog log;
    map->SetVisibleLocation(L"Nowhere", true, true, true);
    EXPECT_TRUE(log.HasError(L"CGlobalMap::SetVisibleLocation - Location Nowhere not find."));

    EXPECT_EQ(Track(130, 130, false), L"") << "hover only";
    EXPECT_TRUE(Location(L"Harbour").mHovered) << "the first location in map order takes the overlap";
    EXPECT_FALSE(Location(L"Town").mHovered);
    EXPECT_EQ(Track(130, 130, true), L"RoomA");
    EXPECT_EQ(Location(L"Harbour").mTarget, L"RoomA");
    EXPECT_TRUE(map->HasNoNewLocations()) << "clicked";

    Location(L"Harbour").mTarget = L"RoomB";
    EXPECT_EQ(Track(110, 110, true), L"RoomB");
    Location(L"Harbour").mRooms[1].exists = false;
    EXPECT_EQ(Track(110, 110, true), L"RoomA") << "a remembered room no longer there falls back";
    EXPECT_EQ(Track(165, 165, true), L"RoomB") << "Town, outside Harbour";

    map->SetVisibleLocation(L"Harbour", false, true, false);
    EXPECT_EQ(Location(L"Harbour").mTarget, L"");
    EXPECT_EQ(Track(110, 110, true), L"");
}

// The hover pulse grows over a second, pauses, starts again while the pointer stays and ends once it has
// gone.
TEST_F(GlobalMapTest, PulseCyclesWhileHoveredAndEndsAfterThePointerLeaves)
{
    map->SetVisibleLocation(L"Harbour", true, false, false);
    GlobalMapLocation& harbour = Location(L"Harbour");
    Track(110, 110, false);
    ASSERT_TRUE(harbour.mHovered);
    struct Step {
        float dt;
        float scale;
        bool hovered;
    };
    const std::vector<Step> steps = {
        {0.5f, 0.5f, true}, {0.5f, 1.0f, true}, {0.02f, 0.0f, true}, {0.25f, 0.25f, true},
    };
    for (const Step& step : steps) {
        harbour.UpdatePulse(step.dt);
        EXPECT_NEAR(harbour.mPulseScale, step.scale, 1e-5f) << step.dt;
        EXPECT_EQ(harbour.mHovered, step.hovered);
    }
    input->mMouseX = 500;
    harbour.UpdatePulse(1.0f);
    EXPECT_TRUE(harbour.mHovered) << "the pulse finishes first";
    harbour.UpdatePulse(0.02f);
    EXPECT_FALSE(harbour.mHovered);
    EXPECT_EQ(harbour.mPulseScale, 0.0f);
}

// A map saved with targets, flags, hover and pulse comes back exactly; the global inventory class is a
// global room too.
TEST_F(GlobalMapTest, SaveAndRestoreAreExact)
{
    map->SetVisibleLocation(L"Town", true, false, true);
    Location(L"Harbour").mTarget = L"RoomB";
    Location(L"Harbour").mRooms[0].exists = false;
    GlobalMapLocation& town = Location(L"Town");
    town.mHovered = true;
    town.mPulseScale = 0.375f;
    town.mPause = 0.005f;
    town.mPulseProgress = 0.375f;

    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        map->Serialize(archive, 0);
        archive.Close();
    }
    map->Reset(true);
    EXPECT_TRUE(map->HasNoNewLocations());
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        map->Serialize(archive, 0);
        archive.Close();
    }
    EXPECT_EQ(map->GetNewLocations(), std::list<std::wstring>{L"Town"});
    EXPECT_EQ(Location(L"Harbour").mTarget, L"RoomB");
    EXPECT_FALSE(Location(L"Harbour").mRooms[0].exists);
    EXPECT_EQ(Location(L"Harbour").mRooms[2].roomName, L"Gone");
    EXPECT_EQ(Location(L"Town").mItem, map->GetItem(L"Town"));
    EXPECT_TRUE(Location(L"Town").mItem->IsVisible());
    EXPECT_TRUE(Location(L"Town").mHovered);
    EXPECT_EQ(Location(L"Town").mPulseScale, 0.375f);
    EXPECT_EQ(Location(L"Town").mPause, 0.005f);
    EXPECT_EQ(Location(L"Town").mPulseProgress, 0.375f);
    EXPECT_EQ(Location(L"Town").mPulseImage, nullptr) << "SELECTION shows no image";

    CGlobalInv inventory;
    EXPECT_TRUE(inventory.IsGlobalRoom());
    EXPECT_EQ(inventory.GetClassName(), L"GlobalInv");
}

} // namespace
