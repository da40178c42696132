// The investigation's part of the saved game: one symmetric walk over its fields (the save archive's mode
// decides the direction), and what a restore does besides reading.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/HeldItemReturn.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/TipEvents.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"

using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

// Music start and previous-music stop modes of a restored track.
constexpr int kFadeInFromStart = 2;
constexpr int kFadeOutAndPause = 3;
constexpr float kCentrePan = 0.5f;

template <class T>
void SerializeRaw(aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

// A state number read back must be one the investigation has.
void SerializeStateNumber(aSerializeUnit& unit, std::int32_t& state, std::int32_t lowest)
{
    SerializeRaw(unit, state);
    if (unit.IsReading() && (state < lowest || state > CInvestigation::STATE_COMICS))
        throw aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
}

// Every state the game saves in shows a room, but for the two that end the investigation: a save in any
// other state without a current room would leave the player nothing to click.
void CheckSavedCurrentRoom(const aSerializeUnit& unit, std::int32_t state, const CRoomBase* room)
{
    if (!unit.IsReading() || room || state == CInvestigation::STATE_FINISHED_NEXT ||
        state == CInvestigation::STATE_FINISHED_GAME)
        return;
    Qorv::Log::LogError(L"CInvestigation::Serialize(). The saved state " + std::to_wstring(state) +
                        L" has no current room; the save does not fit the game.");
    throw aSerializeException(Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST, L"current room");
}

bool IsMusicOn()
{
    const CGameIni* ini = CGameIni::GetSingletonPtr();
    return !ini || ini->Music;
}

// Another room's item that is no inventory item never reaches a room's cursor in play (a room left lets go
// of its own): held, nothing could let go of it. It stays in its room, put back in its place when it
// shows a cursor's form there.
bool IsForeignSceneItem(const CRoomBase& room, const CSpyItem& item)
{
    return !item.IsQuestItem() && item.GetRoomName() != room.GetRoomName();
}

void LetGoOfForeignItem(const CRoomBase& room, CSpyItem& item)
{
    Qorv::Log::LogError(L"CInvestigation::Serialize(). Room \"" + room.GetRoomName() + L"\" was saved holding \"" +
                        item.GetName() + L"\" of the room \"" + item.GetRoomName() + L"\"; it is let go.");
    // A cursor shows a held item in its cursor or icon forms; a scene item shows those nowhere else.
    const std::int32_t state = item.GetState();
    if (state != ITEM_STATE_CURSOR && state != ITEM_STATE_CURSOR_ICON && state != ITEM_STATE_ICON) return;
    item.SetState(ITEM_STATE_MAIN);
    item.SetPos(item.GetOrigPos(), false);
}

// A room's held item is read back by its reference alone. Once every room and personage is read it is
// settled by one rule: held twice (the strip has it too) the strip's stays; another room's scene item is
// let go; in the current room it goes back onto the cursor through the room's own SetHeldItem (its
// tracking, the panel's holding mode); in any other room it goes back where it came from, as a room left
// does with it.
void SettleRestoredHeldItem(CRoomBase& room, bool current, CPersonage* personage)
{
    CSpyItem* saved = room.GetHeldItem();
    if (!saved) return;
    room.CRoomBase::SetHeldItem(nullptr);
    if (personage && personage->GetInventory().HasItem(saved)) return;
    if (IsForeignSceneItem(room, *saved)) {
        LetGoOfForeignItem(room, *saved);
        return;
    }
    if (current) {
        room.SetHeldItem(saved);
        return;
    }
    if (!ReturnItemFromCursor(*saved, personage)) room.CRoomBase::SetHeldItem(saved); // kept rather than lost
}

} // namespace

