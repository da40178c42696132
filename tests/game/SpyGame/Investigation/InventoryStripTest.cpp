// The inventory strip with scene items of a room: its cells over the window "InventoryArea" (7 cells of
// 80 px from x 100), what it refuses, its hits, drops, look-ups, the landing cell of a flight and the
// tooltip text.
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Items/Objects/objects_test_env.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// Strip x 100, y 600, 554 x 80: (554 + 6) / 80 = 7 whole cells.
const char* const kLayout = "widget InventoryArea\n{\n AreaRect 100 600 554 80\n}\n"
                            "widget InventoryToolTip\n{\n AreaRect 0 0 100 30\n Tag 40\n"
                            " widget textItem\n {\n  AreaRect 10 0 80 30\n }\n}\n";

class InventoryStrip : public SpyTest::ObjectsEngine {
protected:
    void SetUp() override
    {
        ObjectsEngine::SetUp();
        gui = std::make_unique<Qorv::GUI::Server>();
        temp.Write("ui.agui", kLayout);
        gui->Load(Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath((temp.Path() / "ui.agui").string())));
        // Ten quest items I0 .. I9 of 40 x 20 pixels, and PROP, which is no quest item.
        std::string layouts;
        std::string itemsIni;
        for (int i = 0; i < 10; ++i) {
            const std::string name = "i" + std::to_string(i);
            layouts += name + " {X=0, Y=0}\n" + name + "_icon {X=0, Y=0}\n";
            itemsIni += "[I" + std::to_string(i) + "]\nObject=" + name + "\nIsQuestItem=Inventory\n";
            const std::wstring wide(name.begin(), name.end());
            AddWhite(wide);
            AddWhite(wide + L"_icon");
        }
        AddWhite(L"prop");
        layouts += "prop {X=0, Y=0}\n";
        itemsIni += "[PROP]\nObject=prop\n";
        temp.Write("room/layouts.list", layouts);
        temp.Write("room/items.ini", itemsIni);
        const std::wstring folder = Qorv::Platform::FromNativePath((temp.Path() / "room").string()) + L"\\";
        items.CreateItems(nullptr, SpyTest::kRoom, folder, folder);
        items.InitResources(true);
        items.Reset();
        inventory.Init(L"Holmes", nullptr, nullptr);
    }

    void TearDown() override
    {
        items.DeleteAllItems();
        gui.reset();
        ObjectsEngine::TearDown();
    }

    // A white 40 x 20 picture of the room.
    void AddWhite(const std::wstring& name)
    {
        AddImage(name, 40, 20, [](int, int) { return 0xFFFFFFFFu; });
    }

    CSpyItem& Item(const std::wstring& name)
    {
        CSpyItem* item = items.GetItemConst(name, false);
        EXPECT_NE(item, nullptr);
        static CSpyItem none;
        return item ? *item : none;
    }
    CSpyItem& I(int i) { return Item(L"I" + std::to_wstring(i)); }

    void AddItems(int from, int to)
    {
        for (int i = from; i < to; ++i)
            inventory.AddItem(&I(i), true, false);
    }

    Texts StripNames() const
    {
        Texts names;
        for (const CSpyItem* item : inventory.GetItems())
            names.push_back(item->GetName());
        return names;
    }

    QorvTest::CaptureLog log;
    std::unique_ptr<Qorv::GUI::Server> gui;
    CSpyItemManager items;
    CInventory inventory;
};

} // namespace

// The strip keeps one empty cell at its right end and pulls back only when two would stay empty; an added
// item scrolls the strip until it shows. Items are centred in their 74-px cell and in the strip's height.
TEST_F(InventoryStrip, VisibleRangeFollowsTheItemCount)
{
    EXPECT_EQ(inventory.GetVisibleCells(), 7);
    EXPECT_EQ(inventory.GetEntityName(), L"<Inventory: Holmes>");
    AddItems(0, 7);
    EXPECT_EQ(inventory.GetFirstIndex(), 0u);
    AddItems(7, 10);
    EXPECT_EQ(inventory.GetFirstIndex(), 3u); // the tenth item shows in the last cell
    EXPECT_EQ(I(3).GetPos(), Qorv::aVector2(117.0f, 630.0f));
    EXPECT_EQ(I(9).GetPos(), Qorv::aVector2(117.0f + 6 * 80, 630.0f));
    EXPECT_EQ(I(9).GetState(), ITEM_STATE_ICON);

    ASSERT_EQ(inventory.PopItem(L"I0"), &I(0)); // nine items: cells 3 to 8 shown, one empty cell
    EXPECT_EQ(inventory.GetFirstIndex(), 3u);
    ASSERT_EQ(inventory.PopItem(L"I1"), &I(1)); // eight items: pulled back to 1
    EXPECT_EQ(inventory.GetFirstIndex(), 1u);
    EXPECT_EQ(I(3).GetPos(), Qorv::aVector2(117.0f, 630.0f)); // I3 is now at index 1, the first cell
    EXPECT_EQ(inventory.PopItem(L"I1"), nullptr);
    EXPECT_EQ(log.errors, Texts{});
}

