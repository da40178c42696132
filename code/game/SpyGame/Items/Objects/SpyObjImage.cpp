#include "game/SpyGame/Items/Objects/SpyObjImage.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredImage = RegisterObjectType<CSpyObjImage>(L"image");
}

CSpyObjImage::CSpyObjImage() = default;
CSpyObjImage::~CSpyObjImage() = default;

const std::wstring& CSpyObjImage::GetTypeName() const
{
    static const std::wstring typeName = L"image";
    return typeName;
}

void CSpyObjImage::Assign(const CSpyObject&) { SPY_PENDING(); }
void CSpyObjImage::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                        const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjImage::AddResourcesToTask() { SPY_PENDING(); }
void CSpyObjImage::InitResources(bool) { SPY_PENDING(); }
void CSpyObjImage::ClearResources() { SPY_PENDING(); }
void CSpyObjImage::Draw() { SPY_PENDING(); }
bool CSpyObjImage::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
std::uint32_t CSpyObjImage::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyObjImage::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObjImage::CollectResourceNames(std::list<std::wstring>&) const { SPY_PENDING(); }

Qorv::aImage* CSpyObjImage::GetImage() const
{
    SPY_PENDING();
    return nullptr;
}
void CSpyObjImage::LoadImage(bool, bool) { SPY_PENDING(); }
void CSpyObjImage::DrawImage(Qorv::aImage*, bool) { SPY_PENDING(); }
