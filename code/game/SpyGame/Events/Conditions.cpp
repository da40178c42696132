// The 34 condition words of the script language. Each class resolves its arguments once, when the script is
// loaded, through the creation context; Check reads only what can change, and Read does so without the
// side effects some Check has. Main thread only.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The current room of the investigation, or null.
CRoomBase* CurrentRoom(const ScriptInvestigation* investigation)
{
    // Asked at each call and not kept, since the current room changes while the loaded conditions
    // stay.
    return investigation ? investigation->GetCurrentRoom() : nullptr;
}

// The current personage's inventory, or null.
CInventory* CurrentInventory(const CPersonagesManager* personages)
{
    // The pointer belongs to the personage of the moment, so callers fetch it for each test and do
    // not store it.
    CPersonage* personage = personages ? personages->GetCurrentPersonage() : nullptr;
    return personage ? &personage->GetInventory() : nullptr;
}

// A missing item matches no name, so callers can pass an empty cursor straight in. Names are
// compared exactly, including case.
bool HasName(const CSpyItem* item, const std::wstring& name) { return item && item->GetName() == name; }

// ---- One item --------------------------------------------------------------------------------------

class cBaseItemCheck : public cEventsData::cBaseCheck {
public:
    // When false, cCheckEvent::Build logs bad parameters and drops the atom, so an unknown item
    // name shows up at load.
    bool IsValid() const override { return mItem != nullptr; }

protected:
    // The first argument is resolved to an item once, while the creation context holds this atom's
    // arguments; Check has no access to the context any more.
    explicit cBaseItemCheck(OperationContext& context) : mItem(context.GetArgItem(0)) {}
    // Not owned: the condition keeps the bare pointer from load on, so the item must live as long
    // as the condition does.
    CSpyItem* mItem;
};

