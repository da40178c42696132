// The item animation commands of the script language: timed moves, colour changes and turns of scene
// items, a typewriter text, a group moved and tinted as one, the pick flight of an item, the room's own
// animation lists, the wrong-action sign, and the waits for item and room animations. The timed ones and
// the waits are waiting commands; their elapsed time lives in the command, which runs again from its start
// after it ends (a run dropped in the middle leaves it where it was). Their work is in Update, so in
// fast-forward, which passes waits without Update, they leave their items as they are. Arguments are
// resolved once, at load. Main thread only.
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Items/Objects/SpyObjEdit.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_play_progress.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The room named by the item's own room name, or null.
CRoomBase* RoomOfItem(const OperationContext& context, const CSpyItem* item)
{
    if (!item || !context.mRoomsManager) return nullptr;
    return context.mRoomsManager->GetRoom(item->GetRoomName());
}

// A time or delay of the script, in seconds: a non-finite one is 0 (at once) and none is longer than an
// hour, since the float clock stops growing by a frame's dt after a few days and would never reach it.
float ScriptSeconds(float seconds)
{
    return std::min(Qorv::Math::FiniteOr(seconds, 0.0f), 3600.0f);
}

std::uint32_t GetArgColor(const OperationContext& context, std::size_t index)
{
    return static_cast<std::uint32_t>(Qorv::Text::HexStringToULong(context.GetParam(index, L"0")));
}

// ---- Timed animations ------------------------------------------------------------------------------

// A value animated from its start to its end over a time: the first Update applies the start (t 0), the
// Update after the time has passed applies the end and ends the wait; a time of 0, or one that is not a
// number, applies the end at once.
class cBaseTimedAnim : public cEventsData::cBaseWaitOp {
public:
    bool IsValid() const override { return mItem != nullptr; }
    bool Update(float dt) override
    {
        if (!(mElapsed < mTime)) {
            Apply(1.0f);
            mElapsed = 0.0f;
            return false;
        }
        Apply(mElapsed / mTime);
        mElapsed += dt;
        return true;
    }

protected:
    cBaseTimedAnim(CSpyItem* item, float time) : mItem(item), mTime(ScriptSeconds(time)) {}
    virtual void Apply(float t) = 0;

    CSpyItem* mItem;
    float mTime;
    float mElapsed = 0.0f;
};

// AnimateMoveItem(x0, y0, x1, y1, time, item[, room]): room coordinates; linked items do not follow.
class AnimateMoveItem : public cBaseTimedAnim {
public:
    explicit AnimateMoveItem(OperationContext& context)
        : cBaseTimedAnim(context.GetArgItem(5), context.GetArgFloat(4, 0.0f)),
          mFrom(context.GetArgFloat(0, 0.0f), context.GetArgFloat(1, 0.0f)),
          mTo(context.GetArgFloat(2, 0.0f), context.GetArgFloat(3, 0.0f))
    {
    }
    std::wstring GetName() const override { return L"AnimateMoveItem"; }

protected:
    void Apply(float t) override
    {
        const CSpyItem::ScrAdapterPtr adapter = mItem->GetScrAdapter();
        if (!adapter) return;
        const Qorv::aVector2 point = t >= 1.0f ? mTo : mFrom + (mTo - mFrom) * t;
        mItem->SetPos(adapter->GetBase() + adapter->GetScale() * point, false);
    }

private:
    Qorv::aVector2 mFrom;
    Qorv::aVector2 mTo;
};
SPY_SCRIPT_COMMAND(AnimateMoveItem);

// AnimateChangeItemColor(from, to, time, item[, room]): packed ARGB colours; linked items take them too.
class AnimateChangeItemColor : public cBaseTimedAnim {
public:
    explicit AnimateChangeItemColor(OperationContext& context)
        : cBaseTimedAnim(context.GetArgItem(3), context.GetArgFloat(2, 0.0f)), mFrom(GetArgColor(context, 0)),
          mTo(GetArgColor(context, 1))
    {
    }
    std::wstring GetName() const override { return L"AnimateChangeItemColor"; }

protected:
    void Apply(float t) override { mItem->SetColor(t >= 1.0f ? mTo : LerpColor(mFrom, mTo, t), true); }

private:
    std::uint32_t mFrom;
    std::uint32_t mTo;
};
SPY_SCRIPT_COMMAND(AnimateChangeItemColor);

