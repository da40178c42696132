#include "game/SpyGame/Items/Objects/SpyObjText.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredText = RegisterObjectType<CSpyObjText>(L"text");
}

CSpyObjText::CSpyObjText() = default;
CSpyObjText::~CSpyObjText() = default;

const std::wstring& CSpyObjText::GetTypeName() const
{
    static const std::wstring typeName = L"text";
    return typeName;
}

void CSpyObjText::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObjText::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                       const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjText::InitResources(bool) { SPY_PENDING(); }
void CSpyObjText::Draw() { SPY_PENDING(); }
void CSpyObjText::DrawOver() { SPY_PENDING(); }
bool CSpyObjText::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
std::uint32_t CSpyObjText::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyObjText::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObjText::SetText(const std::wstring&, bool) { SPY_PENDING(); }
std::wstring CSpyObjText::GetText() const
{
    SPY_PENDING();
    return {};
}
void CSpyObjText::ResetForResources() { SPY_PENDING(); }

std::uint32_t CSpyObjText::GetTextColor() const
{
    SPY_PENDING();
    return 0;
}
void CSpyObjText::SetTextColor(std::uint32_t) { SPY_PENDING(); }
Qorv::aFont* CSpyObjText::GetFont() const
{
    SPY_PENDING();
    return nullptr;
}
bool CSpyObjText::SetFont(const std::wstring&, bool)
{
    SPY_PENDING();
    return false;
}
float CSpyObjText::GetFontSize() const
{
    SPY_PENDING();
    return 0.0f;
}
bool CSpyObjText::SetFontSize(float, bool)
{
    SPY_PENDING();
    return false;
}

bool CSpyObjText::CheckFitInTheArea(bool)
{
    SPY_PENDING();
    return false;
}
void CSpyObjText::DrawText() { SPY_PENDING(); }
