/*
 * Builds the personages of an investigation from its options file, passes them their script files,
 * tracks which are active and which one is current, and keeps a hidden-object pool for each room.
 * CreatePersonages has to run first: the script loaders and Begin walk the lists it fills, and the
 * pools are built through the rooms pointer it stores. Begin sets the active list and the current
 * personage from the start names, while reading through Serialize replaces both with the saved
 * ones. Names are plain strings resolved by FindPersonage, and mCurrentPersonage is a bare pointer
 * to an object held in mPersonages, so the two have to be dropped together.
 */
#include "game/SpyGame/Personages/PersonagesManager.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/InventoryPanel.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageRooms.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <set>

using Qorv::aSerialize::aSerializeUnit;

namespace {

const wchar_t* const kSection = L"Personages";
const std::wstring kManagerQuote = L"\"";

std::vector<std::wstring> ReadNames(const Qorv::aFileSystem::aOptionsFile& file, const wchar_t* key)
{
    std::vector<std::wstring> names;
    Qorv::Text::SplitToList(file.GetSectionValue(kSection, key), names, L", ");
    return names;
}

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A count of entries that take at least one child unit each; reading checks it against the children left.
std::size_t SerializeEntryCount(aSerializeUnit& unit, std::size_t count)
{
    // The count travels as a signed 32-bit value both ways. When reading, the passed count is just
    // a start value that the unit overwrites.
    std::int32_t value = static_cast<std::int32_t>(count);
    unit.SerializeInt(value);
    if (!unit.IsReading()) return count;
    // Rejects a negative count, or one above the children and bytes left together, before a loop
    // runs on it. With 3 children and no bytes left, 3 passes and 4 throws.
    if (value < 0 || static_cast<std::size_t>(value) > unit.GetRemainingChildren() + unit.GetRemainingBytes())
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_NO_MORE_DATA);
    return static_cast<std::size_t>(value);
}

void SerializePool(aSerializeUnit& unit, ISpyPool& pool)
{
    const std::size_t tiers = SerializeEntryCount(unit, pool.size());
    if (!unit.IsReading()) {
        for (auto& [tier, list] : pool) {
            // Map keys are const and the unit wants a writable address, so a copy of the tier is
            // handed over.
            std::int32_t t = tier;
            unit.SerializeBytes(&t, 4);
            SerializeTaskList(unit, list);
        }
        return;
    }
    pool.clear();
    for (std::size_t i = 0; i < tiers; ++i) {
        std::int32_t tier = 0;
        unit.SerializeBytes(&tier, 4);
        // The subscript creates the tier's list on first use, and the list is then read in place.
        SerializeTaskList(unit, pool[tier]);
    }
}

} // namespace

CPersonagesManager::CPersonagesManager() : aSerializeEntity(L"<PersonagesManager>") {}

CPersonagesManager::~CPersonagesManager() = default;

bool CPersonagesManager::CreatePersonages(const Qorv::aFileSystem::aOptionsFile& investigationFile,
                                          InventoryPanel* panel, PersonageRooms* rooms)
{
    mPanel = panel;
    mRooms = rooms;
    mPersonagesList = ReadNames(investigationFile, L"PersonagesList");
    // New personages are appended and mPersonages is not emptied here, so creating a second time
    // needs Clear first. Otherwise the old ones would stay ahead of the new ones in every lookup.
    for (const std::wstring& name : mPersonagesList) {
        auto personage = std::make_shared<CPersonage>(name);
        personage->SetOwner(this);
        personage->GetInventory().Init(name, panel, rooms);
        mPersonages.push_back(std::move(personage));
    }
    mStartPersonages.clear();
    // With a list of A and B and start names B and C, the start list becomes just B, and C is
    // logged.
    for (const std::wstring& name : ReadNames(investigationFile, L"StartPersonages")) {
        if (Contains(mPersonagesList, name))
            mStartPersonages.push_back(name);
        else
            Qorv::Log::LogError(L"CPersonagesManager::CreatePersonages(). Error, start personage " + kManagerQuote + name +
                                kManagerQuote + L" is not in \"PersonagesList\"!");
    }
    // A data mistake the investigation cannot be played with: logged as the assertion it is, and refused.
    const std::vector<std::shared_ptr<CPersonage>>& personages = mPersonages;
    if (!QORV_ASSERT(!personages.empty())) return false;
    const std::vector<std::wstring>& startPersonages = mStartPersonages;
    return QORV_ASSERT(!startPersonages.empty());
}

