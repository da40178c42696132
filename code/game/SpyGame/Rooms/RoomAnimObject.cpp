/*
 * Plays one item at a time from a weighted list. Load fills two parallel lists, so an index drawn
 * from the weights also picks the item; Update hides an item whose animation has ended and lets
 * PlayNext draw another. The item pointers come from the room and are not deleted here.
 */
#include "game/SpyGame/Rooms/RoomAnimObject.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/util/a_text_utils.h"

RoomAnimObject::RoomAnimObject() = default;
RoomAnimObject::~RoomAnimObject() = default;

void RoomAnimObject::Load(const std::wstring& list, CRoomBase* room)
{
    mItems.clear();
    mWeights.clear();
    mShown = nullptr;
    if (!room) return;
    std::vector<std::wstring> pieces;
    Qorv::Text::SplitToList(list, pieces, L", ");
    for (const std::wstring& piece : pieces) {
        const auto [weightText, name] = Qorv::Text::SplitAtColon(piece);
        // A missing name is logged there and keeps its place and weight: choosing it shows nothing.
        CSpyItem* item = room->GetItem(name);
        if (item) item->SetVisible(false);
        mItems.push_back(item);
        mWeights.push_back(Qorv::Text::ToInt(weightText));
    }
}

void RoomAnimObject::PlayNext()
{
    if (mItems.empty()) return;
    if (!mShown) {
        const int index = PickWeightedIndex(mWeights);
        if (index < 0) return;
        mShown = mItems[static_cast<std::size_t>(index)];
        // An entry without an item leaves mShown null, so the next Update draws again.
        if (!mShown) return;
    }
    mShown->SetVisible(true);
    mShown->RestartAnimation(true);
}

void RoomAnimObject::Update()
{
    if (mShown) {
        if (mShown->IsAnimPlaying()) return;
        mShown->SetVisible(false);
        mShown = nullptr;
    }
    PlayNext();
}
