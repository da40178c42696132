/*
 * Keeps one room task in step with the room's visible magic-stars items. StartSparklingTask lists
 * the task and sets the started flag; Update marks it complete and clears the flag once no such
 * item is visible or the event script reports the location complete. Both get the name from
 * RoomTaskName, so the entry added and the entry completed match. Init must come first, as without
 * a room neither does anything.
 */
#include "game/SpyGame/Rooms/RoomAutoTask.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomScript.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

RoomAutoTask::RoomAutoTask() = default;
RoomAutoTask::~RoomAutoTask() = default;

void RoomAutoTask::Init(RoomScript* events, CRoomBase* room, Qorv::aResManager* resManager)
{
    mEvents = events;
    mRoom = room;
    mResManager = resManager;
}

std::wstring RoomAutoTask::RoomTaskName() const
{
    if (!mRoom) return TaskName;
    const std::wstring combined = mRoom->GetRoomName() + L"." + TaskName;
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (!resources) resources = mResManager;
    if (resources && resources->GetResource(combined, mRoom->GetOwnerName(), Qorv::ResKind::String, false))
        return combined;
    return TaskName;
}

void RoomAutoTask::StartSparklingTask()
{
    if (mStarted || !mRoom) return;
    cPersonageMan* helper = cPersonageMan::GetInstance();
    if (!helper) return;
    helper->SetRoom(mRoom->GetRoomName());
    const std::wstring name = RoomTaskName();
    // Only the plain name is cleared of an older entry first; a name of the room's own goes
    // straight to the add.
    if (name == TaskName && helper->IsRoomTaskExist(name)) {
        helper->EraseRoomTask(name);
        helper->RefreshTaskPanel();
    }
    helper->AddRoomMustPickItem(name);
    helper->UpdateTaskPanel();
    mStarted = true;
}

bool RoomAutoTask::AnyMagicStarsItemVisible() const
{
    // Needs mRoom set; Update checks it before calling.
    for (const CSpyItem* item : mRoom->GetItems().GetItems())
        if (item->IsMagicStars() && item->IsVisible()) return true;
    return false;
}

void RoomAutoTask::Update(float, bool refresh)
{
    cPersonageMan* helper = cPersonageMan::GetInstance();
    if (!helper || !mRoom) return;
    if (refresh) helper->Reset();
    helper->SetRoom(mRoom->GetRoomName());
    if (!mStarted) return;
    const bool scriptDone = mEvents && mEvents->LocationComplete() != 0;
    if (!scriptDone && AnyMagicStarsItemVisible()) return;
    const std::wstring name = RoomTaskName();
    // A room's own task name is marked without a look-up, the plain one only if it is listed.
    if (name != TaskName || helper->IsRoomTaskExist(name)) {
        helper->MarkRoomTaskComplete(name);
        helper->UpdateTaskPanel();
    }
    mStarted = false;
}

void RoomAutoTask::Reset()
{
    mStarted = false;
}

bool RoomAutoTask::IsStarted() const
{
    return mStarted;
}

void RoomAutoTask::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeFlag(unit, mStarted);
}
