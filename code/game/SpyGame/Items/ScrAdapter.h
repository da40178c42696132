#pragma once
// The screen adapter of a scene item: maps room coordinates to the screen through references to the owning
// room's position and zoom (screen point = room position + room zoom x room point, component-wise).
// Main thread only.
#include "qorv/util/a_vector2.h"

class CSpyItem;

// T is the bound object (the scene item). The adapter refers to the room's position and zoom, which must
// outlive it; the room owns both, and the item shares the adapter with its clones.
template <class T>
class CScrAdapter {
public:
    CScrAdapter(const Qorv::aVector2& basePos, const Qorv::aVector2& scale, T& target)
        : mBasePos(&basePos), mScale(&scale), mTarget(&target)
    {
    }

    // The room's position (the screen point of room point (0, 0)).
    const Qorv::aVector2& GetBase() const { return *mBasePos; }
    // The room's zoom.
    const Qorv::aVector2& GetScale() const { return *mScale; }
    T& GetTarget() const { return *mTarget; }

    // Places the bound object at the screen point of a room point (its linked items do not follow).
    void SetObjectPosition(const Qorv::aVector2& roomPoint);
    // The bound object's position in room coordinates.
    Qorv::aVector2 GetObjectOffset() const;

private:
    const Qorv::aVector2* mBasePos;
    const Qorv::aVector2* mScale;
    T* mTarget;
};

extern template class CScrAdapter<CSpyItem>;