void CPersonagesManager::LoadRoomAiForAll(const std::wstring& folder, const std::wstring& room)
{
    for (const std::wstring& name : mPersonagesList)
        if (CPersonage* personage = FindPersonage(name)) personage->LoadRoomAiData(folder, room);
}

void CPersonagesManager::LoadInvestigationAi(const std::wstring& folder, const std::wstring& investigationName)
{
    Qorv::aFileSystem::aStringFile rooms;
    const Qorv::aFileSystem::aPath listFile(folder + L"_rooms.list");
    // The room list is optional. Without the file nothing is loaded into it, and the
    // investigation's own script is still requested below.
    if (Qorv::aFileSystem::aFileSys::IsFileExist(listFile)) rooms.LoadFromFile(listFile, false, 0);
    for (const std::wstring& name : mPersonagesList) {
        CPersonage* personage = FindPersonage(name);
        if (!personage) continue;
        for (std::size_t i = 0; i < rooms.GetLineCount(); ++i) {
            const std::wstring& room = rooms.GetLine(i);
            // The folder has to end in a separator because names are appended to it directly:
            // "ai/" and "hall" give "ai/hall/".
            personage->LoadRoomAiData(folder + room + L"/", room);
        }
        personage->LoadRoomAiData(folder, investigationName);
    }
}

CPersonage* CPersonagesManager::Begin(bool keepPools)
{
    // Keeping the pools is not a plain skip: a partial init still rebuilds empty pools and those
    // of rooms marked for a reset.
    InitISpyPools(!keepPools);
    for (const auto& personage : mPersonages)
        personage->Reset(true);
    mActivePersonages = mStartPersonages;
    // The first start name decides who is played. Without start names both the current personage
    // and the result are null.
    mCurrentPersonage = mActivePersonages.empty() ? nullptr : FindPersonage(mActivePersonages.front());
    return mCurrentPersonage;
}

CPersonage* CPersonagesManager::FindPersonage(const std::wstring& name) const
{
    const auto found = std::find_if(mPersonages.begin(), mPersonages.end(),
                                    [&name](const auto& personage) { return personage->GetName() == name; });
    return found == mPersonages.end() ? nullptr : found->get();
}

bool CPersonagesManager::SelectPersonage(const std::wstring& name)
{
    // An inactive or unknown name leaves the current personage as it was.
    if (!Contains(mActivePersonages, name)) return false;
    CPersonage* personage = FindPersonage(name);
    if (!personage) return false;
    mCurrentPersonage = personage;
    mCurrentPersonage->GetInventory().UpdateLayout();
    return false;
}

void CPersonagesManager::Clear()
{
    // Goes first because emptying mPersonages may destroy the object it points to.
    mCurrentPersonage = nullptr;
    mPersonages.clear();
    mPersonagesList.clear();
    mStartPersonages.clear();
    mActivePersonages.clear();
}

void CPersonagesManager::HoldGamePanel()
{
    if (mPanel) mPanel->HoldPanel();
}

ISpyPool* CPersonagesManager::GetISpyPool(const std::wstring& room)
{
    // Searches instead of subscripting, so asking about a room without a pool does not create an
    // empty one.
    const auto found = mPools.find(room);
    return found == mPools.end() ? nullptr : &found->second;
}

