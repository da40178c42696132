#include "game/SpyGame/Shell/ResLoader.h"

#include "game/SpyGame/Pending.h"

CResLoader::CResLoader() = default;

CResLoader::~CResLoader() = default;

void CResLoader::Init()
{
    SPY_PENDING();
}

void CResLoader::ChooseBackground(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CResLoader::StartLoading()
{
    SPY_PENDING();
}

int32_t CResLoader::Update(float)
{
    SPY_PENDING();
    return STATE_CONSTRUCTED;
}

void CResLoader::RefreshProgress()
{
    SPY_PENDING();
}

int32_t CResLoader::GetState() const
{
    SPY_PENDING();
    return STATE_CONSTRUCTED;
}

Qorv::GUI::Widget* CResLoader::GetWindow() const
{
    SPY_PENDING();
    return nullptr;
}
