#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredAdvAnim = RegisterObjectType<CSpyObjAdvAnim>(L"adv_animation");
}

CSpyObjAdvAnim::CSpyObjAdvAnim() = default;
CSpyObjAdvAnim::~CSpyObjAdvAnim() = default;

const std::wstring& CSpyObjAdvAnim::GetTypeName() const
{
    static const std::wstring typeName = L"adv_animation";
    return typeName;
}

void CSpyObjAdvAnim::Assign(const CSpyObject&) { SPY_PENDING(); }
void CSpyObjAdvAnim::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObjAdvAnim::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                          const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjAdvAnim::InitResources(bool) { SPY_PENDING(); }
void CSpyObjAdvAnim::ClearResources() { SPY_PENDING(); }
void CSpyObjAdvAnim::Draw() { SPY_PENDING(); }
void CSpyObjAdvAnim::Update(float) { SPY_PENDING(); }
bool CSpyObjAdvAnim::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
std::uint32_t CSpyObjAdvAnim::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyObjAdvAnim::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObjAdvAnim::Play() { SPY_PENDING(); }
bool CSpyObjAdvAnim::IsAnimPlaying() const
{
    SPY_PENDING();
    return false;
}
void CSpyObjAdvAnim::CollectResourceNames(std::list<std::wstring>&) const { SPY_PENDING(); }
void CSpyObjAdvAnim::ResetForResources() { SPY_PENDING(); }

std::int32_t CSpyObjAdvAnim::GetFrameCount() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObjAdvAnim::SetFrame(std::int32_t) { SPY_PENDING(); }

Qorv::aAdvAnim* CSpyObjAdvAnim::GetAnim() const
{
    SPY_PENDING();
    return nullptr;
}
