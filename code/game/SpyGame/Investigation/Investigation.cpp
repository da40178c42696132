#include "game/SpyGame/Investigation/Investigation.h"

#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Pending.h"

CInvestigation::CInvestigation()
    : mMouseFreeze(std::make_unique<CMouseFreeze>()), mFindAllDialogs(std::make_unique<FindAllDialogs>())
{
}

CInvestigation::~CInvestigation() = default;

void CInvestigation::Init(GameDialogSet*, CRoomsManager*, CPersonagesManager*)
{
    SPY_PENDING();
}

void CInvestigation::Load(const std::wstring&, const std::wstring&, const std::vector<std::wstring>&)
{
    SPY_PENDING();
}

bool CInvestigation::IsLoading()
{
    SPY_PENDING();
    return false;
}

bool CInvestigation::CreatePersonagesAndAi()
{
    SPY_PENDING();
    return false;
}

bool CInvestigation::IsRoomsLoading()
{
    SPY_PENDING();
    return false;
}

void CInvestigation::AfterLoadInit()
{
    SPY_PENDING();
}

void CInvestigation::Entry()
{
    SPY_PENDING();
}

void CInvestigation::Leave()
{
    SPY_PENDING();
}

void CInvestigation::Unload()
{
    SPY_PENDING();
}

void CInvestigation::Begin(bool)
{
    SPY_PENDING();
}

std::int32_t CInvestigation::Update(float)
{
    SPY_PENDING();
    return mState;
}

void CInvestigation::Draw()
{
    SPY_PENDING();
}

void CInvestigation::SetCurrentRoom(CRoomBase*)
{
    SPY_PENDING();
}

CRoomBase* CInvestigation::GetCurrentRoom() const
{
    SPY_PENDING();
    return nullptr;
}

CRoomBase* CInvestigation::GetPreviousRoom() const
{
    SPY_PENDING();
    return nullptr;
}

CRoomBase* CInvestigation::GetParentRoom() const
{
    SPY_PENDING();
    return nullptr;
}

void CInvestigation::Resume()
{
    SPY_PENDING();
}

void CInvestigation::OnDebugInput(Qorv::Platform::Window*, std::uint32_t, std::uintptr_t, std::intptr_t)
{
    SPY_PENDING();
}

void CInvestigation::SetPause(bool)
{
    SPY_PENDING();
}

void CInvestigation::UpdateRoom(float)
{
    SPY_PENDING();
}

void CInvestigation::GoBack(std::int32_t)
{
    SPY_PENDING();
}

void CInvestigation::RequestGoBack()
{
    SPY_PENDING();
}

bool CInvestigation::OpenMenu()
{
    SPY_PENDING();
    return false;
}

void CInvestigation::SelectPersonage(const std::wstring&)
{
    SPY_PENDING();
}

void CInvestigation::RequestGlobalMap()
{
    SPY_PENDING();
}

void CInvestigation::GoToGlobalMap()
{
    SPY_PENDING();
}

void CInvestigation::UpdatePanelForRoom()
{
    SPY_PENDING();
}

void CInvestigation::DrawRoomCover()
{
    SPY_PENDING();
}

void CInvestigation::JumpRoom(const std::wstring&, CSpyItem*, Qorv::aSound*)
{
    SPY_PENDING();
}

void CInvestigation::ZoomRoom(const std::wstring&, CSpyItem*)
{
    SPY_PENDING();
}

void CInvestigation::EnterRoom(CRoomBase*, std::int32_t, std::uint8_t)
{
    SPY_PENDING();
}

void CInvestigation::OnRoomLoaded()
{
    SPY_PENDING();
}

void CInvestigation::CloseRoomInteraction()
{
    SPY_PENDING();
}

bool CInvestigation::IsInRoomState() const
{
    SPY_PENDING();
    return false;
}

bool CInvestigation::IsInGlobalMap() const
{
    SPY_PENDING();
    return false;
}

void CInvestigation::BeginRoomEvents()
{
    SPY_PENDING();
}

void CInvestigation::ContinueRoomEvents()
{
    SPY_PENDING();
}

void CInvestigation::StepRoomEvents(float)
{
    SPY_PENDING();
}

void CInvestigation::OpenSubjectsDialog()
{
    SPY_PENDING();
}

void CInvestigation::PlayVideo(const std::wstring&, bool)
{
    SPY_PENDING();
}

void CInvestigation::PlayComics(const std::wstring&)
{
    SPY_PENDING();
}

void CInvestigation::ShowKeyItems()
{
    SPY_PENDING();
}

void CInvestigation::ShowSurveyDialog()
{
    SPY_PENDING();
}

void CInvestigation::CheckFindAllDialog()
{
    SPY_PENDING();
}

void CInvestigation::PlayMusic(const std::wstring&, bool, float, float)
{
    SPY_PENDING();
}

void CInvestigation::StopMusic()
{
    SPY_PENDING();
}

void CInvestigation::StartPendingMusic()
{
    SPY_PENDING();
}

void CInvestigation::ApplyChangedGameSettings(bool)
{
    SPY_PENDING();
}

void CInvestigation::SetMapButtonEnabled(bool, bool)
{
    SPY_PENDING();
}

void CInvestigation::Finish(bool)
{
    SPY_PENDING();
}

bool CInvestigation::CanAutoSave() const
{
    SPY_PENDING();
    return false;
}

void CInvestigation::SetAutoSaveProgress()
{
    SPY_PENDING();
}

void CInvestigation::ClearGlobalMapRequest()
{
    SPY_PENDING();
}

void CInvestigation::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

bool CInvestigation::IsHoldingPhone() const
{
    SPY_PENDING();
    return false;
}

void CInvestigation::RenderPhoneSurface()
{
    SPY_PENDING();
}

void CInvestigation::DrawPhoneView()
{
    SPY_PENDING();
}

std::wstring CInvestigation::GetFolder() const
{
    SPY_PENDING();
    return {};
}

bool CInvestigation::IsFindAllMode() const
{
    SPY_PENDING();
    return false;
}

CPersonage* CInvestigation::GetCurrentPersonage() const
{
    SPY_PENDING();
    return nullptr;
}

CInventory* CInvestigation::GetCurrentInventory() const
{
    SPY_PENDING();
    return nullptr;
}

CRoomBase* CInvestigation::GetGlobalMap() const
{
    SPY_PENDING();
    return nullptr;
}

CRoomBase* CInvestigation::GetInventoryRoom() const
{
    SPY_PENDING();
    return nullptr;
}

const std::vector<CRoomBase*>& CInvestigation::GetRoomStack() const
{
    SPY_PENDING();
    static const std::vector<CRoomBase*> none;
    return none;
}

cDialogEvents* CInvestigation::GetEventScript() const
{
    SPY_PENDING();
    return nullptr;
}

cGlobalEventsMan* CInvestigation::GetGlobalEvents() const
{
    SPY_PENDING();
    return nullptr;
}

RoomShowAnimationSet* CInvestigation::GetRoomTransitions() const
{
    SPY_PENDING();
    return nullptr;
}

CTipEvents* CInvestigation::GetTipEvents() const
{
    SPY_PENDING();
    return nullptr;
}

std::int32_t CInvestigation::GetJumpKind() const
{
    SPY_PENDING();
    return JUMP_NONE;
}
