#pragma once
// RoomSwayItems: the room's swaying items (key "Leaves" of room.ini), each swinging back and forth by a
// random angle over a random period. Rebuilt at room reset, advanced by the room frame, never saved.
// Main thread only.
#include "qorv_base/math/a_interpolator.h"

#include <list>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CSpyItem;
class CSpyItemManager;

// One swaying item; the curve's knot 0 holds the negative end angle, knot 1 the positive one.
struct RoomSwayItem {
    CSpyItem* item = nullptr;
    bool forward = true;
    float angle = 0.0f;
    float swingTime = 0.0f;
    float period = 0.0f;
    float periodMin = 1.0f;
    float periodMax = 1.0f;
    float angleMin = 0.0f; // radians
    float angleMax = 0.0f;
    float rate = 1.0f;
    Qorv::Math::aInterpolator<float, 0> curve{Qorv::Math::IT_SMOOTH, 1.0f};
};

class RoomSwayItems {
public:
    RoomSwayItems();
    ~RoomSwayItems();

    // Rebuilds the swaying items (room reset).
    void Load(CSpyItemManager& items, Qorv::aFileSystem::aOptionsFile& roomIni);
    void UpdateAll(float dt);

    const std::list<RoomSwayItem>& GetItems() const { return mItems; }

private:
    static void Restart(RoomSwayItem& record);
    static void Swing(RoomSwayItem& record, float dt);

    std::list<RoomSwayItem> mItems;
};
