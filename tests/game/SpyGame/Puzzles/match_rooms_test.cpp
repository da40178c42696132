// The rooms that light a held match: the burning-match lamp's swap of the cursor item, the drop and the
// missing items; the drain grating's fire, its wires and its glints.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/BCLamp.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Puzzles/DrainGrating.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "rooms_test_env.h"
#include "support/engine/audio_engine.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

using RoomsTest::Env;

namespace {

// The layout lines and item sections of plain 20 x 20 objects named after the items in lower case.
void WriteMatchObjects(const Env& env, const std::string& roomFolder, const std::vector<std::string>& names)
{
    std::string layouts, items;
    for (const std::string& name : names) {
        std::string object = name[0] == '#' ? "place" : name;
        for (char& c : object) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        layouts += "@" + object + " {Class=object, X=10, Y=10, Width=20, Height=20}\n";
        items += "[" + name + "]\nObject=" + object + "\n";
    }
    env.Write(roomFolder + "layouts.list", layouts);
    env.Write(roomFolder + "items.ini", items);
}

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
        env.Room("Case", room, className, "RoomSize = 800 600\n");
        WriteMatchObjects(env, "_Locations/Case/" + room + "/", names);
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

namespace {

// A drain grating the tests make active, with glints BLIK11, BLIK13 (no BLIK12) and BLIK21.
class DrainRoom : public CDrainGrating {
public:
    void Activate() { mRoomState = RoomState::Active; }
};

struct DrainFixture {
    explicit DrainFixture(const std::string& roomExt)
    {
        env.Room("Case", "Drain", "DrainGrating", "RoomSize = 800 600\n");
        WriteMatchObjects(env, "_Locations/Case/Drain/",
                     {"BLIK11", "BLIK13", "BLIK21", "FIRE_EFFECTS", "SPICHKA_ON_LIGHT", "SPICHKA_OFF_LIGHT",
                      "FIRE_EFFECTS_ON", "#M_PLACE", "WIRE0", "COVER0"});
        env.Write("_Investigations/Case/Drain/room_ext.ini", roomExt);
        room.Create(env.rooms.get(), nullptr, nullptr);
        const std::wstring folder = L"gamedata:_Locations/Case/Drain/";
        room.Load(L"Drain", L"Case", folder, L"gamedata:_Investigations/Case/Drain/",
                  Qorv::aFileSystem::aPath(folder + L"room.ini"), false);
        room.AfterLoadInit(nullptr);
        room.Reset(true);
        room.Activate();
    }
    ~DrainFixture() { room.Unload(); }

