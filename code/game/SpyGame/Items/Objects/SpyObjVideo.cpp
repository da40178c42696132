#include "game/SpyGame/Items/Objects/SpyObjVideo.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Pending.h"

namespace {
[[maybe_unused]] const bool registeredVideo = RegisterObjectType<CSpyObjVideo>(L"video");
}

CSpyObjVideo::CSpyObjVideo() = default;
CSpyObjVideo::~CSpyObjVideo() = default;

const std::wstring& CSpyObjVideo::GetTypeName() const
{
    static const std::wstring typeName = L"video";
    return typeName;
}

void CSpyObjVideo::Assign(const CSpyObject&) { SPY_PENDING(); }
void CSpyObjVideo::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
void CSpyObjVideo::Load(const std::wstring&, const std::wstring&, Qorv::aFileSystem::aOptionsFile&,
                        const std::wstring&)
{
    SPY_PENDING();
}
void CSpyObjVideo::Draw() { SPY_PENDING(); }
void CSpyObjVideo::Update(float) { SPY_PENDING(); }
bool CSpyObjVideo::HitTest(std::int32_t, std::int32_t)
{
    SPY_PENDING();
    return false;
}
std::uint32_t CSpyObjVideo::GetBaseWidth() const
{
    SPY_PENDING();
    return 0;
}
std::uint32_t CSpyObjVideo::GetBaseHeight() const
{
    SPY_PENDING();
    return 0;
}
Qorv::aShortRect CSpyObjVideo::GetRect() const
{
    SPY_PENDING();
    return {};
}
void CSpyObjVideo::Play() { SPY_PENDING(); }
bool CSpyObjVideo::IsAnimPlaying() const
{
    SPY_PENDING();
    return false;
}

std::uint8_t CSpyObjVideo::GetShowChance() const
{
    SPY_PENDING();
    return 0;
}

Qorv::aTheoraVideo* CSpyObjVideo::GetVideo() const
{
    SPY_PENDING();
    return nullptr;
}