// Defines and registers a one-item condition. Word serves as class name, as reported name and as
// registered word, so the three cannot drift apart. Test is an expression on mItem, evaluated
// after the null test: SPY_ITEM_CONDITION(IsVisible, mItem->IsVisible()) yields a Check returning
// mItem && (mItem->IsVisible()). A comma outside parentheses in Test would split the macro
// argument.
#define SPY_ITEM_CONDITION(Word, Test)                                                                     \
    class Word : public cBaseItemCheck {                                                                   \
    public:                                                                                                \
        explicit Word(OperationContext& context) : cBaseItemCheck(context) {}                              \
        std::wstring GetName() const override { return SPY_SCRIPT_WORD_CONCAT(L, #Word); }                 \
        bool Check() override { return mItem && (Test); }                                                  \
    };                                                                                                     \
    SPY_SCRIPT_CONDITION(Word)

SPY_ITEM_CONDITION(IsVisible, mItem->IsVisible());
// The item offers the opposite question, so the answer is negated here; the macro's null test
// still comes first, so a missing item is not reported as locked.
SPY_ITEM_CONDITION(IsLocked, !mItem->IsUnlocked());
SPY_ITEM_CONDITION(IsMagicStars, mItem->IsMagicStars());
SPY_ITEM_CONDITION(IsQuestItem, mItem->IsQuestItem());
SPY_ITEM_CONDITION(IsISpyItem, mItem->IsISpyItem());
SPY_ITEM_CONDITION(IsAnimPlaying, mItem->IsAnimPlaying());
SPY_ITEM_CONDITION(IsAnimPaused, mItem->IsAnimPaused());
// The steady highlight only; the highlight on hover that "SetHighlight" switches is not read.
SPY_ITEM_CONDITION(IsHighlight, mItem->IsHighlight());

// ---- Subjects --------------------------------------------------------------------------------------

class cBaseSubjCheck : public cEventsData::cBaseCheck {
public:
    // An unknown subject makes the atom invalid at load, as an unknown item does.
    bool IsValid() const override { return mSubject != nullptr; }

protected:
    // The pointer leads to the live record, so later changes of its flag and counter are seen
    // without a new lookup.
    explicit cBaseSubjCheck(OperationContext& context) : mSubject(context.GetSubject()) {}
    SUBJ* mSubject;
};

// Reads the subject's enabled flag, an integer in which any value other than 0 counts as active.
class IsSubjectActive : public cBaseSubjCheck {
public:
    explicit IsSubjectActive(OperationContext& context) : cBaseSubjCheck(context) {}
    std::wstring GetName() const override { return L"IsSubjectActive"; }
    bool Check() override { return mSubject && mSubject->mEnabled != 0; }
};
SPY_SCRIPT_CONDITION(IsSubjectActive);

// Tests the same counter that "GetSubjClickCount" compares, so the word is true from the first
// counted run on: 0 gives false, 1 and above give true.
class IsSubjectSpoken : public cBaseSubjCheck {
public:
    explicit IsSubjectSpoken(OperationContext& context) : cBaseSubjCheck(context) {}
    std::wstring GetName() const override { return L"IsSubjectSpoken"; }
    bool Check() override { return mSubject && mSubject->mCounter > 0; }
};
SPY_SCRIPT_CONDITION(IsSubjectSpoken);

// True for a subject that has been counted or that the script is running at this moment. The
// second test matters while the counter is still 0, where IsSubjectSpoken says false.
class IsSubjSpokenOrCurr : public cEventsData::cBaseCheck {
public:
    explicit IsSubjSpokenOrCurr(OperationContext& context)
        : mSubject(context.GetSubject()), mScript(context.mEventsData)
    {
    }
    // The script is not required: without one the word still works and rests on the counter alone.
    bool IsValid() const override { return mSubject != nullptr; }
    std::wstring GetName() const override { return L"IsSubjSpokenOrCurr"; }
    bool Check() override
    {
        if (!mSubject) return false;
        return mSubject->mCounter > 0 || (mScript && mScript->IsCurrentFunction(mSubject));
    }

private:
    SUBJ* mSubject;
    cEventsData* mScript;
};
SPY_SCRIPT_CONDITION(IsSubjSpokenOrCurr);

// ---- The cursor and the mouse in the current room --------------------------------------------------

class cBaseRoomCheck : public cEventsData::cBaseCheck {
public:
    // Checks that a name was given, not that such an item exists, so a misspelt item name passes
    // the load and simply never matches.
    bool IsValid() const override { return mInvestigation && !mItemName.empty(); }

protected:
    // The item is kept by name, unlike in cBaseItemCheck, because the test concerns whichever room
    // is current when Check runs. A missing argument becomes an empty name, which IsValid refuses.
    explicit cBaseRoomCheck(OperationContext& context)
        : mInvestigation(context.mInvestigation), mItemName(context.GetParam(0, {}))
    {
    }
    ScriptInvestigation* mInvestigation;
    std::wstring mItemName;
};

// Compares the name of the item held in the current room; with no room or nothing held the answer
// is false.
class IsItemOnCursor : public cBaseRoomCheck {
public:
    explicit IsItemOnCursor(OperationContext& context) : cBaseRoomCheck(context) {}
    std::wstring GetName() const override { return L"IsItemOnCursor"; }
    bool Check() override
    {
        CRoomBase* room = CurrentRoom(mInvestigation);
        return room && HasName(room->GetHeldItem(), mItemName);
    }
};
SPY_SCRIPT_CONDITION(IsItemOnCursor);

// The same test as IsItemOnCursor, but for the item lying under the cursor instead of the one it
// carries.
class IsMouseOverItem : public cBaseRoomCheck {
public:
    explicit IsMouseOverItem(OperationContext& context) : cBaseRoomCheck(context) {}
    std::wstring GetName() const override { return L"IsMouseOverItem"; }
    bool Check() override
    {
        CRoomBase* room = CurrentRoom(mInvestigation);
        return room && HasName(room->GetItemUnderCursor(), mItemName);
    }
};
SPY_SCRIPT_CONDITION(IsMouseOverItem);

// Base of the two words without an argument; they need the investigation, from which the current
// room is taken at each Check.
class BaseInvChecker : public cEventsData::cBaseCheck {
public:
    bool IsValid() const override { return mInvestigation != nullptr; }

protected:
    explicit BaseInvChecker(OperationContext& context) : mInvestigation(context.mInvestigation) {}
    ScriptInvestigation* mInvestigation;
};

// Without a current room nothing is on the cursor.
class IsItemOnCursorEmpty : public BaseInvChecker {
public:
    explicit IsItemOnCursorEmpty(OperationContext& context) : BaseInvChecker(context) {}
    std::wstring GetName() const override { return L"IsItemOnCursorEmpty"; }
    bool Check() override
    {
        CRoomBase* room = CurrentRoom(mInvestigation);
        // Not the negation of IsItemOnCursor: while the cursor holds a map, IsItemOnCursor(key)
        // and this word are both false.
        return !room || !room->GetHeldItem();
    }
};
SPY_SCRIPT_CONDITION(IsItemOnCursorEmpty);

// Without a current room nothing is under the cursor.
class IsMouseOverItemEmpty : public BaseInvChecker {
public:
    explicit IsMouseOverItemEmpty(OperationContext& context) : BaseInvChecker(context) {}
    std::wstring GetName() const override { return L"IsMouseOverItemEmpty"; }
    bool Check() override
    {
        CRoomBase* room = CurrentRoom(mInvestigation);
        // Likewise both this word and IsMouseOverItem(key) are false while the cursor is over some
        // other item.
        return !room || !room->GetItemUnderCursor();
    }
};
SPY_SCRIPT_CONDITION(IsMouseOverItemEmpty);

// ---- Options, panel, hint, sound -------------------------------------------------------------------

class IsTipsEnabled : public cEventsData::cBaseCheck {
public:
    explicit IsTipsEnabled(OperationContext&) {}
    // There is no argument to resolve, so nothing can be wrong at load.
    bool IsValid() const override { return true; }
    std::wstring GetName() const override { return L"IsTipsEnabled"; }
    // The profile is asked for at each Check, so a change of profile or of the option takes effect
    // at the next evaluation.
    bool Check() override { return Profile::GetCurrent().IsTipsEnabled(); }
};
SPY_SCRIPT_CONDITION(IsTipsEnabled);

class IsFlashMapButton : public cEventsData::cBaseCheck {
public:
    explicit IsFlashMapButton(OperationContext& context) : mDialogSet(context.mDialogSet) {}
    // Without the dialog set the word could never be answered, so it is refused at load instead of
    // reading false unnoticed.
    bool IsValid() const override { return mDialogSet != nullptr; }
    std::wstring GetName() const override { return L"IsFlashMapButton"; }
    bool Check() override { return mDialogSet && mDialogSet->GetGamePanel().IsFlashForMap(); }

private:
    GameDialogSet* mDialogSet;
};
SPY_SCRIPT_CONDITION(IsFlashMapButton);

// Asks the room that the creation context names as owner, fixed at load, and not the current room
// of the investigation as the cursor words do. Both the room and the item must be found at load.
class IsHintHotSpotUnderItem : public cEventsData::cBaseCheck {
public:
    explicit IsHintHotSpotUnderItem(OperationContext& context)
        : mRoom(context.mOwnerRoom), mItem(context.GetArgItem(0))
    {
    }
    bool IsValid() const override { return mRoom && mItem; }
    std::wstring GetName() const override { return L"IsHintHotSpotUnderItem"; }
    bool Check() override { return mRoom && mItem && mRoom->IsHintRayOn(mItem); }

private:
    CRoomBase* mRoom;
    CSpyItem* mItem;
};
SPY_SCRIPT_CONDITION(IsHintHotSpotUnderItem);

class cBaseSoundCheck : public cEventsData::cBaseCheck {
public:
    bool IsValid() const override { return mSound != nullptr; }

protected:
    // The sound is looked up once from the first argument; Check then asks that same object for
    // its present state.
    explicit cBaseSoundCheck(OperationContext& context) : mSound(context.GetSoundParam(0, false)) {}
    Qorv::aSound* mSound;
};

class IsSoundPlaying : public cBaseSoundCheck {
public:
    explicit IsSoundPlaying(OperationContext& context) : cBaseSoundCheck(context) {}
    std::wstring GetName() const override { return L"IsSoundPlaying"; }
    bool Check() override { return mSound && mSound->IsPlaying(); }
};
SPY_SCRIPT_CONDITION(IsSoundPlaying);

// ---- Tasks -----------------------------------------------------------------------------------------

class CBaseTaslCheck : public cEventsData::cBaseCheck {
public:
    // The task itself is not looked up at load, so a script may name a task that appears later;
    // until then the answer comes from the panel.
    bool IsValid() const override { return !mTaskName.empty() && mDialogSet; }

protected:
    // Keeps the name and the dialog set; the two derived words differ in the question they put to
    // the game panel.
    explicit CBaseTaslCheck(OperationContext& context)
        : mTaskName(context.GetParam(0, {})), mDialogSet(context.mDialogSet)
    {
    }
    std::wstring mTaskName;
    GameDialogSet* mDialogSet;
};

// Asks the game panel, whereas IsRoomTaskExsist asks the task helper about a given room; the two
// words read different sources.
class IsTaskExsist : public CBaseTaslCheck {
public:
    explicit IsTaskExsist(OperationContext& context) : CBaseTaslCheck(context) {}
    std::wstring GetName() const override { return L"IsTaskExsist"; }
    bool Check() override { return mDialogSet && mDialogSet->GetGamePanel().TaskExists(mTaskName); }
};
SPY_SCRIPT_CONDITION(IsTaskExsist);

// Passes the name to the panel at each Check, so a task completed since the load is noticed.
// Without the dialog set the answer is false.
class IsTaskComplete : public CBaseTaslCheck {
public:
    explicit IsTaskComplete(OperationContext& context) : CBaseTaslCheck(context) {}
    std::wstring GetName() const override { return L"IsTaskComplete"; }
    bool Check() override { return mDialogSet && mDialogSet->GetGamePanel().IsTaskComplete(mTaskName); }
};
SPY_SCRIPT_CONDITION(IsTaskComplete);

// Switches the task helper to the room, then asks the word's own test of the helper. Read looks the task
// up in the room's list without switching (a room the helper never selected has no task).
class cBaseRoomNotepadCheck : public cEventsData::cBaseCheck {
public:
    // Both names must be present, because Check switches the helper to the room by name before it
    // looks for the task.
    bool IsValid() const override { return !mTaskName.empty() && !mRoomName.empty(); }
    bool Check() override
    {
        cPersonageMan* helper = cPersonageMan::GetInstance();
        if (!helper) return false;
        // The switch must come before Test, which passes the task name alone and relies on the
        // selected room. It is not undone afterwards, so later users of the helper find this room
        // selected; this is the side effect Read avoids.
        helper->SetRoom(mRoomName);
        return Test(*helper);
    }
    std::optional<bool> Read() override
    {
        const cPersonageMan* helper = cPersonageMan::GetInstance();
        // Without a helper this is a definite false, matching Check, and not an absent value,
        // which would mean that the word has no stable reading.
        return helper && TestTask(helper->PeekRoomTask(mRoomName, mTaskName));
    }

protected:
    // The task comes from the first argument. The room comes from the second, or from the
    // context's room name when that argument is not given.
    explicit cBaseRoomNotepadCheck(OperationContext& context)
        : mTaskName(context.GetParam(0, {})), mRoomName(context.GetParamOrRoomName(1))
    {
    }
    // Test and TestTask must give the same answer for the same task: the first serves evaluation
    // and the second the readings that detect changes. Change both together.
    virtual bool Test(cPersonageMan& helper) = 0;
    // The word's test of the task found (null: none).
    virtual bool TestTask(const CGroupItemsTask* task) const = 0;
    std::wstring mTaskName;
    std::wstring mRoomName;
};

class IsRoomTaskExsist : public cBaseRoomNotepadCheck {
public:
    explicit IsRoomTaskExsist(OperationContext& context) : cBaseRoomNotepadCheck(context) {}
    std::wstring GetName() const override { return L"IsRoomTaskExsist"; }

protected:
    bool Test(cPersonageMan& helper) override { return helper.IsRoomTaskExist(mTaskName); }
    // The lookup has already matched the name, so finding any task is enough.
    bool TestTask(const CGroupItemsTask* task) const override { return task != nullptr; }
};
SPY_SCRIPT_CONDITION(IsRoomTaskExsist);

class IsRoomTaskComplete : public cBaseRoomNotepadCheck {
public:
    explicit IsRoomTaskComplete(OperationContext& context) : cBaseRoomNotepadCheck(context) {}
    std::wstring GetName() const override { return L"IsRoomTaskComplete"; }

protected:
    bool Test(cPersonageMan& helper) override { return helper.IsRoomTaskComplete(mTaskName); }
    // A task that is not found counts as not complete, so the null test comes before the question.
    bool TestTask(const CGroupItemsTask* task) const override { return task && task->IsComplete(); }
};
SPY_SCRIPT_CONDITION(IsRoomTaskComplete);

class IsRoomISpyComplete : public cEventsData::cBaseCheck {
public:
    explicit IsRoomISpyComplete(OperationContext& context) : mRoomName(context.GetParamOrRoomName(0)) {}
    bool IsValid() const override { return !mRoomName.empty(); }
    std::wstring GetName() const override { return L"IsRoomISpyComplete"; }
    bool Check() override
    {
        cPersonageMan* helper = cPersonageMan::GetInstance();
        if (!helper) return false;
        // The room is selected before the personage and the room name are taken from the helper,
        // so both belong to the selection just made. The selection stays in place after the check.
        helper->SetRoom(mRoomName);
        const CPersonage* personage = helper->GetPersonage();
        return personage && personage->IsRoomISpyComplete(helper->GetRoomName(), -1);
    }
    // A room without a record reads as the empty one the selection makes: complete.
    std::optional<bool> Read() override
    {
        const cPersonageMan* helper = cPersonageMan::GetInstance();
        CPersonage* personage = helper ? helper->GetPersonage() : nullptr;
        // No helper and no personage both lead here and give false, the same answer Check gives in
        // these cases.
        if (!personage) return false;
        // The record is looked for first, and the personage is asked about the room only if there
        // is one. The name comes from the condition and not from the helper, whose selected room
        // may be another one, since Read does not switch it.
        return !personage->GetRoomInfos().contains(mRoomName) || personage->IsRoomISpyComplete(mRoomName, -1);
    }

private:
    std::wstring mRoomName;
};
SPY_SCRIPT_CONDITION(IsRoomISpyComplete);

// Goes to the current personage of the manager instead of the task helper, so no room is selected
// and Check leaves nothing switched behind it.
class IsAllRoomTasksComplete : public cEventsData::cBaseCheck {
public:
    explicit IsAllRoomTasksComplete(OperationContext& context)
        : mRoomName(context.GetParamOrRoomName(0)), mPersonages(context.mPersonagesManager)
    {
    }
    bool IsValid() const override { return !mRoomName.empty() && mPersonages; }
    std::wstring GetName() const override { return L"IsAllRoomTasksComplete"; }
    bool Check() override
    {
        // Fetched at each Check, so after a change of personage the answer is about the new one;
        // without a personage it is false.
        const CPersonage* personage = mPersonages ? mPersonages->GetCurrentPersonage() : nullptr;
        return personage && personage->IsAllRoomTasksComplete(mRoomName);
    }

private:
    std::wstring mRoomName;
    CPersonagesManager* mPersonages;
};
SPY_SCRIPT_CONDITION(IsAllRoomTasksComplete);

// ---- Rooms -----------------------------------------------------------------------------------------

class IsRoomCurrent : public cEventsData::cBaseCheck {
public:
    explicit IsRoomCurrent(OperationContext& context)
        : mRoomName(context.GetParam(0, {})), mInvestigation(context.mInvestigation)
    {
    }
    // Asks for the name alone. Without an investigation the atom is still accepted, and Check
    // gives false because CurrentRoom returns null.
    bool IsValid() const override { return !mRoomName.empty(); }
    std::wstring GetName() const override { return L"IsRoomCurrent"; }
    bool Check() override
    {
        const CRoomBase* room = CurrentRoom(mInvestigation);
        // An exact comparison that respects case: "kitchen" does not match a room called
        // "Kitchen".
        return room && room->GetRoomName() == mRoomName;
    }

private:
    std::wstring mRoomName;
    ScriptInvestigation* mInvestigation;
};
SPY_SCRIPT_CONDITION(IsRoomCurrent);

class IsLocationComplete : public cEventsData::cBaseCheck {
public:
    // The room is found at load and kept as a pointer, so it must outlive the condition; an
    // unknown room makes the atom invalid.
    explicit IsLocationComplete(OperationContext& context) : mRoom(context.GetRoomParam(0)) {}
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"IsLocationComplete"; }
    // Any value other than 0 counts as complete. A script that sets 2 makes this word true, while
    // a comparison "locationComplete==1" in that room's script is false.
    bool Check() override { return mRoom && mRoom->GetEvents().LocationComplete() != 0; }

private:
    CRoomBase* mRoom;
};
SPY_SCRIPT_CONDITION(IsLocationComplete);

// Derives a visit from the run counter of the room's "Entry" function, so no separate flag is
// kept. A room whose script has no such function reads as not visited.
class IsLocationVisited : public cEventsData::cBaseCheck {
public:
    explicit IsLocationVisited(OperationContext& context) : mRoom(context.GetRoomParam(0)) {}
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"IsLocationVisited"; }
    bool Check() override
    {
        // Looked up anew at each Check, so the condition holds the room and no pointer into its
        // script.
        const FUNCT* entry = mRoom ? mRoom->GetEvents().FindStandardFunction(L"Entry") : nullptr;
        return entry && entry->mCounter > 0;
    }

private:
    CRoomBase* mRoom;
};
SPY_SCRIPT_CONDITION(IsLocationVisited);

