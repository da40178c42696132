/*
 * Loading this element only reports it as pending and ignores its arguments.
 */
#include "game/SpyGame/Credits/PendingKinds.h"

#include "game/SpyGame/Pending.h"

namespace UC {

void ElementSearchMod::Load(const std::wstring&, const Properties&)
{
    SPY_PENDING();
}

} // namespace UC