// What the strip refuses, with its log lines; the inventory stays as it was.
TEST_F(InventoryStrip, AddRefusesWhatCannotBeCarried)
{
    AddItems(0, 1);
    inventory.AddItem(&I(0), true, false);
    inventory.AddItem(&Item(L"PROP"), true, false);
    EXPECT_EQ(StripNames(), Texts{L"I0"});
    EXPECT_EQ(log.errors, (Texts{L"CInventory::AddItem(). Error, item \"room:I0\" is in inventory!",
                                 L"CInventory::AddItem(). Error, item \"room:PROP\" is not quest!"}));
}

// Hits use the strip's cells from the first index: 74 px of item area, 6 px of gap; outside the strip or
// in a gap there is nothing. A taken item leaves the strip.
TEST_F(InventoryStrip, HitsAndTakesByCell)
{
    AddItems(0, 9); // first index 2
    struct Case {
        int x, y;
        const wchar_t* item;
    };
    const Case cases[] = {
        {100, 600, L"I2"}, {173, 679, L"I2"}, {174, 640, nullptr}, {180, 640, L"I3"}, {99, 640, nullptr},
        {150, 680, nullptr}, {100 + 6 * 80 + 10, 640, L"I8"}, {100 + 7 * 80 + 2, 640, nullptr},
    };
    for (const Case& c : cases) {
        const CSpyItem* hit = inventory.GetItemAt(c.x, c.y);
        EXPECT_EQ(hit ? hit->GetName() : L"", c.item ? c.item : L"") << c.x << "," << c.y;
    }
    EXPECT_EQ(inventory.TakeItemAt(185, 610), &I(3));
    EXPECT_FALSE(inventory.HasItem(&I(3)));
    EXPECT_EQ(inventory.TakeItemAt(10, 10), nullptr);
}

// A dropped item goes before the item of the cell it lands on, or at the end right of the last item;
// outside the strip and a non-quest item are refused; an item already in the strip is not looked for.
TEST_F(InventoryStrip, DropsInsertBeforeTheCellsItem)
{
    AddItems(0, 3);
    EXPECT_TRUE(inventory.InsertItem(100 + 80 + 5, 620, &I(5)));
    EXPECT_TRUE(inventory.InsertItem(100 + 5 * 80, 620, &I(6)));
    EXPECT_FALSE(inventory.InsertItem(50, 620, &I(7)));
    EXPECT_FALSE(inventory.InsertItem(120, 620, &Item(L"PROP")));
    EXPECT_TRUE(inventory.InsertItem(120, 620, &I(0)));
    EXPECT_EQ(StripNames(), (Texts{L"I0", L"I0", L"I5", L"I1", L"I2", L"I6"}));
    EXPECT_EQ(log.errors, (Texts{L"CInventory::InsertItem(). Error, item \"room:PROP\" is not quest!"}));
    EXPECT_TRUE(inventory.IsInInventory(L"I5"));
    EXPECT_FALSE(inventory.IsInInventory(L"i5"));
    EXPECT_EQ(inventory.FindItem(L"I6"), &I(6));
}

// The landing cell of the next flight: the cell after the last item, or the rightmost cell of a full strip.
TEST_F(InventoryStrip, NextCellIsWhereTheNextItemLands)
{
    AddItems(0, 2);
    const Qorv::aShortRect third = inventory.GetNextCellRect();
    EXPECT_EQ(third.x, 100 + 160);
    EXPECT_EQ(third.width, 74);
    EXPECT_EQ(third.height, 80);
    EXPECT_EQ(third.y, CInventory::GetStripRowY());
    AddItems(2, 9);
    EXPECT_EQ(inventory.GetNextCellRect().x, 100 + 6 * 80);
}

// The tooltip shows the item's "<name>_INV" text, else its name's text, of the room's strings; without
// either the missing key is shown.
TEST_F(InventoryStrip, TooltipTextComesFromTheRoomsStrings)
{
    EXPECT_EQ(inventory.GetItemTooltipText(&I(0)), L"@I0 : room");
    manager->AddResource(L"I0", SpyTest::kRoom, std::make_shared<Qorv::aStringResource>(L"A key"));
    EXPECT_EQ(inventory.GetItemTooltipText(&I(0)), L"A key");
    manager->AddResource(L"I0_INV", SpyTest::kRoom, std::make_shared<Qorv::aStringResource>(L"The brass key"));
    EXPECT_EQ(inventory.GetItemTooltipText(&I(0)), L"The brass key");
}