// ---- Widgets ---------------------------------------------------------------------------------------

class IsMouseOverWidget : public cEventsData::cBaseCheck {
public:
    explicit IsMouseOverWidget(OperationContext& context) : mWidgetName(context.GetParam(0, {})) {}
    // The widget need not exist at load, unlike for IsVisibleWidget, because the name is compared
    // with whatever the mouse is over later.
    bool IsValid() const override { return !mWidgetName.empty(); }
    std::wstring GetName() const override { return L"IsMouseOverWidget"; }
    bool Check() override
    {
        const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
        const Qorv::GUI::Widget* over = gui ? gui->GetMouseOverWidget() : nullptr;
        // Looks at the one widget the server reports, not at its parents: with the mouse over a
        // button inside a panel and the button reported, the panel's name does not match.
        return over && over->GetName() == mWidgetName;
    }

private:
    std::wstring mWidgetName;
};
SPY_SCRIPT_CONDITION(IsMouseOverWidget);

// The widget is found once, at load. It is asked only while the tree still holds that very widget under
// its name, so a widget destroyed since the load is never read.
class IsVisibleWidget : public cEventsData::cBaseCheck {
public:
    explicit IsVisibleWidget(OperationContext& context) : mWidgetName(context.GetParam(0, {}))
    {
        // Done in the body, after mWidgetName is set, because Find reads that name.
        mWidget = Find();
    }
    // A widget created after the script was loaded is not picked up: the atom has already been
    // refused.
    bool IsValid() const override { return mWidget != nullptr; }
    std::wstring GetName() const override { return L"IsVisibleWidget"; }
    // The order matters: the pointers are compared before mWidget is followed, so an address that
    // the tree no longer returns is not read. A new widget of the same name at another address
    // gives false.
    bool Check() override { return mWidget && Find() == mWidget && mWidget->IsVisible(false); }

private:
    Qorv::GUI::Widget* Find() const
    {
        const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
        const Qorv::GUI::Widget* root = gui ? gui->GetRoot() : nullptr;
        // An empty name is not searched for, and a missing server or root counts as not found.
        return root && !mWidgetName.empty() ? root->FindChild(mWidgetName, true) : nullptr;
    }

