#pragma once
// RoomAnimObject: a weighted random choice among a room's animated items, showing one at a time and
// choosing the next when its animation ends. A room member. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class CRoomBase;
class CSpyItem;

class RoomAnimObject {
public:
    RoomAnimObject();
    ~RoomAnimObject();

    // Reads "item:weight" entries separated by commas and blanks and hides the items found; a name the
    // room has no item for is logged by the room and keeps its entry (an empty one: its turns show nothing).
    void Load(const std::wstring& list, CRoomBase* room);
    // Every frame while the room is active: when the shown animation has ended, shows the next choice.
    void Update();
    // Shows a weighted random choice when nothing is shown, and restarts the shown item's animation with
    // its linked items.
    void PlayNext();

    CSpyItem* GetShown() const { return mShown; }
    // The entries in list order; an entry whose name the room lacks is null.
    const std::vector<CSpyItem*>& GetItems() const { return mItems; }

private:
    std::vector<CSpyItem*> mItems;
    std::vector<std::int32_t> mWeights;
    CSpyItem* mShown = nullptr;
};