void CPersonagesManager::RegenerateISpyPool(const std::wstring& room)
{
    const CSpyItemManager* roomItems = mRooms ? mRooms->FindRoomItems(room) : nullptr;
    // A room whose items cannot be found keeps the pool it had.
    if (!roomItems) return;
    const CSpyItemManager& items = *roomItems;
    ISpyPool& pool = mPools[room];
    pool.clear();
    const auto candidate = [](const CSpyItem* item) { return item->IsISpyItem() && !item->IsQuestItem(); };
    // A candidate's tier is its difficulty; drawing takes tiers 0 to 2 only, so harder ones stay in the pool.
    const auto tierOf = [](unsigned level) { return static_cast<std::int32_t>(level); };

    // A group becomes one entry that holds a pick task for each of its candidates. Members that
    // are quest items or not hidden objects count neither as tasks nor towards the level.
    for (const auto& [group, members] : items.GetISpyGroups()) {
        std::vector<RoomTaskItem> collected;
        unsigned sum = 0;
        for (const CSpyItem* item : members)
            if (candidate(item)) {
                collected.emplace_back(item->GetName(), TASK_PICK);
                sum += item->GetDiffLevel();
            }
        // Also keeps the division below from running on zero.
        if (collected.empty()) continue;
        // Adding 0.5 before the cut rounds to the nearest level: levels 1 and 2 give 1.5 + 0.5,
        // tier 2, while 0, 0 and 1 give about 0.83, tier 0.
        const auto mean = static_cast<unsigned>(static_cast<double>(sum) / static_cast<double>(collected.size()) + 0.5);
        pool[tierOf(mean)].emplace_back(members.front()->GetISpyGroup(), collected, TASK_PICK, true);
    }
    // Grouped items are left out here, since their group's entry already covers them.
    for (const CSpyItem* item : items.GetItems())
        if (candidate(item) && item->GetISpyGroup().empty())
            pool[tierOf(item->GetDiffLevel())].emplace_back(item->GetName(), TASK_PICK, true);
}

void CPersonagesManager::InitISpyPools(bool full)
{
    if (full) mPools.clear();
    if (!mRooms) return;
    const std::vector<std::wstring> rooms = mRooms->GetRoomNames();
    // A partial init drops just the pools of the marked rooms. The loop below then finds them
    // empty and builds them anew.
    if (!full)
        for (const std::wstring& name : rooms)
            if (mRooms->IsRoomEveryFullReset(name)) mPools.erase(name);
    // Emptiness means no tier at all; a tier with an empty list still counts as content. The
    // subscript creates a missing pool, which is empty and so gets built.
    for (const std::wstring& name : rooms)
        if (full || mPools[name].empty()) RegenerateISpyPool(name);
}

void CPersonagesManager::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    // Reading and writing share this order: active names, pools, personages, current name. Moving
    // a step changes the save format.
    Qorv::aSerialize::SerializeStringVector(unit, mActivePersonages);

    const std::size_t pools = unit.SerializeCount(mPools.size(), 2);
    if (unit.IsReading()) {
        mPools.clear();
        for (std::size_t i = 0; i < pools; ++i) {
            std::wstring room;
            unit.SerializeString(room);
            SerializePool(unit, mPools[room]);
        }
    } else {
        for (auto& [room, pool] : mPools) {
            std::wstring name = room;
            unit.SerializeString(name);
            SerializePool(unit, pool);
        }
    }

    // A name listed twice is one personage (lookups find the first): it is saved once.
    std::set<std::wstring> saved;
    // The same filter runs while reading, so the reads match the writes when the personages come
    // from the same list. They are read in place and must therefore exist beforehand.
    for (const auto& personage : mPersonages)
        if (saved.insert(personage->GetEntityName()).second)
            Qorv::aSerialize::SerializeNamedEntity(unit, *personage);

    std::wstring current = mCurrentPersonage ? mCurrentPersonage->GetName() : std::wstring();
    unit.SerializeString(current);
    if (!unit.IsReading()) return;

    // A save that names personages the data no longer has: they are dropped, and a current personage is
    // always chosen while any personage is active.
    std::erase_if(mActivePersonages, [this](const std::wstring& name) {
        if (FindPersonage(name)) return false;
        Qorv::Log::LogError(L"CPersonagesManager::Serialize(). Error, personage " + kManagerQuote + name + kManagerQuote +
                            L" not exist!");
        return true;
    });
    mCurrentPersonage = FindPersonage(current);
    // The filter above left only names that FindPersonage knows, so the first active one resolves.
    if (!mCurrentPersonage && !mActivePersonages.empty()) mCurrentPersonage = FindPersonage(mActivePersonages.front());
}