    std::wstring mWidgetName;
    Qorv::GUI::Widget* mWidget = nullptr;
};
SPY_SCRIPT_CONDITION(IsVisibleWidget);

// ---- Item groups -----------------------------------------------------------------------------------

class cBaseGroupCheck : public cEventsData::cBaseCheck {
protected:
    // Takes the group name from the first argument and the room from the second. There is no
    // IsValid here: each derived word states what it needs.
    explicit cBaseGroupCheck(OperationContext& context)
        : mGroupName(context.GetParam(0, {})), mRoom(context.GetRoomParam(1))
    {
    }
    // The room's items whose "Group" value is the name, or null when it has no such group.
    const CSpyItemManager::ItemList* Group() const
    {
        // Looked up at each Check and not stored, so the list is the one the room has at that
        // time.
        return mRoom ? CSpyItemManager::FindItemGroup(mRoom->GetItems().GetGroups(), mGroupName) : nullptr;
    }
    std::wstring mGroupName;
    CRoomBase* mRoom;
};

// A group the room does not have is not visible.
class IsVisibleGroup : public cBaseGroupCheck {
public:
    explicit IsVisibleGroup(OperationContext& context) : cBaseGroupCheck(context) {}
    bool IsValid() const override { return mRoom && !mGroupName.empty(); }
    std::wstring GetName() const override { return L"IsVisibleGroup"; }
    bool Check() override
    {
        const CSpyItemManager::ItemList* group = Group();
        // One hidden item is enough for false: of three items with two visible the answer is
        // false. A null entry counts as hidden, and a group that exists but has no items gives
        // true, since no item contradicts it.
        return group &&
               std::all_of(group->begin(), group->end(), [](const CSpyItem* item) { return item && item->IsVisible(); });
    }
};
SPY_SCRIPT_CONDITION(IsVisibleGroup);

