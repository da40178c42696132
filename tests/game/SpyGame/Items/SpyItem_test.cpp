// The scene item: the keys of its section, its state objects and linked "#S" items, reset, the screen
// adapter, cloning, the transforms that move its objects together, and its save layout.
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Puzzles/saved_tree_edit.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Qorv::aVector2;
using Qorv::aSerialize::aSerializeUnit;

class SceneItem : public SpyTest::ItemsEngine {};

TEST_F(SceneItem, SectionKeysGiveTheirValuesAndTheirDefaults)
{
    // Object-less sections of items_ext.ini: items of their own, without the forced hidden-object flag.
    WriteRoom("", "", "",
              "[PLAIN]\n"
              "[VIS_TRUE]\nVisible=true\n[VIS_ONE]\nVisible=1\n"
              "[Q_LOWER]\nIsQuestItem=inventory\n[Q_INV]\nIsQuestItem=Inventory\n[Q_CUR]\nIsQuestItem=Cursor\n"
              "[Q_ONLY]\nIsQuestItem=OnlyCursor\n[Q_DROP]\nIsQuestItem=DropEnabled\n"
              "[R_ONE]\nAutoRestartAnim=2.5\n[R_TWO]\nAutoRestartAnim=1/3\n[R_BAD]\nAutoRestartAnim=soon\n"
              "[MISC]\nDiffLevel=258\nFlash=Smooth\nIsISpyItem=1\nHighlightOnMouseHover=1\nHighlightForLocked=7\n"
              "CursorHotSpot=4 5\nUserCursor=hand\nGroup=g\nISpyGroup=h\nMagicStarsPosition=10 -1\n"
              "[F_LOWER]\nFlash=rapid\nIsISpyItem=true\n");
    CreateReady();

    struct Case {
        std::wstring name;
        bool visible;
        std::int32_t mode;
        float restartMin, restartMax;
    };
    const std::vector<Case> cases = {
        {L"PLAIN", true, ITEM_MODE_NONE, -1.0f, -1.0f},
        {L"VIS_TRUE", false, ITEM_MODE_NONE, -1.0f, -1.0f}, // "true" is not a number: 0
        {L"VIS_ONE", true, ITEM_MODE_NONE, -1.0f, -1.0f},
        {L"Q_LOWER", true, ITEM_MODE_NONE, -1.0f, -1.0f},
        {L"Q_INV", true, ITEM_MODE_INVENTORY, -1.0f, -1.0f},
        {L"Q_CUR", true, ITEM_MODE_CURSOR, -1.0f, -1.0f},
        {L"Q_ONLY", true, ITEM_MODE_ONLY_CURSOR, -1.0f, -1.0f},
        {L"Q_DROP", true, ITEM_MODE_DROP_ENABLED, -1.0f, -1.0f},
        {L"R_ONE", true, ITEM_MODE_NONE, 2.5f, 2.5f},
        {L"R_TWO", true, ITEM_MODE_NONE, 1.0f, 3.0f},
        {L"R_BAD", true, ITEM_MODE_NONE, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Qorv::WStringToString(c.name));
        CSpyItem& item = Item(c.name);
        EXPECT_EQ(item.IsVisible(), c.visible);
        EXPECT_EQ(item.GetMode(), c.mode);
        EXPECT_EQ(item.GetRestartDelayMin(), c.restartMin);
        EXPECT_EQ(item.GetRestartDelayMax(), c.restartMax);
        EXPECT_EQ(item.IsQuestItem(), c.mode == ITEM_MODE_INVENTORY || c.mode == ITEM_MODE_CURSOR);
        EXPECT_EQ(item.IsCursorItem(), c.mode == ITEM_MODE_CURSOR || c.mode == ITEM_MODE_ONLY_CURSOR);
        EXPECT_EQ(item.IsDropEnabled(), c.mode == ITEM_MODE_DROP_ENABLED);
    }

    const CSpyItem& plain = Item(L"PLAIN");
    EXPECT_EQ(plain.GetDiffLevel(), 1);
    EXPECT_FALSE(plain.IsISpyItem());
    EXPECT_EQ(plain.GetFlashMode(), FLASH_NONE);
    EXPECT_EQ(plain.GetCursorHotSpot(), aVector2(0.0f, 0.0f));

    CSpyItem& misc = Item(L"MISC");
    EXPECT_EQ(misc.GetDiffLevel(), 2); // only the low 8 bits of 258
    EXPECT_EQ(misc.GetFlashMode(), FLASH_SMOOTH);
    EXPECT_TRUE(misc.IsISpyItem());
    EXPECT_TRUE(misc.IsHighlightOnHover());
    EXPECT_TRUE(misc.IsHighlightForLocked());
    EXPECT_EQ(misc.GetCursorHotSpot(), aVector2(4.0f, 5.0f));
    EXPECT_EQ(misc.GetUserCursor(), L"hand");
    EXPECT_EQ(misc.GetGroup(), L"g");
    EXPECT_EQ(misc.GetISpyGroup(), L"h");
    EXPECT_EQ(Item(L"F_LOWER").GetFlashMode(), FLASH_NONE);
    EXPECT_FALSE(Item(L"F_LOWER").IsISpyItem());

    // What scripts and the inventory change, Reset puts back; PutToInventory drops the hidden-object flag.
    misc.SetCursorHotSpot({9.0f, 9.0f});
    misc.SetUserCursor(L"other");
    misc.SetTag(L"tag");
    misc.SetFlashMode(FLASH_RAPID);
    misc.PutToInventory();
    EXPECT_FALSE(misc.IsISpyItem());
    EXPECT_EQ(misc.GetState(), ITEM_STATE_ICON);
    misc.Reset();
    EXPECT_TRUE(misc.IsISpyItem());
    EXPECT_EQ(misc.GetState(), ITEM_STATE_MAIN);
    EXPECT_EQ(misc.GetCursorHotSpot(), aVector2(4.0f, 5.0f));
    EXPECT_EQ(misc.GetUserCursor(), L"hand");
    EXPECT_EQ(misc.GetTag(), L"");
    EXPECT_EQ(misc.GetFlashMode(), FLASH_SMOOTH);
}

