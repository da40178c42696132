// CPersonage: task lists (parsing, preparation against the room's items, marking, checks) and the drawing
// of hidden-object tasks from the manager's pools.
#include "game/SpyGame/Personages/Personage.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/PersonageRooms.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// More items than any room holds: a larger count in "Name[N]" is a data mistake, not a task.
constexpr int kMaxGroupCount = 1000;

// Tier drawn for a random number 0 .. ISpyDiffLevel.
constexpr std::array<std::int32_t, 6> kTierTable = {0, 1, 1, 2, 2, 2};
// Highest tier that the pool searches visit. The values of kTierTable must not exceed it, and
// candidates filed under a higher tier would not be found.
constexpr std::int32_t kTopTier = 2;

const std::wstring kTaskQuote = L"\"";

// A random number below n, from as many 15-bit values as n needs.
std::uint64_t RandomBelow(std::uint64_t n)
{
    // Each further draw becomes the low digits of a larger number. With 15-bit draws the range is
    // 32768, so n = 40000 takes one more round and the range becomes 32768 * 32768. n must not be
    // 0, because the result is a remainder.
    std::uint64_t value = static_cast<std::uint64_t>(Qorv::Rand());
    std::uint64_t range = static_cast<std::uint64_t>(Qorv::kRandMax) + 1;
    while (range < n) {
        value = value * (static_cast<std::uint64_t>(Qorv::kRandMax) + 1) + static_cast<std::uint64_t>(Qorv::Rand());
        range *= static_cast<std::uint64_t>(Qorv::kRandMax) + 1;
    }
    return value % n;
}

// Records are tried from the last to the first; the first that accepts ends the search.
template <class Mark>
void MarkInList(GroupItemsTaskList& list, Mark&& mark)
{
    // The callback returns whether the record accepted the mark. One event therefore marks at most
    // one record per list, and when two records want the same item the later one gets it first.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (mark(*it)) return;
}

// Removes the first candidate showing that name, looking in tier 0, then 1, then 2.
void RemoveCandidate(ISpyPool& pool, const std::wstring& name)
{
    for (std::int32_t tier = 0; tier <= kTopTier; ++tier) {
        const auto list = pool.find(tier);
        if (list == pool.end()) continue;
        for (auto it = list->second.begin(); it != list->second.end(); ++it)
            if (it->GetCurrentItem().name == name) {
                // Erasing invalidates the iterator, so the search has to end here. Another
                // candidate of the same name stays in the pool.
                list->second.erase(it);
                return;
            }
    }
}

// A non-empty tier for a draw of tier t: t itself, then the tiers below it, then all from 0 up; -1 if none.
std::int32_t FindTier(ISpyPool& pool, std::int32_t t)
{
    // Uses find, not the index operator, so that asking about a missing tier doesn't add an empty
    // one to the pool.
    const auto hasCandidates = [&pool](std::int32_t tier) {
        const auto list = pool.find(tier);
        return list != pool.end() && !list->second.empty();
    };
    // For a draw of tier 1 with only tier 2 filled, this loop tries 1 and 0, and the next one goes
    // 0, 1, 2 and returns 2.
    for (std::int32_t tier = t; tier >= 0; --tier)
        if (hasCandidates(tier)) return tier;
    for (std::int32_t tier = 0; tier <= kTopTier; ++tier)
        if (hasCandidates(tier)) return tier;
    return -1;
}

void ShuffleTasks(GroupItemsTaskList& list)
{
    // Fisher-Yates shuffle running forward: element k changes places with a random one from 0 to
    // k, itself included. Lists of zero or one element stay as they are.
    for (std::size_t k = 1; k < list.size(); ++k)
        std::swap(list[k], list[static_cast<std::size_t>(RandomBelow(k + 1))]);
}

} // namespace

