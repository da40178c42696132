#include "game/SpyGame/Events/CheckEvent.h"

#include "game/SpyGame/Pending.h"

cCheckEvent::cCheckEvent() = default;
cCheckEvent::~cCheckEvent() = default;

void cCheckEvent::Build(const std::wstring&, OperationContext&, FUNCT*) { SPY_PENDING(); }

bool cCheckEvent::Evaluate()
{
    SPY_PENDING();
    return false;
}