// True when a task of the current personage still needs an item of the group. The group comes from
// the room argument, but the tasks from the personage's current room, and these may be two
// different rooms.
class IsItemGroupInTaskExist : public cBaseGroupCheck {
public:
    explicit IsItemGroupInTaskExist(OperationContext& context)
        : cBaseGroupCheck(context), mPersonages(context.mPersonagesManager)
    {
    }
    bool IsValid() const override { return mRoom && !mGroupName.empty() && mPersonages; }
    std::wstring GetName() const override { return L"IsItemGroupInTaskExist"; }
    bool Check() override
    {
        CPersonage* personage = mPersonages ? mPersonages->GetCurrentPersonage() : nullptr;
        const CSpyItemManager::ItemList* group = Group();
        if (!personage || !group) return false;
        const auto& infos = personage->GetRoomInfos();
        // A search instead of operator[], which would add an empty record for the room and so
        // change the game state from within a test.
        const auto info = infos.find(personage->GetCurrentRoomName());
        if (info == infos.end()) return false;
        // Entries already done are passed over, and the rest are matched by name. With the group
        // cup and plate, and a task whose cup is done and plate is not, the plate gives true; once
        // both are done the search ends in false.
        for (const CGroupItemsTask& task : info->second.roomTasks)
            for (const RoomTaskItem& entry : task.GetItems())
                if (!entry.done && std::any_of(group->begin(), group->end(),
                                               [&entry](const CSpyItem* item) { return HasName(item, entry.name); }))
                    return true;
        return false;
    }

private:
    CPersonagesManager* mPersonages;
};
SPY_SCRIPT_CONDITION(IsItemGroupInTaskExist);

