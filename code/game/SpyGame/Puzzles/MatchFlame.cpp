/*
 * Swaps the cursor item between the inventory's matches and the room's burning match, with the
 * caller's lit flag as the state kept between calls. LightHeldMatch moves both ways, by whether
 * the held item is in its cursor state; DropBurningMatch ends the flame when the item is let go.
 * The last two functions show a hidden item just for one update or draw.
 */
#include "game/SpyGame/Puzzles/MatchFlame.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"

namespace {

constexpr wchar_t kInventoryRoom[] = L"Inventory";
constexpr wchar_t kMatches[] = L"MATCHES";
constexpr wchar_t kMatch[] = L"MATCH";

CSpyItem* InventoryMatches(const CRoomBase& room)
{
    const CRoomsManager* rooms = room.GetRoomsManager();
    return rooms ? rooms->GetItem(kInventoryRoom, kMatches) : nullptr;
}

CSpyItem* RoomMatch(const CRoomBase& room)
{
    const CRoomsManager* rooms = room.GetRoomsManager();
    return rooms ? rooms->GetItem(room.GetRoomName(), kMatch) : nullptr;
}

} // namespace

MatchChange LightHeldMatch(CRoomBase& room, bool& lit, CSpyItem* flame, const std::wstring& firingSound)
{
    CSpyItem* held = room.GetHeldItem();
    if (!held || !(held->NameEquals(kMatches) || held->NameEquals(kMatch))) return MatchChange::None;
    if (held->IsCursorState()) {
        MatchChange change = MatchChange::None;
        if (!lit) {
            // Looked up before the sound and the flag change, so a missing match leaves both
            // untouched.
            CSpyItem* match = RoomMatch(room);
            if (!match) return MatchChange::None; // nothing to light (the lookup logs it)
            Qorv::aSound* sound = room.GetSound(firingSound);
            if (sound && !sound->IsPlaying()) sound->Play(false, false);
            lit = true;
            change = MatchChange::Lit;
            // Named with CRoomBase:: to reach the base version directly: an override in the room's
            // class, which might drop the match, does not run on this swap.
            room.CRoomBase::SetHeldItem(match);
            held = match;
        }
        if (flame) flame->SetPos(held->GetPos(), false);
        return change;
    }
    if (!lit) return MatchChange::None;
    // PutOut is answered even when the inventory's matches are missing; the flame is left to the
    // caller.
    lit = false;
    if (CSpyItem* matches = InventoryMatches(room)) room.CRoomBase::SetHeldItem(matches);
    return MatchChange::PutOut;
}

void DropBurningMatch(CRoomBase& room, bool& lit, CSpyItem* flame, bool withSound)
{
    const CSpyItem* held = room.GetHeldItem();
    if (!held || !held->NameEquals(kMatch)) return;
    if (flame) flame->SetVisible(false);
    lit = false;
    CPersonage* personage = room.GetCurrentPersonage();
    CSpyItem* matches = InventoryMatches(room);
    if (personage && matches) personage->GetInventory().AddItem(matches, true, withSound);
}

void UpdateHiddenItem(CSpyItem* item, float dt)
{
    if (!item) return;
    item->SetVisible(true);
    item->Update(dt);
    item->SetVisible(false);
}

void DrawHiddenItem(CSpyItem* item)
{
    if (!item) return;
    item->SetVisible(true);
    item->Draw(true);
    item->SetVisible(false);
}
