#include "game/SpyGame/Credits/PendingKinds.h"

#include "game/SpyGame/Pending.h"

namespace UC {

void ElementSearchMod::Load(const std::wstring&, const Properties&)
{
    SPY_PENDING();
}

void TrPending::GetPosition(float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
}

std::unique_ptr<TrajectoryBase> TrCamera::Clone(bool) const
{
    return std::make_unique<TrCamera>(*this);
}

void TrCamera::Load(Qorv::aFileSystem::aOptionsFile&)
{
    SPY_PENDING();
}

} // namespace UC
