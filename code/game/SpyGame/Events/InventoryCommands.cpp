// The inventory and cursor commands of the script language: they move items between the scene, the current
// personage's inventory strip and the room's cursor. All are immediate; items named by bare names are looked
// up when the command runs. Main thread only.
#include "game/SpyGame/Events/InventoryCommands.h"

#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/log/a_log.h"

namespace {

// Commands store only the manager and come here on each run, because the current personage may
// change after the script is loaded. The result is null without a manager or a current personage,
// so callers must test it; the inventory stays owned by the personage.
CInventory* CurrentCommandInventory(const CPersonagesManager* personages)
{
    CPersonage* personage = personages ? personages->GetCurrentPersonage() : nullptr;
    return personage ? &personage->GetInventory() : nullptr;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

} // namespace

// ---- AddToInventory --------------------------------------------------------------------------------

AddToInventory::AddToInventory(OperationContext& context)
    : mItem(context.GetArgItem(0)), mWithSound(context.GetArgBool(2, false)), mPersonages(context.mPersonagesManager)
{
}

void AddToInventory::Execute()
{
    if (!mItem) return;
    // The message does not stop the command: an item that is not a quest item still goes on to the
    // inventory below.
    if (!mItem->IsQuestItem())
        Qorv::Log::LogError(L"cPutInventoryOp: try to use not quest item! " + Quoted(mItem->GetName()));
    CInventory* inventory = CurrentCommandInventory(mPersonages);
    if (inventory && !inventory->HasItem(mItem)) inventory->AddItem(mItem, true, mWithSound);
}

SPY_SCRIPT_COMMAND(AddToInventory);

// ---- PopFromInventory ------------------------------------------------------------------------------

PopFromInventory::PopFromInventory(OperationContext& context)
    : mRoom(context.GetRoomParam(1)), mPersonages(context.mPersonagesManager)
{
    // An explicit name wins over the enclosing block's. With neither arguments nor events data the
    // name stays empty and IsValid refuses the command.
    if (!context.GetArgs().empty()) mName = context.GetParam(0, {});
    else if (context.mEventsData) mName = context.mEventsData->GetCurrentItemBlockName(); // the block's item
}

void PopFromInventory::Execute()
{
    CInventory* inventory = CurrentCommandInventory(mPersonages);
    CSpyItem* item = inventory ? inventory->PopItem(mName) : nullptr;
    // The cursor is looked at only when the strip gave nothing. With one "Key" in the strip and
    // another held, a run uses up the one in the strip and leaves the held one.
    if (!item && mRoom) {
        CSpyItem* held = mRoom->GetHeldItem();
        if (held && held->GetName() == mName) {
            item = held;
            // The room has to let go of the item before it is used up, or the cursor would go on
            // holding a hidden item.
            mRoom->SetHeldItem(nullptr);
        }
    }
    // A name found in neither place ends the command without a message.
    if (!item) return;
    item->SetState(ITEM_STATE_USED_UP);
    item->SetVisible(false);
}

SPY_SCRIPT_COMMAND(PopFromInventory);

// ---- ReplaceItemInInventory ------------------------------------------------------------------------

ReplaceItemInInventory::ReplaceItemInInventory(OperationContext& context)
    : mOldName(context.GetParam(0, {})), mNewItem(context.GetArgItem(1)), mPersonages(context.mPersonagesManager)
{
}

// Unlike AddToInventory, which only logs it, a new item that is not a quest item makes this
// command invalid.
bool ReplaceItemInInventory::IsValid() const { return !mOldName.empty() && mNewItem && mNewItem->IsQuestItem(); }

void ReplaceItemInInventory::Execute()
{
    CInventory* inventory = CurrentCommandInventory(mPersonages);
    // Without the old item there is no cell to take over, so the new item is left where it is.
    if (!inventory || !mNewItem || !inventory->IsInInventory(mOldName)) return;
    // The old item is only hidden; its state is not set to used up as PopFromInventory does.
    if (CSpyItem* old = inventory->ReplaceItem(mOldName, mNewItem)) old->SetVisible(false);
}

SPY_SCRIPT_COMMAND(ReplaceItemInInventory);

// ---- ItemFromInventoryToCursor ---------------------------------------------------------------------

ItemFromInventoryToCursor::ItemFromInventoryToCursor(OperationContext& context)
    : mName(context.GetParam(0, {})), mPersonages(context.mPersonagesManager), mRoom(context.mOwnerRoom)
{
}

void ItemFromInventoryToCursor::Execute()
{
    if (!mRoom) return;
    // This test must come before PopItem: an item popped while the cursor is taken would end up in
    // neither the strip nor the hand.
    if (CSpyItem* held = mRoom->GetHeldItem()) {
        Qorv::Log::LogError(L"ItemFromInventoryToCursor. find item on  cursor " + Quoted(held->GetName()));
        return;
    }
    CInventory* inventory = CurrentCommandInventory(mPersonages);
    // A name that is not in the strip leaves the cursor empty, without a message.
    if (CSpyItem* item = inventory ? inventory->PopItem(mName) : nullptr) mRoom->SetHeldItem(item);
}

SPY_SCRIPT_COMMAND(ItemFromInventoryToCursor);

// ---- ItemFromCursorToInventory ---------------------------------------------------------------------

ItemFromCursorToInventory::ItemFromCursorToInventory(OperationContext& context)
    : mPersonages(context.mPersonagesManager), mRoom(context.mOwnerRoom)
{
}

// The cursor is emptied only when the inventory took the item, so a refused item is not lost.
void ItemFromCursorToInventory::Execute()
{
    CSpyItem* held = mRoom ? mRoom->GetHeldItem() : nullptr;
    CInventory* inventory = CurrentCommandInventory(mPersonages);
    if (!held || !inventory) return;
    inventory->AddItem(held, true, false);
    // Membership is asked after adding, not taken from AddItem, so a held item that was in the
    // inventory already also leaves the cursor.
    if (inventory->HasItem(held)) mRoom->SetHeldItem(nullptr);
}

SPY_SCRIPT_COMMAND(ItemFromCursorToInventory);

// ---- SetItemOnCursor, RemItemOnCursor --------------------------------------------------------------

SetItemOnCursor::SetItemOnCursor(OperationContext& context)
    : mItem(context.GetArgItem(0)), mInvestigation(context.mInvestigation)
{
}

void SetItemOnCursor::Execute()
{
    // Uses the room that is current when the command runs, whereas ItemFromInventoryToCursor works
    // on the room that owns the script. The two differ when a script runs while another room is
    // shown.
    CRoomBase* room = mInvestigation ? mInvestigation->GetCurrentRoom() : nullptr;
    if (room && mItem) room->SetHeldItem(mItem);
}

SPY_SCRIPT_COMMAND(SetItemOnCursor);

// Also the base of the map button commands, which rely on its IsValid for a non-null
// investigation.
BaseInvOp::BaseInvOp(OperationContext& context) : mInvestigation(context.mInvestigation) {}

void RemItemOnCursor::Execute()
{
    // Only the room's hold on the item is dropped; this command neither hides the item nor puts it
    // back into the inventory.
    if (CRoomBase* room = mInvestigation ? mInvestigation->GetCurrentRoom() : nullptr) room->SetHeldItem(nullptr);
}

SPY_SCRIPT_COMMAND(RemItemOnCursor);
