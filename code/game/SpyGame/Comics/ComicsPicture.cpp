#include "game/SpyGame/Comics/ComicsPicture.h"

#include "game/SpyGame/Pending.h"

CComicsPicture::CComicsPicture() = default;

CComicsPicture::~CComicsPicture() = default;

std::wstring CComicsPicture::GetTypeName() const
{
    SPY_PENDING();
    return L"cmx_picture";
}

bool CComicsPicture::Load(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CComicsPicture::ReadSettings(const Qorv::aFileSystem::aOptionsFile&)
{
    SPY_PENDING();
    return false;
}

bool CComicsPicture::IsName(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

void CComicsPicture::Draw(const Qorv::aVector2&)
{
    SPY_PENDING();
}

void CComicsPicture::Update(float, float)
{
    SPY_PENDING();
}

bool CComicsPicture::IsShown() const
{
    SPY_PENDING();
    return false;
}

float CComicsPicture::GetStartTime() const
{
    SPY_PENDING();
    return -1.0f;
}

void CComicsPicture::Hide()
{
    SPY_PENDING();
}

void CComicsPicture::ShowNow()
{
    SPY_PENDING();
}

void CComicsPicture::Reset()
{
    SPY_PENDING();
}
