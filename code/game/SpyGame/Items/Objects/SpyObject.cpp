#include "game/SpyGame/Items/Objects/SpyObject.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredObject = RegisterObjectType<CSpyObject>(L"object");
const std::wstring emptyText;
} // namespace

CSpyObject::CSpyObject() = default;
CSpyObject::~CSpyObject() = default;

const std::wstring& CSpyObject::GetTypeName() const
{
    static const std::wstring typeName = L"object";
    return typeName;
}

void CSpyObject::Assign(const CSpyObject&) { SPY_PENDING(); }
void CSpyObject::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObject::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&, const std::wstring&)
{
    SPY_PENDING();
}

void CSpyObject::AddResourcesToTask() { SPY_PENDING(); }
void CSpyObject::InitResources(bool) { SPY_PENDING(); }
void CSpyObject::ClearResources() { SPY_PENDING(); }
void CSpyObject::Reset() { SPY_PENDING(); }

void CSpyObject::Draw() { SPY_PENDING(); }
void CSpyObject::DrawOver() { SPY_PENDING(); }
void CSpyObject::Update(float) { SPY_PENDING(); }
bool CSpyObject::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}

Qorv::aVector2 CSpyObject::GetPos() const
{
    SPY_PENDING();
    return {};
}
Qorv::aVector2 CSpyObject::GetOrigPos() const
{
    SPY_PENDING();
    return {};
}
void CSpyObject::SetPos(const Qorv::aVector2&) { SPY_PENDING(); }
float CSpyObject::GetAngle() const
{
    SPY_PENDING();
    return 0.0f;
}
void CSpyObject::SetAngle(float) { SPY_PENDING(); }
Qorv::aVector2 CSpyObject::GetPivot() const
{
    SPY_PENDING();
    return {};
}
void CSpyObject::SetPivot(const Qorv::aVector2&) { SPY_PENDING(); }
Qorv::aVector2 CSpyObject::GetZoom() const
{
    SPY_PENDING();
    return {};
}
Qorv::aVector2 CSpyObject::GetOrigZoom() const
{
    SPY_PENDING();
    return {};
}
void CSpyObject::SetZoom(const Qorv::aVector2&, bool) { SPY_PENDING(); }
std::uint32_t CSpyObject::GetColor() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyObject::GetOrigColor() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObject::SetColor(std::uint32_t) { SPY_PENDING(); }
void CSpyObject::SetAlpha(float) { SPY_PENDING(); }
float CSpyObject::GetAlpha() const
{
    SPY_PENDING();
    return 0.0f;
}
void CSpyObject::SetFlipMode(std::int32_t) { SPY_PENDING(); }
std::int32_t CSpyObject::GetFlipMode() const
{
    SPY_PENDING();
    return FLIP_NONE;
}

float CSpyObject::GetWidth() const
{
    SPY_PENDING();
    return 0.0f;
}
std::uint32_t CSpyObject::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
float CSpyObject::GetHeight() const
{
    SPY_PENDING();
    return 0.0f;
}
std::uint32_t CSpyObject::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}
Qorv::aShortRect CSpyObject::GetRect() const
{
    SPY_PENDING();
    return {};
}

void CSpyObject::SetText(const std::wstring&, bool) { SPY_PENDING(); }
std::wstring CSpyObject::GetText() const
{
    SPY_PENDING();
    return {};
}

void CSpyObject::Play() { SPY_PENDING(); }
void CSpyObject::SetPause(bool) { SPY_PENDING(); }
bool CSpyObject::IsPaused() const
{
    SPY_PENDING();
    return false;
}
bool CSpyObject::IsAnimPlaying() const
{
    SPY_PENDING();
    return false;
}
std::uint8_t CSpyObject::GetAlphaClick() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObject::SetAlphaClick(std::uint8_t) { SPY_PENDING(); }
void CSpyObject::CollectResourceNames(std::list<std::wstring>&) const { SPY_PENDING(); }
void CSpyObject::ResetForResources() { SPY_PENDING(); }

CSpyObject::HotSpot CSpyObject::GetHintHotSpot() const
{
    SPY_PENDING();
    return {};
}
bool CSpyObject::IsSerializable() const
{
    SPY_PENDING();
    return false;
}
void CSpyObject::ToLocalPoint(const Qorv::aShortRect&, std::int32_t, std::int32_t, std::int32_t& localX,
                              std::int32_t& localY) const
{
    SPY_PENDING();
    localX = 0;
    localY = 0;
}
void CSpyObject::InitFrom(const CSpyObject&, const std::wstring&, const Qorv::aVector2*, const Qorv::aVector2*,
                          const std::uint32_t*)
{
    SPY_PENDING();
}
void CSpyObject::SetUnscaled(bool) { SPY_PENDING(); }
bool CSpyObject::IsUnscaled() const
{
    SPY_PENDING();
    return false;
}
bool CSpyObject::IsResourcesInitialized() const
{
    SPY_PENDING();
    return false;
}

const std::wstring& CSpyObject::GetName() const
{
    SPY_PENDING();
    return emptyText;
}
const std::wstring& CSpyObject::GetRoomName() const
{
    SPY_PENDING();
    return emptyText;
}
const std::wstring& CSpyObject::GetRoomFolder() const
{
    SPY_PENDING();
    return emptyText;
}

void CSpyObject::SerializeBaseUnit(Qorv::aSerialize::aSerializeUnit&) { SPY_PENDING(); }
