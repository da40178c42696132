#include "game/SpyGame/Comics/ComicsPage.h"

#include "game/SpyGame/Comics/ComicsContent.h"
#include "game/SpyGame/Pending.h"

CComicsPage::CComicsPage() = default;

CComicsPage::~CComicsPage() = default;

bool CComicsPage::Load(const std::wstring&, const std::wstring&, const Qorv::aFileSystem::aOptionsFile&)
{
    SPY_PENDING();
    return false;
}

void CComicsPage::SetActive(int)
{
    SPY_PENDING();
}

float CComicsPage::GetContentTime(unsigned) const
{
    SPY_PENDING();
    return -1.0f;
}

bool CComicsPage::IsFinished() const
{
    SPY_PENDING();
    return true;
}

unsigned CComicsPage::FirstUnshownIndex() const
{
    SPY_PENDING();
    return ~0u;
}

void CComicsPage::Update(float, float)
{
    SPY_PENDING();
}

void CComicsPage::Draw(const Qorv::aVector2&)
{
    SPY_PENDING();
}

void CComicsPage::Reset()
{
    SPY_PENDING();
}