// A hot spot that is not finite in the file reads as no number, 0 0; in a save it is damage, and the restore
// is refused. A finite extreme stays, and the item it places far off keeps a defined rectangle, pixel size
// and hit test.
TEST_F(SceneItem, AHotSpotThatIsNotFiniteIsZeroAndAFarOneStaysDefined)
{
    AddImage(L"lamp", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
    WriteRoom("lamp {X=4, Y=6}\n", "", "",
              "[NAN]\nCursorHotSpot=nan 0\n[INF]\nCursorHotSpot=inf -inf\n"
              "[FAR]\nObject=lamp\nCursorHotSpot=1e10 -1e10\n");
    CreateReady();
    EXPECT_EQ(Item(L"NAN").GetCursorHotSpot(), aVector2(0.0f, 0.0f));
    EXPECT_EQ(Item(L"INF").GetCursorHotSpot(), aVector2(0.0f, 0.0f));
    CSpyItem& far = Item(L"FAR");
    ASSERT_EQ(far.GetCursorHotSpot(), aVector2(1e10f, -1e10f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Where a held item goes: the cursor less the hot spot.
    for (const aVector2 pos : {aVector2(100.0f, 100.0f) - far.GetCursorHotSpot(), aVector2(nan, nan),
                               aVector2(3e38f, -3e38f), aVector2(40000.0f, -40000.0f)}) {
        SCOPED_TRACE(testing::Message() << pos.x << " " << pos.y);
        far.SetPos(pos, true);
        const Qorv::aShortRect rect = far.GetRect();
        EXPECT_TRUE(rect.x == -32768 || rect.x == 0 || rect.x == 32767) << rect.x;
        EXPECT_EQ(rect.width, 10);
        EXPECT_EQ(far.GetPixelWidth(), 10);
        EXPECT_FALSE(far.HitTest(100, 100));
    }

    // The game saves a hot spot that is not a number as 0: the save restores.
    far.SetCursorHotSpot({nan, 7.0f});
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    items->Serialize(unit);
    unit.Finish();
    Create();
    items->Reset();
    unit.StartRead();
    ASSERT_NO_THROW(items->Serialize(unit));
    EXPECT_EQ(Item(L"FAR").GetCursorHotSpot(), aVector2(0.0f, 7.0f));

    // A save changed by hand to hold NaN there is refused.
    const float marker = 1234.5f;
    Item(L"FAR").SetCursorHotSpot({marker, 7.0f});
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    items->Serialize(archive);
    archive.Close();
    const auto* from = reinterpret_cast<const std::uint8_t*>(&marker);
    bool changed = false;
    bytes = PuzzleTest::Rewrite(bytes, [&](const std::wstring&, std::vector<std::uint8_t>& data,
                                           std::vector<Qorv::aSerialize::aSerializeUnitPtr>&) {
        const auto at = std::search(data.begin(), data.end(), from, from + 4);
        if (at == data.end()) return;
        std::memcpy(&*at, &nan, 4);
        changed = true;
    });
    ASSERT_TRUE(changed);
    Create();
    items->Reset();
    archive.LoadFromBuffer(bytes);
    EXPECT_THROW(items->Serialize(archive), Qorv::aSerialize::aSerializeException);
    archive.CancelOperation();
}

TEST_F(SceneItem, AutomaticRestartWaitsItsDelayOnlyWhileTheAnimationIsStill)
{
    WriteRoom("", "", "", "[ONE]\nAutoRestartAnim=2.5\n[TWO]\nAutoRestartAnim=1/3\n[NEVER]\n");
    CreateReady();
    CSpyItem& one = Item(L"ONE");
    EXPECT_EQ(one.GetRestartTimer(), 2.5f);
    one.Update(1.0f);
    one.Update(1.0f);
    EXPECT_FLOAT_EQ(one.GetRestartTimer(), 0.5f);
    one.Update(0.6f); // restarts and waits the whole delay again
    EXPECT_EQ(one.GetRestartTimer(), 2.5f);

    CSpyItem& two = Item(L"TWO");
    for (int i = 0; i < 50; ++i) {
        two.Reset();
        EXPECT_GE(two.GetRestartTimer(), 1.0f);
        EXPECT_LE(two.GetRestartTimer(), 3.0f);
    }
    CSpyItem& never = Item(L"NEVER");
    const float before = never.GetRestartTimer();
    never.Update(5.0f);
    EXPECT_EQ(never.GetRestartTimer(), before);
}

TEST_F(SceneItem, StateObjectsBindBySuffixAndLinkedItemsByNumberOrder)
{
    AddImages({L"key", L"key_hover", L"key_icon", L"sx"}, 10, 10);
    WriteRoom("key {X=10, Y=10}\nkey_hover {X=8, Y=10}\nkey_icon {}\nsx {X=10, Y=10}\n", "", "",
              "[#S3_KEY]\n[KEY]\nObject=key\nVisible=0\n[#S_KEY]\n[#S0_KEY]\n[#S]\n[#SX]\nObject=sx\n[#S12_KEY]\n");
    CreateReady();
    CSpyItem& key = Item(L"KEY");
    EXPECT_NE(key.GetStateObject(ITEM_STATE_MAIN), nullptr);
    EXPECT_NE(key.GetStateObject(ITEM_STATE_HOVER), nullptr);
    EXPECT_NE(key.GetStateObject(ITEM_STATE_ICON), nullptr);
    EXPECT_EQ(key.GetStateObject(ITEM_STATE_PUSHED), nullptr);
    EXPECT_EQ(key.GetStateObject(ITEM_STATE_USED_UP), nullptr);

    CSpyItem::ItemList linked{&key};
    EXPECT_TRUE(key.GetLinkedItems(linked));
    ASSERT_EQ(Names(CSpyItemManager::ItemList(linked.begin(), linked.end())),
              (std::vector<std::wstring>{L"#S_KEY", L"#S0_KEY", L"#S3_KEY"}));
    for (CSpyItem* item : linked) {
        EXPECT_FALSE(item->IsVisible()) << "takes KEY's initial visible";
        EXPECT_TRUE(item->IsLinkedItem());
    }
    EXPECT_EQ(key.GetLinkedItem(), linked.front());
    EXPECT_FALSE(Item(L"#S").IsLinkedItem());
    EXPECT_TRUE(Item(L"#S12_KEY").IsVisible()) << "not one of the eleven names";

    // A linked item never links items of its own and is never hit, even over its object.
    CSpyItem& shadow = Item(L"#SX");
    EXPECT_FALSE(shadow.GetLinkedItems(linked));
    EXPECT_TRUE(linked.empty());
    EXPECT_FALSE(shadow.HitTest(12, 12));
    EXPECT_TRUE(key.HitTest(12, 12));

    // Showing KEY shows its linked items only while they follow it.
    key.SetVisible(true);
    EXPECT_TRUE(Item(L"#S0_KEY").IsVisible());
    key.SetLinkedItemsVisible(false);
    EXPECT_FALSE(Item(L"#S0_KEY").IsVisible());
    key.SetVisible(false);
    key.SetVisible(true);
    EXPECT_FALSE(Item(L"#S0_KEY").IsVisible());
}

TEST_F(SceneItem, WithoutObjectsTheGettersAnswerTheirNeutralValues)
{
    WriteRoom("", "", "", "[BARE]\n");
    CreateReady();
    CSpyItem& bare = Item(L"BARE");
    EXPECT_EQ(bare.GetPos(), aVector2(0.0f, 0.0f));
    EXPECT_EQ(bare.GetZoom(), aVector2(0.0f, 0.0f));
    EXPECT_EQ(bare.GetColor(), 0u);
    EXPECT_EQ(bare.GetText(), L"");
    EXPECT_EQ(bare.GetAlpha(), 0.0f);
    EXPECT_EQ(bare.GetPixelWidth(), 0);
    EXPECT_FALSE(bare.HitTest(0, 0));
    EXPECT_FALSE(bare.IsHovered());
    bare.SetPos({5.0f, 5.0f}, true);
    bare.SetZoom({2.0f, 2.0f}, true, true);
    bare.SetMagicStars(L"gold");
    EXPECT_EQ(bare.GetMagicStarsState(), MAGIC_STARS_NONE);
    bare.Draw(false);
    bare.DrawIcon();
}

TEST_F(SceneItem, MovingKeepsTheOffsetsOfHoverObjectsAndLinkedItems)
{
    AddImages({L"box", L"box_hover", L"box_icon", L"shadow"}, 20, 10);
    WriteRoom("box {X=100, Y=50}\nbox_hover {X=97, Y=50}\nbox_icon {X=0, Y=0}\nshadow {X=125, Y=52}\n",
              "", "", "[BOX]\nObject=box\n[#S_BOX]\nObject=shadow\n");
    CreateReady();
    CSpyItem& box = Item(L"BOX");
    CSpyItem& shadow = Item(L"#S_BOX");
    box.SetPos({200.0f, 80.0f}, true);
    EXPECT_EQ(box.GetStateObject(ITEM_STATE_HOVER)->GetPos(), aVector2(197.0f, 80.0f));
    EXPECT_EQ(box.GetStateObject(ITEM_STATE_ICON)->GetPos(), aVector2(200.0f, 80.0f));
    EXPECT_EQ(shadow.GetPos(), aVector2(225.0f, 82.0f));
    box.SetPos({100.0f, 50.0f}, false);
    EXPECT_EQ(shadow.GetPos(), aVector2(225.0f, 82.0f)) << "not linked: the shadow stays";
    box.SetPos({200.0f, 80.0f}, false);

    // Mirrored left to right: the shadow began 5 px right of the box's right edge and now ends 5 px left
    // of its left edge.
    box.SetFlipMode(CSpyObject::FLIP_HORZ, true);
    EXPECT_EQ(shadow.GetPos(), aVector2(200.0f - 5.0f - 20.0f, 82.0f));
    EXPECT_EQ(shadow.GetStateObject(ITEM_STATE_MAIN)->GetFlipMode(), CSpyObject::FLIP_HORZ);
    box.SetFlipMode(CSpyObject::FLIP_NONE, true);
    EXPECT_EQ(shadow.GetPos(), aVector2(225.0f, 82.0f));
    EXPECT_EQ(shadow.GetStateObject(ITEM_STATE_MAIN)->GetFlipMode(), CSpyObject::FLIP_NONE);

    // Pivots name one screen point.
    box.SetPivot({10.0f, 5.0f}, true);
    EXPECT_EQ(shadow.GetPivot(), aVector2(10.0f - 25.0f, 5.0f - 2.0f));
}

TEST_F(SceneItem, StatesFollowTheCursorAndTheLock)
{
    AddImages({L"cup", L"cup_cursori"}, 10, 10);
    WriteRoom("cup {X=0, Y=0}\ncup_cursori {}\n", "", "", "[CUP]\nObject=cup\n");
    CreateReady();
    CSpyItem& cup = Item(L"CUP");

    cup.HitTest(5, 5);
    cup.Update(0.01f);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_HOVER);
    input->mButtonStates[0] = Qorv::aInputServer::STATE_HELD;
    cup.HitTest(5, 5);
    cup.Update(0.01f);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_PUSHED);
    input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
    cup.HitTest(5, 5);
    cup.Update(0.01f);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_HOVER);
    cup.Update(0.01f);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_MAIN);

    cup.SetLocked(true);
    cup.HitTest(5, 5);
    cup.Update(0.01f);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_DISABLED);
    cup.SetLocked(false);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_MAIN);

    // On the cursor the objects are unscaled, and the room's update leaves the item alone.
    cup.SetCursorIconState();
    EXPECT_EQ(cup.GetState(), ITEM_STATE_CURSOR_ICON);
    EXPECT_TRUE(cup.GetStateObject(ITEM_STATE_MAIN)->IsUnscaled());
    cup.HitTest(5, 5);
    cup.Update(0.01f);
    EXPECT_EQ(cup.GetState(), ITEM_STATE_CURSOR_ICON);
    cup.SetMainState();
    EXPECT_FALSE(cup.GetStateObject(ITEM_STATE_MAIN)->IsUnscaled());
}

