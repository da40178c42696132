#pragma once
// RoomAutoTask: the room task of collecting the room's sparkling (magic-stars) items, started by the
// script; it adds "INVESTIGATION_EXTTASK_4" to the room's task list and completes by itself. Main thread.
#include <cstdint>

namespace Qorv {
class aResManager;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

#include <string>

class CRoomBase;
class RoomScript;
class cPersonageMan;

class RoomAutoTask {
public:
    static constexpr const wchar_t* TaskName = L"INVESTIGATION_EXTTASK_4";

    RoomAutoTask();
    ~RoomAutoTask();

    // Set up by CRoomBase::Load with the room's event script, the room and the resource manager.
    void Init(RoomScript* events, CRoomBase* room, Qorv::aResManager* resManager);
    // Script operation "AddRoomAutoTaskGetSparkling": adds the task once until it completes.
    void StartSparklingTask();
    // Room frame (refresh on) and the script's owner-state reset (refresh off).
    void Update(float dt, bool refresh);
    // Clears the started flag (room reset).
    void Reset();
    bool IsStarted() const;
    // The started flag, one byte.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

private:
    // The room's own name for the task (room name + "." + task name) when such a text exists, else the
    // plain task name.
    std::wstring RoomTaskName() const;
    bool AnyMagicStarsItemVisible() const;

    RoomScript* mEvents = nullptr;
    CRoomBase* mRoom = nullptr;
    Qorv::aResManager* mResManager = nullptr;
    bool mStarted = false;
};
