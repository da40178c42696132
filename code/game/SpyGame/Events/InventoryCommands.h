#pragma once
// The inventory and cursor commands of the script language. The inventory is the one of the personages
// manager's current personage when the command runs; the cursor is the room's held item. Each class is the
// command word of its name, built from the loader's creation context. Main thread only.
#include "game/SpyGame/Events/EventsData.h"

#include <string>

class ScriptInvestigation;
class CPersonagesManager;
class CRoomBase;
class CSpyItem;

// AddToInventory(item[, room[, withSound]]): adds the item once (a second run does nothing).
class AddToInventory : public cEventsData::cBaseOp {
public:
    explicit AddToInventory(OperationContext& context);
    void Execute() override;
    bool IsValid() const override { return mItem != nullptr; }
    std::wstring GetName() const override { return L"AddToInventory"; }

private:
    CSpyItem* mItem;
    bool mWithSound;
    CPersonagesManager* mPersonages;
};

// PopFromInventory(name[, room]): takes the first item of that name out of the inventory, or off the room's
// cursor, and uses it up (state 7, hidden). Without arguments the name is the enclosing item block's.
class PopFromInventory : public cEventsData::cBaseOp {
public:
    explicit PopFromInventory(OperationContext& context);
    void Execute() override;
    bool IsValid() const override { return !mName.empty() && mRoom; }
    std::wstring GetName() const override { return L"PopFromInventory"; }

private:
    std::wstring mName;
    CRoomBase* mRoom;
    CPersonagesManager* mPersonages;
};

// ReplaceItemInInventory(oldName, newItem[, room]): the new quest item takes the old one's cell; the old one
// is hidden.
class ReplaceItemInInventory : public cEventsData::cBaseOp {
public:
    explicit ReplaceItemInInventory(OperationContext& context);
    void Execute() override;
    bool IsValid() const override;
    std::wstring GetName() const override { return L"ReplaceItemInInventory"; }

private:
    std::wstring mOldName;
    CSpyItem* mNewItem;
    CPersonagesManager* mPersonages;
};

// ItemFromInventoryToCursor(name): the item leaves the strip onto the script room's cursor, unless an item
// is held already.
class ItemFromInventoryToCursor : public cEventsData::cBaseOp {
public:
    explicit ItemFromInventoryToCursor(OperationContext& context);
    void Execute() override;
    bool IsValid() const override { return !mName.empty() && mRoom; }
    std::wstring GetName() const override { return L"ItemFromInventoryToCursor"; }

private:
    std::wstring mName;
    CPersonagesManager* mPersonages;
    CRoomBase* mRoom;
};

// ItemFromCursorToInventory(): the script room's held item goes into the inventory.
class ItemFromCursorToInventory : public cEventsData::cBaseOp {
public:
    explicit ItemFromCursorToInventory(OperationContext& context);
    void Execute() override;
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"ItemFromCursorToInventory"; }

private:
    CPersonagesManager* mPersonages;
    CRoomBase* mRoom;
};

// SetItemOnCursor(item[, room]): the current room holds the item on the cursor.
class SetItemOnCursor : public cEventsData::cBaseOp {
public:
    explicit SetItemOnCursor(OperationContext& context);
    void Execute() override;
    bool IsValid() const override { return mItem != nullptr; }
    std::wstring GetName() const override { return L"SetItemOnCursor"; }

private:
    CSpyItem* mItem;
    ScriptInvestigation* mInvestigation;
};

// The base of the commands that act on the investigation: valid when the script has one.
class BaseInvOp : public cEventsData::cBaseOp {
public:
    explicit BaseInvOp(OperationContext& context);
    void Execute() override {}
    bool IsValid() const override { return mInvestigation != nullptr; }
    std::wstring GetName() const override { return L"BaseInvOp"; }

protected:
    ScriptInvestigation* mInvestigation;
};

// RemItemOnCursor(): the current room's cursor is emptied.
class RemItemOnCursor : public BaseInvOp {
public:
    explicit RemItemOnCursor(OperationContext& context) : BaseInvOp(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"RemItemOnCursor"; }
};