    Env env;
    DrainRoom room;
};

constexpr char kDrainExt[] = "[LIGHTER]\nLightAlpha = 0.5, 1\nLightDelay = 0, 0\nLightSpeed = 1 2\n[WIRE0]\nLighters = COVER0\n";

} // namespace

// The glints stop at the first missing number; the wire is taken only while the fire burns; the fire goes
// out after 431 updates of 0.04 s (the flame crept past 70 % of the match), the matches faded towards
// 0.125 and 0.875 on the way, the light shifted onto BLIK21, and a locked glint keeps its alpha.
TEST(MatchRooms, TheDrainFireBurnsOutOnceAndTheWireIsTakenWhileItBurns)
{
    DrainFixture f(kDrainExt);
    DrainRoom& room = f.room;
    ASSERT_EQ(room.GetGlints().size(), 2u);
    EXPECT_EQ(room.GetGlints()[1]->GetName(), L"BLIK21");
    EXPECT_FLOAT_EQ(room.GetItem(L"BLIK21")->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(room.GetItem(L"BLIK11")->GetAlpha(), 0.0f);
    room.RunUserFuncFromCode(L"GetWire0");
    EXPECT_TRUE(room.GetItem(L"COVER0")->IsVisible()) << "no fire: the wire stays";
    EXPECT_TRUE(room.GetItem(L"COVER0")->IsUnlocked());

    room.RunUserFuncFromCode(L"StartFire");
    EXPECT_TRUE(room.IsFireBurning());
    EXPECT_FALSE(room.GetItem(L"#M_PLACE")->IsVisible());
    room.RunUserFuncFromCode(L"GetWire0");
    EXPECT_FALSE(room.GetItem(L"COVER0")->IsVisible());
    EXPECT_FALSE(room.GetItem(L"COVER0")->IsUnlocked());

    CSpyItem* lockedGlint = room.GetItem(L"BLIK11");
    lockedGlint->SetAlpha(0.3f, true);
    lockedGlint->SetLocked(true);
    for (int k = 0; k < 430; ++k)
        room.Update(0.04f, false);
    ASSERT_TRUE(room.IsFireBurning()) << room.GetFlameCreep();
    EXPECT_NEAR(room.GetItem(L"SPICHKA_ON_LIGHT")->GetAlpha(), 0.125f, 0.01f);
    EXPECT_NEAR(room.GetItem(L"SPICHKA_OFF_LIGHT")->GetAlpha(), 0.875f, 0.01f);
    EXPECT_FLOAT_EQ(lockedGlint->GetAlpha(), 0.3f);
    EXPECT_NEAR(room.GetItem(L"BLIK21")->GetAlpha(), room.GetLighter().GetValue(), 0.02f);
    room.Update(0.04f, false);
    EXPECT_FALSE(room.IsFireBurning());
    EXPECT_FALSE(room.GetItem(L"FIRE_EFFECTS")->IsVisible());
    EXPECT_TRUE(room.GetItem(L"#M_PLACE")->IsVisible());
    EXPECT_FLOAT_EQ(room.GetItem(L"BLIK21")->GetAlpha(), 1.0f);
}

// Without [LIGHTER] the room logs it and the light stays at 0; a burning fire is saved and read back.
TEST(MatchRooms, TheDrainWithoutItsLighterLogsAndABurningFireIsSaved)
{
    QorvTest::CaptureLog log;
    DrainFixture f("[WIRE3]\nLighters = COVER3\n");
    EXPECT_TRUE(log.HasError(L"LIGHTER"));
    EXPECT_EQ(f.room.GetLighter().GetMaximum(), 0.0f);
    f.env.Investigation("Case", "Drain\n");
    f.env.LoadInvestigation(L"Case");
    CDrainGrating& listed = *f.env.Get<CDrainGrating>(L"Drain");
    listed.Reset(true);
    listed.RunUserFuncFromCode(L"StartFire");
    const std::vector<std::uint8_t> saved = f.env.Save();
    listed.Reset(true);
    EXPECT_FALSE(listed.IsFireBurning());
    f.env.Restore(saved);
    EXPECT_TRUE(listed.IsFireBurning());
    EXPECT_EQ(listed.GetGlints().size(), 2u);
}

// A light key with one number uses it for both ends, as in the cave: "LightAlpha = 0.6" is a fixed level
// (read as 0.6 and 0 the light would wander down to 0).
TEST(MatchRooms, TheDrainLightKeyWithOneNumberIsAFixedLevel)
{
    DrainFixture f("[LIGHTER]\nLightAlpha = 0.6\nLightDelay = 0\nLightSpeed = 2\n");
    EXPECT_EQ(f.room.GetLighter().GetMinimum(), 0.6f);
    EXPECT_EQ(f.room.GetLighter().GetMaximum(), 0.6f);
    f.room.RunUserFuncFromCode(L"StartFire");
    for (int frame = 0; frame < 50; ++frame) {
        f.room.Update(0.04f, false);
        ASSERT_NEAR(f.room.GetLighter().GetValue(), 0.6f, 0.09f) << frame;
    }
}

// Dropping the burning match puts the box of matches back on the playing character's strip: with the strip's
// sound over the lamp, silently over the drain grating.
TEST(MatchRooms, TheDroppedMatchReturnsWithTheStripSoundOnlyOverTheLamp)
{
    Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
    for (const bool drain : {false, true}) {
        SCOPED_TRACE(drain ? "drain" : "lamp");
        Env env;
        std::shared_ptr<Qorv::aSound> added = QorvTest::LoadSound(
            QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(4800, 0.5f), 1, 48000),
            {{L"StreamPlay", L"0"}});
        ASSERT_TRUE(env.resources->AddResource(L"add_2_inventory", L"", added));
        // The box of matches is a quest item with a picture, as the strip takes only those.
        env.Room("Case", "Inventory", "RoomBase", "RoomSize = 800 600\n");
        env.Write("_Locations/Case/Inventory/layouts.list", "matches {X=10, Y=10}\n");
        env.Write("_Locations/Case/Inventory/items.ini", "[MATCHES]\nObject=matches\nIsQuestItem=Inventory\n");
        env.Write("_Locations/Case/Inventory/Images/matches.png",
                  QorvTest::MakePng(20, 20, std::vector<std::uint32_t>(400, 0xFF808080u)));
        const std::string room = drain ? "Drain" : "Lamp";
        env.Room("Case", room, drain ? "DrainGrating" : "BCLamp", "RoomSize = 800 600\n");
        WriteMatchObjects(env, "_Locations/Case/" + room + "/", {"MATCH", "FIRE_EFFECTS_ON"});
        env.Write("_Investigations/Case/_investigation.ini",
                  "[Personages]\r\nPersonagesList = Hero\r\nStartPersonages = Hero\r\n");
        env.Investigation("Case", "Inventory\n" + room + "\n");
        CPersonagesManager personages;
        env.rooms->Create(&personages, nullptr);
        env.rooms->Init(Env::Folder(L"Case"), L"Case", {});
        while (env.rooms->UpdateLoading()) {}
        while (env.rooms->AfterLoadInitRooms(nullptr)) {}
        const Qorv::aFileSystem::aOptionsFile file(
            Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
        ASSERT_TRUE(personages.CreatePersonages(file, nullptr, env.rooms.get()));
        CPersonage* hero = personages.Begin(false);
        ASSERT_NE(hero, nullptr);
        CRoomBase& over = *env.Get<CRoomBase>(std::wstring(room.begin(), room.end()));
        over.Reset(true);
        over.SetPosition({0.0f, 0.0f});
        env.rooms->ActivateRoom(&over);
        env.resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        over.Enter(nullptr); // active, with the playing character
        CSpyItem* matches = env.rooms->GetItem(L"Inventory", L"MATCHES");
        ASSERT_NE(matches, nullptr);
        over.SetHeldItem(matches); // the mouse rests at (0, 0), over the room
        over.UpdateHeldItem(0.02f);
        over.Update(0.02f, false);
        ASSERT_NE(over.GetHeldItem(), nullptr);
        ASSERT_EQ(over.GetHeldItem()->GetName(), L"MATCH");
        over.SetHeldItem(nullptr);
        ASSERT_EQ(hero->GetInventory().GetItems().size(), 1u);
        EXPECT_EQ(added->IsPlaying(), !drain);
        added->Stop();
    }
}
