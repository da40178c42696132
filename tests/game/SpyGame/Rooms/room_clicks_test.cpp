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
    const wchar_t* heldAfter;
    RoomState state;        // the room's state afterwards
};

TEST_F(RoomClicks, ClickDecisionsRunTheScriptAndPlayTheRoomSounds)
{
    using namespace RoomInput;
    constexpr std::int32_t pressed = aInputServer::STATE_PRESSED;
    constexpr RoomState active = RoomState::Active;
    const ClickCase cases[] = {
        {"empty spot", nullptr, nullptr, false, pressed, {}, kBadClick, false, nullptr, active},
        {"empty spot, button held", nullptr, nullptr, false, aInputServer::STATE_HELD, {}, 0.0, false, nullptr, active},
        {"locked item", nullptr, L"Safe", true, pressed, {L"Click"}, kBadClick, false, nullptr, active},
        {"locked item the personage takes", nullptr, L"Ring", true, pressed, {L"Click"}, kBadClick, false, nullptr,
         active},
        {"item nothing answers", nullptr, L"Box", false, pressed, {L"Click"}, kBadClick, false, nullptr, active},
        {"item the script handles", nullptr, L"Chest", false, pressed, {L"Chest"}, 0.0, false, nullptr, active},
        {"release over an item", nullptr, L"Chest", false, aInputServer::STATE_RELEASED, {L"OnMouseUp"}, 0.0, false,
         nullptr, active},
        {"hidden-object item", nullptr, L"Coin", false, pressed, {L"Click"}, kGoodClick, false, nullptr, active},
        {"inventory item with a thought", nullptr, L"Ring", false, pressed, {L"Click"}, kPickQuest, false, nullptr,
         RoomState::ItemThought},
        {"cursor item", nullptr, L"Key", false, pressed, {L"Click"}, kPickToCursor, false, L"Key", active},
        {"item used on itself", nullptr, L"Vase", false, pressed, {L"Click"}, 0.0, false, nullptr, active},
        {"held item on its target", L"Key", L"Box", false, pressed, {L"KeyOnBox"}, 0.0, false, nullptr, active},
        {"held item on an empty spot", L"Key", nullptr, false, pressed, {}, kWrongUse, true, L"Key", active},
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
        EXPECT_EQ(hall.GetHeldItem(), c.heldAfter ? &hall.Item(c.heldAfter) : nullptr);
        EXPECT_EQ(hall.GetState(), c.state);
    }
}

// A collected hidden-object item fades where it stands; a collected inventory item flies to the
// inventory, the room waiting in its thought state until it has arrived; an item used on itself counts
// the use.
TEST_F(RoomClicks, CollectedItemsFlyAndArrive)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CSpyItem& coin = hall.Item(L"Coin");
    CSpyItem& ring = hall.Item(L"Ring");
    MouseAt(380, 280, aInputServer::STATE_PRESSED);
    for (CSpyItem* item : {&coin, &ring, &hall.Item(L"Vase")}) {
        hall.Focus(item);
        hall.ProcessMouse(0.02f);
    }
    EXPECT_TRUE(hall.IsItemFlying(&coin));
    EXPECT_TRUE(hall.IsItemFlying(&ring));
    EXPECT_EQ(hall.GetState(), RoomState::ItemThought);
    EXPECT_EQ(hero->GetItemActionCount(ItemKey(L"Vase", L"Hall")), 1);
    EXPECT_EQ(hero->GetItemTouchCount(ItemKey(L"Ring", L"Hall")), 1) << "the thought was looked at";

    MouseAt(380, 280, aInputServer::STATE_UP);
    hall.Focus(nullptr);
    for (int frame = 0; frame < 25; ++frame)
        hall.Update(0.05f, false);
    EXPECT_EQ(hall.GetState(), RoomState::Active);
    EXPECT_TRUE(hall.GetItemFlights().IsIdle());
    EXPECT_TRUE(coin.IsIconState());
    EXPECT_FALSE(coin.IsVisible());
    EXPECT_FALSE(hero->GetInventory().HasItem(&coin));
    EXPECT_TRUE(hero->GetInventory().HasItem(&ring));
    EXPECT_TRUE(ring.IsUnlocked());
    EXPECT_EQ(ring.GetZoom().x, 1.0f);
}

