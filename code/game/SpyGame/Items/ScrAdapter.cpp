#include "game/SpyGame/Items/ScrAdapter.h"

#include "game/SpyGame/Items/SpyItem.h"

template <class T>
void CScrAdapter<T>::SetObjectPosition(const Qorv::aVector2& roomPoint)
{
    mTarget->SetPos(*mBasePos + *mScale * roomPoint, false);
}

template <class T>
Qorv::aVector2 CScrAdapter<T>::GetObjectOffset() const
{
    const Qorv::aVector2 offset = mTarget->GetPos() - *mBasePos;
    // A zero zoom component maps every point to the base: that axis reads as 0.
    return {mScale->x != 0.0f ? offset.x / mScale->x : 0.0f, mScale->y != 0.0f ? offset.y / mScale->y : 0.0f};
}

template class CScrAdapter<CSpyItem>;