void CInvestigation::Serialize(aSerializeUnit& unit, std::uint8_t version)
{
    Qorv::aSerialize::SerializeNamedEntity(unit, *mTipEvents);
    if (mDialogSet) {
        Qorv::aSerialize::SerializeNamedEntity(unit, mDialogSet->GetTipManager());
        Qorv::aSerialize::SerializeNamedEntity(unit, mDialogSet->GetGamePanel());
    }
    if (mPersonagesManager) Qorv::aSerialize::SerializeNamedEntity(unit, *mPersonagesManager);
    if (mRoomsManager) Qorv::aSerialize::SerializeNamedEntity(unit, *mRoomsManager);

    SerializeFlag(unit, mFindAllMode);
    SerializeStateNumber(unit, mState, STATE_CONSTRUCTED);
    SerializePreviousState(unit);
    unit.SerializeString(mLastJumpTarget);
    SerializeFlag(unit, mMusicLoop);
    unit.SerializeString(mCurrentMusic);
    unit.SerializeString(mInvestigationMusic);

    const auto roomRef = [this, &unit](CRoomBase*& room) {
        if (mRoomsManager)
            mRoomsManager->SerializeRoomPointer(unit, room, true);
        else
            SerializeRoomRef(unit, room);
    };
    roomRef(mCurrentRoom);
    CheckSavedCurrentRoom(unit, mState, mCurrentRoom);
    roomRef(mPreviousRoom);
    roomRef(mParentRoom);
    SerializeFlag(unit, mMapButtonEnabled);

    std::uint32_t stackSize = static_cast<std::uint32_t>(mRoomStack.size());
    SerializeRaw(unit, stackSize);
    if (unit.IsReading()) {
        // A stack holds each room at most once: a larger count is a damaged save, never an allocation.
        const std::size_t rooms = mRoomsManager ? mRoomsManager->GetRooms().size() : 0;
        if (stackSize > rooms) throw aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
        mRoomStack.assign(stackSize, nullptr);
    }
    for (CRoomBase*& room : mRoomStack)
        roomRef(room);

    SerializeMusic(unit);

    if (unit.IsReading()) RestoreAfterRead();

    mEventScript->Serialize(unit);
    mGlobalEvents->SerializeFlags(unit);
    mTransitions->Serialize(unit, version, mCurrentRoom);
    // Saving and restoring both end a running click penalty, but for the automatic save's writing.
    if (unit.IsReading() || !mAutomaticSave) mMouseFreeze->Interrupt(true);
    if (!unit.IsReading()) return;
    mMapRefusedIn = nullptr;
    LeaveMapLeadingNowhere();
    mMapLeadsIntoCase = MapLeadsIntoCase();
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->EnableMapButton(!IsInGlobalMap() && IsMapOffered());
}

// One state number is saved beside the state: the pending state of a room being entered, or the state the
// running interruption returns to. The game saves where nothing interrupts, or in the menu over the room.
void CInvestigation::SerializePreviousState(aSerializeUnit& unit)
{
    std::int32_t previous = mState == STATE_ENTERING_ROOM ? mPendingState : GetPreviousState();
    SerializeStateNumber(unit, previous, -1);
    if (!unit.IsReading()) return;
    mInterrupted.clear();
    mWaitingStarts.clear();
    mWaitingMessage.reset();
    mPendingState = -1;
    // A restore: "End" runs once the rooms are complete, whatever it read before.
    mEndRan = false;
    // The game came from a save: what the player does from here on is saved by itself.
    mAutoSaveProgress = true;
    if (mState == STATE_ENTERING_ROOM)
        mPendingState = previous;
    else if (previous >= 0 && IsInterruption(mState))
        mInterrupted.push_back(previous);
}

void CInvestigation::SerializeMusic(aSerializeUnit& unit)
{
    Qorv::aMusicPlayer* player = Qorv::aMusicPlayer::GetSingletonPtr();
    std::wstring name, group;
    bool playing = unit.IsWriting() && player && player->GetCurrentMusic(name, group);
    float volume = 1.0f;
    float pan = kCentrePan;
    if (playing) {
        player->GetVolume(volume);
        if (const Qorv::aSound* sound = player->GetCurrentSound()) pan = sound->GetPan();
    }
    SerializeFlag(unit, playing);
    SerializeRaw(unit, volume);
    SerializeRaw(unit, pan);
    SerializeFlag(unit, mMusicLoop);
    unit.SerializeString(name);
    unit.SerializeString(group);
    if (unit.IsReading() && playing && IsMusicOn() && player && !name.empty())
        player->PlayMusic(name, L"", kFadeInFromStart, kFadeOutAndPause, volume, pan, mMusicLoop);
}

void CInvestigation::RestoreAfterRead()
{
    CPersonage* personage = GetCurrentPersonage();
    if (personage) {
        SelectPersonage(personage->GetName());
        personage = GetCurrentPersonage();
    }
    if (personage && mCurrentRoom) {
        const std::wstring& roomName = mCurrentRoom->GetRoomName();
        if (CDialogSpyGamePanel* panel = GetGamePanel()) {
            // The strip keeps the inventory it was saved on over the room's tasks: a room script turned it
            // there, and nothing runs that script again on a restore.
            const bool savedOnInventory = panel->GetDynamicPanel().GetTab() == CGamePanelDynamic::TAB_INVENTORY;
            panel->SetRoomTaskList(&personage->GetRoomInfo(roomName).roomTasks, roomName);
            if (savedOnInventory) panel->ShowInventoryTab();
            // The title is the personage's current room's; a personage outside any room has none to give
            // (asking would make a room record for the empty name).
            if (!personage->GetCurrentRoomName().empty())
                panel->OnChangeRoomTaskTitle(personage->GetCurrentRoomTaskTitle(), roomName);
        }
        personage->GetInventory().SetVisible(mCurrentRoom->GetFlags().showInventory);
    }
    if (mRoomsManager)
        for (const auto& [roomName, room] : mRoomsManager->GetRooms())
            if (room) SettleRestoredHeldItem(*room, room.get() == mCurrentRoom, personage);
    for (CRoomBase* room : mRoomStack)
        if (room) room->WarmUpParticleGroups(0.0f, true);
    if (mCurrentRoom) mCurrentRoom->WarmUpParticleGroups(0.0f, true);
}