// A hidden object that belongs in the inventory only fades when it is found; it flies to the inventory when
// the player, done with the room, comes back to the room it was found from.
TEST_F(RoomClicks, FoundQuestHiddenObjectFliesToTheInventoryOnReturn)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CSpyItem& pearl = hall.Item(L"Pearl");
    MouseAt(380, 280, aInputServer::STATE_PRESSED);
    hall.Focus(&pearl);
    hall.ProcessMouse(0.02f);
    ASSERT_EQ(hall.GetItemFlights().GetFlights().size(), 1u);
    EXPECT_EQ(hall.GetItemFlights().GetFlights()[0].mode, RoomItemFlights::ModeFade);
    EXPECT_EQ(hero->GetRoomState(L"Hall").entries.size(), 1u);

    MouseAt(380, 280, aInputServer::STATE_UP);
    hall.Focus(nullptr);
    for (int frame = 0; frame < 25; ++frame)
        hall.Update(0.05f, false);
    EXPECT_TRUE(pearl.IsIconState());
    EXPECT_FALSE(hero->GetInventory().HasItem(&pearl));

    hall.SetBackRoomName(L"Hall");
    hall.Leave();
    EXPECT_TRUE(hero->GetRoomState(L"Hall").released);
    hall.Enter(nullptr);
    ASSERT_EQ(hall.GetItemFlights().GetFlights().size(), 1u);
    EXPECT_EQ(hall.GetItemFlights().GetFlights()[0].mode, RoomItemFlights::ModeFast);
    EXPECT_TRUE(hero->GetRoomState(L"Hall").entries.empty());
    for (int frame = 0; frame < 25; ++frame)
        hall.Update(0.05f, false);
    EXPECT_TRUE(hero->GetInventory().HasItem(&pearl));
}

// An item the inventory holds already is not added again when it arrives; the log names it.
TEST_F(RoomClicks, ArrivalOfAnItemAlreadyInTheInventoryIsLogged)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CSpyItem& ring = hall.Item(L"Ring");
    ASSERT_TRUE(hall.CollectItem(&ring, false, false, true));
    EXPECT_EQ(hall.GetState(), RoomState::ItemArrived);
    hero->GetInventory().AddItem(&ring, true, false);
    log.Clear();
    hall.FinishItemFlight(false);
    EXPECT_EQ(RunScript(hall),
              Lines{L"Item already Added to inventory \"Ring\""});
    EXPECT_EQ(hero->GetInventory().GetItems().size(), 1u);
    EXPECT_EQ(hall.GetState(), RoomState::Active);
}

// Collect-all takes every item the personage reacts to and uses each use-on-itself item once; with no
// passes it only ends the flights.
TEST_F(RoomClicks, CollectAllTakesWhatThePersonageReactsTo)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    hall.GetItemFlights().AddFlight(&hall.Item(L"Chest"), {0, 0, 40, 40}, RoomItemFlights::ModeSpin, 0.0f);
    hall.CollectAllItems(0);
    EXPECT_TRUE(hall.GetItemFlights().IsIdle());
    EXPECT_TRUE(hero->GetInventory().GetItems().empty());

    hall.CollectAllItems(-1);
    EXPECT_TRUE(hero->GetInventory().HasItem(&hall.Item(L"Ring")));
    EXPECT_EQ(hero->GetItemActionCount(ItemKey(L"Vase", L"Hall")), 1);
    EXPECT_EQ(hall.GetState(), RoomState::Active);
}

// The key, clicked onto the cursor and used on the box through the script, leaves the cursor empty and
// the box hidden.
TEST_F(RoomClicks, HeldItemUsedOnAnotherByTheScript)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CSpyItem& key = hall.Item(L"Key");
    MouseAt(120, 30, aInputServer::STATE_PRESSED);
    hall.Focus(&key);
    hall.ProcessMouse(0.02f);
    EXPECT_EQ(RunScript(hall), Lines{L"Click"});
    EXPECT_EQ(hall.GetHeldItem(), &key);
    EXPECT_TRUE(key.IsCursorState());
    EXPECT_FALSE(key.IsInRoomState()) << "not drawn with the room's items";
    EXPECT_EQ(key.GetPos().x, 120.0f);

    CSpyItem& box = hall.Item(L"Box");
    hall.Focus(&box);
    MouseAt(320, 30, aInputServer::STATE_PRESSED);
    hall.ProcessMouseWithItem(0.02f);
    EXPECT_EQ(RunScript(hall), Lines{L"KeyOnBox"});
    EXPECT_EQ(hall.GetHeldItem(), nullptr);
    EXPECT_FALSE(box.IsVisible());
}

// A use the personage's file lists ("UseTo") and the script carries out ends the click: the room applies
// nothing of its own, so the personage's apply task is left to the script.
TEST_F(RoomClicks, ScriptedUseEndsTheClick)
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
    EXPECT_FALSE(tasks.back().IsComplete());
    hall.SetPersonage(nullptr);
}

// A cursor-only item taken onto the cursor is back in its place, seen in the room, once the room is left.
TEST_F(RoomClicks, CursorOnlyItemIsBackInTheRoomAfterLeaving)
{
    RoomInput::InputProbeRoom& hall =
        EnterHall(RoomInput::kScript, L"[Chest]\r\nIsISpyItem=0\r\nIsQuestItem=OnlyCursor\r\n");
    CSpyItem& chest = hall.Item(L"Chest");
    const Qorv::aVector2 place = chest.GetPos();
    MouseAt(300, 200, aInputServer::STATE_UP);
    ASSERT_TRUE(hall.PickItemToCursor(&chest));
    EXPECT_NE(chest.GetPos().x, place.x);
    hall.Leave();
    EXPECT_EQ(hall.GetHeldItem(), nullptr);
    EXPECT_TRUE(chest.IsVisible());
    EXPECT_TRUE(chest.IsInRoomState());
    EXPECT_EQ(chest.GetPos().x, place.x);
    EXPECT_EQ(chest.GetPos().y, place.y);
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