// AnimateRotateItem(from, to, time, item[, room]): angles in radians; linked items do not turn.
class AnimateRotateItem : public cBaseTimedAnim {
public:
    explicit AnimateRotateItem(OperationContext& context)
        : cBaseTimedAnim(context.GetArgItem(3), context.GetArgFloat(2, 0.0f)), mFrom(context.GetArgFloat(0, 0.0f)),
          mTo(context.GetArgFloat(1, 0.0f))
    {
    }
    std::wstring GetName() const override { return L"AnimateRotateItem"; }

protected:
    void Apply(float t) override { mItem->SetAngle(t >= 1.0f ? mTo : mFrom + t * (mTo - mFrom), false); }

private:
    float mFrom;
    float mTo;
};
SPY_SCRIPT_COMMAND(AnimateRotateItem);

// ---- Typewriter text -------------------------------------------------------------------------------

// AnimateEnterText(min delay, max delay, sound, text key, item[, room]): the text of the item's room shown
// one character at a time, each after a random delay and with the sound (an edit object's caret after the
// last one shown); then the whole text, and done.
class AnimateEnterText : public cEventsData::cBaseWaitOp {
public:
    explicit AnimateEnterText(OperationContext& context)
        : mItem(context.GetArgItem(4)), mSound(context.GetSoundParam(2, true)),
          mMinDelay(ScriptSeconds(context.GetArgFloat(0, 1.0f))), mMaxDelay(ScriptSeconds(context.GetArgFloat(1, 1.0f)))
    {
        if (mItem && context.mResManager)
            mText = context.mResManager->GetStringText(context.GetParam(3, {}), mItem->GetRoomName(), false);
    }
    bool IsValid() const override { return mItem && mSound; }
    std::wstring GetName() const override { return L"AnimateEnterText"; }
    bool Update(float dt) override
    {
        if (mShown >= mText.size()) {
            mItem->SetText(mText);
            mShown = 0;
            mElapsed = 0.0f;
            return false;
        }
        if ((mShown != 0 || mElapsed != 0.0f) && mElapsed < mDelay) {
            mElapsed += dt;
            return true;
        }
        mDelay = RandomFloat(mMinDelay, mMaxDelay);
        ++mShown;
        mElapsed = 0.0f;
        mItem->SetText(mText.substr(0, mShown));
        if (CSpyObjEdit* edit = mItem->GetEditObject(ITEM_STATE_MAIN)) edit->SetCaret(mShown);
        if (mSound) mSound->Play(false, false);
        mElapsed += dt;
        return true;
    }

private:
    CSpyItem* mItem;
    Qorv::aSound* mSound;
    float mMinDelay;
    float mMaxDelay;
    std::wstring mText;
    std::size_t mShown = 0;
    float mElapsed = 0.0f;
    float mDelay = 0.0f;
};
SPY_SCRIPT_COMMAND(AnimateEnterText);

// ---- A group moved and tinted as one ---------------------------------------------------------------

// AnimateItemsByPosAndColor(x, y, from, to, time, item, ...): the first item travels to (x, y) relative to
// the room's position (not zoomed), the others keep their offsets from it; all take one colour. The
// start positions are taken on the first Update of each run.
class AnimateItemsByPosAndColor : public cEventsData::cBaseWaitOp {
public:
    explicit AnimateItemsByPosAndColor(OperationContext& context)
        : mRoom(context.mOwnerRoom), mTarget(context.GetArgFloat(0, 0.0f), context.GetArgFloat(1, 0.0f)),
          mFrom(GetArgColor(context, 2)), mTo(GetArgColor(context, 3)),
          mTime(ScriptSeconds(context.GetArgFloat(4, 0.0f)))
    {
        GetItemsList(context);
    }
    bool IsValid() const override { return mRoom && !mItems.empty() && mAllFound; }
    std::wstring GetName() const override { return L"AnimateItemsByPosAndColor"; }

