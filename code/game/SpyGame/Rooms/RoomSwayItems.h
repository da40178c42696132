#pragma once
// RoomSwayItems: the room's swaying items (key "Leaves" of room.ini), each swinging back and forth by a
// random angle over a random period. Main thread only.
namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CSpyItemManager;

class RoomSwayItems {
public:
    RoomSwayItems();
    ~RoomSwayItems();

    // Rebuilds the swaying items (room reset).
    void Load(CSpyItemManager& items, Qorv::aFileSystem::aOptionsFile& roomIni);
    void UpdateAll(float dt);
};
