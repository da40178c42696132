/*
 * Starts comics, videos, messages, music, sounds and speech for the script, and changes dialogue
 * pictures, video groups and subjects. Constructors read the context once and keep pointers they
 * do not own; Execute or Perform later uses those pointers without testing them, so a command may
 * run only if its IsValid held. The skip stoppers have an empty Execute and do their work from
 * Update, which calls Perform. Each SPY_SCRIPT_COMMAND line registers the class above it under its
 * script word.
 */
#include "game/SpyGame/Events/MediaCommands.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_text_utils.h"

// ---- Skip stoppers ---------------------------------------------------------------------------------

cBaseSkipStopper::cBaseSkipStopper(OperationContext& context)
    : mInvestigation(context.mInvestigation), mDialogSet(context.mDialogSet)
{
}

// Returns true to be called again in the next frame and false once Perform has run.
bool cBaseSkipStopper::Update(float)
{
    // With the conversation window open the flag flips: the first call makes it true and waits,
    // the second makes it false and performs, even if the window is still open. With the window
    // closed it performs at once. Both ways leave the flag false, so the next run of the same
    // command starts afresh.
    mWaiting = mDialogSet->GetConversation().IsOpen() ? !mWaiting : false;
    if (mWaiting) return true;
    Perform();
    return false;
}

PlayComics::PlayComics(OperationContext& context) : cBaseSkipStopper(context), mName(context.GetParam(0, {})) {}

void PlayComics::Perform() { mInvestigation->PlayComics(mName); }

SPY_SCRIPT_COMMAND(PlayComics);

PlayVideo::PlayVideo(OperationContext& context)
    : cBaseSkipStopper(context), mName(context.GetParam(0, {})), mFlag(context.GetArgBool(1, false))
{
}

void PlayVideo::Perform() { mInvestigation->PlayVideo(mName, mFlag); }

SPY_SCRIPT_COMMAND(PlayVideo);

// The defaults apply only to missing arguments. One that is present but empty reaches ToFloat as
// empty text and gives 0, not 0.25 or 5.
GlobalMessageShow::GlobalMessageShow(OperationContext& context)
    : cBaseSkipStopper(context), mFadeOutTime(Qorv::Text::ToFloat(context.GetParam(3, L"0.25"))),
      mDisplayTime(Qorv::Text::ToFloat(context.GetParam(2, L"5"))),
      mFadeInTime(Qorv::Text::ToFloat(context.GetParam(1, L"0.25")))
{
    // The constructor runs before IsValid can refuse the line, so the investigation is tested
    // here. The text is looked up at load, and Perform shows this stored copy.
    if (mInvestigation) mText = Qorv::GetStringResourceText(context.GetParam(0, {}), mInvestigation->GetName());
}

// The times go in playing order, the reverse of the order in which the members are declared.
void GlobalMessageShow::Perform() { mInvestigation->ShowGlobalMessage(mFadeInTime, mDisplayTime, mFadeOutTime, mText); }

SPY_SCRIPT_COMMAND(GlobalMessageShow);

// ---- Music and sounds ------------------------------------------------------------------------------

PlayMusic::PlayMusic(OperationContext& context)
    : mName(context.GetParam(0, {})), mLoop(context.GetArgBool(1, true)), mInvestigation(context.mInvestigation)
{
}

// 1.0f is the full volume and 0.5f the centre position.
void PlayMusic::Execute() { mInvestigation->PlayMusic(mName, mLoop, 1.0f, 0.5f); }

SPY_SCRIPT_COMMAND(PlayMusic);

StopMusic::StopMusic(OperationContext& context) : mInvestigation(context.mInvestigation) {}

void StopMusic::Execute() { mInvestigation->StopMusic(); }

SPY_SCRIPT_COMMAND(StopMusic);

// The name is required: a missing or empty one gives null, which makes IsValid false. The sound is
// not owned and has to outlive the command.
cBaseSoundOp::cBaseSoundOp(OperationContext& context) : mSound(context.GetSoundParam(0, true)) {}

void PlaySound::Execute() { mSound->Play(false, false); }

void StopSound::Execute() { mSound->Stop(); }

SPY_SCRIPT_COMMAND(PlaySound);
SPY_SCRIPT_COMMAND(StopSound);

// ---- Speech and the conversation window's picture --------------------------------------------------