TEST_F(SceneItem, ResetBuildsTheScreenAdapterOnlyWithARoomAndClonesGetTheirOwnObject)
{
    AddImage(L"pot", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
    WriteRoom("pot {X=4, Y=6}\n", "", "", "[POT]\nObject=pot\n");
    QorvTest::CaptureLog log;
    CreateReady();
    // No rooms manager and no room: no adapter to map through, and nothing breaks.
    EXPECT_EQ(Item(L"POT").GetScrAdapter(), nullptr);

    const aVector2 base(100.0f, 50.0f), scale(2.0f, 2.0f);
    CSpyItem& pot = Item(L"POT");
    auto adapter = std::make_shared<CSpyItem::ScrAdapter>(base, scale, pot);
    adapter->SetObjectPosition({10.0f, 20.0f});
    EXPECT_EQ(pot.GetPos(), aVector2(120.0f, 90.0f));
    EXPECT_EQ(adapter->GetObjectOffset(), aVector2(10.0f, 20.0f));
    const aVector2 flat(0.0f, 0.0f);
    EXPECT_EQ(CSpyItem::ScrAdapter(base, flat, pot).GetObjectOffset(), aVector2(0.0f, 0.0f));

    // A clone has its own main object, named after it in lower case.
    CSpyItem* copy = items->CloneItem(L"POT", L"POT2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetObjectName(), L"pot2");
    EXPECT_NE(copy->GetStateObject(ITEM_STATE_MAIN), pot.GetStateObject(ITEM_STATE_MAIN));
    EXPECT_EQ(items->CloneItem(L"POT", L"POT2"), nullptr);
    EXPECT_TRUE(log.HasError(L"CSpyItemManager::CloneItem(). Error, item \"POT2\" already exist!"));
    EXPECT_EQ(items->CloneItem(L"NONE", L"POT3"), nullptr);
    EXPECT_TRUE(log.HasError(L"CSpyItemManager::GetItemConst(). Cannot find item: \"NONE\" from room \"room\""));
}

TEST_F(SceneItem, ClonesMadeAfterResetShareTheSourcesAdapterAndStars)
{
    // A room "R" of the rooms manager, whose position and zoom the adapters refer to.
    core->SetAssign(L"gamedata", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(temp.Path().string())));
    temp.Write("_Locations/G/R/room.ini", "[Room]\nClass = RoomBase\n");
    CRoomsManager rooms;
    rooms.Create(nullptr, nullptr);
    ASSERT_TRUE(rooms.AddRoom(L"R", L"", L"", false));
    CRoomBase* room = rooms.GetRoom(L"R");
    ASSERT_NE(room, nullptr);
    room->GetPositionRef() = {100.0f, 50.0f};
    room->GetZoomRef() = {2.0f, 2.0f};

    AddImages({L"pot"}, 10, 10);
    WriteRoom("pot {X=4, Y=6}\n", "", "", "[POT]\nObject=pot\n");
    items = std::make_unique<CSpyItemManager>();
    items->CreateItems(&rooms, L"R", folder, folder);
    items->InitResources(true);
    items->Reset();
    CSpyItem& pot = Item(L"POT");
    const CSpyItem::ScrAdapterPtr adapter = pot.GetScrAdapter();
    ASSERT_NE(adapter, nullptr);
    pot.Reset();
    EXPECT_EQ(pot.GetScrAdapter(), adapter) << "a later reset keeps the adapter";

    QorvTest::CaptureLog log;
    CSpyItem* copy = items->CloneItem(L"POT", L"POT2");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.HasError(L"CSpyItemManager::CloneItem(). Error, clone item after Reset()."));
    // The clone shares the source's adapter, which still refers to the source item.
    EXPECT_EQ(copy->GetScrAdapter(), adapter);
    EXPECT_EQ(&copy->GetScrAdapter()->GetTarget(), &pot);
    EXPECT_EQ(copy->GetMagicStarsSystem(), pot.GetMagicStarsSystem());
    copy->Reset();
    EXPECT_EQ(copy->GetScrAdapter(), adapter) << "a reset of the clone keeps the shared adapter";
    // Both go with the manager; the shared handles outlive neither item.
    items.reset();
    EXPECT_EQ(adapter.use_count(), 1);
}

