// CPersonage: how scene items react to the personage (collect, use on itself, use of a held item), and the
// change entries that rewrite the current reaction texts of items and rooms.
#include "game/SpyGame/Personages/Personage.h"

#include "qorv/log/a_log.h"

#include <algorithm>

namespace {

const std::wstring kReactionQuote = L"\"";

// Only the first target is compared, so a special word further down the list has no effect. A
// missing record or an empty target list gives false.
bool FirstTargetIs(const PersonageItemInfo* info, const std::wstring& word)
{
    return info && !info->useTo.empty() && info->useTo.front().item == word;
}

// A pattern of "?" wildcards: same length, equal wherever the pattern holds no "?".
bool MatchesPattern(const std::wstring& pattern, const std::wstring& name)
{
    // The length test makes each "?" stand for exactly one character: "key_?" fits "key_1" but not
    // "key_10".
    if (pattern.size() != name.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != L'?' && pattern[i] != name[i]) return false;
    return true;
}

// Both texts must match: a target without a room name matches no scene item.
bool TargetMatches(const ItemKey& target, const ItemKey& key)
{
    return target.item == key.item && target.room == key.room;
}

} // namespace

// Searches by item name alone, ignoring the room, for callers that know only the name of a held
// item. If several rooms have an item of that name, the first record in iteration order is taken.
const std::pair<const ItemKey, PersonageItemInfo>* CPersonage::FindInfoByItemName(const std::wstring& itemName) const
{
    const auto found = std::find_if(mItemInfos.begin(), mItemInfos.end(),
                                    [&itemName](const auto& entry) { return entry.first.item == itemName; });
    return found == mItemInfos.end() ? nullptr : &*found;
}

bool CPersonage::HasItemReaction(const ItemKey& key) const
{
    // Has to come first: an item used on itself also has a non-empty target list and would
    // otherwise pass the next test.
    if (IsUseToOneself(key)) return false;
    const PersonageItemInfo* info = FindItemInfo(key);
    if (info && !info->useTo.empty()) return true;
    const auto room = mRoomInfos.find(key.room);
    if (room == mRoomInfos.end()) return false;
    // An item without targets still reacts when one of the room's hidden-object tasks contains it,
    // whether or not it is already marked there.
    return std::any_of(room->second.iSpyTasks.begin(), room->second.iSpyTasks.end(), [&key](const CGroupItemsTask& task) {
        const std::vector<RoomTaskItem>& items = task.GetItems();
        return std::any_of(items.begin(), items.end(), [&key](const RoomTaskItem& item) { return item.name == key.item; });
    });
}

bool CPersonage::IsUseToOneself(const ItemKey& key) const
{
    return FirstTargetIs(FindItemInfo(key), kUseToOneself);
}

bool CPersonage::IsUseToNone(const ItemKey& key) const
{
    return FirstTargetIs(FindItemInfo(key), kUseToNone);
}

// The held item is found by name only, while the target must agree in both item and room with one
// of its listed targets.
bool CPersonage::HasUseToTarget(const std::wstring& heldItemName, const ItemKey& target) const
{
    const auto* held = FindInfoByItemName(heldItemName);
    if (!held) return false;
    const std::vector<ItemKey>& targets = held->second.useTo;
    return std::any_of(targets.begin(), targets.end(), [&target](const ItemKey& t) { return TargetMatches(t, target); });
}

std::wstring CPersonage::GetItemClickUse(const ItemKey& key) const
{
    const PersonageItemInfo* info = FindItemInfo(key);
    return info ? info->clickUse : std::wstring();
}

// More than a getter: it marks click tasks and counts a touch. An item without a record gets one
// here, with an empty text and a touch count of 1.
std::wstring CPersonage::GetThinkAboutItem(const ItemKey& key)
{
    if (key.room.empty() || key.item.empty()) {
        Qorv::Log::LogError(L"CPersonage::GetThinkAboutItem(). Room or item parameter is empty!");
        return {};
    }
    MarkClickInTasks(key);
    PersonageItemInfo& info = mItemInfos[key];
    ++info.touchCount;
    return info.about;
}

std::int32_t CPersonage::GetItemActionCount(const ItemKey& key) const
{
    const PersonageItemInfo* info = FindItemInfo(key);
    return info ? info->actionCount : 0;
}

std::int32_t CPersonage::GetItemTouchCount(const ItemKey& key) const
{
    const PersonageItemInfo* info = FindItemInfo(key);
    return info ? info->touchCount : 0;
}

void CPersonage::OnClickAtFocusedItem(const ItemKey& key)
{
    if (!IsUseToOneself(key)) {
        Qorv::Log::LogError(L"CPersonage::OnClickAtFocusedItem(). [" + kReactionQuote + mName + kReactionQuote +
                            L"] Not specified use item " + kReactionQuote + key.ToText() + kReactionQuote);
        return;
    }
    // IsUseToOneself was true, so the record exists and this lookup adds nothing.
    PersonageItemInfo& info = mItemInfos[key];
    ++info.actionCount;
    ++info.touchCount;
    MarkUseInTasks(key);
    MarkClickInTasks(key);
    // The scripts run on a copy, so whatever they do to the item records cannot disturb the list
    // being walked.
    const std::vector<ItemInfoChange> changes = info.changesAtUse;
    ApplyItemScripts(changes);
}

