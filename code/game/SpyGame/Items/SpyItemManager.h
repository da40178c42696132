#pragma once
// The scene items of one room, embedded in the room: built with the room's scene objects from "items.ini"
// and "items_ext.ini", owned, found by exact name, kept in creation order and in a draw order that scripts
// change, grouped by "Group" and "ISpyGroup", cloned for puzzles and saved. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ItemRoomView;
class CSpyItem;

namespace Qorv::aSerialize {
class aSerializeUnit;
}
namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CSpyItemManager {
public:
    // Borrowed item pointers; the manager owns every item it lists.
    using ItemList = std::deque<CSpyItem*>;
    // Item names compare exactly (case-sensitive).
    using ItemNameMap = std::map<std::wstring, CSpyItem*>;
    // Group name to the items of that group, in creation order.
    using ItemGroupMap = std::map<std::wstring, ItemList>;

    CSpyItemManager();
    ~CSpyItemManager();
    CSpyItemManager(const CSpyItemManager&) = delete;
    CSpyItemManager& operator=(const CSpyItemManager&) = delete;

    // Builds the room's objects, then its items; the item named "BACKGROUND" becomes the background.
    void CreateItems(ItemRoomView* roomsManager, const std::wstring& roomName, const std::wstring& roomFolder,
                     const std::wstring& roomDataFolder);
    // Takes over and registers an item; false when the name is taken (the item is then deleted).
    bool AddItem(std::unique_ptr<CSpyItem> item);
    // Exact-name lookup; with log, a miss is logged with the room's name.
    CSpyItem* GetItemConst(const std::wstring& name, bool log) const;
    bool ItemExists(const std::wstring& name) const;
    // A copy of the source item under a new name, added to the room (not bound, reset or given resources);
    // null when the new name is taken or the source is missing.
    CSpyItem* CloneItem(const std::wstring& sourceName, const std::wstring& newName,
                        const Qorv::aVector2* origPos = nullptr, const Qorv::aVector2* origZoom = nullptr,
                        const std::uint32_t* origColor = nullptr);
    // The items of a group of the given map (GetGroups or GetISpyGroups), or null.
    static const ItemList* FindItemGroup(const ItemGroupMap& groups, const std::wstring& groupName);

    void Update(float dt);
    // Draws every item in draw order; an alpha factor other than 1 scales each item's alpha for the draw.
    void Draw(float alphaFactor);
    // Draws one item as Draw does.
    static void DrawItem(CSpyItem& item, float alphaFactor);
    // Resets every item, then the draw order becomes the creation order.
    void Reset();
    void InitResources(bool reset);
    // Every item that is not in the list releases its resources.
    void ReleaseItemsNotIn(const ItemList& keep);
    void DeleteAllItems();

    // Draw order: only the first linked item moves along, and only with withLinked.
    bool MoveToFront(CSpyItem* item, bool withLinked);
    bool MoveToFrontItem(const std::wstring& name, bool withLinked);
    bool MoveItemAfter(CSpyItem* item, CSpyItem* after, bool withLinked);
    bool MoveItemBefore(CSpyItem* item, CSpyItem* before, bool withLinked);
    bool MoveItemAfterItem(const std::wstring& name, const std::wstring& afterName, bool withLinked);
    bool MoveItemBeforeItem(const std::wstring& name, const std::wstring& beforeName, bool withLinked);
    bool ExchangeItemPointers(CSpyItem* first, CSpyItem* second);
    bool ExchangeItems(const std::wstring& firstName, const std::wstring& secondName);

    // The enumeration cursor over the creation order.
    void ResetEnum();
    void NextEnum();
    bool IsEnumEnd() const;
    // The item under the cursor, or null past the end.
    CSpyItem* GetEnumItem() const;

    // An item pointer of this room saved as its name; an unknown name fails the load (code 11) when asked.
    void SerializeItemRef(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool failOnUnknown);
    // The items, the draw order and the object manager.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    // Every item in creation order.
    const ItemList& GetItems() const { return mItems; }
    // The draw order, back to front (the last item is drawn on top).
    const ItemList& GetDrawOrder() const { return mDrawOrder; }
    const ItemNameMap& GetItemMap() const { return mNames; }
    // Items by their "Group" value.
    const ItemGroupMap& GetGroups() const { return mGroups; }
    // Items by their "ISpyGroup" value.
    const ItemGroupMap& GetISpyGroups() const { return mISpyGroups; }
    // The item named "BACKGROUND", or null.
    CSpyItem* GetBackground() const { return mBackground; }
    CSpyObjManager& GetObjManager() { return mObjManager; }
    const CSpyObjManager& GetObjManager() const { return mObjManager; }

    // The room the items belong to (set by CreateItems, else by the first item added).
    const std::wstring& GetRoomName() const { return mRoomName; }

    // Builds the merged result file of the room's items from the two items files (either may be empty)
    // and the objects of the object manager: one section per item to create, in creation order.
    void BuildItemsDefinition(Qorv::aFileSystem::aOptionsFile& mainFile, const Qorv::aFileSystem::aOptionsFile& extFile,
                              Qorv::aFileSystem::aOptionsFile& result) const;
    // Creates, loads, adds, binds and groups the items of a result file (as CreateItems does after the
    // merge); the object manager's objects must exist.
    void CreateItemsFromDefinition(Qorv::aFileSystem::aOptionsFile& result);

private:
    void RemoveFromDrawOrder(CSpyItem* item);
    bool IsInDrawOrder(const CSpyItem* item) const;

    ItemRoomView* mRoomsManager = nullptr;
    std::wstring mRoomName;
    std::size_t mEnumPos = 0;
    CSpyObjManager mObjManager;
    ItemList mItems;
    ItemList mDrawOrder;
    ItemNameMap mNames;
    ItemGroupMap mGroups;
    ItemGroupMap mISpyGroups;
    CSpyItem* mBackground = nullptr;
};
