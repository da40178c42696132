// The rooms that light a held match: the burning-match lamp's swap of the cursor item, the drop and the
// missing items.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/BCLamp.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

using RoomsTest::Env;

namespace {

// The case "Case" with the store "Inventory" (the matches) and the lamp room "Lamp" holding the given items.
struct MatchFixture {
    explicit MatchFixture(const std::vector<std::string>& lampItems)
    {
        WriteRoom("Inventory", "RoomBase", {"MATCHES"});
        WriteRoom("Lamp", "BCLamp", lampItems);
        env.Investigation("Case", "Inventory\nLamp\n");
        env.LoadInvestigation(L"Case");
        lamp = env.Get<CBCLamp>(L"Lamp");
        lamp->Reset(true);
        lamp->SetPosition({0.0f, 0.0f});
        matches = env.rooms->GetItem(L"Inventory", L"MATCHES");
    }
    void WriteRoom(const std::string& room, const std::string& className, const std::vector<std::string>& names)
    {
        std::string layouts, items;
        for (const std::string& name : names) {
            std::string object = name;
            for (char& c : object) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            layouts += "@" + object + " {Class=object, X=10, Y=10, Width=20, Height=20}\n";
            items += "[" + name + "]\nObject=" + object + "\n";
        }
        env.Room("Case", room, className, "RoomSize = 800 600\n");
        env.Write("_Locations/Case/" + room + "/layouts.list", layouts);
        env.Write("_Locations/Case/" + room + "/items.ini", items);
    }

    Env env;
    CBCLamp* lamp = nullptr;
    CSpyItem* matches = nullptr;
};

} // namespace

// The matches over the room burn: the cursor holds the room's match; off the room the matches return;
// dropping the burning match hides the flame and ends unlit; other items are left alone.
TEST(MatchRooms, TheLampLightsTheHeldMatchesAndTheDropPutsThemOut)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"BCLamp"));
    MatchFixture f({"MATCH", "FIRE_EFFECTS_ON", "OTHER"});
    ASSERT_NE(f.lamp, nullptr);
    ASSERT_NE(f.matches, nullptr);
    f.lamp->SetHeldItem(f.matches); // the mouse rests at (0, 0), over the room
    ASSERT_TRUE(f.lamp->IsLit());
    ASSERT_NE(f.lamp->GetHeldItem(), nullptr);
    EXPECT_EQ(f.lamp->GetHeldItem()->GetName(), L"MATCH");
    f.lamp->UpdateHeldItem(0.02f);
    EXPECT_TRUE(f.lamp->IsLit()) << "a burning match stays lit over the room";
    EXPECT_EQ(f.lamp->GetHeldItem()->GetName(), L"MATCH");
    f.lamp->DrawHeldItem();
    EXPECT_FALSE(f.lamp->GetItem(L"FIRE_EFFECTS_ON")->IsVisible()) << "the flame shows only over the cursor";

    f.lamp->SetHeldItem(nullptr);
    EXPECT_FALSE(f.lamp->IsLit());
    EXPECT_EQ(f.lamp->GetHeldItem(), nullptr);

    f.lamp->SetHeldItem(f.lamp->GetItem(L"OTHER"));
    EXPECT_FALSE(f.lamp->IsLit());
    EXPECT_EQ(f.lamp->GetHeldItem()->GetName(), L"OTHER");
}

// Without its match and flame the room logs the lookups and leaves the matches on the cursor unlit.
TEST(MatchRooms, TheLampWithoutItsMatchLogsAndLeavesTheMatchesUnlit)
{
    QorvTest::CaptureLog log;
    MatchFixture f({});
    ASSERT_NE(f.matches, nullptr);
    f.lamp->SetHeldItem(f.matches);
    f.lamp->UpdateHeldItem(0.02f);
    f.lamp->Update(0.02f, false);
    f.lamp->DrawHeldItem();
    EXPECT_FALSE(f.lamp->IsLit());
    EXPECT_EQ(f.lamp->GetHeldItem(), f.matches);
    f.lamp->SetHeldItem(nullptr);
    EXPECT_TRUE(log.HasError(L"FIRE_EFFECTS_ON"));
    EXPECT_TRUE(log.HasError(L"MATCH"));
}