Speech::Speech(OperationContext& context)
    : mDialogSet(context.mDialogSet), mInvestigation(context.mInvestigation),
      mOwnerName(context.mOwnerRoom ? context.mOwnerRoom->GetRoomName()
                                    : (context.mInvestigation ? context.mInvestigation->GetName() : std::wstring())),
      mText(context.GetParam(0, {})), mPosition(context.GetArgInt(1, CPersSpeechManager::kDefaultY))
{
}

void Speech::Execute()
{
    // Works on a copy, so mPosition stays negative and the same command can run later outside a
    // close-up with its original value.
    int position = mPosition;
    // A filled room stack means a close-up is open. There -1 becomes kCloseUpY while 120 stays
    // 120; outside a close-up -1 is passed on as it is.
    if (position < 0 && !mInvestigation->GetRoomStack().empty()) position = CPersSpeechManager::kCloseUpY;
    mDialogSet->GetSpeechManager().AddSpeech(mText, mOwnerName, position);
}

SPY_SCRIPT_COMMAND(Speech);

DlgImage::DlgImage(OperationContext& context)
    : mImageName(context.GetParam(0, {})),
      mOwnerRoomName(context.mOwnerRoom ? context.mOwnerRoom->GetRoomName() : std::wstring()),
      mDialogSet(context.mDialogSet)
{
}

void DlgImage::Execute()
{
    CDialogEventsAndSpeakPers& conversation = mDialogSet->GetConversation();
    // DlgImage without an argument stores an empty name, which is the request to hide the picture.
    if (mImageName.empty())
        conversation.HideDialogImage();
    else
        conversation.ShowDialogImage(mImageName, mOwnerRoomName);
}

SPY_SCRIPT_COMMAND(DlgImage);

// ---- Video groups ----------------------------------------------------------------------------------

SetVisibleVideoGroup::SetVisibleVideoGroup(OperationContext& context)
    : mRoom(context.GetRoomParam(2)),
      mItem(context.HasArg(3) && context.mOwnerRoom ? context.mOwnerRoom->GetItem(context.GetParam(3, {})) : nullptr),
      mItemWithoutRoom(context.HasArg(3) && !context.mOwnerRoom), mEventText(context.GetParam(4, {})),
      mGroupName(context.GetParam(0, {})), mVisible(context.GetArgBool(1, true))
{
}

// mItem is null when the line names no item, and IsValid lets that through. The item comes from
// the script's own room even when argument 2 names another room.
void SetVisibleVideoGroup::Execute() { mRoom->SetVisibleVideoGroup(mGroupName, mVisible, mItem, mEventText); }

SPY_SCRIPT_COMMAND(SetVisibleVideoGroup);

// ---- Dialogue subjects -----------------------------------------------------------------------------

cBaseSubjOp::cBaseSubjOp(OperationContext& context)
    : mSubject(context.GetSubject()), mRoomScript(nullptr), mItemName(context.GetPersonage(1))
{
    // Subject, item and room are read from arguments 0, 1 and 2, the same places GetSubject and
    // GetPersonage use, so the three results belong together. Without a room mRoomScript stays
    // null: ResetSubject can still run, while the enable and disable commands refuse the line.
    if (CRoomBase* room = context.GetRoomParam(2)) mRoomScript = &room->GetEvents();
}

// Writes to the record inside the item block, so other commands that hold the same subject see the
// reset.
void ResetSubject::Execute() { mSubject->SetCounter(0); }

void EnableSubject::Execute() { mRoomScript->SetSubjectEnabled(mSubject, mItemName, true); }

void DisableSubject::Execute() { mRoomScript->SetSubjectEnabled(mSubject, mItemName, false); }

SPY_SCRIPT_COMMAND(ResetSubject);
SPY_SCRIPT_COMMAND(EnableSubject);
SPY_SCRIPT_COMMAND(DisableSubject);

ResetNeedShowSubjDialog::ResetNeedShowSubjDialog(OperationContext& context) : mRoomScript(nullptr)
{
    if (CRoomBase* room = context.GetRoomParam(0)) mRoomScript = &room->GetEvents();
}

void ResetNeedShowSubjDialog::Execute() { mRoomScript->SetClickFlag(false); }

SPY_SCRIPT_COMMAND(ResetNeedShowSubjDialog);
