#include "game/SpyGame/Items/Objects/SpyObjMask.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredMask = RegisterObjectType<CSpyObjMask>(L"mask");
}

CSpyObjMask::CSpyObjMask() = default;
CSpyObjMask::~CSpyObjMask() = default;

const std::wstring& CSpyObjMask::GetTypeName() const
{
    static const std::wstring typeName = L"mask";
    return typeName;
}

void CSpyObjMask::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                       const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjMask::AddResourcesToTask() { SPY_PENDING(); }
void CSpyObjMask::InitResources(bool) { SPY_PENDING(); }
void CSpyObjMask::ClearResources() { SPY_PENDING(); }
bool CSpyObjMask::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
std::uint32_t CSpyObjMask::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyObjMask::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}

Qorv::aMask* CSpyObjMask::GetMask() const
{
    SPY_PENDING();
    return nullptr;
}