    bool Update(float dt) override
    {
        if (!(mElapsed < mTime)) { // a time that is not a number ends at once, as 0 does
            Finish();
            return false;
        }
        if (mElapsed == 0.0f) {
            TakeStart();
            mElapsed += dt;
            return true;
        }
        const float t = mElapsed / mTime;
        const Qorv::aVector2 d = Offset();
        const std::uint32_t colour = LerpColor(mFrom, mTo, t);
        for (std::size_t i = 0; i < mItems.size(); ++i) {
            mItems[i]->SetPos(mStart[i] + d * t, true);
            mItems[i]->SetColor(colour, true);
        }
        mElapsed += dt;
        return true;
    }

private:
    // The end of a run: the group at its target in the end colour. A time of 0 ends on the first Update,
    // before any start was taken: the current positions are the start then.
    void Finish()
    {
        if (mStart.size() != mItems.size()) TakeStart();
        mElapsed = 0.0f;
        const Qorv::aVector2 d = Offset();
        for (std::size_t i = 0; i < mItems.size(); ++i) {
            mItems[i]->SetPos(mStart[i] + d, true);
            mItems[i]->SetColor(mTo, true);
        }
    }

    void GetItemsList(const OperationContext& context)
    {
        const OperationContext::Args& args = context.GetArgs();
        if (!mRoom || !context.mRoomsManager || args.size() < 6) {
            Qorv::Log::LogError(context.GetScriptName() + L". Error in GetItemsList");
            return;
        }
        for (std::size_t i = 5; i < args.size(); ++i) {
            CSpyItem* item = context.mRoomsManager->GetItem(mRoom->GetRoomName(), args[i]);
            if (item)
                mItems.push_back(item);
            else
                mAllFound = false;
        }
    }
    void TakeStart()
    {
        mStart.clear();
        for (const CSpyItem* item : mItems) mStart.push_back(item->GetPos());
    }
    Qorv::aVector2 Offset() const { return mTarget + mRoom->GetPosition() - mStart.front(); }

    CRoomBase* mRoom;
    Qorv::aVector2 mTarget;
    std::uint32_t mFrom;
    std::uint32_t mTo;
    float mTime;
    float mElapsed = 0.0f;
    std::vector<CSpyItem*> mItems;
    std::vector<Qorv::aVector2> mStart;
    bool mAllFound = true;
};
SPY_SCRIPT_COMMAND(AnimateItemsByPosAndColor);

// ---- Pick flights and the room's animation lists ---------------------------------------------------

// StartPickAnim(item[, room]): the pick sound and the flight to the inventory strip, unless the item is
// in the current personage's inventory or already flying.
class StartPickAnim : public cEventsData::cBaseOp {
public:
    explicit StartPickAnim(OperationContext& context)
        : mItem(context.GetArgItem(0)), mRoomsManager(context.mRoomsManager),
          mPersonagesManager(context.mPersonagesManager)
    {
    }
    bool IsValid() const override { return mItem != nullptr; }
    std::wstring GetName() const override { return L"StartPickAnim"; }
    void Execute() override
    {
        CRoomBase* room = mRoomsManager ? mRoomsManager->GetRoom(mItem->GetRoomName()) : nullptr;
        if (!room) return;
        CPersonage* personage = mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
        if (personage && personage->GetInventory().IsInInventory(mItem->GetName())) return;
        if (room->IsItemFlying(mItem)) return;
        room->PlayPickSound(mItem, true);
        room->StartItemFlight(mItem, 1, 0.0f);
    }

private:
    CSpyItem* mItem;
    CRoomsManager* mRoomsManager;
    CPersonagesManager* mPersonagesManager;
};
SPY_SCRIPT_COMMAND(StartPickAnim);

// An item and the room its own room name names.
class cBaseItemRoomOp : public cEventsData::cBaseOp {
public:
    bool IsValid() const override { return mItem && mRoom; }

protected:
    explicit cBaseItemRoomOp(OperationContext& context)
        : mItem(context.GetArgItem(0)), mRoom(RoomOfItem(context, mItem))
    {
    }
    CSpyItem* mItem;
    CRoomBase* mRoom;
};

// AddItemToPickIspyAnimList(item[, room]): the pick sound and flight, without the tests of StartPickAnim;
// the room's flight decides by the item's kind where it goes.
class AddItemToPickIspyAnimList : public cBaseItemRoomOp {
public:
    explicit AddItemToPickIspyAnimList(OperationContext& context) : cBaseItemRoomOp(context) {}
    std::wstring GetName() const override { return L"AddItemToPickIspyAnimList"; }
    void Execute() override
    {
        mRoom->PlayPickSound(mItem, true);
        mRoom->StartItemFlight(mItem, 1, 0.0f);
    }
};
SPY_SCRIPT_COMMAND(AddItemToPickIspyAnimList);

