// Fuzz entry point for a room's items files: the bytes before the first zero byte are the room's
// "layouts.list" (its objects), those up to the second zero byte "items.ini", the rest "items_ext.ini"
// (without zero bytes, the same bytes are all three). They are written to "temp:" and the room's items are
// built, reset, run, reordered, saved and loaded again. Every item is in the draw order exactly once
// before the save; after the load the order names each item at most once (an item the save does not name
// waits for Reset), and after Reset every item again. Built into the item tests (a bounded mutation run, which brings its own file
// system) and, with clang, into a libFuzzer target.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/fuzz_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace Qorv::aFileSystem;

namespace {

// No item is drawn twice, and only the manager's items are drawn.
void CheckDrawOrderUnique(const CSpyItemManager& items)
{
    const auto& order = items.GetDrawOrder();
    const std::set<const CSpyItem*> drawn(order.begin(), order.end());
    const std::set<const CSpyItem*> known(items.GetItems().begin(), items.GetItems().end());
    if (drawn.size() != order.size()) __builtin_trap();
    for (const CSpyItem* item : order)
        if (!known.count(item)) __builtin_trap();
}

// Every item is drawn exactly once.
void CheckDrawOrder(const CSpyItemManager& items)
{
    const auto& order = items.GetDrawOrder();
    const std::set<const CSpyItem*> drawn(order.begin(), order.end());
    if (drawn.size() != order.size() || order.size() != items.GetItems().size()) __builtin_trap();
    for (const CSpyItem* item : items.GetItems())
        if (!drawn.count(item)) __builtin_trap();
}

void Exercise(CSpyItemManager& items)
{
    for (int frame = 0; frame < 3; ++frame) {
        for (CSpyItem* item : items.GetItems()) item->HitTest(frame * 40, frame * 30);
        items.Update(0.4f);
        items.Draw(0.5f);
    }
    for (CSpyItem* item : items.GetItems()) {
        item->SetPos({12.0f, 7.0f}, true);
        item->SetZoom({2.0f, 0.5f}, true, true);
        item->SetFlipMode(3, true);
        item->SetVisible(!item->IsVisible());
        item->SetLocked(true);
        item->EnableMagicStars(true);
        items.MoveToFront(item, true);
        items.MoveItemBefore(item, items.GetDrawOrder().front(), true);
        items.MoveItemAfter(items.GetDrawOrder().back(), item, true);
    }
    CheckDrawOrder(items);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorvTest::EnsureFileCore();
    const std::array<const wchar_t*, 3> names = {L"layouts.list", L"items.ini", L"items_ext.ini"};
    const std::wstring folder = L"temp:";
    if (!QorvTest::WriteInputAtZeros(folder, data, size, names)) return 0;

    CSpyItemManager items;
    items.CreateItems(nullptr, L"room", folder, folder);
    CheckDrawOrder(items);
    items.Reset();
    Exercise(items);

    Qorv::aSerialize::aSerializeUnit unit(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    items.Serialize(unit);
    unit.Finish();
    CSpyItemManager loaded;
    loaded.CreateItems(nullptr, L"room", folder, folder);
    loaded.Reset();
    unit.StartRead();
    try {
        loaded.Serialize(unit);
        unit.Finish();
    } catch (const Qorv::aSerialize::aSerializeException&) {
        __builtin_trap(); // a save of the same room always loads
    }
    CheckDrawOrderUnique(loaded);
    loaded.Reset();
    Exercise(loaded);

    for (const wchar_t* name : names) QorvTest::RemoveInputFile(aPath(folder + name));
    return 0;
}
