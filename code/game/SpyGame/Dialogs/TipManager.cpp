#include "game/SpyGame/Dialogs/TipManager.h"

#include "game/SpyGame/Pending.h"

CTipManager::CTipManager() : aSerializeEntity(L"<TipManager>") {}

CTipManager::~CTipManager() = default;

void CTipManager::Load(const std::wstring&)
{
    SPY_PENDING();
}

bool CTipManager::IsTipShown() const
{
    SPY_PENDING();
    return false;
}

void CTipManager::HideTip()
{
    SPY_PENDING();
}

void CTipManager::Update(float)
{
    SPY_PENDING();
}

void CTipManager::ResetTips(bool)
{
    SPY_PENDING();
}

void CTipManager::Reset()
{
    SPY_PENDING();
}

void CTipManager::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}
