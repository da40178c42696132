#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredParticlesGroup =
    RegisterObjectType<CSpyObjParticlesGroup>(L"particles_group");
}

CSpyObjParticlesGroup::CSpyObjParticlesGroup() = default;
CSpyObjParticlesGroup::~CSpyObjParticlesGroup() = default;

const std::wstring& CSpyObjParticlesGroup::GetTypeName() const
{
    static const std::wstring typeName = L"particles_group";
    return typeName;
}

void CSpyObjParticlesGroup::Assign(const CSpyObject&) { SPY_PENDING(); }
void CSpyObjParticlesGroup::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObjParticlesGroup::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                                 const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjParticlesGroup::AddResourcesToTask() { SPY_PENDING(); }
void CSpyObjParticlesGroup::InitResources(bool) { SPY_PENDING(); }
void CSpyObjParticlesGroup::ClearResources() { SPY_PENDING(); }
void CSpyObjParticlesGroup::Reset() { SPY_PENDING(); }
void CSpyObjParticlesGroup::Draw() { SPY_PENDING(); }
void CSpyObjParticlesGroup::Update(float) { SPY_PENDING(); }
void CSpyObjParticlesGroup::SetPos(const Qorv::aVector2&) { SPY_PENDING(); }
void CSpyObjParticlesGroup::SetAngle(float) { SPY_PENDING(); }
void CSpyObjParticlesGroup::SetZoom(const Qorv::aVector2&, bool) { SPY_PENDING(); }
void CSpyObjParticlesGroup::SetColor(std::uint32_t) { SPY_PENDING(); }
void CSpyObjParticlesGroup::SetAlpha(float) { SPY_PENDING(); }
float CSpyObjParticlesGroup::GetWidth() const
{
    SPY_PENDING();
    return 0.0f;
}
float CSpyObjParticlesGroup::GetHeight() const
{
    SPY_PENDING();
    return 0.0f;
}
void CSpyObjParticlesGroup::Play() { SPY_PENDING(); }
bool CSpyObjParticlesGroup::IsAnimPlaying() const
{
    SPY_PENDING();
    return false;
}
void CSpyObjParticlesGroup::ResetForResources() { SPY_PENDING(); }

void CSpyObjParticlesGroup::StartGroup(bool) { SPY_PENDING(); }

Qorv::aParticlesGroup* CSpyObjParticlesGroup::GetParticlesGroup() const
{
    SPY_PENDING();
    return nullptr;
}
bool CSpyObjParticlesGroup::IsOptimize() const
{
    SPY_PENDING();
    return false;
}
