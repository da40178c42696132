/*
 * Turns the words of one script line into the values, rooms, items, sounds and subjects that
 * command constructors store. What a missing word means depends on the loader's fields: many
 * readers fall back to the owner room, the script being loaded or its current item block, so these
 * must be set before a creator runs. A failed lookup gives null or an empty name, in some readers
 * with a log line. GetSubject differs from the other readers in that it can add a record to a
 * script.
 */
#include "game/SpyGame/Events/OperationContext.h"

#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

OperationContext::OperationContext() = default;
OperationContext::~OperationContext() = default;

bool OperationContext::HasArg(std::size_t index) const { return index < mArgs.size() && !mArgs[index].empty(); }

const std::wstring& OperationContext::GetScriptName() const
{
    // The method returns a reference, so the empty name must outlive the call.
    static const std::wstring none;
    return mEventsData ? mEventsData->GetScriptName() : none;
}

cEventsData* OperationContext::GetRoomScript(const std::wstring& roomName) const
{
    CRoomBase* room = mRoomsManager ? mRoomsManager->GetRoom(roomName) : nullptr;
    return room ? &room->GetEvents() : nullptr;
}

std::wstring OperationContext::GetParam(std::size_t index, const std::wstring& defaultValue) const
{
    // Tests presence only: for the words "id" and "", index 1 gives the empty text and index 2 the
    // default.
    return index < mArgs.size() ? mArgs[index] : defaultValue;
}

std::wstring OperationContext::GetParamOrRoomName(std::size_t index) const
{
    if (HasArg(index)) return mArgs[index];
    return mOwnerRoom ? mOwnerRoom->GetRoomName() : std::wstring();
}

CRoomBase* OperationContext::GetRoomParam(std::size_t index) const
{
    // Only a missing or empty argument means the owner room. A name that is given goes to the
    // rooms manager, with no fallback to the owner room if it is unknown.
    if (!HasArg(index)) return mOwnerRoom;
    return mRoomsManager ? mRoomsManager->GetRoom(mArgs[index]) : nullptr;
}

Qorv::aSound* OperationContext::GetSoundParam(std::size_t index, bool required) const
{
    if (required && !HasArg(index)) return nullptr;
    const std::wstring name = GetParam(index, {});
    if (mOwnerRoom) return mOwnerRoom->GetSound(name);
    if (!mResManager) return nullptr;
    // The cast also gives null when the resource found is not a sound.
    return dynamic_cast<Qorv::aSound*>(mResManager->GetResource(name, L"", Qorv::ResKind::Sound));
}

std::int32_t OperationContext::GetArgInt(std::size_t index, std::int32_t defaultValue) const
{
    return HasArg(index) ? Qorv::Text::ToInt(mArgs[index]) : defaultValue;
}

float OperationContext::GetArgFloat(std::size_t index, float defaultValue) const
{
    return HasArg(index) ? Qorv::Text::ToFloat(mArgs[index]) : defaultValue;
}

bool OperationContext::GetArgBool(std::size_t index, bool defaultValue) const
{
    // An empty argument takes the default silently, but a wrong text does not: "yes" with a
    // default of true is logged and gives false.
    if (!HasArg(index)) return defaultValue;
    const std::wstring& text = mArgs[index];
    if (text == L"1") return true;
    if (text != L"0") Qorv::Log::LogError(GetScriptName() + L". Bad GetBool value \"" + text + L"\"");
    return false;
}

CSpyItem* OperationContext::GetArgItem(std::size_t index) const
{
    if (!mRoomsManager || !mEventsData) return nullptr;
    // Presence counts here, not content. For ZoomRoom(Hall) index 1 lies past the end, so the
    // current block's item is used; an empty word at index 1 is looked up as a name instead.
    if (index < mArgs.size()) {
        const std::wstring& room = HasArg(index + 1) ? mArgs[index + 1] : GetScriptName();
        return mRoomsManager->GetItem(room, mArgs[index]);
    }
    const std::wstring& block = mEventsData->GetCurrentItemBlockName();
    return block.empty() ? nullptr : mRoomsManager->GetItem(GetScriptName(), block);
}

std::wstring OperationContext::GetPersonage(std::size_t index) const
{
    // A given name is returned as it stands, without checking that such an item exists.
    if (HasArg(index)) return mArgs[index];
    cEventsData* searched = mEventsData;
    // A room in the next argument moves the search to that room's script and its current item
    // block. An unknown room makes searched null, which ends in the log line below.
    if (index + 1 < mArgs.size() && mArgs[index + 1] != GetScriptName()) searched = GetRoomScript(mArgs[index + 1]);
    if (searched && !searched->GetCurrentItemBlockName().empty()) return searched->GetCurrentItemBlockName();
    Qorv::Log::LogError(GetScriptName() + L".GetPersonage: Cann't find personage \"" +
                        cEventsData::JoinTokens(mArgs) + L"\"");
    return {};
}

EXFUNC* OperationContext::GetArgItemBlock() const
{
    if (!mEventsData) return nullptr;
    // The current block is taken only when argument 0 is missing or empty, so a named item always
    // wins.
    if (!HasArg(0) && mEventsData->GetCurrentItemBlock()) return mEventsData->GetCurrentItemBlock();
    if (mArgs.empty()) return nullptr;
    cEventsData* searched = mArgs.size() == 1 ? mEventsData : GetRoomScript(mArgs[1]);
    EXFUNC* block = searched ? searched->FindItemBlock(mArgs[0]) : nullptr;
    // Names the script that was searched, or the loading script when the named room has none.
    if (!block)
        Qorv::Log::LogError((searched ? searched->GetScriptName() : GetScriptName()) + L". Can't find item \"" +
                            cEventsData::JoinTokens(mArgs) + L"\"");
    return block;
}

SUBJ* OperationContext::GetSubject() const
{
    if (!mEventsData || mArgs.empty()) return nullptr;
    cEventsData* searched = mEventsData;
    if (mArgs.size() >= 3 && mArgs[2] != GetScriptName()) searched = GetRoomScript(mArgs[2]);
    if (searched) {
        // The default item is the current block of the searched script, which may belong to
        // another room than the line.
        const std::wstring itemName = HasArg(1) ? mArgs[1] : searched->GetCurrentItemBlockName();
        if (EXFUNC* block = itemName.empty() ? nullptr : searched->FindItemBlock(itemName)) {
            // An existing subject is returned unchanged, so lines naming the same subject in the
            // same block share one record. Callers keep its address, so the entry must stay in
            // place as long as their commands exist.
            const auto [entry, created] = block->mSubjects.try_emplace(mArgs[0]);
            if (created) entry->second.mFunction.SetName(mArgs[0]);
            return &entry->second;
        }
    }
    Qorv::Log::LogError(GetScriptName() + L".GetSubject: Cann't find item \"" + cEventsData::JoinTokens(mArgs) +
                        L"\"");
    return nullptr;
}
