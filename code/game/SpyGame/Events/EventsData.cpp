#include "game/SpyGame/Events/EventsData.h"

#include "game/SpyGame/Pending.h"

namespace {
const std::wstring emptyText;
}

const wchar_t* const cEventsData::kStandardFunctionNames[kStandardFunctionCount] = {
    L"Reset",          L"Entry",           L"FirstEntry",         L"Exit",          L"ExecAllAA",
    L"TaskComplete",   L"ISpyComplete",    L"ClickItemOnItem",    L"ClickItemOnPers", L"AfterSubject",
    L"AfterPhoneCall", L"OnPickISpy",      L"OnPickQuest",        L"OnCrossOutTask", L"Click",
    L"OnAddToInventory", L"OnRemFromInventory", L"PressHint",     L"OnShowHint",    L"ClickInterface",
    L"CloseSubjects",  L"ChangeGameSettings", L"OnMouseUp",
};

cEventsData::cEventsData() = default;
cEventsData::~cEventsData() = default;

void cEventsData::Init(CRoomsManager*, CPersonagesManager*, const std::wstring&, const Qorv::aFileSystem::aPath&,
                       GameDialogSet*)
{
    SPY_PENDING();
}
void cEventsData::Clear() { SPY_PENDING(); }
void cEventsData::ResetRunState() { SPY_PENDING(); }

void cEventsData::StartFunction(FUNCT*, EXFUNC*) { SPY_PENDING(); }
bool cEventsData::RunFunction(FUNCT*)
{
    SPY_PENDING();
    return false;
}
bool cEventsData::Execute(float, bool, bool* moreMessages, bool* functionEnded, int*, std::wstring*,
                          std::wstring*)
{
    SPY_PENDING();
    if (moreMessages) *moreMessages = false;
    if (functionEnded) *functionEnded = false;
    return false;
}
void cEventsData::Next(bool* functionEnded)
{
    SPY_PENDING();
    if (functionEnded) *functionEnded = false;
}
cOperation* cEventsData::LookAhead(cOperation*)
{
    SPY_PENDING();
    return nullptr;
}

bool cEventsData::IsIdle() const
{
    SPY_PENDING();
    return true;
}
int cEventsData::GetCurrentOpKind() const
{
    SPY_PENDING();
    return cBaseOp::KIND_IMMEDIATE;
}
bool cEventsData::IsCurrentFunction(const FUNCT*) const
{
    SPY_PENDING();
    return false;
}

UserParam* cEventsData::FindUserParam(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
bool cEventsData::SplitSpeaker(const std::wstring&, std::wstring& speaker) const
{
    SPY_PENDING();
    speaker.clear();
    return false;
}
bool cEventsData::IsSpeaker(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}
std::wstring cEventsData::JoinTokens(const std::vector<std::wstring>&)
{
    SPY_PENDING();
    return {};
}

void cEventsData::SetSubjectEnabled(SUBJ*, const std::wstring&, bool) { SPY_PENDING(); }
CSpyItem* cEventsData::GetRoomItem(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

void cEventsData::Serialize(Qorv::aSerialize::aSerializeUnit&) { SPY_PENDING(); }

FUNCT* cEventsData::FindStandardFunction(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
FUNCT* cEventsData::FindUserFunction(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
EXFUNC* cEventsData::FindItemBlock(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
EXFUNC* cEventsData::GetCurrentItemBlock() const
{
    SPY_PENDING();
    return nullptr;
}
const std::wstring& cEventsData::GetCurrentItemBlockName() const
{
    SPY_PENDING();
    return emptyText;
}

const std::wstring& cEventsData::GetScriptName() const
{
    SPY_PENDING();
    return emptyText;
}
const std::wstring& cEventsData::GetDialogPrefix() const
{
    SPY_PENDING();
    return emptyText;
}
UserParamTable& cEventsData::GetUserParams()
{
    SPY_PENDING();
    static UserParamTable empty;
    return empty;
}
OperationContext* cEventsData::GetOperationContext() const
{
    SPY_PENDING();
    return nullptr;
}
CRoomsManager* cEventsData::GetRoomsManager() const
{
    SPY_PENDING();
    return nullptr;
}
CPersonagesManager* cEventsData::GetPersonagesManager() const
{
    SPY_PENDING();
    return nullptr;
}
cGlobalEventsMan* cEventsData::GetGlobalEventsMan() const
{
    SPY_PENDING();
    return nullptr;
}
GameDialogSet* cEventsData::GetDialogSet() const
{
    SPY_PENDING();
    return nullptr;
}
Qorv::aResManager* cEventsData::GetResManager() const
{
    SPY_PENDING();
    return nullptr;
}

bool cEventsData::GetClickFlag() const
{
    SPY_PENDING();
    return false;
}
void cEventsData::SetClickFlag(bool) { SPY_PENDING(); }
void cEventsData::AddGoBackCount(std::int32_t) { SPY_PENDING(); }
std::int32_t cEventsData::TakeGoBackCount()
{
    SPY_PENDING();
    return 0;
}
std::int32_t& cEventsData::LocationComplete()
{
    SPY_PENDING();
    static std::int32_t placeholder = 0;
    return placeholder;
}
void cEventsData::SetPendingEvent(const std::wstring&) { SPY_PENDING(); }
bool cEventsData::IsEntered() const
{
    SPY_PENDING();
    return false;
}
bool cEventsData::IsFirstPass() const
{
    SPY_PENDING();
    return false;
}
