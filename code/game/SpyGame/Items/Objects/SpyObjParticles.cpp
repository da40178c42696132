#include "game/SpyGame/Items/Objects/SpyObjParticles.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredParticles = RegisterObjectType<CSpyObjParticles>(L"particles");
}

CSpyObjParticles::CSpyObjParticles() = default;
CSpyObjParticles::~CSpyObjParticles() = default;

const std::wstring& CSpyObjParticles::GetTypeName() const
{
    static const std::wstring typeName = L"particles";
    return typeName;
}

void CSpyObjParticles::Assign(const CSpyObject&) { SPY_PENDING(); }
void CSpyObjParticles::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObjParticles::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                            const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjParticles::AddResourcesToTask() { SPY_PENDING(); }
void CSpyObjParticles::InitResources(bool) { SPY_PENDING(); }
void CSpyObjParticles::ClearResources() { SPY_PENDING(); }
void CSpyObjParticles::Reset() { SPY_PENDING(); }
void CSpyObjParticles::Draw() { SPY_PENDING(); }
void CSpyObjParticles::Update(float) { SPY_PENDING(); }
bool CSpyObjParticles::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
void CSpyObjParticles::SetPos(const Qorv::aVector2&) { SPY_PENDING(); }
void CSpyObjParticles::SetAngle(float) { SPY_PENDING(); }
void CSpyObjParticles::SetZoom(const Qorv::aVector2&, bool) { SPY_PENDING(); }
void CSpyObjParticles::SetColor(std::uint32_t) { SPY_PENDING(); }
void CSpyObjParticles::SetAlpha(float) { SPY_PENDING(); }
float CSpyObjParticles::GetWidth() const
{
    SPY_PENDING();
    return 0.0f;
}
float CSpyObjParticles::GetHeight() const
{
    SPY_PENDING();
    return 0.0f;
}
void CSpyObjParticles::Play() { SPY_PENDING(); }
bool CSpyObjParticles::IsAnimPlaying() const
{
    SPY_PENDING();
    return false;
}
void CSpyObjParticles::ResetForResources() { SPY_PENDING(); }

Qorv::aParticleSystem* CSpyObjParticles::GetSystem() const
{
    SPY_PENDING();
    return nullptr;
}
