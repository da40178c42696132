// CRoomBase: hint candidate lists, hint presses and rays.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomDialogs.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_random.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace {

// A range test, so it depends on the order of the state constants: whatever lies from
// ITEM_STATE_MAIN to ITEM_STATE_DISABLED counts.
bool IsHintSceneState(const CSpyItem& item)
{
    const std::int32_t state = item.GetState();
    return state >= ITEM_STATE_MAIN && state <= ITEM_STATE_DISABLED;
}

bool IsHintable(const CSpyItem& item) { return item.IsVisible() && item.IsUnlocked() && IsHintSceneState(item); }

// Removes neighbouring repeats only: A, A, B, A becomes A, B, A. A name that remains twice has two
// chances in the random pick of PressHint().
void CollapseRuns(std::vector<std::wstring>& names)
{
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

void EraseFirst(std::vector<std::wstring>& names, const std::wstring& name)
{
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) names.erase(it);
}

} // namespace

// An entry is either "item", valid for everyone, or "personage:item", split at the first colon.
// itemName is filled even when the result is false, so callers must check the result first.
bool CRoomBase::IsHintEntryForPersonage(const std::wstring& entry, std::wstring& itemName) const
{
    const std::size_t colon = entry.find(L':');
    if (colon == std::wstring::npos) {
        itemName = entry;
        return true;
    }
    itemName = entry.substr(colon + 1);
    return mCurrentPersonage && entry.substr(0, colon) == mCurrentPersonage->GetName();
}

// Rebuilds both lists from nothing. PressHint() turns to the second list once the first has no
// unshown names, so the choice of list sets the priority.
void CRoomBase::GenItemsListForHints()
{
    mFirstHintList.clear();
    mSecondHintList.clear();
    // Returning after the clearing leaves no candidates while room hints are off.
    if (!mRoomHintsEnabled) return;
    if (!mCurrentPersonage) {
        Qorv::Log::LogError(L"CRoomBase::GenItemsListForHints(). Current personage not define!");
        return;
    }
    const RoomHintSettings& hints = mHintSettings;
    AddTaskItemsForHints(mCurrentPersonage->GetRoomInfo(mRoomName).roomTasks, hints.roomTaskQuestItems,
                         hints.roomTaskUseItems, hints.roomTaskClickItems);
    AddTaskItemsForHints(mCurrentPersonage->GetInvTaskList(), hints.invTaskQuestItems, hints.invTaskUseItems,
                         hints.invTaskClickItems);

    for (CSpyItem* item : mItems.GetItems()) {
        if (!IsHintable(*item)) continue;
        // A room zoom that is NaN gives no width: the item is not hinted.
        const float shownWidth = mZoom.x == 0.0f ? 0.0f : item->GetWidth() / mZoom.x + 0.5f;
        // Tests the item's width with the room zoom taken out, rounded to a whole number: 0.4
        // gives 0 and is skipped, 0.5 gives 1 and passes. A zoom of zero rules out every item
        // here.
        if (Qorv::Math::SaturatingCast<std::int16_t>(shownWidth) == 0)
            continue;
        const ItemKey key(item->GetName(), mRoomName);
        // A reaction puts the item in the first list. Failing that, it may enter the second if it
        // has no recorded actions and can be used on oneself.
        if (hints.questItems && mCurrentPersonage->HasItemReaction(key))
            mFirstHintList.push_back(item->GetName());
        else if (hints.clickUseItems && mCurrentPersonage->GetItemActionCount(key) == 0 &&
                 mCurrentPersonage->IsUseToOneself(key))
            mSecondHintList.push_back(item->GetName());
    }

    // These entries skip the IsHintable() test: the item must exist, be known to the personage and
    // have a touch count of zero.
    for (const std::wstring& entry : hints.oneClickItems) {
        std::wstring name;
        if (!IsHintEntryForPersonage(entry, name) || !mItems.ItemExists(name)) continue;
        const ItemKey key(name, mRoomName);
        if (mCurrentPersonage->HasItemInfo(key) && mCurrentPersonage->GetItemTouchCount(key) == 0)
            mSecondHintList.push_back(name);
    }

    for (const std::wstring& name : mExtHintItems) {
        const CSpyItem* item = mItems.ItemExists(name) ? mItems.GetItemConst(name, false) : nullptr;
        if (item && IsHintable(*item)) mFirstHintList.push_back(name);
    }

    // Runs are collapsed before the exclusions because EraseFirst() removes a single occurrence
    // per list.
    CollapseRuns(mFirstHintList);
    CollapseRuns(mSecondHintList);
    for (const std::wstring& entry : hints.excludeItems) {
        std::wstring name;
        if (!IsHintEntryForPersonage(entry, name)) continue;
        EraseFirst(mFirstHintList, name);
        EraseFirst(mSecondHintList, name);
    }

    // Items with magic stars are hinted even when excluded.
    for (CSpyItem* item : mItems.GetItems())
        if (item->IsVisible() && item->IsUnlocked() && item->IsMagicStars()) mSecondHintList.push_back(item->GetName());
}

