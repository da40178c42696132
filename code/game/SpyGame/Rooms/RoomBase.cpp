#include "game/SpyGame/Rooms/RoomBase.h"

#include "game/SpyGame/Pending.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CRoomBase);

CRoomBase::CRoomBase() = default;
CRoomBase::~CRoomBase() = default;

void CRoomBase::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CRoomBase::Create(CRoomsManager*, CPersonagesManager*, GameDialogSet*)
{
    SPY_PENDING();
}

void CRoomBase::Load(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                     const Qorv::aFileSystem::aPath&, bool)
{
    SPY_PENDING();
}

void CRoomBase::AfterLoadInit(CRoomBase*)
{
    SPY_PENDING();
}

void CRoomBase::Unload()
{
    SPY_PENDING();
}

void CRoomBase::Reset(bool)
{
    SPY_PENDING();
}

void CRoomBase::InitAfterResources()
{
    SPY_PENDING();
}

void CRoomBase::Enter(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::Leave()
{
    SPY_PENDING();
}

RoomState CRoomBase::Update(float, bool)
{
    SPY_PENDING();
    return mRoomState;
}

CSpyItem* CRoomBase::GetEntryItem()
{
    return nullptr;
}

void CRoomBase::Render()
{
    SPY_PENDING();
}

void CRoomBase::DrawHeldItem()
{
    SPY_PENDING();
}

void CRoomBase::SetPosition(const Qorv::aVector2&, const Qorv::aShortRect*)
{
    SPY_PENDING();
}

std::uint16_t CRoomBase::GetScreenWidth() const
{
    SPY_PENDING();
    return 0;
}

std::uint16_t CRoomBase::GetScreenHeight() const
{
    SPY_PENDING();
    return 0;
}

void CRoomBase::SetZoom(const Qorv::aVector2&, bool)
{
    SPY_PENDING();
}

void CRoomBase::SetAlpha(float alpha)
{
    mAlpha = alpha;
}

CSpyItem* CRoomBase::GetItemUnderCursor()
{
    SPY_PENDING();
    return nullptr;
}

bool CRoomBase::HasItem(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

CSpyItem* CRoomBase::GetItem(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

const CSpyItem* CRoomBase::GetItem(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

void CRoomBase::SetHeldItem(CSpyItem*)
{
    SPY_PENDING();
}

CSpyItem* CRoomBase::GetHeldItem() const
{
    SPY_PENDING();
    return nullptr;
}

std::wstring CRoomBase::TakeJumpTarget()
{
    SPY_PENDING();
    return {};
}

std::wstring CRoomBase::TakeZoomTarget()
{
    SPY_PENDING();
    return {};
}

CSpyItem* CRoomBase::GetFlyingItem() const
{
    SPY_PENDING();
    return nullptr;
}

void CRoomBase::FinishItemFlight(bool)
{
    SPY_PENDING();
}

void CRoomBase::RefreshPersonage()
{
    SPY_PENDING();
}

void CRoomBase::SkipPuzzle()
{
    SPY_PENDING();
}

void CRoomBase::PressHint(const std::wstring&, bool, bool)
{
    SPY_PENDING();
}

bool CRoomBase::CanShowHint() const
{
    SPY_PENDING();
    return false;
}

void CRoomBase::RunUserFuncFromCode(const std::wstring&) {}

void CRoomBase::RunUserFuncFromCodeArgs(const std::vector<std::wstring>&) {}

void CRoomBase::RunUserFunction(const std::wstring&)
{
    SPY_PENDING();
}

bool CRoomBase::IsUserFunctionExist(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CRoomBase::RunUserFunctionIfExist(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CRoomBase::ReservedHook() {}

void CRoomBase::OnEntered() {}

void CRoomBase::InitResources()
{
    SPY_PENDING();
}

void CRoomBase::RequestFreeResources()
{
    SPY_PENDING();
}

void CRoomBase::FreeResources()
{
    SPY_PENDING();
}

void CRoomBase::OnAddToInventory(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::OnRemFromInventory(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::GenItemsListForHints()
{
    SPY_PENDING();
}

void CRoomBase::UpdateScreenPosition()
{
    SPY_PENDING();
}

void CRoomBase::AddAnimatedItem(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::AddMagicStarsItem(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::RemoveMagicStarsItem(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::DrawClickMarkers()
{
    SPY_PENDING();
}

void CRoomBase::AddClickMarker(int, int)
{
    SPY_PENDING();
}

void CRoomBase::PutHeldItemBack(bool)
{
    SPY_PENDING();
}

void CRoomBase::OnItemEvent(CSpyItem*, int, void*) {}

void CRoomBase::CompleteInitResources()
{
    SPY_PENDING();
}

bool CRoomBase::CheckItemsFoundInOrigPlace(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CRoomBase::ProcessMouseWithItem(float)
{
    SPY_PENDING();
}

bool CRoomBase::UseHeldItem()
{
    SPY_PENDING();
    return false;
}

void CRoomBase::ProcessMouse(float)
{
    SPY_PENDING();
}

bool CRoomBase::ClickFocusedItem()
{
    SPY_PENDING();
    return false;
}

bool CRoomBase::CollectItem(CSpyItem*, bool, bool, bool)
{
    SPY_PENDING();
    return false;
}

bool CRoomBase::PickItemToCursor(CSpyItem*)
{
    SPY_PENDING();
    return false;
}

void CRoomBase::OnItemPicked(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::ShowHintForItem(const std::wstring&, bool)
{
    SPY_PENDING();
}

void CRoomBase::StopHintForItem(CSpyItem*)
{
    SPY_PENDING();
}

void CRoomBase::AddTaskItemsForHints(const std::vector<CGroupItemsTask>&, bool, bool, bool)
{
    SPY_PENDING();
}

void CRoomBase::UpdateHeldItem(float)
{
    SPY_PENDING();
}

void CRoomBase::Draw()
{
    SPY_PENDING();
}

void CRoomBase::StopSounds()
{
    SPY_PENDING();
}

void CRoomBase::FinishAllItemFlights()
{
    SPY_PENDING();
}

void CRoomBase::CollectAllItems(int)
{
    SPY_PENDING();
}

void CRoomBase::SetCursor(const std::wstring&)
{
    SPY_PENDING();
}

void CRoomBase::UpdateObjects(float)
{
    SPY_PENDING();
}

void CRoomBase::UpdateMagicStars(float)
{
    SPY_PENDING();
}

void CRoomBase::SerializeBaseUnit(Qorv::aSerialize::aSerializeUnit&, CRoomBase&)
{
    SPY_PENDING();
}

Qorv::aSound* CRoomBase::GetSound(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

Qorv::aSound* CRoomBase::GetSoundFromKey(const Qorv::aFileSystem::aOptionsFile&, const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

void CRoomBase::PlayPickSound(CSpyItem*, bool)
{
    SPY_PENDING();
}

bool CRoomBase::GetPuzzleHelp(std::wstring*)
{
    SPY_PENDING();
    return false;
}

const Qorv::aVector2* CRoomBase::GetPhoneZoom() const
{
    SPY_PENDING();
    return nullptr;
}

bool CRoomBase::GetBackgroundRect(Qorv::aShortRect&) const
{
    SPY_PENDING();
    return false;
}

bool CRoomBase::IsPointInView(int, int) const
{
    SPY_PENDING();
    return false;
}

void CRoomBase::CalcDefaultPosition(Qorv::aVector2&, Qorv::aShortRect&) const
{
    SPY_PENDING();
}

bool CRoomBase::WarmUpParticleGroups(float, bool)
{
    SPY_PENDING();
    return false;
}

void CRoomBase::CollectParticleGroups()
{
    SPY_PENDING();
}

void CRoomBase::JumpToRoom(const std::wstring&)
{
    SPY_PENDING();
}

void CRoomBase::ZoomToRoom(const std::wstring&)
{
    SPY_PENDING();
}

void CRoomBase::GoBackRoom()
{
    SPY_PENDING();
}

void CRoomBase::StartItemFlight(CSpyItem*, int, float)
{
    SPY_PENDING();
}

bool CRoomBase::IsItemFlying(CSpyItem*) const
{
    SPY_PENDING();
    return false;
}

void CRoomBase::DrawItemFlights()
{
    SPY_PENDING();
}

void CRoomBase::ShowKeyItems(const std::wstring&)
{
    SPY_PENDING();
}

bool CRoomBase::HasHintTargets() const
{
    SPY_PENDING();
    return false;
}

bool CRoomBase::IsHintButtonBlocked() const
{
    SPY_PENDING();
    return true;
}

void CRoomBase::AddExtItemForShowHint(const std::wstring&)
{
    SPY_PENDING();
}

void CRoomBase::DelExtItemForShowHint(const std::wstring&)
{
    SPY_PENDING();
}

bool CRoomBase::IsHintRayOn(const CSpyItem*) const
{
    SPY_PENDING();
    return false;
}

void CRoomBase::SetSolveButtonEnabled(bool)
{
    SPY_PENDING();
}

void CRoomBase::SetVisibleVideoGroup(const std::wstring&, bool, CSpyItem*, const std::wstring&)
{
    SPY_PENDING();
}

void CRoomBase::SetLockItemPhysics(CSpyItem*, bool)
{
    SPY_PENDING();
}

CInvestigation* CRoomBase::GetInvestigation() const
{
    SPY_PENDING();
    return nullptr;
}