// ---- The inventory ---------------------------------------------------------------------------------

class cBaseInventoryCheck : public cEventsData::cBaseCheck {
public:
    // At least one name is required; otherwise IsInInventory would compare a count of 0 with a
    // size of 0 and be true without asking for anything.
    bool IsValid() const override { return mPersonages && !mNames.empty(); }

protected:
    // Takes all the arguments of the word, not a fixed number, so a script can list as many items
    // as it needs.
    explicit cBaseInventoryCheck(OperationContext& context)
        : mNames(context.GetArgs()), mPersonages(context.mPersonagesManager)
    {
    }
    // How many of the names the current personage's inventory holds; -1 without a current personage.
    int CountHeld() const
    {
        const CInventory* inventory = CurrentInventory(mPersonages);
        // -1 can equal no list size and is not above 0, so both derived words give false without a
        // further test of their own.
        if (!inventory) return -1;
        // Counts names, not items: a name written twice counts twice, and since the size of the
        // list grows with it, IsInInventory(key, key) is still true when the key is held.
        return static_cast<int>(std::count_if(mNames.begin(), mNames.end(), [inventory](const std::wstring& name) {
            return inventory->IsInInventory(name);
        }));
    }
    std::vector<std::wstring> mNames;
    CPersonagesManager* mPersonages;
};

// Requires every name. With key and map listed and just the key held, the count is 1 against a
// size of 2, so the answer is false.
class IsInInventory : public cBaseInventoryCheck {
public:
    explicit IsInInventory(OperationContext& context) : cBaseInventoryCheck(context) {}
    std::wstring GetName() const override { return L"IsInInventory"; }
    bool Check() override { return CountHeld() == static_cast<int>(mNames.size()); }
};
SPY_SCRIPT_CONDITION(IsInInventory);

// One held name is enough: in the same case, key held and map not, the count of 1 is above 0 and
// the answer is true.
class IsInInventoryOneOf : public cBaseInventoryCheck {
public:
    explicit IsInInventoryOneOf(OperationContext& context) : cBaseInventoryCheck(context) {}
    std::wstring GetName() const override { return L"IsInInventoryOneOf"; }
    bool Check() override { return CountHeld() > 0; }
};
SPY_SCRIPT_CONDITION(IsInInventoryOneOf);

} // namespace