// AddAutoHideAnim(item[, room]): the room hides the item once it is shown and its animation has ended.
class AddAutoHideAnim : public cBaseItemRoomOp {
public:
    explicit AddAutoHideAnim(OperationContext& context) : cBaseItemRoomOp(context) {}
    std::wstring GetName() const override { return L"AddAutoHideAnim"; }
    void Execute() override { mRoom->AddAnimatedItem(mItem); }
};
SPY_SCRIPT_COMMAND(AddAutoHideAnim);

// AddErrorActionAnim([x[, y]]): the wrong-use sound when an item is held, and the wrong-action sign at
// (x, y), or at the mouse when both are left out.
class AddErrorActionAnim : public cEventsData::cBaseOp {
public:
    static constexpr std::int32_t kAtMouse = -2048;

    explicit AddErrorActionAnim(OperationContext& context)
        : mRoom(context.mOwnerRoom), mResManager(context.mResManager), mX(context.GetArgInt(0, kAtMouse)),
          mY(context.GetArgInt(1, kAtMouse))
    {
    }
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"AddErrorActionAnim"; }
    void Execute() override
    {
        if (const CSpyItem* held = mRoom->GetHeldItem()) PlayWrongUseSound(*held);
        std::int32_t x = mX;
        std::int32_t y = mY;
        if (x == kAtMouse && y == kAtMouse) MousePosition(x, y);
        mRoom->AddClickMarker(x, y);
    }

private:
    void PlayWrongUseSound(const CSpyItem& held) const
    {
        Qorv::aSound* sound = held.GetSoundOnBadApplyItem();
        if (!sound && mResManager)
            sound = dynamic_cast<Qorv::aSound*>(
                mResManager->GetResource(L"inventory_item_use_wrong", L"", Qorv::ResKind::Sound, false));
        if (sound) sound->Play(false, false);
    }
    static void MousePosition(std::int32_t& x, std::int32_t& y)
    {
        const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
        if (const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr) input->GetMousePos(x, y);
    }

    CRoomBase* mRoom;
    Qorv::aResManager* mResManager;
    std::int32_t mX;
    std::int32_t mY;
};
SPY_SCRIPT_COMMAND(AddErrorActionAnim);

// ---- Waits -----------------------------------------------------------------------------------------

// WaitAnimEnd(item[, room]): while the item's animation plays; one that plays again by itself only to the
// end of the run it is in, and one that cannot come to an end (hidden, held, in a room not being played) not
// at all.
class WaitAnimEnd : public cEventsData::cBaseWaitOp {
public:
    explicit WaitAnimEnd(OperationContext& context) : mItem(context.GetArgItem(0)) {}
    bool IsValid() const override { return mItem != nullptr; }
    std::wstring GetName() const override { return L"WaitAnimEnd"; }
    void Begin() override { mWait.Cancel(); }
    bool Update(float dt) override { return mWait.IsWaiting(mItem->GetAnimProgress(), dt); }

private:
    CSpyItem* mItem;
    Qorv::aPlayEndWait mWait;
};
SPY_SCRIPT_COMMAND(WaitAnimEnd);

// WaitAnimPeekItem(): while the script's room completes its task list with a collected item, or any of
// its item flights runs or waits to start.
class WaitAnimPeekItem : public cEventsData::cBaseWaitOp {
public:
    explicit WaitAnimPeekItem(OperationContext& context) : mRoom(context.mOwnerRoom) {}
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"WaitAnimPeekItem"; }
    bool Update(float) override
    {
        return mRoom->GetState() == RoomState::ItemThought || !mRoom->GetItemFlights().IsIdle();
    }

private:
    CRoomBase* mRoom;
};
SPY_SCRIPT_COMMAND(WaitAnimPeekItem);

// WaitRooomAnimEnd() (the data word has three o's): while a room transition runs.
class WaitRooomAnimEnd : public cEventsData::cBaseWaitOp {
public:
    explicit WaitRooomAnimEnd(OperationContext& context) : mInvestigation(context.mInvestigation) {}
    bool IsValid() const override { return mInvestigation != nullptr; }
    std::wstring GetName() const override { return L"WaitRooomAnimEnd"; }
    bool Update(float) override
    {
        const RoomShowAnimationSet* transitions = mInvestigation->GetRoomTransitions();
        return transitions && transitions->GetCurrent() != nullptr;
    }

private:
    ScriptInvestigation* mInvestigation;
};
SPY_SCRIPT_COMMAND(WaitRooomAnimEnd);

} // namespace
