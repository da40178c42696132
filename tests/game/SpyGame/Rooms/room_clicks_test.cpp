// Clicks in an entered room, with and without an item on the cursor: which of the room script's functions
// run and which of the room's sounds the player hears.
#include "room_input_env.h"

#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/gfx/a_particle_system.h"

#include <gtest/gtest.h>

namespace {

using Qorv::aInputServer;
using RoomInput::Lines;

class RoomClicks : public RoomInput::RoomEnv {};

struct ClickCase {
    const char* what;
    const wchar_t* held;    // on the cursor, or null
    const wchar_t* focused; // under the mouse, or null
    bool locked;            // the focused item is locked
    std::int32_t button;    // the left button's state this frame
    Lines script;           // the script's log after the frame
    double heard;           // the level of the room sounds heard afterwards
    bool marker;            // a click marker was left
};

TEST_F(RoomClicks, ClickDecisionsRunTheScriptAndPlayTheRoomSounds)
{
    constexpr std::int32_t pressed = aInputServer::STATE_PRESSED;
    const ClickCase cases[] = {
        {"empty spot", nullptr, nullptr, false, pressed, {}, RoomInput::kBadClick, false},
        {"empty spot, button held", nullptr, nullptr, false, aInputServer::STATE_HELD, {}, 0.0, false},
        {"locked item", nullptr, L"Safe", true, pressed, {L"Click"}, RoomInput::kBadClick, false},
        {"item nothing answers", nullptr, L"Vase", false, pressed, {L"Click"}, RoomInput::kBadClick, false},
        {"item the script handles", nullptr, L"Chest", false, pressed, {L"Chest"}, 0.0, false},
        {"release over an item", nullptr, L"Chest", false, aInputServer::STATE_RELEASED, {L"OnMouseUp"}, 0.0, false},
        {"held item on its target", L"Key", L"Box", false, pressed, {L"KeyOnBox"}, 0.0, false},
        {"held item on an empty spot", L"Key", nullptr, false, pressed, {}, RoomInput::kWrongUse, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        RoomInput::InputProbeRoom& hall = EnterHall();
        CSpyItem* held = c.held ? &hall.Item(c.held) : nullptr;
        hall.SetHeldItem(held);
        CSpyItem* focused = c.focused ? &hall.Item(c.focused) : nullptr;
        if (focused) focused->SetLocked(c.locked);
        hall.Focus(focused);
        MouseAt(380, 280, c.button);

        if (held)
            hall.ProcessMouseWithItem(0.02f);
        else
            hall.ProcessMouse(0.02f);

        EXPECT_EQ(RunScript(hall), c.script);
        EXPECT_NEAR(Heard(), c.heard, 0.01);
        EXPECT_EQ(hall.Markers().size(), c.marker ? 1u : 0u);
    }
}

// The key used on the box through the script leaves the cursor empty and the box hidden.
TEST_F(RoomClicks, HeldItemUsedOnAnotherByTheScript)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CSpyItem& key = hall.Item(L"Key");
    MouseAt(120, 30, aInputServer::STATE_PRESSED);
    hall.Focus(&key);
    ASSERT_TRUE(hall.PickItemToCursor(&key));
    EXPECT_EQ(hall.GetHeldItem(), &key);
    EXPECT_FALSE(key.IsVisible());
    EXPECT_TRUE(key.IsCursorState());
    EXPECT_EQ(key.GetPos().x, 120.0f);

    CSpyItem& box = hall.Item(L"Box");
    hall.Focus(&box);
    MouseAt(320, 30, aInputServer::STATE_PRESSED);
    hall.ProcessMouseWithItem(0.02f);
    EXPECT_EQ(RunScript(hall), Lines{L"KeyOnBox"});
    EXPECT_EQ(hall.GetHeldItem(), nullptr);
    EXPECT_FALSE(box.IsVisible());
}

// A use the personage's file lists ("UseTo") and the script carries out marks the personage's apply task.
TEST_F(RoomClicks, ScriptedUseMarksThePersonagesApplyTask)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CPersonage hero(L"Hero");
    hero.GetItemInfo(ItemKey(L"Key", L"Hall")).useTo = {ItemKey(L"Box", L"Hall")};
    GroupItemsTaskList& tasks = hero.GetRoomInfo(L"Hall").roomTasks;
    tasks.emplace_back(L"Key", TASK_APPLY, true);
    tasks.back().Reset();
    hero.EnterToRoom(L"Hall");
    hall.SetPersonage(&hero);
    hall.SetHeldItem(&hall.Item(L"Key"));
    hall.Focus(&hall.Item(L"Box"));
    MouseAt(320, 30, aInputServer::STATE_PRESSED);
    hall.ProcessMouseWithItem(0.02f);
    EXPECT_EQ(RunScript(hall), Lines{L"KeyOnBox"});
    EXPECT_TRUE(tasks.back().IsComplete());
    hall.SetPersonage(nullptr);
}