// Appends a record for each usable entry and leaves the existing ones alone. "*Coin[3]" becomes a
// record "Coin" with the replace flag off and the items Coin_1, Coin_2 and Coin_3. A plain "Coin"
// becomes a one-item record in single mode, otherwise a record without items that InitRoomTaskList
// has to fill.
void CPersonage::ParseTaskList(const std::wstring& listText, GroupItemsTaskList& target, std::int32_t type,
                               bool singleMode)
{
    std::vector<std::wstring> entries;
    Qorv::Text::SplitToList(listText, entries, L", ");
    // The panel is held as soon as the text has an entry, even if that entry is dropped further
    // down.
    if (!entries.empty() && mOwner) mOwner->HoldGamePanel();
    for (std::wstring entry : entries) {
        bool replace = true;
        if (entry.front() == L'*') {
            // The star is cut off first, so it doesn't end up in the record's name or in the
            // numbered item names.
            replace = false;
            entry.erase(0, 1);
        }
        const std::size_t open = entry.rfind(L'[');
        if (open != std::wstring::npos && !entry.empty() && entry.back() == L']') {
            // The text passed on still ends with the bracket, as in "3]", so ToInt has to cope
            // with what follows the digits.
            const int count = Qorv::Text::ToInt(entry.substr(open + 1));
            if (count > kMaxGroupCount) {
                Qorv::Log::LogError(L"CPersonage::ParseTaskList(). [" + mName + L"] Error, too many items in " +
                                    kTaskQuote + entry + kTaskQuote);
                continue;
            }
            // A count of zero or less makes no record and, unlike one that is too large, isn't
            // logged.
            if (count <= 0) continue;
            const std::wstring base = entry.substr(0, open);
            std::vector<RoomTaskItem> items;
            for (int i = 1; i <= count; ++i)
                items.emplace_back(base + L"_" + std::to_wstring(i), type);
            target.emplace_back(base, items, type, replace);
        } else if (singleMode) {
            target.emplace_back(entry, type, replace);
        } else {
            target.emplace_back(entry, std::vector<RoomTaskItem>(), type, replace);
        }
    }
}

// The order matters. The template copy replaces the old list, and its placeholders are resolved
// before the drawn tasks are appended. iSpyTasks is emptied before the draw because
// GenISpyTaskInRoom adds to it and keeps its members out of a regenerated pool. Shuffling comes
// last so that drawn and template tasks mix.
void CPersonage::PrepareRoomTasks(const std::wstring& room, PersonageRoomInfo& info)
{
    info.roomTasks = info.taskTemplate;
    InitRoomTaskList(room, info);
    info.iSpyTasks.clear();
    GenISpyTaskInRoom(room, static_cast<int>(info.iSpyItemsCount), true);
    if (info.shuffleTasks) ShuffleTasks(info.roomTasks);
}

void CPersonage::InitRoomTaskList(const std::wstring& room, PersonageRoomInfo& info)
{
    const PersonageRooms* rooms = mOwner ? mOwner->GetRooms() : nullptr;
    const CSpyItemManager* roomItems = rooms ? rooms->FindRoomItems(room) : nullptr;
    if (!roomItems) {
        Qorv::Log::LogError(L"CPersonage::InitRoomTaskList(). Room " + kTaskQuote + room + kTaskQuote + L" not exist!");
        return;
    }
    const CSpyItemManager& items = *roomItems;
    for (CGroupItemsTask& task : info.roomTasks) {
        // Only placeholders are resolved, so a repeated call, as from UpdateTaskPanel, leaves the
        // other records untouched.
        if (!task.IsPlaceholder()) continue;
        const std::wstring name = task.GetName();
        // An item of that exact name wins over a group of the same name.
        if (items.ItemExists(name)) {
            task.AddItem(name, task.GetType());
            // A record without a name counts as a single item; a group record keeps its name,
            // which MarkRoomTaskComplete uses to tell them apart.
            task.ClearName();
        } else if (const CSpyItemManager::ItemList* group = CSpyItemManager::FindItemGroup(items.GetISpyGroups(), name)) {
            for (const CSpyItem* item : *group)
                task.AddItem(item->GetName(), task.GetType());
        } else {
            Qorv::Log::LogError(L"CPersonage::InitRoomTaskList(). Room '" + room + L"', task '" + name +
                                L"' - not found required item or ISpy group!");
        }
    }
}

