#include "game/SpyGame/Rooms/RoomShowAnimations.h"

#include "game/SpyGame/Pending.h"

namespace CRoomShowAnimations {

CBaseAnimation::~CBaseAnimation() = default;

void CBaseAnimation::Init(GameDialogSet*, RoomShowAnimationSet*)
{
    SPY_PENDING();
}

void CBaseAnimation::Start()
{
    SPY_PENDING();
}

void CBaseAnimation::Finish() {}

void CBaseAnimation::Draw() {}

void CBaseAnimation::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

float CBaseAnimation::GetProgress() const
{
    SPY_PENDING();
    return 0.0f;
}

void CBaseAnimation::SetCentre(const Qorv::aVector2&) {}

void CBaseAnimation::OffsetCentre(const Qorv::aVector2&) {}

void CZoomRoomShow::Start()
{
    SPY_PENDING();
}

bool CZoomRoomShow::Update(CRoomBase*, float)
{
    SPY_PENDING();
    return false;
}

void CZoomRoomShow::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CZoomRoomShow::SetCentre(const Qorv::aVector2&)
{
    SPY_PENDING();
}

void CZoomRoomShow::OffsetCentre(const Qorv::aVector2&)
{
    SPY_PENDING();
}

void CZoomRoomHide::Start()
{
    SPY_PENDING();
}

bool CZoomRoomHide::Update(CRoomBase*, float)
{
    SPY_PENDING();
    return false;
}

void CZoomRoomHide::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CZoomRoomHide::SetCentre(const Qorv::aVector2&)
{
    SPY_PENDING();
}

void CZoomRoomHide::OffsetCentre(const Qorv::aVector2&)
{
    SPY_PENDING();
}

void CJumpRoomShow::Start()
{
    SPY_PENDING();
}

bool CJumpRoomShow::Update(CRoomBase*, float)
{
    SPY_PENDING();
    return false;
}

void CJumpRoomShow::Draw()
{
    SPY_PENDING();
}

void CJumpRoomHide::Start()
{
    SPY_PENDING();
}

bool CJumpRoomHide::Update(CRoomBase*, float)
{
    SPY_PENDING();
    return false;
}

void CJumpRoomHide::Draw()
{
    SPY_PENDING();
}

void CRoomGlobalMessageShow::Start()
{
    SPY_PENDING();
}

bool CRoomGlobalMessageShow::Update(CRoomBase*, float)
{
    SPY_PENDING();
    return false;
}

void CRoomGlobalMessageShow::Draw()
{
    SPY_PENDING();
}

void CRoomGlobalMessageShow::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CRoomGlobalMessageShow::SetMessage(float, float, float, const std::wstring&)
{
    SPY_PENDING();
}

} // namespace CRoomShowAnimations