void CPersonage::OnApplyItemToFocusedItem(const std::wstring& heldItemName)
{
    const auto* held = FindInfoByItemName(heldItemName);
    if (!held) {
        Qorv::Log::LogError(L"CPersonage::OnApplyItemToFocusedItem(). [" + mName + L"] Not specified use item '" +
                            heldItemName + L"' to '" + mFocusedItem.item + L"'");
        return;
    }
    // The key comes from the held item's record and so carries that item's own room. If an item
    // recorded in the kitchen is used on one in the attic, the use and click marks go to the
    // attic's tasks and the apply mark to the kitchen's.
    const ItemKey heldKey = held->first;
    const ItemKey focused = mFocusedItem;
    MarkUseInTasks(focused);
    MarkClickInTasks(focused);
    MarkApplyInTasks(heldKey);
    // The changes come from the held item's record; the target's own changesAtUse are not run.
    const std::vector<ItemInfoChange> changes = held->second.changesAtUse;
    ApplyItemScripts(changes);
    // A target without a record gets one here. It counts both a touch and an action, the held item
    // only a touch, and all three are counted after the scripts have run.
    PersonageItemInfo& target = mItemInfos[focused];
    ++target.touchCount;
    ++target.actionCount;
    ++mItemInfos[heldKey].touchCount;
}

void CPersonage::OnPickFocusedItem()
{
    const ItemKey focused = mFocusedItem;
    MarkItemInTasks(focused);
    // Tasks are marked before the scripts run. An item without a record gets an empty one and thus
    // no changes; no counter moves on a pick.
    const std::vector<ItemInfoChange> changes = mItemInfos[focused].changesAtPick;
    ApplyItemScripts(changes);
}

void CPersonage::ApplyItemScripts(const std::vector<ItemInfoChange>& changes)
{
    for (const ItemInfoChange& change : changes) {
        // Empty fields fall back one by one to this personage's focused item, even when the change
        // goes to another personage. With "lamp" in "Hall" focused, an entry naming only the room
        // "Cellar" targets "lamp" in "Cellar".
        const ItemKey target(change.item.empty() ? mFocusedItem.item : change.item,
                             change.room.empty() ? mFocusedItem.room : change.room);
        if (change.personage.empty()) {
            ApplyChangeEntry(target, change.type, change.value);
            continue;
        }
        const std::vector<CPersonage*> live = GetLivePersonages();
        bool matched = false;
        // The loop doesn't stop at the first match, so "ALL" reaches each live personage. An entry
        // that matches none is logged, and the following entries still run.
        for (CPersonage* personage : live)
            if (change.personage == L"ALL" || personage->GetName() == change.personage) {
                personage->ApplyChangeEntry(target, change.type, change.value);
                matched = true;
            }
        if (!matched)
            Qorv::Log::LogError(L"CPersonage::ApplyItemScripts(). [" + mName + L"] Not found dest item " + kReactionQuote +
                                change.item + kReactionQuote + L" for personage " + kReactionQuote + change.personage + kReactionQuote);
    }
}

// Picks one of three routes by the item text: "ROOM" changes the room's texts, a name without "?"
// changes exactly that item, and a pattern changes the fitting items of the target room. A plain
// name creates a missing record, while a pattern reaches only records that already exist.
void CPersonage::ApplyChangeEntry(const ItemKey& target, const std::wstring& type, const std::wstring& value)
{
    if (target.item == L"ROOM") {
        ChangeRoomInfo(target.room, type, value);
        return;
    }
    if (target.item.find(L'?') == std::wstring::npos) {
        ChangeItemInfo(target, type, value);
        return;
    }
    // Keys are gathered first, so the walk over mItemInfos is finished before ChangeItemInfo
    // accesses the container for writing.
    std::vector<ItemKey> matches;
    for (const auto& [key, info] : mItemInfos)
        if (key.room == target.room && MatchesPattern(target.item, key.item)) matches.push_back(key);
    for (const ItemKey& key : matches)
        ChangeItemInfo(key, type, value);
}

void CPersonage::ChangeItemInfo(const ItemKey& key, const std::wstring& type, const std::wstring& value)
{
    // The record is created before the type is looked at, so an unknown type changes no text but
    // can still leave a new record behind.
    PersonageItemInfo& info = mItemInfos[key];
    if (type == L"About")
        info.about = value;
    else if (type == L"ClickUse")
        info.clickUse = value;
    else if (type == L"BadUse")
        info.badUse = value;
    else if (type == L"SuccessApply")
        info.successApply = value;
    else if (type == L"UseTo") {
        // The new value replaces the whole target list with at most one target. An empty value
        // leaves none, after which HasUseToTarget finds nothing for this item.
        info.useTo.clear();
        if (!value.empty()) info.useTo.push_back(ItemKey::FromText(value));
    }
}

void CPersonage::ChangeRoomInfo(const std::wstring& room, const std::wstring& type, const std::wstring& value)
{
    // Creates the room record when missing. Only texts change here: "RoomTask" sets the title
    // without telling the task panel, unlike cPersonageMan::SetTaskForRoom.
    PersonageRoomInfo& info = mRoomInfos[room];
    if (type == L"FirstEnter")
        info.firstEnter = value;
    else if (type == L"EnterToRoom")
        info.enterToRoom = value;
    else if (type == L"RoomTask")
        info.roomTask = value;
}
