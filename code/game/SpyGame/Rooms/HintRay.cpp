#include "game/SpyGame/Rooms/HintRay.h"

#include "game/SpyGame/Pending.h"

CHintRay::CHintRay() = default;
CHintRay::~CHintRay() = default;
CHintRay::CHintRay(const CHintRay&) = default;
CHintRay& CHintRay::operator=(const CHintRay&) = default;

void CHintRay::Start(CSpyItem*, const Qorv::aShortRect&)
{
    SPY_PENDING();
}

bool CHintRay::Update(float)
{
    SPY_PENDING();
    return false;
}

void CHintRay::Draw()
{
    SPY_PENDING();
}

void CHintRay::Stop()
{
    SPY_PENDING();
}

bool CHintRay::IsPointCoveredBy(const CSpyItem*) const
{
    SPY_PENDING();
    return false;
}

CSpyItem* CHintRay::GetItem() const
{
    SPY_PENDING();
    return nullptr;
}

void CHintRay::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
