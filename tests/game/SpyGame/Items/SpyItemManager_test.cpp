// The item manager: how items.ini, items_ext.ini and the room's objects become items, groups, the draw
// order and its operations, drawing with a fade, and the manager's save.
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NameList = std::vector<std::wstring>;
using Qorv::aSerialize::aSerializeUnit;

// Adds nothing to the shared fixture, whose helpers carry every test here: WriteRoom puts down the
// layouts, items.ini and items_ext.ini, Create or CreateReady builds the manager from them, and
// Item looks up an item by name. Results are mostly compared as lists of names, so order counts as
// much as content.
class ItemManager : public SpyTest::ItemsEngine {};

TEST_F(ItemManager, ItemsFilesMergeWithTheRoomsObjects)
{
    // One item's expected values, compared field by field after the room of its row is built.
    struct Expect {
        std::wstring item;
        std::wstring object;   // the bound main object ("" none)
        std::wstring iSpyGroup;
        std::int32_t flash;
        bool visible;
        bool iSpy;
        std::uint8_t diffLevel;
    };
    struct Case {
        std::string name;
        std::string layouts, itemsIni, itemsExt;
        // Compared with the draw order as well, since a newly built manager draws in creation
        // order.
        NameList items; // creation order
        // May name fewer items than the list above: "claims" creates PEAR but checks only FIRST
        // and APPLE.
        std::vector<Expect> expect;
        std::vector<std::wstring> logged;
    };
    // An object without a section gives an upper-case item without the hidden-object flag, while a
    // section of items.ini gets the flag even if it says IsISpyItem=0; only items_ext.ini turns it
    // off, as for LAMP. In "claims", x stays with FIRST, so SECOND makes no item, and apple, named
    // by both SOLO and PAIR, becomes APPLE in the group PAIR, with no item SOLO.
    const std::vector<Case> cases = {
        {"objects only", "door {}\ndoor_hover {}\nkey {}\n", "", "",
         {L"DOOR", L"KEY"},
         {{L"DOOR", L"door", L"", FLASH_NONE, true, false, 1}, {L"KEY", L"key", L"", FLASH_NONE, true, false, 1}},
         {}},
        // "_items" is a hidden copy with the keys of the several-object section ITEMS.
        {"several objects", "apple {}\npear {}\nplum {}\n_items {}\n",
         "[ITEMS]\nObject=apple, pear,plum\nFlash=Rapid\n[PEAR]\nDiffLevel=3\n", "",
         {L"APPLE", L"PEAR", L"PLUM", L"_ITEMS"},
         {{L"APPLE", L"apple", L"ITEMS", FLASH_RAPID, true, true, 1},
          {L"PEAR", L"pear", L"ITEMS", FLASH_RAPID, true, true, 3},
          {L"PLUM", L"plum", L"ITEMS", FLASH_RAPID, true, true, 1},
          {L"_ITEMS", L"_items", L"", FLASH_RAPID, false, true, 1}},
         {L"error create section [PEAR]."}},
        // "_first" would copy FIRST, which has one object: no item.
        {"claims", "x {}\napple {}\npear {}\n_first {}\n",
         "[FIRST]\nObject=x\n[SECOND]\nObject=x\n[SOLO]\nObject=apple\n[PAIR]\nObject=apple pear\n", "",
         {L"FIRST", L"APPLE", L"PEAR"},
         {{L"FIRST", L"x", L"", FLASH_NONE, true, true, 1}, {L"APPLE", L"apple", L"PAIR", FLASH_NONE, true, true, 1}},
         {}},
        {"extension", "lamp {}\nnewitem {}\n", "[LAMP]\nObject=lamp\nIsISpyItem=0\nFlash=Smooth\n",
         "[LAMP]\nFlash=Rapid\nIsISpyItem=0\n[NewItem]\nFlash=Smooth\n[EXTRA]\nDiffLevel=4\n",
         {L"LAMP", L"NewItem", L"EXTRA"},
         {{L"LAMP", L"lamp", L"", FLASH_RAPID, true, false, 1},
          {L"NewItem", L"newitem", L"", FLASH_SMOOTH, true, false, 1},
          {L"EXTRA", L"", L"", FLASH_NONE, true, false, 4}},
         {}},
        {"forced hidden-object flag", "", "[NOTE]\nIsISpyItem=0\n", "", {L"NOTE"},
         {{L"NOTE", L"", L"", FLASH_NONE, true, true, 1}}, {}},
        // Only separators in "Object": an item without state objects, as without the key.
        {"separators only", "", "[MARK]\nObject= , ,\nDiffLevel=2\n", "", {L"MARK"},
         {{L"MARK", L"", L"", FLASH_NONE, true, true, 2}}, {}},
        {"unknown class", "box {}\n", "[BOX]\nObject=box\nClass=Chest\n", "", {},
         {}, {L"CSpyObjManager::CreateItems(). Not find class \"Chest\" for item \"room:BOX\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty folder, so that no file of the row before can add objects
        // or sections to it.
        std::filesystem::remove_all(temp.Path() / "room");
        std::filesystem::create_directories(temp.Path() / "room");
        WriteRoom(c.layouts, "", c.itemsIni, c.itemsExt);
        // Must exist before CreateReady, because the expected errors are logged while the items
        // are being created.
        QorvTest::CaptureLog log;
        CreateReady();
        EXPECT_EQ(Names(items->GetItems()), c.items);
        EXPECT_EQ(Names(items->GetDrawOrder()), c.items);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(Qorv::WStringToString(e.item));
            CSpyItem& item = Item(e.item);
            // Null for items without objects, such as NOTE; these then compare as the empty name.
            const CSpyObject* main = item.GetStateObject(ITEM_STATE_MAIN);
            EXPECT_EQ(main ? main->GetName() : L"", e.object);
            EXPECT_EQ(item.GetISpyGroup(), e.iSpyGroup);
            EXPECT_EQ(item.GetFlashMode(), e.flash);
            EXPECT_EQ(item.IsVisible(), e.visible);
            EXPECT_EQ(item.IsISpyItem(), e.iSpy);
            EXPECT_EQ(item.GetDiffLevel(), e.diffLevel);
        }
        // Only the listed lines are looked for, so another message does not fail the row.
        for (const std::wstring& line : c.logged) EXPECT_TRUE(log.HasError(line)) << Qorv::WStringToString(line);
    }
    // The door's hover object is its hover state, not an item.
    std::filesystem::remove_all(temp.Path() / "room");
    WriteRoom("door {}\ndoor_hover {}\n", "", "");
    CreateReady();
    EXPECT_NE(Item(L"DOOR").GetStateObject(ITEM_STATE_HOVER), nullptr);
}

TEST_F(ItemManager, GroupsAndBackgroundAreFoundAfterCreation)
{
    // CUTLERY stands first in items_ext.ini, yet CUP comes first in the group "table": the members
    // follow the order of the objects in the layouts, not that of the sections.
    WriteRoom("background {}\ncup {}\nfork {}\nspoon {}\n", "",
              "[CUTLERY]\nObject=fork spoon\nGroup=table\n[CUP]\nObject=cup\nGroup=table\n");
    Create();
    EXPECT_EQ(items->GetBackground(), &Item(L"BACKGROUND"));
    const auto* table = CSpyItemManager::FindItemGroup(items->GetGroups(), L"table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Names(*table), (NameList{L"CUP", L"FORK", L"SPOON"}));
    // A section with several objects gives its name to the hidden-object group of the items made
    // from it. CUP has a section with one object and so is not in this group.
    const auto* cutlery = CSpyItemManager::FindItemGroup(items->GetISpyGroups(), L"CUTLERY");
    ASSERT_NE(cutlery, nullptr);
    EXPECT_EQ(Names(*cutlery), (NameList{L"FORK", L"SPOON"}));
    // Group names are matched with their case, and an unknown name gives null rather than an empty
    // group.
    EXPECT_EQ(CSpyItemManager::FindItemGroup(items->GetGroups(), L"Table"), nullptr);

    // The position of this walk is kept behind the manager and not in a local iterator, so it has
    // to be reset before the loop.
    items->ResetEnum();
    NameList walked;
    for (; !items->IsEnumEnd(); items->NextEnum()) walked.push_back(items->GetEnumItem()->GetName());
    EXPECT_EQ(walked, Names(items->GetItems()));

    // A clone joins its source's groups.
    ASSERT_NE(items->CloneItem(L"CUP", L"CUP2"), nullptr);
    // Looked up again instead of read through "table", so the check does not rely on the earlier
    // pointer still being good after the clone was added.
    EXPECT_EQ(Names(*CSpyItemManager::FindItemGroup(items->GetGroups(), L"table")),
              (NameList{L"CUP", L"FORK", L"SPOON", L"CUP2"}));
}

TEST_F(ItemManager, DrawOrderOperationsMoveTheFirstLinkedItemAlong)
{
    // Sections without objects are enough here, as only the order of names is checked. The files
    // are written once because the operations change the manager and not the room.
    WriteRoom("", "", "", "[A]\n[#S_A]\n[B]\n[C]\n");
    struct Case {
        std::string name;
        // Receives the manager only when the row runs, after CreateReady has prepared it.
        std::function<bool(CSpyItemManager&)> op;
        bool result;
        NameList order;
    };
    // The end of the list is the front. All rows start from A, #S_A, B, C. Moved to the front, the
    // shadow lands just before A; moved after or before another item, it lands just after A. An
    // exchange swaps A and C alone and leaves #S_A in second place. Moving A before itself sends
    // it to the end, while moving B after itself changes nothing.
    const std::vector<Case> cases = {
        {"front with shadow", [](CSpyItemManager& m) { return m.MoveToFrontItem(L"A", true); }, true,
         {L"B", L"C", L"#S_A", L"A"}},
        {"front alone", [](CSpyItemManager& m) { return m.MoveToFrontItem(L"A", false); }, true,
         {L"#S_A", L"B", L"C", L"A"}},
        {"after", [](CSpyItemManager& m) { return m.MoveItemAfterItem(L"A", L"B", true); }, true,
         {L"B", L"A", L"#S_A", L"C"}},
        {"before", [](CSpyItemManager& m) { return m.MoveItemBeforeItem(L"A", L"C", true); }, true,
         {L"B", L"A", L"#S_A", L"C"}},
        {"after itself", [](CSpyItemManager& m) { return m.MoveItemAfterItem(L"B", L"B", false); }, true,
         {L"A", L"#S_A", L"B", L"C"}},
        {"before itself", [](CSpyItemManager& m) { return m.MoveItemBeforeItem(L"A", L"A", false); }, true,
         {L"#S_A", L"B", L"C", L"A"}},
        {"exchange", [](CSpyItemManager& m) { return m.ExchangeItems(L"A", L"C"); }, true,
         {L"C", L"#S_A", L"B", L"A"}},
        {"unknown", [](CSpyItemManager& m) { return m.MoveItemAfterItem(L"A", L"Z", true); }, false,
         {L"A", L"#S_A", L"B", L"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateReady();
        EXPECT_EQ(c.op(*items), c.result);
        EXPECT_EQ(Names(items->GetDrawOrder()), c.order);
        // Reset must bring back the creation order whatever the operation did, including the one
        // that failed.
        items->Reset();
        EXPECT_EQ(Names(items->GetDrawOrder()), (NameList{L"A", L"#S_A", L"B", L"C"}));
    }
}

TEST_F(ItemManager, FadedDrawScalesEveryAlphaOnlyForTheDraw)
{
    AddImages({L"one", L"two"}, 4, 4);
    WriteRoom("one {X=0}\ntwo {X=10}\n", "", "");
    CreateReady();
    Item(L"TWO").SetAlpha(0.5f, false);
    const auto draws = Record([&] { items->Draw(0.5f); });
    ASSERT_EQ(draws.size(), 2u);
    // The top byte is the alpha, cut down and not rounded: 1.0 * 0.5 * 255 = 127.5 gives 0x7F, and
    // for TWO 0.5 * 0.5 * 255 = 63.75 gives 0x3F.
    EXPECT_EQ(draws[0].vertices[0].color, 0x7FFFFFFFu);
    EXPECT_EQ(draws[1].vertices[0].color, 0x3FFFFFFFu);
    // The fade must not stay in the items, or each further faded draw would darken them again.
    EXPECT_EQ(Item(L"ONE").GetAlpha(), 1.0f);
    EXPECT_EQ(Item(L"TWO").GetAlpha(), 0.5f);
}

TEST_F(ItemManager, SavedDrawOrderComesBackAndLaterItemsWaitForReset)
{
    AddImages({L"a", L"b", L"c", L"d"}, 4, 4);
    WriteRoom("a {}\nb {}\nc {}\n", "", "");
    CreateReady();
    // Makes the saved order B, C, A, which differs from the creation order, so that B, A after the
    // load can only come from the save.
    ASSERT_TRUE(items->MoveToFrontItem(L"A", false));
    Item(L"B").SetVisible(false);
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    items->Serialize(unit);
    unit.Finish();

    // The room now has D (made after the save) and no longer C.
    std::filesystem::remove_all(temp.Path() / "room");
    WriteRoom("d {}\na {}\nb {}\n", "", "");
    CreateReady();
    // The same unit is now read back; Serialize takes its direction from the unit, so saving and
    // loading are the same call.
    unit.StartRead();
    items->Serialize(unit);
    unit.Finish();
    // D is not in the saved order: it is not drawn until Reset rebuilds the order.
    EXPECT_EQ(Names(items->GetDrawOrder()), (NameList{L"B", L"A"}));
    EXPECT_FALSE(Item(L"B").IsVisible());
    EXPECT_TRUE(Item(L"D").IsVisible());
    // B is in the order but hidden, and D is visible but not in the order, which leaves one draw.
    EXPECT_EQ(Record([&] { items->Draw(1.0f); }).size(), 1u) << "A only";
    items->Reset();
    EXPECT_EQ(Names(items->GetDrawOrder()), (NameList{L"D", L"A", L"B"}));
}

TEST_F(ItemManager, CorruptDrawOrderIsBoundedAndDeduplicated)
{
    WriteRoom("", "", "", "[A]\n[B]\n");
    CreateReady();
    // Writes by hand the layout the manager reads: a count, that many names, then the object
    // manager. The count is passed apart from the names so that it can disagree with them. The
    // unit comes back ready for reading.
    const auto saved = [&](std::uint32_t count, const NameList& names) {
        auto unit = std::make_unique<aSerializeUnit>(aSerializeUnit::MODE_WRITE);
        unit->SerializeInt(count);
        for (std::wstring name : names) unit->SerializeString(name);
        Qorv::aSerialize::SerializeNamedEntity(*unit, items->GetObjManager());
        unit->Finish();
        unit->StartRead();
        return unit;
    };
    // Claims 2147483647 names and holds one, so the load has to stop at the end of the data
    // instead of trusting the count.
    auto huge = saved(0x7FFFFFFFu, {L"A"});
    try {
        items->Serialize(*huge);
        ADD_FAILURE() << "a count the data cannot hold is refused";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_NO_MORE_DATA);
    }
    // The load broke off part-way, so the unit is cancelled and not finished.
    huge->CancelOperation();

    // Here the count is true, but the second B is dropped and Z, which is no item, is skipped
    // without an error.
    auto twice = saved(3, {L"B", L"B", L"Z"});
    items->Serialize(*twice);
    twice->Finish();
    EXPECT_EQ(Names(items->GetDrawOrder()), (NameList{L"B"})) << "A, not named, waits for Reset";

    CSpyItem* ref = &Item(L"A");
    aSerializeUnit refs(aSerializeUnit::MODE_WRITE);
    items->SerializeItemRef(refs, ref, true);
    // A saved reference is read as a plain name, so a string written directly stands in for a
    // reference to an item that does not exist.
    std::wstring unknown = L"Z";
    refs.SerializeString(unknown);
    refs.Finish();
    refs.StartRead();
    // Cleared so that the pointer checked below must come from the read.
    ref = nullptr;
    items->SerializeItemRef(refs, ref, true);
    EXPECT_EQ(ref, &Item(L"A"));
    try {
        // Unlike an unknown name in the draw order, an unknown reference throws, and the exception
        // carries the name.
        items->SerializeItemRef(refs, ref, true);
        ADD_FAILURE() << "an unknown item fails the load";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST);
        EXPECT_EQ(e.GetParam(), L"Z");
    }
}

TEST_F(ItemManager, AnItemOfAnEmptySectionNameIsLeftOutOfTheSave)
{
    // Saved, it would be an unnamed child unit that no load claims, and every load of the room would fail.
    WriteRoom("", "", "", "[]\nVisible=0\n[A]\n");
    CreateReady();
    ASSERT_TRUE(items->ItemExists(L""));
    // A change from the default, which shows after the load that A was still saved although the
    // unnamed item was left out.
    Item(L"A").SetVisible(false);
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    items->Serialize(unit);
    unit.Finish();
    // Builds the items anew, so A is visible again until the save hides it.
    CreateReady();
    unit.StartRead();
    EXPECT_NO_THROW({
        items->Serialize(unit);
        unit.Finish();
    });
    EXPECT_FALSE(Item(L"A").IsVisible());
    // The unnamed item is not named in the saved draw order either: it waits for Reset.
    EXPECT_EQ(Names(items->GetDrawOrder()), (NameList{L"A"}));
    items->Reset();
    EXPECT_EQ(items->GetDrawOrder().size(), 2u);
}

TEST_F(ItemManager, DuplicateNamesAreRefusedAndLookupsLogTheRoom)
{
    WriteRoom("", "", "", "[A]\n");
    Create();
    QorvTest::CaptureLog log;
    auto second = CreateItemByClass(L"Item");
    second->Init({L"A", SpyTest::kRoom}, nullptr, items.get(), &items->GetObjManager());
    // The manager refuses the second A and keeps the first, so the count of items stays at one.
    EXPECT_FALSE(items->AddItem(std::move(second)));
    EXPECT_TRUE(log.HasError(L"CSpyItemManager::AddItem(). Error, item \"A\" already exists!"));
    EXPECT_EQ(items->GetItems().size(), 1u);
    // Item names are matched with their case: "a" does not find A.
    EXPECT_EQ(items->GetItemConst(L"a", true), nullptr);
    EXPECT_TRUE(log.HasError(L"CSpyItemManager::GetItemConst(). Cannot find item: \"a\" from room \"room\""));
    // The room named is the first item's: a manager without items names "".
    log.Clear();
    CSpyItemManager empty;
    EXPECT_EQ(empty.GetItemConst(L"a", true), nullptr);
    EXPECT_TRUE(log.HasError(L"CSpyItemManager::GetItemConst(). Cannot find item: \"a\" from room \"\""));
    // Class names are matched with their case too: "Item" gave an object above, "item" gives null.
    EXPECT_EQ(CreateItemByClass(L"item"), nullptr);
    EXPECT_FALSE(RegisterItemClass());
}

} // namespace