// Looks the room up without creating a record and returns null for an unknown one.
PersonageRoomInfo* CPersonage::FindRoomInfo(const std::wstring& room, bool log)
{
    if (log) {
        if (!GetRoomInfoConst(room)) return nullptr;
    }
    const auto found = mRoomInfos.find(room);
    return found == mRoomInfos.end() ? nullptr : &found->second;
}

// Each list is searched on its own, so one pick can mark a record in the investigation list, one
// in iSpyTasks and one in roomTasks. Drawn tasks are stored as separate copies in the last two,
// and both copies need the mark. A key without a room reaches only the investigation list.
void CPersonage::MarkItemInTasks(const ItemKey& key)
{
    MarkInList(mInvTaskList, [&key](CGroupItemsTask& task) { return task.MarkPickItem(key); });
    if (key.room.empty()) return;
    if (PersonageRoomInfo* info = FindRoomInfo(key.room, true)) {
        MarkInList(info->iSpyTasks, [&key](CGroupItemsTask& task) { return task.MarkPickItem(key); });
        MarkInList(info->roomTasks, [&key](CGroupItemsTask& task) { return task.MarkPickItem(key); });
    }
}

void CPersonage::MarkClickInTasks(const ItemKey& key)
{
    MarkInList(mInvTaskList, [&key](CGroupItemsTask& task) { return task.MarkClickItem(key); });
    if (key.room.empty()) return;
    if (PersonageRoomInfo* info = FindRoomInfo(key.room, false)) {
        MarkInList(info->iSpyTasks, [&key](CGroupItemsTask& task) { return task.MarkClickItem(key); });
        MarkInList(info->roomTasks, [&key](CGroupItemsTask& task) { return task.MarkClickItem(key); });
    }
}

// Unlike picks and clicks, a use is not offered to iSpyTasks.
void CPersonage::MarkUseInTasks(const ItemKey& key)
{
    MarkInList(mInvTaskList, [&key](CGroupItemsTask& task) { return task.MarkUseItem(key); });
    if (key.room.empty()) return;
    if (PersonageRoomInfo* info = FindRoomInfo(key.room, true))
        MarkInList(info->roomTasks, [&key](CGroupItemsTask& task) { return task.MarkUseItem(key); });
}

void CPersonage::MarkApplyInTasks(const ItemKey& key)
{
    MarkInList(mInvTaskList, [&key](CGroupItemsTask& task) { return task.MarkApplyItem(key); });
    if (key.room.empty()) return;
    if (PersonageRoomInfo* info = FindRoomInfo(key.room, true))
        MarkInList(info->roomTasks, [&key](CGroupItemsTask& task) { return task.MarkApplyItem(key); });
}

// Stops at the first open task. The counter is added to, not reset, and includes that task: for
// done, open, done it grows by 2 and the result is false. A room without a record counts as
// complete.
bool CPersonage::IsAllRoomTasksComplete(const std::wstring& room, int* counter) const
{
    const auto found = mRoomInfos.find(room);
    if (found == mRoomInfos.end()) return true;
    for (const CGroupItemsTask& task : found->second.roomTasks) {
        if (counter) ++*counter;
        if (task.GetOpenCount() != 0) return false;
    }
    return true;
}

bool CPersonage::IsRoomISpyComplete(const std::wstring& room, int number) const
{
    const PersonageRoomInfo* info = GetRoomInfoConst(room);
    if (!info) return true;
    int complete = 0;
    for (const CGroupItemsTask& task : info->iSpyTasks)
        if (task.GetOpenCount() == 0) ++complete;
    // -1 asks for all tasks, so an empty list is complete. Any other number must equal the count
    // of finished tasks exactly.
    const int wanted = number == -1 ? static_cast<int>(info->iSpyTasks.size()) : number;
    return complete == wanted;
}