void CRoomBase::AddTaskItemsForHints(const std::vector<CGroupItemsTask>& tasks, bool quest, bool use, bool click)
{
    // With all three switches off no entry could be added, so the tasks are not walked.
    if (!quest && !use && !click) return;
    for (const CGroupItemsTask& task : tasks) {
        // A task counts when it is open, its working replace flag is set and it has items.
        if (task.GetOpenCount() <= 0 || !task.GetWorkingReplaceFlag() || task.GetItems().empty()) continue;
        // The kind belongs to the task, so all its entries go to the same list: picks to the
        // first, clicks and uses to the second.
        const std::int32_t kind = task.GetFindItem().type;
        for (const RoomTaskItem& entry : task.GetItems()) {
            if (entry.done || !mItems.ItemExists(entry.name)) continue;
            const CSpyItem* item = mItems.GetItemConst(entry.name, false);
            if (!item || !item->GetStateObject(ITEM_STATE_MAIN) || !item->IsVisible() || !item->IsUnlocked()) continue;
            if (kind == TASK_PICK && quest)
                mFirstHintList.push_back(entry.name);
            else if ((kind == TASK_CLICK && click) || (kind == TASK_USE && use))
                mSecondHintList.push_back(entry.name);
        }
    }
}

// A given name is hinted directly. An empty name picks at random among candidates not yet recorded
// as shown.
void CRoomBase::PressHint(const std::wstring& itemName, bool record, bool fireScript)
{
    if (!itemName.empty()) {
        ShowHintForItem(itemName, record);
        return;
    }
    // At most two rounds: the second starts a fresh cycle when every candidate was shown.
    for (int round = 0; round < 2; ++round) {
        // With no candidates the press goes to the script, if allowed, and no ray starts.
        if (mFirstHintList.empty() && mSecondHintList.empty()) {
            if (fireScript) mEvents->PressHint();
            return;
        }
        std::vector<const std::wstring*> unhinted;
        for (const std::vector<std::wstring>* list : {&mFirstHintList, &mSecondHintList}) {
            for (const std::wstring& name : *list)
                if (!mHintedNames.contains(name)) unhinted.push_back(&name);
            // Stops at the first list that still has unshown names.
            if (!unhinted.empty()) break;
        }
        if (!unhinted.empty()) {
            const std::size_t index = static_cast<std::size_t>(Qorv::Rand()) % unhinted.size();
            ShowHintForItem(*unhinted[index], record);
            return;
        }
        // Every candidate was shown, so the record is emptied and the next round must find one.
        // Recording is forced on so that the new cycle remembers its first pick.
        mHintedNames.clear();
        record = fireScript = true;
    }
}

bool CRoomBase::CanShowHint() const { return mHintRays.empty() && HasHintTargets(); }

void CRoomBase::ShowHintForItem(const std::wstring& itemName, bool record)
{
    // This test and the null test below come before UseHint(), so a hint that cannot be shown is
    // not used up.
    if (mRoomState != RoomState::Active) return;
    CSpyItem* item = mItems.GetItemConst(itemName, true);
    if (!item) return;
    if (RoomDialogs* dialogs = GetDialogs()) dialogs->UseHint();
    if (record) mHintedNames.insert(itemName);
    mHintRays.emplace_back();
    mHintRays.back().Start(item, mScreenRect);
    if (Qorv::aSound* sound = GetSound(L"show_hint")) sound->Play(false, false);
    mEvents->OnShowHint();
}

void CRoomBase::StopHintForItem(CSpyItem* item)
{
    if (!QORV_ASSERT(item)) return;
    const auto it = std::find_if(mHintRays.begin(), mHintRays.end(),
                                 [item](const CHintRay& ray) { return ray.GetItem() == item; });
    if (it == mHintRays.end()) return;
    // Stop() has to come before the erase, which destroys the ray.
    it->Stop();
    mHintRays.erase(it);
}

bool CRoomBase::HasHintTargets() const { return !mFirstHintList.empty() || !mSecondHintList.empty(); }

// The button needs a target, its enable flag and no ray in progress. Unlike CanShowHint(), a
// script's own hint counts as a target here, so the button can work with both lists empty.
bool CRoomBase::IsHintButtonBlocked() const
{
    const bool hasTarget = HasHintTargets() || mEvents->HasPressHint();
    return !(hasTarget && mHintButtonEnabled && mHintRays.empty());
}

// Repeats are not filtered, and DelExtItemForShowHint() removes one entry per call, so additions
// and removals must be paired. GenItemsListForHints() has to run before the change reaches the
// candidates.
void CRoomBase::AddExtItemForShowHint(const std::wstring& itemName) { mExtHintItems.push_back(itemName); }

void CRoomBase::DelExtItemForShowHint(const std::wstring& itemName)
{
    const auto it = std::find(mExtHintItems.begin(), mExtHintItems.end(), itemName);
    if (it == mExtHintItems.end()) {
        Qorv::Log::LogError(L"Cann't Find Ext Item For Hint! \"" + itemName + L"\"");
        return;
    }
    mExtHintItems.erase(it);
}

bool CRoomBase::IsHintRayOn(const CSpyItem* item) const
{
    // Asks the newest ray alone; the test for an empty list must come first because back() needs
    // an element.
    return !mHintRays.empty() && mHintRays.back().IsPointCoveredBy(item);
}
