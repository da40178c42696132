// The global map entered by the investigation: the room the player came from becomes the target of the
// first location (in name order, without regard to case) that lists it, and leaving the map clears the
// hover.
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "investigation_env.h"

#include <gtest/gtest.h>

using InvestigationTest::Env;

TEST(GlobalMapEntry, TheRoomComeFromBecomesTheTargetOfTheFirstLocationListingIt)
{
    Env env;
    env.GlobalMap();
    env.data.Text("_Locations/Global/GlobalMap/room.ini",
                  L"[Room]\r\nClass = GlobalMap\r\n[Locations]\r\nTown = Study\r\nharbour = Hall, Study\r\n");
    env.data.Text("_Locations/Global/GlobalMap/layouts.list",
                  L"t {X=10, Y=10, Width=20, Height=20}\r\nh {X=40, Y=10, Width=20, Height=20}\r\n");
    env.data.Text("_Locations/Global/GlobalMap/items.ini", L"[Town]\r\nObject=t\r\n[harbour]\r\nObject=h\r\n");
    ASSERT_NO_FATAL_FAILURE(env.StartAndWalkFromHallToStudy());

    auto* map = dynamic_cast<CGlobalMap*>(env.Get(L"GlobalMap"));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetLocations().size(), 2u);
    map->GetLocations().at(L"Town").mHovered = true;
    map->SetVisibleLocation(L"harbour", true, false, false); // the map leads into the case
    env.investigation->RequestGlobalMap();
    env.Frames(2);
    env.SettleTransition();
    ASSERT_EQ(env.CurrentRoomName(), L"GlobalMap");
    EXPECT_EQ(map->GetLocations().at(L"harbour").mTarget, L"Study") << "harbour comes before Town";
    EXPECT_EQ(map->GetLocations().at(L"Town").mTarget, L"");
    EXPECT_EQ(map->GetLocations().at(L"harbour").GetTargetRoom(false), L"Study");

    map->Leave();
    EXPECT_FALSE(map->GetLocations().at(L"Town").mHovered);
}