void CPersonage::EraseRoomTask(const std::wstring& room)
{
    // Cleared before the room is looked up, so the investigation list is emptied even when the
    // room turns out to be unknown.
    mInvTaskList.clear();
    const auto found = mRoomInfos.find(room);
    if (found == mRoomInfos.end()) {
        Qorv::Log::LogError(L"CPersonage::EraseRoomTask: Error erase room task for room - " + kTaskQuote + room + kTaskQuote +
                            L".");
        return;
    }
    found->second.iSpyTasks.clear();
    found->second.roomTasks.clear();
}

// Draws up to count tasks from the room's pool and appends them to both iSpyTasks and roomTasks. A
// count of zero or less, or a missing pool, adds nothing.
void CPersonage::GenISpyTaskInRoom(const std::wstring& room, int count, bool allowRegeneration)
{
    PersonageRoomInfo* info = FindRoomInfo(room, true);
    if (!info) return;
    GroupItemsTaskList drawn;
    ISpyPool* pool = mOwner ? mOwner->GetISpyPool(room) : nullptr;
    if (pool) {
        bool regenerated = false;
        // Capped at 5 because kTierTable has six entries, and the index below runs from 0 to
        // level.
        const std::uint32_t level = std::min<std::uint32_t>(info->iSpyDiffLevel, 5);
        while (static_cast<int>(drawn.size()) < count) {
            // Level 0 gives tier 0 only. Level 2 picks among the entries 0, 1, 1, so tier 1 is
            // twice as likely as tier 0; at level 5 tiers 0, 1 and 2 stand at 1 : 2 : 3.
            const std::int32_t wanted = kTierTable[static_cast<std::size_t>(Qorv::Rand()) % (level + 1)];
            const std::int32_t tier = FindTier(*pool, wanted);
            if (tier >= 0) {
                GroupItemsTaskList& candidates = (*pool)[tier];
                const std::size_t index = static_cast<std::size_t>(Qorv::Rand()) % candidates.size();
                // The candidate is copied, the copy reset and the original taken out of the pool,
                // so neither this call nor a later one draws it again until the pool is
                // regenerated.
                drawn.push_back(candidates[index]);
                drawn.back().Reset();
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            // Without regeneration the tasks drawn so far are kept and the call ends with fewer
            // than asked for.
            if (!allowRegeneration) {
                Qorv::Log::LogError(L"CPersonage::GenISpyTaskInRoom(). Room: " + room + L". Find " +
                                    std::to_wstring(drawn.size()) + L" items from required " + std::to_wstring(count) +
                                    L" items for generate ISpy!");
                break;
            }
            // One refill per call is the limit; without it a count larger than the room can supply
            // would loop forever.
            if (regenerated) {
                Qorv::Log::LogError(L"CPersonage::GenISpyTaskInRoom(). Room: " + room + L". Warning, scarce ISpy items!");
                break;
            }
            mOwner->RegenerateISpyPool(room);
            regenerated = true;
            // The pool is fetched again rather than trusting the old pointer to survive the
            // regeneration.
            pool = mOwner->GetISpyPool(room);
            if (!pool) break;
            // The refilled pool can again hold tasks already in use, so these and the ones drawn
            // in this call are removed. If a pool of 3 refills with the same 3 after all were
            // drawn for a count of 5, nothing is left and the call ends with 3.
            for (const CGroupItemsTask& task : info->iSpyTasks)
                RemoveCandidate(*pool, task.GetCurrentItem().name);
            for (const CGroupItemsTask& task : drawn)
                RemoveCandidate(*pool, task.GetCurrentItem().name);
        }
        // mOwner can't be null here, since the pool came from it.
        if (count != 0) mOwner->HoldGamePanel();
    }
    // Only the new batch is shuffled; tasks already in the two lists keep their places.
    ShuffleTasks(drawn);
    info->iSpyTasks.insert(info->iSpyTasks.end(), drawn.begin(), drawn.end());
    info->roomTasks.insert(info->roomTasks.end(), drawn.begin(), drawn.end());
}
