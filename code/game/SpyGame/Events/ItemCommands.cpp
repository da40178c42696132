// The item commands of the script language: they show, hide, lock, tint, move, animate and label one scene
// item, act on a named set or the draw order of a room's items, or change an item's reactions and hints.
// All are immediate. Items are resolved when the script loads; the names of the draw-order commands are
// looked up when they run. Main thread only.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <cstdint>
#include <string>

namespace {

// The room named by the item's own room name, or the script's room when the item has none.
CRoomBase* RoomOfCommandItem(const OperationContext& context, const CSpyItem* item)
{
    // A null item gives a null room, which is how ShowMagicStars and HideMagicStars come to refuse
    // a command whose item was not found.
    if (!item) return nullptr;
    // The script's room also stands in when there is no rooms manager to ask. That room can itself
    // be null, so the result still needs a test.
    if (item->GetRoomName().empty() || !context.mRoomsManager) return context.mOwnerRoom;
    // The lookup result is passed on untested; the callers check it in IsValid and again in
    // Execute.
    return context.mRoomsManager->GetRoom(item->GetRoomName());
}

// ---- One item --------------------------------------------------------------------------------------

class cBaseItemOp : public cEventsData::cBaseOp {
public:
    // The minimum for an item command. Classes that also need a room or a personage override this
    // with a stricter test.
    bool IsValid() const override { return mItem != nullptr; }

protected:
    // The index is the position of the item among the script arguments: 0 when it comes first, 1
    // after one value, 2 after two. Base classes are built before members, so a derived
    // initialiser may already use mItem, as ShowMagicStars does.
    cBaseItemOp(OperationContext& context, std::size_t index) : mItem(context.GetArgItem(index)) {}
    // Found once at construction and not looked up again, so the item must outlive the command.
    // The command does not own it.
    CSpyItem* mItem;
};

// The class name doubles as the script word through #Word, so renaming a class here renames the
// command in scripts. Action becomes the body of an if and must be a single statement; a comma in
// it has to stand inside parentheses, or the preprocessor takes it for another macro argument.
#define SPY_ITEM_COMMAND(Word, Action)                                                                     \
    class Word : public cBaseItemOp {                                                                      \
    public:                                                                                                \
        explicit Word(OperationContext& context) : cBaseItemOp(context, 0) {}                              \
        std::wstring GetName() const override { return SPY_SCRIPT_WORD_CONCAT(L, #Word); }                 \
        void Execute() override                                                                            \
        {                                                                                                  \
            if (mItem) Action;                                                                             \
        }                                                                                                  \
    };                                                                                                     \
    SPY_SCRIPT_COMMAND(Word)

SPY_ITEM_COMMAND(ShowItem, mItem->SetVisible(true));
SPY_ITEM_COMMAND(HideItem, mItem->SetVisible(false));
SPY_ITEM_COMMAND(LockItem, mItem->SetLocked(true));
SPY_ITEM_COMMAND(UnLockItem, mItem->SetLocked(false));
// The highlight shown while the mouse is over the item.
SPY_ITEM_COMMAND(SetHighlight, mItem->SetHighlightOnHover(true));
SPY_ITEM_COMMAND(RemHighlight, mItem->SetHighlightOnHover(false));
SPY_ITEM_COMMAND(RestartAnimation, mItem->RestartAnimation(false));
// The original colour is read when the command runs, not when the script loads.
SPY_ITEM_COMMAND(RestoreOrigColor, mItem->SetColor(mItem->GetOrigColor(), true));

// Puts the item back into the scene: main state, its original place and zoom in room coordinates.
class SetPlaceInRoom : public cBaseItemOp {
public:
    explicit SetPlaceInRoom(OperationContext& context) : cBaseItemOp(context, 0) {}
    std::wstring GetName() const override { return L"SetPlaceInRoom"; }
    void Execute() override
    {
        if (!mItem) return;
        // The state is reset before the adapter is tested, so an item without an adapter still
        // returns to its main state but keeps its current place and zoom.
        mItem->SetMainState();
        const CSpyItem::ScrAdapterPtr adapter = mItem->GetScrAdapter();
        if (!adapter) return;
        // Scales the original position first and then shifts it by the adapter's base. With a
        // scale of 0.5 and a base of (10, 20), an original position of (100, 50) becomes (60, 45).
        mItem->SetPos(mItem->GetOrigPos() * adapter->GetScale() + adapter->GetBase(), false);
        // Zoom takes the same scale but no base, because it is a size and not a place: an original
        // zoom of 2 at scale 0.5 becomes 1.
        mItem->SetZoom(mItem->GetOrigZoom() * adapter->GetScale(), false, false);
    }
};
SPY_SCRIPT_COMMAND(SetPlaceInRoom);

class RestoreOrigCoord : public cBaseItemOp {
public:
    // Keeps the manager instead of a room, because the room is looked up afresh at each run.
    explicit RestoreOrigCoord(OperationContext& context)
        : cBaseItemOp(context, 0), mRooms(context.mRoomsManager)
    {
    }
    std::wstring GetName() const override { return L"RestoreOrigCoord"; }
    void Execute() override
    {
        // The room is null when the item, the manager or the room itself is missing, and the
        // command then does nothing. IsValid covers the item alone, so the other two cases are
        // handled here.
        CRoomBase* room = mItem && mRooms ? mRooms->GetRoom(mItem->GetRoomName()) : nullptr;
        // Adds the room's position at this moment: an original place of (100, 50) in a room at
        // (-30, 0) gives (70, 50). Unlike SetPlaceInRoom it applies no scale and leaves state and
        // zoom alone.
        if (room) mItem->SetPos(mItem->GetOrigPos() + room->GetPosition(), true);
    }

private:
    CRoomsManager* mRooms;
};
SPY_SCRIPT_COMMAND(RestoreOrigCoord);

// ---- One item with values --------------------------------------------------------------------------

class SetItemColor : public cBaseItemOp {
public:
    // The colour comes first in the script and the item second. The text is converted once, at
    // load, so Execute works with a ready number.
    explicit SetItemColor(OperationContext& context)
        : cBaseItemOp(context, 1), mColor(Qorv::Text::HexStringToULong(context.GetParam(0, {})))
    {
    }
    std::wstring GetName() const override { return L"SetItemColor"; }
    void Execute() override
    {
        if (mItem) mItem->SetColor(mColor, false);
    }

private:
    std::uint32_t mColor;
};
SPY_SCRIPT_COMMAND(SetItemColor);

// Room coordinates: the item stays attached to its room when the room scrolls or zooms.
class SetItemCoord : public cBaseItemOp {
public:
    // The order is x, y, item. A coordinate left out counts as 0.
    explicit SetItemCoord(OperationContext& context)
        : cBaseItemOp(context, 2), mPoint(context.GetArgFloat(0, 0.0f), context.GetArgFloat(1, 0.0f))
    {
    }
    std::wstring GetName() const override { return L"SetItemCoord"; }
    void Execute() override
    {
        if (!mItem) return;
        // The point goes to the adapter unchanged, so no scale or base is applied here as
        // SetPlaceInRoom does. An item without an adapter stays where it is.
        if (const CSpyItem::ScrAdapterPtr adapter = mItem->GetScrAdapter()) adapter->SetObjectPosition(mPoint);
    }

private:
    Qorv::aVector2 mPoint;
};
SPY_SCRIPT_COMMAND(SetItemCoord);

class SetItemCursor : public cBaseItemOp {
public:
    // The cursor name comes before the item. If it is left out, the name is empty and is handed to
    // the item like that.
    explicit SetItemCursor(OperationContext& context) : cBaseItemOp(context, 1), mCursor(context.GetParam(0, {})) {}
    std::wstring GetName() const override { return L"SetItemCursor"; }
    void Execute() override
    {
        if (mItem) mItem->SetUserCursor(mCursor);
    }

private:
    std::wstring mCursor;
};
SPY_SCRIPT_COMMAND(SetItemCursor);

class SetItemAlphaClick : public cBaseItemOp {
public:
    // The cast keeps the low 8 bits, so scripts should stay within 0 to 255: 256 would become 0
    // and -1 would become 255.
    explicit SetItemAlphaClick(OperationContext& context)
        : cBaseItemOp(context, 1), mValue(static_cast<std::uint8_t>(context.GetArgInt(0, 0)))
    {
    }
    std::wstring GetName() const override { return L"SetItemAlphaClick"; }
    void Execute() override
    {
        if (mItem) mItem->SetAlphaClick(mValue);
    }

private:
    std::uint8_t mValue;
};
SPY_SCRIPT_COMMAND(SetItemAlphaClick);

// The text of the String resource in the group of the script's room; the investigation's script has no
// room and so no group: the command is refused there.
class SetItemText : public cBaseItemOp {
public:
    // The room is needed just while loading, to name the resource group, so the command keeps a
    // flag for IsValid instead of the pointer.
    explicit SetItemText(OperationContext& context) : cBaseItemOp(context, 1), mHasRoom(context.mOwnerRoom != nullptr)
    {
        Qorv::aResManager* resources = context.mResManager;
        // The text is fetched once, at load, and each run sets that same copy. Without a resource
        // manager it stays empty, yet the command remains valid.
        if (resources && context.mOwnerRoom)
            mText = resources->GetStringText(context.GetParam(0, {}), context.mOwnerRoom->GetRoomName(), false);
    }
    bool IsValid() const override { return mItem && mHasRoom; }
    std::wstring GetName() const override { return L"SetItemText"; }
    void Execute() override
    {
        if (mItem) mItem->SetText(mText);
    }

private:
    std::wstring mText;
    bool mHasRoom;
};
SPY_SCRIPT_COMMAND(SetItemText);

// Pausing pauses the linked items too; resuming resumes the item alone.
class SetAnimPause : public cBaseItemOp {
public:
    // Both flags default to false, so a call that leaves out the first one resumes the animation.
    explicit SetAnimPause(OperationContext& context)
        : cBaseItemOp(context, 2), mPause(context.GetArgBool(0, false)), mWithSound(context.GetArgBool(1, false))
    {
    }
    std::wstring GetName() const override { return L"SetAnimPause"; }
    void Execute() override
    {
        // The first mPause is the new state and the second decides whether linked items follow.
        // Using one value for both gives (true, true) for a pause and (false, false) for a resume.
        if (mItem) mItem->SetAnimPause(mPause, mPause, mWithSound);
    }

private:
    bool mPause;
    bool mWithSound;
};
SPY_SCRIPT_COMMAND(SetAnimPause);

class ShowMagicStars : public cBaseItemOp {
public:
    // The name of the stars is taken from position 2, not from the position after the item.
    // RoomOfCommandItem can be given mItem here because the base constructor has already set it.
    explicit ShowMagicStars(OperationContext& context)
        : cBaseItemOp(context, 0), mStars(context.GetParam(2, {})), mRoom(RoomOfCommandItem(context, mItem))
    {
    }
    bool IsValid() const override { return mItem && mRoom; }
    std::wstring GetName() const override { return L"ShowMagicStars"; }
    void Execute() override
    {
        if (!mItem || !mRoom) return;
        // A given name selects the stars to use; without one, the stars the item already has are
        // switched on.
        if (!mStars.empty()) mItem->SetMagicStars(mStars);
        else mItem->EnableMagicStars(true);
        mRoom->AddMagicStarsItem(mItem);
    }

private:
    std::wstring mStars;
    CRoomBase* mRoom;
};
SPY_SCRIPT_COMMAND(ShowMagicStars);

class HideMagicStars : public cBaseItemOp {
public:
    // Finds the room by the same rule as ShowMagicStars, so the item leaves the list it was added
    // to. For an item without a room name this holds when both commands belong to the same room's
    // script.
    explicit HideMagicStars(OperationContext& context) : cBaseItemOp(context, 0), mRoom(RoomOfCommandItem(context, mItem)) {}
    bool IsValid() const override { return mItem && mRoom; }
    std::wstring GetName() const override { return L"HideMagicStars"; }
    void Execute() override
    {
        if (!mItem || !mRoom) return;
        // Undoes ShowMagicStars in reverse order: the item leaves the room's list first and its
        // stars go off afterwards.
        mRoom->RemoveMagicStarsItem(mItem);
        mItem->EnableMagicStars(false);
    }

private:
    CRoomBase* mRoom;
};
SPY_SCRIPT_COMMAND(HideMagicStars);

// ---- A room's items --------------------------------------------------------------------------------

// (group, flag = true, room)
class cBaseGroupOp : public cEventsData::cBaseOp {
public:
    // The test for an empty name matters: in SetItemGroupLock an empty name would equal the group
    // of every item that has none and would lock them all.
    bool IsValid() const override { return mRoom && !mGroup.empty(); }

protected:
    // The flag defaults to true, so naming just the group locks it in SetItemGroupLock and shows
    // it in SetVisibleGroup.
    explicit cBaseGroupOp(OperationContext& context)
        : mGroup(context.GetParam(0, {})), mFlag(context.GetArgBool(1, true)), mRoom(context.GetRoomParam(2))
    {
    }
    std::wstring mGroup;
    bool mFlag;
    CRoomBase* mRoom;
};

// Matches the "Group" value, or else the "ISpyGroup" value, exactly.
class SetItemGroupLock : public cBaseGroupOp {
public:
    explicit SetItemGroupLock(OperationContext& context) : cBaseGroupOp(context) {}
    std::wstring GetName() const override { return L"SetItemGroupLock"; }
    void Execute() override
    {
        if (!mRoom) return;
        // Goes through the room's items at each run, so the group values count as they are now,
        // not as they were at load. If nothing matches, the loop ends without a message, unlike
        // SetVisibleGroup.
        for (CSpyItem* item : mRoom->GetItems().GetItems())
            if (item && (item->GetGroup() == mGroup || item->GetISpyGroup() == mGroup)) item->SetLocked(mFlag);
    }
};
SPY_SCRIPT_COMMAND(SetItemGroupLock);

class SetVisibleGroup : public cBaseGroupOp {
public:
    explicit SetVisibleGroup(OperationContext& context) : cBaseGroupOp(context) {}
    std::wstring GetName() const override { return L"SetVisibleGroup"; }
    void Execute() override
    {
        if (!mRoom) return;
        // Searches the room's own table of groups rather than comparing values item by item. A
        // null result means the name is unknown; a group that exists but is empty passes without
        // an error.
        const CSpyItemManager::ItemList* group =
            CSpyItemManager::FindItemGroup(mRoom->GetItems().GetGroups(), mGroup);
        if (!group) {
            // An unknown group comes to light here and not at load, because IsValid merely checks
            // that a name was given.
            Qorv::Log::LogError(mRoom->GetRoomName() + L". Function <SetVisibleGroup>, group \"" + mGroup +
                                L"\" not find!");
            return;
        }
        for (CSpyItem* item : *group)
            if (item) item->SetVisible(mFlag);
    }
};
SPY_SCRIPT_COMMAND(SetVisibleGroup);

// (item name, lock = true, room): the item is taken from the room by name at load.
class SetLockItemPhysics : public cEventsData::cBaseOp {
public:
    explicit SetLockItemPhysics(OperationContext& context)
        : mLock(context.GetArgBool(1, true)), mRoom(context.GetRoomParam(2))
    {
        // Without a room or a name argument mItem keeps its null default, and IsValid refuses the
        // command.
        if (mRoom && context.HasArg(0)) mItem = mRoom->GetItem(context.GetParam(0, {}));
    }
    bool IsValid() const override { return mItem && mRoom; }
    std::wstring GetName() const override { return L"SetLockItemPhysics"; }
    void Execute() override
    {
        // The request goes to the room with the item as an argument, whereas LockItem sets a flag
        // on the item directly.
        if (mRoom && mItem) mRoom->SetLockItemPhysics(mItem, mLock);
    }

private:
    bool mLock;
    CRoomBase* mRoom;
    CSpyItem* mItem = nullptr;
};
SPY_SCRIPT_COMMAND(SetLockItemPhysics);

class MoveToFrontItem : public cEventsData::cBaseOp {
public:
    // Stores the name and no item pointer, so the command loads even if the room has no such item
    // at that time.
    explicit MoveToFrontItem(OperationContext& context) : mName(context.GetParam(0, {})), mRoom(context.GetRoomParam(1))
    {
    }
    bool IsValid() const override { return mRoom && !mName.empty(); }
    std::wstring GetName() const override { return L"MoveToFrontItem"; }
    void Execute() override
    {
        if (mRoom) mRoom->GetItems().MoveToFrontItem(mName, true);
    }

private:
    std::wstring mName;
    CRoomBase* mRoom;
};
SPY_SCRIPT_COMMAND(MoveToFrontItem);

// (name, other, room)
class cBaseItemPairOp : public cEventsData::cBaseOp {
public:
    // Checks that both names were given, not that the items exist or differ; the names go to the
    // room's item manager when the command runs.
    bool IsValid() const override { return mRoom && !mName.empty() && !mOther.empty(); }

protected:
    // The two names are handed on in script order. In the move commands the first is the item to
    // move and the second is the item it is placed next to.
    explicit cBaseItemPairOp(OperationContext& context)
        : mName(context.GetParam(0, {})), mOther(context.GetParam(1, {})), mRoom(context.GetRoomParam(2))
    {
    }
    std::wstring mName;
    std::wstring mOther;
    CRoomBase* mRoom;
};

class MoveItemAfterItem : public cBaseItemPairOp {
public:
    explicit MoveItemAfterItem(OperationContext& context) : cBaseItemPairOp(context) {}
    std::wstring GetName() const override { return L"MoveItemAfterItem"; }
    void Execute() override
    {
        if (mRoom) mRoom->GetItems().MoveItemAfterItem(mName, mOther, true);
    }
};
SPY_SCRIPT_COMMAND(MoveItemAfterItem);

class MoveItemBeforeItem : public cBaseItemPairOp {
public:
    explicit MoveItemBeforeItem(OperationContext& context) : cBaseItemPairOp(context) {}
    std::wstring GetName() const override { return L"MoveItemBeforeItem"; }
    void Execute() override
    {
        if (mRoom) mRoom->GetItems().MoveItemBeforeItem(mName, mOther, true);
    }
};
SPY_SCRIPT_COMMAND(MoveItemBeforeItem);

class ExchangeItems : public cBaseItemPairOp {
public:
    explicit ExchangeItems(OperationContext& context) : cBaseItemPairOp(context) {}
    std::wstring GetName() const override { return L"ExchangeItems"; }
    void Execute() override
    {
        if (mRoom) mRoom->GetItems().ExchangeItems(mName, mOther);
    }
};
SPY_SCRIPT_COMMAND(ExchangeItems);

// ---- Scripts, hints and reactions ------------------------------------------------------------------

// (item name = the enclosing item block's, room): the item's click function in the room's own script.
class ExecItemClick : public cEventsData::cBaseOp {
public:
    explicit ExecItemClick(OperationContext& context) : mRoom(context.GetRoomParam(1))
    {
        // A given argument wins even when it is empty, and IsValid then refuses the command; the
        // enclosing block is used just when the argument is absent. Its name is copied at load, so
        // a later change of the current block has no effect.
        if (context.HasArg(0)) mName = context.GetParam(0, {});
        else if (context.mEventsData) mName = context.mEventsData->GetCurrentItemBlockName();
    }
    bool IsValid() const override { return mRoom && !mName.empty(); }
    std::wstring GetName() const override { return L"ExecItemClick"; }
    void Execute() override
    {
        if (mRoom) mRoom->GetEvents().ClickItem(mName);
    }
    // Tells the caller which function this command would start, or null when the room's script has
    // no block for the item. The pointer leads into that block, so it is valid no longer than the
    // block is and must not be freed.
    const cFunction* GetStartedFunction() const override
    {
        const EXFUNC* block = mRoom ? mRoom->GetEvents().FindItemBlock(mName) : nullptr;
        return block ? &block->mFunction : nullptr;
    }

private:
    std::wstring mName;
    CRoomBase* mRoom;
};
SPY_SCRIPT_COMMAND(ExecItemClick);

// (item name, flag): the hint for that item, or for a random listed one without a name; the flag has no
// effect.
class ActionShowHint : public cEventsData::cBaseOp {
public:
    explicit ActionShowHint(OperationContext& context)
        : mName(context.GetParam(0, {})), mRoom(context.mOwnerRoom)
    {
        (void)context.GetArgBool(1, false);
        // Settled once, at load: an empty name passes as the random case, while a name the
        // script's room does not have makes the command invalid.
        mValid = mRoom && (mName.empty() || mRoom->HasItem(mName));
    }
    bool IsValid() const override { return mValid; }
    std::wstring GetName() const override { return L"ActionShowHint"; }
    void Execute() override
    {
        if (mRoom) mRoom->PressHint(mName, false, false);
    }

private:
    std::wstring mName;
    CRoomBase* mRoom;
    bool mValid = false;
};
SPY_SCRIPT_COMMAND(ActionShowHint);

// (item, room): the room of position 1 is also the item's room.
class cBaseExtHintOp : public cBaseItemOp {
public:
    bool IsValid() const override { return mItem && mRoom; }

protected:
    explicit cBaseExtHintOp(OperationContext& context) : cBaseItemOp(context, 0), mRoom(context.GetRoomParam(1)) {}
    CRoomBase* mRoom;
};

class AddExtItemForShowHint : public cBaseExtHintOp {
public:
    explicit AddExtItemForShowHint(OperationContext& context) : cBaseExtHintOp(context) {}
    std::wstring GetName() const override { return L"AddExtItemForShowHint"; }
    void Execute() override
    {
        // The room receives the item's name, read at run time, and not the pointer.
        // DelExtItemForShowHint passes the name in the same way, so the two commands match on it.
        if (mRoom && mItem) mRoom->AddExtItemForShowHint(mItem->GetName());
    }
};
SPY_SCRIPT_COMMAND(AddExtItemForShowHint);

class DelExtItemForShowHint : public cBaseExtHintOp {
public:
    explicit DelExtItemForShowHint(OperationContext& context) : cBaseExtHintOp(context) {}
    std::wstring GetName() const override { return L"DelExtItemForShowHint"; }
    void Execute() override
    {
        if (mRoom && mItem) mRoom->DelExtItemForShowHint(mItem->GetName());
    }
};
SPY_SCRIPT_COMMAND(DelExtItemForShowHint);

// (key, value, item, room): changes the item's reaction for the first personage of the investigation's
// "PersonagesList".
class ChangeItemPersInfo : public cBaseItemOp {
public:
    // The item is third in the script, after key and value, and the room is fourth. The personage
    // is also fixed here, so a later change to the list does not redirect the command.
    explicit ChangeItemPersInfo(OperationContext& context)
        : cBaseItemOp(context, 2), mKey(context.GetParam(0, {})), mValue(context.GetParam(1, {})),
          mPersonage(FirstListedPersonage(context.mPersonagesManager)), mRoom(context.GetRoomParam(3))
    {
    }
    // This test must pass before Execute is called, because Execute uses all three pointers
    // without checking them, unlike the other commands here.
    bool IsValid() const override { return mItem && mPersonage && mRoom; }
    std::wstring GetName() const override { return L"ChangeItemPersInfo"; }
    void Execute() override
    {
        // The key joins item and room name, so items of the same name in two rooms keep separate
        // reactions.
        mPersonage->ChangeItemInfo(ItemKey(mItem->GetName(), mRoom->GetRoomName()), mKey, mValue);
        // Comes after the change so that the room refreshes with the new value in place.
        mRoom->RefreshPersonage();
    }

private:
    // The first personage of the investigation's "PersonagesList", found when the script loads.
    static CPersonage* FirstListedPersonage(const CPersonagesManager* personages)
    {
        // The list must be known to hold something before front() is called, since front() on an
        // empty container is undefined.
        if (!personages || personages->GetPersonagesList().empty()) return nullptr;
        // If the listed name has no personage behind it and the search gives null, IsValid refuses
        // the command.
        return personages->FindPersonage(personages->GetPersonagesList().front());
    }

    std::wstring mKey;
    std::wstring mValue;
    CPersonage* mPersonage;
    CRoomBase* mRoom;
};
SPY_SCRIPT_COMMAND(ChangeItemPersInfo);

} // namespace
