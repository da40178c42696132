#include "game/SpyGame/Items/Objects/SpyObjTiledImage.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredTiledImage = RegisterObjectType<CSpyObjTiledImage>(L"tiled_image");
}

CSpyObjTiledImage::CSpyObjTiledImage() = default;
CSpyObjTiledImage::~CSpyObjTiledImage() = default;

const std::wstring& CSpyObjTiledImage::GetTypeName() const
{
    static const std::wstring typeName = L"tiled_image";
    return typeName;
}

void CSpyObjTiledImage::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObjTiledImage::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                             const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjTiledImage::InitResources(bool) { SPY_PENDING(); }
void CSpyObjTiledImage::ClearResources() { SPY_PENDING(); }
void CSpyObjTiledImage::Reset() { SPY_PENDING(); }
void CSpyObjTiledImage::Draw() { SPY_PENDING(); }
void CSpyObjTiledImage::Update(float) { SPY_PENDING(); }
bool CSpyObjTiledImage::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
