#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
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

bool CDialogEventsAndSpeakPers::AttachScript(cDialogEvents* script, const std::wstring& personageName,
                                             const std::wstring& roomName, const std::wstring& textGroup)
{
    mScript = script;
    mPersonageName = personageName;
    mRoomName = roomName;
    mTextGroup = textGroup;
    mQuestionContext.clear();
    mCurrentQuestion.clear();
    mPending = false;
    return true;
}

bool CDialogEventsAndSpeakPers::UpdateConversation(float dt, bool transitionRunning)
{
    if (!mScript) return true;
    if (IsVisible() && !mPending) return true;
    if (mDialogSet && mDialogSet->GetSpeechManager().IsBusy()) return true;
    bool moreMessages = false;
    bool functionEnded = false;
    int kind = -1;
    std::wstring speaker;
    std::wstring textId;
    if (!mScript->Execute(dt, transitionRunning, &moreMessages, &functionEnded, &kind, &speaker, &textId))
        return IsVisible();
    if (kind == cEventsData::cBaseOp::KIND_MESSAGE && !textId.empty()) {
        AddMessage(mTextGroup, mRoomName, speaker, textId, -1);
        if (!mPending) SetButtons(moreMessages, functionEnded);
    }
    return true;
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

std::wstring CDialogEventsAndSpeakPers::GetCurrentQuestion() const { return mCurrentQuestion; }

std::wstring CDialogEventsAndSpeakPers::GetQuestionContext() const { return mQuestionContext; }

bool CDialogEventsAndSpeakPers::IsOpen() const { return IsVisible(); }

void CDialogEventsAndSpeakPers::SetPending(bool pending) { mPending = pending; }

bool CDialogEventsAndSpeakPers::IsPending() const { return mPending; }

void CDialogEventsAndSpeakPers::ClearMessages()
{
    SPY_PENDING(); // the rows of the log
    mPending = false;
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
