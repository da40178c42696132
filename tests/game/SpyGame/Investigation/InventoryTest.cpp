// The inventory strip: its saved part read back.
#include "game/SpyGame/Investigation/Inventory.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cstdint>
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