// With the click-markers flag off a wrong use on an empty spot still sounds but leaves no marker.
TEST_F(RoomClicks, ClickMarkersFollowTheRoomFlag)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    hall.SetHeldItem(&hall.Item(L"Key"));
    hall.GetFlags().clickMarkers = false;
    MouseAt(200, 200, aInputServer::STATE_PRESSED);
    hall.ProcessMouseWithItem(0.02f);
    EXPECT_TRUE(hall.Markers().empty());
    EXPECT_NEAR(Heard(), RoomInput::kWrongUse, 0.01);
}

// The sparkling items take turns: an item sparkles until its stars have shown and died out (or it can no
// longer sparkle); removing the item whose turn it is restarts the round at the first item.
TEST_F(RoomClicks, MagicStarItemsSparkleInTurn)
{
    auto stars = std::make_shared<Qorv::aParticleSystem>();
    Qorv::aParticleSystem::Params& p = stars->GetParams();
    p.fps = 100;
    p.maxParticles = 100;
    p.emitterLife = {-1.0f, -1.0f};
    p.emitPerSec = {100.0f, 100.0f};
    p.particleLife = {0.5f, 0.5f};
    ASSERT_TRUE(resources->AddResource(L"MagicStars_gold", L"", stars));
    const std::string settings = "[MagicStars_gold]\nGroup=1\nDynamicSize=0\n";
    QE_Settings::GetIni().LoadFromBytes(reinterpret_cast<const std::uint8_t*>(settings.data()), settings.size());
    RoomInput::InputProbeRoom& hall =
        EnterHall(RoomInput::kScript, L"[Chest]\r\nIsISpyItem=0\r\nMagicStars=gold\r\n[Safe]\r\nIsISpyItem=0\r\n"
                                      L"MagicStars=gold\r\n[Vase]\r\nIsISpyItem=0\r\nMagicStars=gold\r\n");
    QE_Settings::GetIni().Clear();
    CSpyItem& chest = hall.Item(L"Chest");
    CSpyItem& safe = hall.Item(L"Safe");
    CSpyItem& vase = hall.Item(L"Vase");
    const auto sparkles = [](const CSpyItem& item) { return (item.GetMagicStarsFlags() & 4) != 0; };
    for (CSpyItem* item : {&chest, &safe, &vase, &chest})
        hall.AddMagicStarsItem(item);
    hall.AddMagicStarsItem(&hall.Item(L"Box")); // no stars of its own: not in the round
    ASSERT_EQ(hall.MagicStarItems(), (std::vector<CSpyItem*>{&chest, &safe, &vase}));

    hall.UpdateMagicStars(0.0f);
    EXPECT_TRUE(sparkles(chest));
    chest.Update(0.2f);
    hall.UpdateMagicStars(0.0f); // its stars are out
    EXPECT_EQ(hall.MagicStarIndex(), 0u);
    chest.SetVisible(false);
    hall.UpdateMagicStars(0.0f);
    EXPECT_FALSE(sparkles(chest));
    EXPECT_EQ(hall.MagicStarIndex(), 1u);
    hall.UpdateMagicStars(0.0f);
    EXPECT_TRUE(sparkles(safe));

    hall.RemoveMagicStarsItem(&safe);
    EXPECT_EQ(hall.MagicStarIndex(), 0u);
    EXPECT_EQ(hall.MagicStarItems(), (std::vector<CSpyItem*>{&chest, &vase}));
    hall.RemoveMagicStarsItem(&vase);
    EXPECT_EQ(hall.MagicStarIndex(), 0u);
}

} // namespace
