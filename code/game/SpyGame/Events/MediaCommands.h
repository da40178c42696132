#pragma once
// The media, message and dialogue commands of the script language: comics, cut-scene videos and the
// screen-wide message (skip stoppers: they wait one frame while the conversation window is open), music,
// sounds, speech panels, the conversation window's picture, a room's video groups and the dialogue
// subjects of item blocks. Arguments are resolved once, at load. Main thread only.
#include "game/SpyGame/Events/EventsData.h"

#include <cstdint>
#include <string>

class ScriptInvestigation;
class CRoomBase;
class CSpyItem;
class GameDialogSet;
class SUBJ;

namespace Qorv {
class aSound;
}

// A waiting command whose action (Perform) starts in the frame its line is reached, or one frame later
// while the conversation window is open. It does not wait for the media to end. The runtime does not call
// Update in fast-forward, so these media never start there.
class cBaseSkipStopper : public cEventsData::cBaseWaitOp {
public:
    bool IsValid() const override { return mInvestigation && mDialogSet; }
    void Execute() override {}
    bool Update(float dt) override;

protected:
    explicit cBaseSkipStopper(OperationContext& context);
    virtual void Perform() = 0;

    ScriptInvestigation* mInvestigation;
    GameDialogSet* mDialogSet;
    bool mWaiting = false;
};

// PlayComics(name)
class PlayComics : public cBaseSkipStopper {
public:
    explicit PlayComics(OperationContext& context);
    bool IsValid() const override { return cBaseSkipStopper::IsValid() && !mName.empty(); }
    std::wstring GetName() const override { return L"PlayComics"; }

protected:
    void Perform() override;

private:
    std::wstring mName;
};

// PlayVideo(name[, restore music]): plays "video:<name>" in the cut-scene player.
class PlayVideo : public cBaseSkipStopper {
public:
    explicit PlayVideo(OperationContext& context);
    bool IsValid() const override { return cBaseSkipStopper::IsValid() && !mName.empty(); }
    std::wstring GetName() const override { return L"PlayVideo"; }

protected:
    void Perform() override;

private:
    std::wstring mName;
    bool mFlag;
};

// GlobalMessageShow(text id[, fade-in 0.25[, display 5[, fade-out 0.25]]]): the message over the darkened
// room; an unknown text id shows an empty message.
class GlobalMessageShow : public cBaseSkipStopper {
public:
    explicit GlobalMessageShow(OperationContext& context);
    std::wstring GetName() const override { return L"GlobalMessageShow"; }
    const std::wstring& GetText() const { return mText; }

protected:
    void Perform() override;

private:
    float mFadeOutTime;
    float mDisplayTime;
    float mFadeInTime;
    std::wstring mText;
};

// PlayMusic(name[, loop]): at full volume, centred; nothing while music is switched off.
class PlayMusic : public cEventsData::cBaseOp {
public:
    explicit PlayMusic(OperationContext& context);
    bool IsValid() const override { return mInvestigation != nullptr; }
    void Execute() override;
    std::wstring GetName() const override { return L"PlayMusic"; }

private:
    std::wstring mName;
    bool mLoop;
    ScriptInvestigation* mInvestigation;
};

// StopMusic(): pauses the music at once.
class StopMusic : public cEventsData::cBaseOp {
public:
    explicit StopMusic(OperationContext& context);
    bool IsValid() const override { return mInvestigation != nullptr; }
    void Execute() override;
    std::wstring GetName() const override { return L"StopMusic"; }

private:
    ScriptInvestigation* mInvestigation;
};

// The room's sound of that name (its own before the shared ones), or the shared one in the investigation's
// own script.
class cBaseSoundOp : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return mSound != nullptr; }

protected:
    explicit cBaseSoundOp(OperationContext& context);
    Qorv::aSound* mSound;
};

// PlaySound(sound): once, on its own channel.
class PlaySound : public cBaseSoundOp {
public:
    explicit PlaySound(OperationContext& context) : cBaseSoundOp(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"PlaySound"; }
};

