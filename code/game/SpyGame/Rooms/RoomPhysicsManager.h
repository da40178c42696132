#pragma once
// CRoomPhysicsManager: lets chosen scene items drift, fall and spin under gravity, friction and gusts of
// wind inside a rectangle of the room ("Physics" of room.ini). Main thread only.

#include <cstdint>

namespace Qorv {
namespace aFileSystem {
class aOptionsFile;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CSpyItem;
class CSpyItemManager;

// Friction laws of a simulated object ("Friction" key).
enum class RoomFrictionLaw : std::int32_t {
    Line = 0,
    Sqr = 1,
    Triple = 2,
    Quad = 3,
    Exp = 4,
};

class CRoomPhysicsManager {
public:
    CRoomPhysicsManager();
    ~CRoomPhysicsManager();

    // Rebuilds winds and objects from room.ini (room reset).
    void Load(Qorv::aFileSystem::aOptionsFile& roomIni, CSpyItemManager& items);
    void Update(float dt);
    // An item without a physics record logs "CRoomPhysicsManager::SetLockItemPhysics - Item '%s' not find!".
    void SetLockItemPhysics(CSpyItem* item, bool locked);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
};
