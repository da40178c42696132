#pragma once
// The room class registry: room class key (exact, case-sensitive) to the creator of a room of that class,
// filled once by registrations at static initialisation and read by the rooms manager. Main thread only
// after start-up.
#include "qorv_base/templates/a_obj_factory.h"

#include <functional>
#include <string>

class CRoomBase;

using RoomClassFactory = Qorv::Templates::aObjFactory<CRoomBase, std::less<std::wstring>>;

// The process-wide map, made on first use.
RoomClassFactory::Registry& RoomClassRegistry();

// Stores the creator of Room under its key; false (nothing changed) when the key is already present.
template <class Room>
bool RegisterRoomClass(const std::wstring& key)
{
    return RoomClassFactory::RegisterType<Room>(key);
}

// True for a room class name of the game whose class is not written yet (the puzzle and location rooms
// that register themselves once they exist): the rooms manager loads such a room as a plain room.
// A registered name is never pending.
bool IsRoomClassNotBuilt(const std::wstring& className);

// One line in a room class's source file: registers the class under Room::GetClassStaticName() during
// static initialisation and keeps the answer in a static flag that nothing reads (named by __COUNTER__:
// files compiled together keep apart).
#define SPY_ROOM_CLASS_CONCAT2(a, b) a##b
#define SPY_ROOM_CLASS_CONCAT(a, b) SPY_ROOM_CLASS_CONCAT2(a, b)
#define SPY_REGISTER_ROOM_CLASS(Room)                                                                  \
    [[maybe_unused]] static const bool SPY_ROOM_CLASS_CONCAT(spyRoomClassRegistered_, __COUNTER__) =       \
        RegisterRoomClass<Room>(Room::GetClassStaticName())
