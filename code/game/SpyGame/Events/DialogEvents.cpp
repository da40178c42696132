#include "game/SpyGame/Events/DialogEvents.h"

#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Pending.h"

cDialogEvents::cDialogEvents() = default;
cDialogEvents::~cDialogEvents() = default;

bool cDialogEvents::ResetRoomScript()
{
    ResetRunState();
    const bool result = RunReset();
    SetEntered(false);
    return result;
}

// A step of 10 s passes every operation at once, so the first step runs the queue to its end; the loop
// only guards a step that stopped at a message or a wait.
bool cDialogEvents::RunReset()
{
    const bool result = RunFunction(FindStandardFunction(L"Reset"));
    while (Execute(10.0f, false, nullptr, nullptr, nullptr, nullptr, nullptr)) {
    }
    return result;
}

bool cDialogEvents::Entry()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::Exit()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::CheckTaskComplete()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::CheckISpyComplete()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::OnClick()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::OnMouseUp()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::ClickInterface()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::ExecAllAA()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::ClickItemOnItem()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::OnAddToInventory()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::OnRemFromInventory()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::PressHint()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::OnShowHint()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::OnCrossOutTask()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::ChangeGameSettings()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::CloseSubjects()
{
    SPY_PENDING();
    return false;
}

bool cDialogEvents::ClickItem(const std::wstring&)
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::PickItem(CSpyItem*)
{
    SPY_PENDING();
    return false;
}

void cDialogEvents::SelectDialogItem(const std::wstring&) { SPY_PENDING(); }
bool cDialogEvents::GetSubjectList(std::vector<DialogSubject>&)
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::RunSubject(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool cDialogEvents::HasPressHint()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::HasUserFunction(const std::wstring&)
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::RunUserFunction(const std::wstring&)
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::RunGlobalEntry()
{
    SPY_PENDING();
    return false;
}
bool cDialogEvents::RunGlobalEnd()
{
    SPY_PENDING();
    return false;
}
void cDialogEvents::ResetOwnerState() { SPY_PENDING(); }
void cDialogEvents::RearmTaskComplete() { SPY_PENDING(); }
void cDialogEvents::RearmISpyComplete() { SPY_PENDING(); }

CInvestigation* cDialogEvents::GetInvestigation() const { return GetOperationContext()->mInvestigation; }