TEST_F(SceneItem, SaveAndLoadKeepEveryRunTimeField)
{
    AddImage(L"lamp", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
    AddStars(L"gold", 20.0f);
    WriteRoom("lamp {X=4, Y=6}\n", "", "", "[LAMP]\nObject=lamp\nMagicStars=gold\nISpyGroup=old\n");
    CreateReady();
    CSpyItem& lamp = Item(L"LAMP");
    ASSERT_EQ(lamp.GetMagicStarsState(), MAGIC_STARS_SHOWN);
    lamp.SetLocked(true);
    lamp.SetHighlight(true);
    lamp.SetHighlightForLocked(true);
    lamp.SetHighlightOnHover(true);
    lamp.SetFlashMode(FLASH_SMOOTH);
    lamp.Update(0.25f);
    lamp.SetLinkedItemsVisible(false);
    lamp.SetVisible(false);
    lamp.SetTag(L"slot 3");
    lamp.SetCursorHotSpot({1.5f, 2.5f});
    lamp.SetUserCursor(L"hand");
    lamp.SetPos({40.0f, 30.0f}, false);
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    items->Serialize(unit);
    unit.Finish();

    for (const bool withResources : {true, false}) {
        SCOPED_TRACE(withResources ? "with resources" : "without resources");
        Create();
        if (withResources) items->InitResources(true);
        items->Reset();
        CSpyItem& loaded = Item(L"LAMP");
        loaded.SetMagicStars(L"");
        unit.StartRead();
        items->Serialize(unit);
        unit.Finish();
        EXPECT_EQ(loaded.GetState(), ITEM_STATE_DISABLED);
        EXPECT_FALSE(loaded.IsUnlocked());
        EXPECT_TRUE(loaded.IsHighlight());
        EXPECT_TRUE(loaded.IsHighlightForLocked());
        EXPECT_TRUE(loaded.IsHighlightOnHover());
        EXPECT_FALSE(loaded.IsVisible());
        EXPECT_FALSE(loaded.IsLinkedFollow());
        EXPECT_EQ(loaded.GetFlashMode(), FLASH_SMOOTH);
        EXPECT_EQ(loaded.GetTag(), L"slot 3");
        EXPECT_EQ(loaded.GetCursorHotSpot(), aVector2(1.5f, 2.5f));
        EXPECT_EQ(loaded.GetUserCursor(), L"hand");
        EXPECT_EQ(loaded.GetISpyGroup(), L"old");
        EXPECT_EQ(loaded.GetMagicStarsName(), L"gold");
        EXPECT_EQ(loaded.GetMagicStarsState(), MAGIC_STARS_SHOWN);
        EXPECT_EQ(loaded.GetPos(), aVector2(40.0f, 30.0f)) << "the objects are saved by the object manager";
        // The stars are rebuilt at once when the objects have their resources, else by InitResources.
        EXPECT_EQ(loaded.GetMagicStarsSystem() != nullptr, withResources);
        if (withResources) {
            // The item re-placed its stars before the object manager loaded its objects: at the centre
            // of the object's place then (the reset place).
            EXPECT_EQ(loaded.GetMagicStarsSystem()->GetEmitterPosition(), aVector2(9.0f, 11.0f));
        } else {
            items->InitResources(false);
            ASSERT_NE(loaded.GetMagicStarsSystem(), nullptr);
            EXPECT_EQ(loaded.GetMagicStarsSystem()->GetEmitterPosition(), aVector2(45.0f, 35.0f));
        }
    }
}

// A save writes the entries of a map keyed by a room's items in the order of the items' names, never of
// their addresses (which differ from one program run to the next): here the addresses run the other way.
TEST(SceneItemOrder, MapEntriesAreWrittenInTheOrderOfTheItemsNames)
{
    CSpyItem items[3];
    const wchar_t* const names[] = {L"PLACE3", L"PLACE2", L"PLACE1"};
    std::map<CSpyItem*, int> map{{nullptr, 0}};
    for (int i = 0; i < 3; ++i) {
        items[i].Init({names[i], L"Tunnels"}, nullptr, nullptr, nullptr);
        map[&items[i]] = i + 1;
    }
    std::vector<std::wstring> written;
    for (const auto* entry : EntriesByItemName(map))
        written.push_back(entry->first ? entry->first->GetName() + L"=" + std::to_wstring(entry->second) : L"none");
    EXPECT_EQ(written, (std::vector<std::wstring>{L"none", L"PLACE1=3", L"PLACE2=2", L"PLACE3=1"}));
}

} // namespace