class StopSound : public cBaseSoundOp {
public:
    explicit StopSound(OperationContext& context) : cBaseSoundOp(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"StopSound"; }
};

// Speech(text key[, y]): a speech panel of the own room's texts (the investigation's in its own script). A
// negative y inside a close-up places the panel at the close-up height.
class Speech : public cEventsData::cBaseOp {
public:
    explicit Speech(OperationContext& context);
    bool IsValid() const override { return mDialogSet && mInvestigation && !mText.empty(); }
    void Execute() override;
    std::wstring GetName() const override { return L"Speech"; }

private:
    GameDialogSet* mDialogSet;
    ScriptInvestigation* mInvestigation;
    std::wstring mOwnerName;
    std::wstring mText;
    std::int32_t mPosition;
};

// SetVisibleVideoGroup(group[, visible[, room[, item[, event]]]]): the item is one of the own room's, so a
// line naming one is refused in the investigation's own script.
class SetVisibleVideoGroup : public cEventsData::cBaseOp {
public:
    explicit SetVisibleVideoGroup(OperationContext& context);
    bool IsValid() const override { return mRoom && !mItemWithoutRoom; }
    void Execute() override;
    std::wstring GetName() const override { return L"SetVisibleVideoGroup"; }

private:
    CRoomBase* mRoom;
    CSpyItem* mItem;
    bool mItemWithoutRoom;
    std::wstring mEventText;
    std::wstring mGroupName;
    bool mVisible;
};

// (subject[, item block[, room]]): the subject of the item block (the line's own by default) in the room's
// script (the own script by default).
class cBaseSubjOp : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return mSubject != nullptr; }

protected:
    explicit cBaseSubjOp(OperationContext& context);
    SUBJ* mSubject;
    cEventsData* mRoomScript;
    std::wstring mItemName;
};

// Counts the subject as never spoken.
class ResetSubject : public cBaseSubjOp {
public:
    explicit ResetSubject(OperationContext& context) : cBaseSubjOp(context) {}
    void Execute() override;
    std::wstring GetName() const override { return L"ResetSubject"; }
};

// Enable/DisableSubject change the script of the room of argument 2 (the own room by default): a line
// without such a room (an unknown room, or none in the investigation's own script) is refused at load.
class EnableSubject : public cBaseSubjOp {
public:
    explicit EnableSubject(OperationContext& context) : cBaseSubjOp(context) {}
    bool IsValid() const override { return mSubject && mRoomScript; }
    void Execute() override;
    std::wstring GetName() const override { return L"EnableSubject"; }
};

class DisableSubject : public cBaseSubjOp {
public:
    explicit DisableSubject(OperationContext& context) : cBaseSubjOp(context) {}
    bool IsValid() const override { return mSubject && mRoomScript; }
    void Execute() override;
    std::wstring GetName() const override { return L"DisableSubject"; }
};

// ResetNeedShowSubjDialog([room]): clears the click flag of the room's script, so the clicked item's
// subjects are not offered.
class ResetNeedShowSubjDialog : public cEventsData::cBaseOp {
public:
    explicit ResetNeedShowSubjDialog(OperationContext& context);
    bool IsValid() const override { return mRoomScript != nullptr; }
    void Execute() override;
    std::wstring GetName() const override { return L"ResetNeedShowSubjDialog"; }

private:
    cEventsData* mRoomScript;
};

// DlgImage([image]): shows the own room's image in the conversation window; no name hides it. A room's
// script only.
class DlgImage : public cEventsData::cBaseOp {
public:
    explicit DlgImage(OperationContext& context);
    bool IsValid() const override { return mDialogSet && !mOwnerRoomName.empty(); }
    void Execute() override;
    std::wstring GetName() const override { return L"DlgImage"; }

private:
    std::wstring mImageName;
    std::wstring mOwnerRoomName;
    GameDialogSet* mDialogSet;
};
