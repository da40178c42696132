#pragma once
// The flow commands of the script language: fixed and random pauses, waits for a sound, a tip, the task
// window's animation, a video or a comics to end, a line in the log, and the early end of a run. Each
// class is the command word of its name, built from the loader's creation context. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>
#include <string>

class ScriptInvestigation;
class GameDialogSet;

namespace Qorv {
class aSound;
}

// WaitTime(seconds): waits at least that long; a negative time waits as 0.
class WaitTime : public cEventsData::cBaseWaitOp {
public:
    explicit WaitTime(OperationContext& context);
    bool Update(float dt) override;
    std::wstring GetName() const override { return L"WaitTime"; }

private:
    float mDuration;
    float mRemaining;
};

// WaitRandomTime(minimum, maximum): a time drawn afresh on every run.
class WaitRandomTime : public cEventsData::cBaseWaitOp {
public:
    explicit WaitRandomTime(OperationContext& context);
    bool Update(float dt) override;
    std::wstring GetName() const override { return L"WaitRandomTime"; }

private:
    float mMinimum;
    float mMaximum;
    // 0: not running (a drawn time is never below 0.00001 s).
    float mRemaining = 0.0f;
};

// WaitSoundEnd(sound): while the sound plays; a looping sound only to the end of the pass it is in, and a
// held one (paused with the item that plays it) not at all.
class WaitSoundEnd : public cEventsData::cBaseWaitOp {
public:
    explicit WaitSoundEnd(OperationContext& context);
    void Begin() override { mWait.Cancel(); }
    bool Update(float dt) override;
    bool IsValid() const override { return mSound != nullptr; }
    std::wstring GetName() const override { return L"WaitSoundEnd"; }

private:
    Qorv::aSound* mSound;
    Qorv::aPlayEndWait mWait;
};

// The base of the waits on the in-game dialogs: valid when the script has them.
class cDialogSetWait : public cEventsData::cBaseWaitOp {
public:
    bool IsValid() const override { return mDialogSet != nullptr; }

protected:
    explicit cDialogSetWait(OperationContext& context);
    GameDialogSet* mDialogSet;
};

// WaitTipEnd(): while a tip is shown.
class WaitTipEnd : public cDialogSetWait {
public:
    explicit WaitTipEnd(OperationContext& context) : cDialogSetWait(context) {}
    bool Update(float dt) override;
    std::wstring GetName() const override { return L"WaitTipEnd"; }
};

// WaitTaskAnim(): while the open task window still animates a line; drives the window itself meanwhile.
class WaitTaskAnim : public cDialogSetWait {
public:
    explicit WaitTaskAnim(OperationContext& context) : cDialogSetWait(context) {}
    bool Update(float dt) override;
    std::wstring GetName() const override { return L"WaitTaskAnim"; }
};

// The base of the waits on the investigation's video or comics screen: valid when the script has an
// investigation.
class cInvestigationStateWait : public cEventsData::cBaseWaitOp {
public:
    bool Update(float dt) override;
    bool IsValid() const override { return mInvestigation != nullptr; }

protected:
    cInvestigationStateWait(OperationContext& context, bool comics);

private:
    ScriptInvestigation* mInvestigation;
    bool mComics;
};

// WaitComicsShowEnd(): while the investigation plays a video (its state 12); placed after PlayVideo.
class WaitComicsShowEnd : public cInvestigationStateWait {
public:
    explicit WaitComicsShowEnd(OperationContext& context);
    std::wstring GetName() const override { return L"WaitComicsShowEnd"; }
};

// WaitComicsEnd(): while the investigation shows a comics (its state 23); placed after PlayComics.
class WaitComicsEnd : public cInvestigationStateWait {
public:
    explicit WaitComicsEnd(OperationContext& context);
    std::wstring GetName() const override { return L"WaitComicsEnd"; }
};

// Log(text): writes the text as an error line.
class Log : public cEventsData::cBaseOp {
public:
    explicit Log(OperationContext& context);
    void Execute() override;
    std::wstring GetName() const override { return L"Log"; }

private:
    std::wstring mText;
};

// Exit(): ends the whole run here, the event function and any user function it called.
class Exit : public cEventsData::cBaseOp {
public:
    explicit Exit(OperationContext&) {}
    void Execute() override {}
    cOperation* GetNext() const override { return nullptr; }
    std::wstring GetName() const override { return L"Exit"; }
};
