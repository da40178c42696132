#include "game/SpyGame/Items/ScrAdapter.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Pending.h"

template <class T>
void CScrAdapter<T>::SetObjectPosition(const Qorv::aVector2&)
{
    SPY_PENDING();
}

template <class T>
Qorv::aVector2 CScrAdapter<T>::GetObjectOffset() const
{
    SPY_PENDING();
    return {};
}

template class CScrAdapter<CSpyItem>;
