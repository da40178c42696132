// The inventory strip: its saved part read back.
#include "game/SpyGame/Investigation/Inventory.h"
#include "investigation_env.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A saved inventory part: the item count, no item entries, the first index and the scroll offset.
void WriteSaved(Qorv::aSerialize::aSerializeUnit& unit, std::uint32_t count, std::uint32_t firstIndex, float offset)
{
    unit.StartWrite(true);
    unit.SerializeBytes(&count, sizeof count);
    unit.SerializeBytes(&firstIndex, sizeof firstIndex);
    unit.SerializeBytes(&offset, sizeof offset);
    unit.Finish();
}

} // namespace

// A saved count beyond the entries that follow it sizes nothing: the missing items are reported and the
// scroll position, which no longer points at an item, starts again at the left.
TEST(InventorySave, CountsBeyondTheSavedEntriesAreNotTrusted)
{
    struct Case {
        std::uint32_t count;
        const wchar_t* log;
    };
    const Case cases[] = {
        {0, nullptr},
        {3, L"CInventory::LoadSelf(). Not found 3 saved item(s)!"},
        {0xFFFFFFFFu, L"CInventory::LoadSelf(). Not found 4294967295 saved item(s)!"},
    };
    for (const Case& c : cases) {
        Qorv::aSerialize::aSerializeUnit unit;
        WriteSaved(unit, c.count, 2, 80.0f);
        QorvTest::CaptureLog log;
        CInventory inventory;
        unit.StartRead();
        inventory.LoadSelf(unit, CInventory::kModeRestore);
        unit.Finish();
        EXPECT_TRUE(inventory.GetItems().empty());
        EXPECT_EQ(inventory.GetFirstIndex(), 0u);
        EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);
        EXPECT_EQ(log.errors, c.log ? std::vector<std::wstring>{c.log} : std::vector<std::wstring>{});
    }
}

// A saved scroll offset that no scroll can give (beyond one cell either way) would lay the strip out at
// invalid places for good: it is let go and the strip rests; one within a cell is kept; one that is not
// finite refuses the save.
TEST(InventorySave, ScrollOffsetsNoScrollCanGiveAreRefused)
{
    InvestigationTest::Env env;
    env.Room("Hall", L"");
    env.data.Text("_Locations/House/Hall/layouts.list", L"key {X=0, Y=0}\n");
    env.data.Text("_Locations/House/Hall/items.ini", L"[KEY]\nObject=key\nIsQuestItem=Inventory\n");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Load();
    ASSERT_TRUE(env.rooms->HasItem(L"Hall", L"KEY"));
    CSpyItem* key = env.rooms->GetItem(L"Hall", L"KEY");
    struct Case {
        float saved, restored;
        bool refused = false;
    };
    const Case cases[] = {{40.0f, 40.0f},
                          {-80.0f, -80.0f},
                          {80.5f, 0.0f},
                          {-1.0e30f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
                          {std::numeric_limits<float>::infinity(), 0.0f, true},
                          {-std::numeric_limits<float>::infinity(), 0.0f, true}};
    for (const Case& c : cases) {
        Qorv::aSerialize::aSerializeUnit unit;
        unit.StartWrite(true);
        std::uint32_t count = 1;
        std::uint32_t firstIndex = 0;
        float offset = c.saved;
        unit.SerializeBytes(&count, sizeof count);
        SerializeSpyItemRef(unit, key);
        unit.SerializeBytes(&firstIndex, sizeof firstIndex);
        unit.SerializeBytes(&offset, sizeof offset);
        unit.Finish();
        CInventory inventory;
        unit.StartRead();
        if (c.refused) {
            EXPECT_THROW(inventory.LoadSelf(unit, CInventory::kModeRestore), Qorv::aSerialize::aSerializeException)
                << c.saved;
            continue;
        }
        inventory.LoadSelf(unit, CInventory::kModeRestore);
        unit.Finish();
        ASSERT_EQ(inventory.GetItems().size(), 1u) << c.saved;
        EXPECT_EQ(inventory.GetScrollOffset(), c.restored) << c.saved;
    }
}
