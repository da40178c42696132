#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"

#include "game/SpyGame/Pending.h"

CDialogEventsAndSpeakPers::CDialogEventsAndSpeakPers() = default;

CDialogEventsAndSpeakPers::~CDialogEventsAndSpeakPers() = default;

void CDialogEventsAndSpeakPers::Hide()
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::Init(GameDialogSet*)
{
    SPY_PENDING();
}

bool CDialogEventsAndSpeakPers::AttachScript(cDialogEvents*, const std::wstring&, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
    return true;
}

bool CDialogEventsAndSpeakPers::UpdateConversation(float, bool)
{
    SPY_PENDING();
    return false;
}

void CDialogEventsAndSpeakPers::AddMessage(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&, int)
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::Start(const std::vector<DialogSubject>&, const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::Update(float)
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::SetButtons(bool, bool)
{
    SPY_PENDING();
}

std::wstring CDialogEventsAndSpeakPers::GetCurrentQuestion() const
{
    SPY_PENDING();
    return {};
}

std::wstring CDialogEventsAndSpeakPers::GetQuestionContext() const
{
    SPY_PENDING();
    return {};
}

bool CDialogEventsAndSpeakPers::IsOpen() const
{
    SPY_PENDING();
    return false;
}

void CDialogEventsAndSpeakPers::SetPending(bool)
{
    SPY_PENDING();
}

bool CDialogEventsAndSpeakPers::IsPending() const
{
    SPY_PENDING();
    return false;
}

void CDialogEventsAndSpeakPers::ClearMessages()
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::Reset()
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::ShowDialogImage(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CDialogEventsAndSpeakPers::HideDialogImage()
{
    SPY_PENDING();
}
