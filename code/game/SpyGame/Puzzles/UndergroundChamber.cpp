/*
 * Runs two kinds of rat runs and the hammer sparks of one room, driven by script function names
 * and by a per-frame update. Reset rebuilds the rats, conflict pairs and strike lines from the
 * room's options and item positions; the sparkle items those lines use are looked up in
 * AfterLoadInit. The scripted run group plays first, and its end switches on the random rats,
 * which a script call can also do directly. Random rats alternate between a pause and a group: a
 * group is drawn when the pause runs out, and the next pause counts from the end of its last rat.
 * Rats are referred to by their place in one list, so that list must not shrink or change order
 * between resets.
 */
#include "game/SpyGame/Puzzles/UndergroundChamber.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

SPY_REGISTER_ROOM_CLASS(CUndergroundChamber);

namespace {

constexpr wchar_t kRats[] = L"Rats";
// All three strike lines end at this item; only their starts differ.
constexpr wchar_t kLineEnd[] = L"POS12";
// A line closer to vertical than this has no point for most mouse x: the spark then shows at its start.
constexpr float kChamberMinDirectionX = 1e-4f;

// The first two values of a list key of the current section; the defaults for an absent key or value.
Qorv::aVector2 ReadRange(const Qorv::aFileSystem::aOptionsFile& file, const wchar_t* key, Qorv::aVector2 range)
{
    // A list with one value replaces only the lower end: "3" over the default 1 to 5 gives 3 to 5.
    // Values that are not finite are ignored, since a NaN pause would leave a timer that never
    // compares below zero, and no group would start.
    if (!file.HasKey(key)) return range;
    std::vector<float> values;
    file.GetFloatList(key, values, L", ");
    if (!values.empty() && std::isfinite(values[0])) range.x = values[0];
    if (values.size() > 1 && std::isfinite(values[1])) range.y = values[1];
    return range;
}

void Hide(CSpyItem* item)
{
    if (item) item->SetVisible(false);
}

} // namespace

CUndergroundChamber::CUndergroundChamber()
{
    mLines[0].start = L"POS11";
    mLines[1].start = L"POS21";
    mLines[2].start = L"POS31";
}

CUndergroundChamber::~CUndergroundChamber() = default;

void CUndergroundChamber::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mLines[0].sparkle = GetItem(L"CICK1_SPARKLE");
    mLines[1].sparkle = GetItem(L"CICK2_SPARKLE");
    mLines[2].sparkle = GetItem(L"CICK3_SPARKLE");
}

void CUndergroundChamber::Reset(bool full)
{
    CRoomBase::Reset(full);
    mRandomRatsOn = false;
    mRunGroupPlaying = false;
    LoadRats(GetRoomIni());
    for (StrikeLine& line : mLines)
        SetUpLine(line);
}

// Turns a line into a unit direction and the factor 1 / direction.x, so that Strike can find the
// point for a mouse x with one multiplication. From (100, 50) to (400, 450) the difference is
// (300, 400), the length 500, the direction (0.6, 0.8) and the factor about 1.667.
void CUndergroundChamber::SetUpLine(StrikeLine& line)
{
    Hide(line.sparkle);
    const CSpyItem* start = HasItem(line.start) ? GetItem(line.start) : nullptr;
    const CSpyItem* end = HasItem(kLineEnd) ? GetItem(kLineEnd) : nullptr;
    const Qorv::aVector2 difference = start && end ? end->GetPos() - start->GetPos() : Qorv::aVector2{};
    const float length = std::sqrt(difference.x * difference.x + difference.y * difference.y);
    line.direction = length > 0.0f ? difference * (1.0f / length) : Qorv::aVector2{};
    if (std::fabs(line.direction.x) >= kChamberMinDirectionX) {
        line.factor = 1.0f / line.direction.x;
        return;
    }
    // A zero factor makes t zero in Strike, which puts the spark on the start item and avoids
    // dividing by a tiny x.
    line.factor = 0.0f;
    LogPuzzleError(*this, L"CUndergroundChamber::Reset",
                   std::wstring(L"the line from \"") + line.start + L"\" to \"" + kLineEnd +
                       L"\" is missing or vertical: its spark shows at its start");
}

void CUndergroundChamber::LoadRats(Qorv::aFileSystem::aOptionsFile& file)
{
    mRats.clear();
    mRunning.clear();
    mConflicts.clear();
    mRunGroup.clear();
    mGroupTimer = 0.0f;
    // Without the section the lists stay empty, while the pause, delay and group size keep their
    // earlier values.
    if (!file.SetCurrentSection(kRats)) return;
    mGroupPause = ReadRange(file, L"TimeForGenRats", {1.0f, 5.0f});
    mRatDelay = ReadRange(file, L"RatsDelayAnim", {1.0f, 5.0f});
    std::vector<int> sizes;
    if (file.HasKey(L"RatsCountInGroup")) file.GetIntList(L"RatsCountInGroup", sizes, L", ");
    // Pads with 1 so that both sizes can be read; without the key both are 1 and each group asks
    // for one rat.
    sizes.resize(std::max<std::size_t>(sizes.size(), 2), 1);
    mGroupSizeMin = std::max(sizes[0], 1);
    mGroupSizeMax = sizes[1];
    ReadConflicts(file);

    const std::wstring pattern = file.GetValue(L"RatsFormat");
    std::uint32_t count = file.GetCurrentUInt(L"RatsCount", 1);
    if (count > kMaxRats) {
        LogPuzzleError(*this, L"CUndergroundChamber::LoadRats",
                       L"RatsCount " + std::to_wstring(count) + L" is more than " + std::to_wstring(kMaxRats));
        count = kMaxRats;
    }
    // Whether a pattern is accepted does not depend on the number, so one test with 1 covers the
    // names formatted in the loop below.
    if (!FormatRatName(pattern, 1)) {
        LogPuzzleError(*this, L"CUndergroundChamber::LoadRats",
                       L"RatsFormat \"" + pattern + L"\" may hold one integer conversion only: no rats");
        count = 0;
    }
    for (std::uint32_t i = 1; i <= count; ++i) {
        CSpyItem* item = GetItem(FormatRatName(pattern, i).value_or(L""));
        if (!item) continue;
        item->SetVisible(false);
        mRats.push_back(RatRecord{item, RatRecord::Idle, 0.0f, false});
    }
    std::vector<std::wstring> names;
    ReadCommaListKey(file, L"RunRats", names, L", ");
    for (const std::wstring& name : names) {
        CSpyItem* item = GetItem(name);
        if (!item) continue;
        item->SetVisible(false);
        mRunGroup.push_back(item);
    }
    mGroupTimer = RandomFloat(mGroupPause.x, mGroupPause.y);
}

// Rat numbers in pairs; an odd number of entries gives no pairs at all.
void CUndergroundChamber::ReadConflicts(Qorv::aFileSystem::aOptionsFile& file)
{
    std::vector<std::wstring> entries;
    ReadCommaListKey(file, L"RatsConflicts", entries, L", ");
    if (entries.size() % 2 != 0) return;
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
        const auto position = [](const std::wstring& entry) {
            // Entries count from 1 and places from 0, so "3, 7" becomes the pair (2, 6). Text that
            // is not a number reads as 0 and becomes -1, which matches no rat.
            return static_cast<std::int32_t>(std::wcstoul(entry.c_str(), nullptr, 10)) - 1;
        };
        mConflicts.emplace_back(position(entries[i]), position(entries[i + 1]));
    }
}

// Scans the pattern before it reaches the formatter, which gets exactly one int. With i = 3, "R%d"
// gives "R3" and "R%02d" gives "R03"; "R%s", "R%*d", "%d%d" and a lone "%" at the end give none.
std::optional<std::wstring> CUndergroundChamber::FormatRatName(const std::wstring& pattern, std::uint32_t i)
{
    int conversions = 0;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] != L'%') continue;
        if (k + 1 < pattern.size() && pattern[k + 1] == L'%') {
            ++k;
            continue;
        }
        // Flags, a width of at most two digits, then d, i or u.
        std::size_t j = k + 1;
        while (j < pattern.size() && std::wcschr(L"-+ 0", pattern[j]) && pattern[j] != L'\0') ++j;
        const std::size_t widthStart = j;
        while (j < pattern.size() && pattern[j] >= L'0' && pattern[j] <= L'9') ++j;
        if (j - widthStart > 2 || j >= pattern.size() || !std::wcschr(L"diu", pattern[j])) return std::nullopt;
        ++conversions;
        k = j;
    }
    if (conversions > 1) return std::nullopt;
    return Qorv::FormatWString(pattern.c_str(), static_cast<int>(i));
}

RoomState CUndergroundChamber::Update(float dt, bool busy)
{
    // Timers and delays stand still while the room is not active; the base update runs either way.
    if (IsActive()) UpdateRats(dt);
    return CRoomBase::Update(dt, busy);
}

void CUndergroundChamber::UpdateRats(float dt)
{
    // Comes first, so the frame that ends the scripted run already counts towards the first random
    // pause.
    WatchRunGroup();
    if (!mRandomRatsOn) return;
    if (!mRunning.empty()) {
        std::vector<std::uint32_t> still;
        for (const std::uint32_t index : mRunning)
            if (index < mRats.size() && !UpdateRat(mRats[index], dt)) still.push_back(index);
        mRunning = std::move(still);
        // Drawn again in each frame that begins with rats in the list, so the value that counts is
        // the one from the frame in which the last rat finishes.
        mGroupTimer = RandomFloat(mGroupPause.x, mGroupPause.y);
        return;
    }
    mGroupTimer -= dt;
    if (mGroupTimer < 0.0f) StartGroup();
}

// Hides finished rats from the front of the list up to the first one still playing; a later rat
// that ends early stays visible until those before it are done. An empty group ends at once.
void CUndergroundChamber::WatchRunGroup()
{
    if (!mRunGroupPlaying) return;
    std::size_t passed = 0;
    for (; passed < mRunGroup.size(); ++passed)
        if (mRunGroup[passed]->IsAnimPlaying()) break;
    for (std::size_t i = 0; i < passed; ++i)
        mRunGroup[i]->SetVisible(false);
    if (passed < mRunGroup.size()) return;
    mRunGroupPlaying = false;
    mRandomRatsOn = true;
}

void CUndergroundChamber::StartGroup()
{
    // A maximum below the minimum draws as well: the remainder by a negative span is below its size.
    const std::int64_t span = static_cast<std::int64_t>(mGroupSizeMax) - mGroupSizeMin;
    const std::int32_t count =
        span != 0 ? mGroupSizeMin + static_cast<std::int32_t>(Qorv::Rand() % span) : mGroupSizeMin;
    std::vector<std::int32_t> excluded;
    // One rat of each pair sits out, chosen anew for each group, so the two never run together.
    for (const auto& [first, second] : mConflicts)
        excluded.push_back(Qorv::Rand() % 2 != 0 ? first : second);
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t i = 0; i < mRats.size(); ++i)
        if (!mRats[i].retired && std::find(excluded.begin(), excluded.end(), static_cast<std::int32_t>(i)) == excluded.end())
            candidates.push_back(i);
    // Each place swaps with a later one. Stopping before the last place keeps remaining - 1 at 1
    // or more, so the remainder never divides by zero, even with no candidates.
    for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
        const std::size_t remaining = candidates.size() - i;
        std::swap(candidates[i], candidates[i + 1 + static_cast<std::size_t>(Qorv::Rand()) % (remaining - 1)]);
    }
    // A group larger than the candidate list is cut to it. If nobody can run, the timer stays
    // below zero and the next update draws again.
    const std::size_t taken = std::min(static_cast<std::size_t>(count), candidates.size());
    mRunning.insert(mRunning.end(), candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(taken));
    for (const std::uint32_t index : mRunning) {
        mRats[index].state = RatRecord::Waiting;
        mRats[index].delay = RandomFloat(mRatDelay.x, mRatDelay.y);
    }
}

bool CUndergroundChamber::UpdateRat(RatRecord& rat, float dt)
{
    // Reports a retired rat as finished, so one retired in mid-run drops out of the running list
    // instead of holding up the next group.
    if (rat.retired) return true;
    if (rat.state == RatRecord::Waiting) {
        rat.delay -= dt;
        // Each rat has its own delay, which spreads the starts within a group.
        if (rat.delay >= 0.0f) return false;
        rat.state = RatRecord::Running;
        rat.item->RestartAnimation(false);
        rat.item->SetVisible(true);
        return false;
    }
    if (rat.state == RatRecord::Running) {
        if (rat.item->IsAnimPlaying()) return false;
        rat.item->SetVisible(false);
        rat.state = RatRecord::Idle;
        return true;
    }
    return false;
}

void CUndergroundChamber::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"RatsRun") {
        if (mRunGroupPlaying) return;
        mRunGroupPlaying = true;
        for (CSpyItem* item : mRunGroup)
            item->SetVisible(true);
    } else if (functionName == L"RunRatsRun") {
        mRunGroupPlaying = false;
        mRandomRatsOn = true;
        RemoveRatR10();
    } else if (functionName == L"strike1" || functionName == L"strike2" || functionName == L"strike3") {
        const CSpyItem* held = GetHeldItem();
        if (!held || !held->NameEquals(L"SLEDGEHAMMER")) return;
        // The comparison above admits only the endings 1 to 3, so the last character maps to index
        // 0 to 2.
        Strike(mLines[functionName.back() - L'1']);
        if (functionName == L"strike1") RemoveRatR10();
    }
}

void CUndergroundChamber::Strike(StrikeLine& line)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const CSpyItem* start = HasItem(line.start) ? GetItem(line.start) : nullptr;
    if (!line.sparkle || !start) return;
    const Qorv::aVector2 p = start->GetPos();
    // For the line from (100, 50) with direction (0.6, 0.8), a mouse x of 160 gives t = 60 * 1.667
    // = 100 and a spark at (160, 130). t is not limited, so a mouse beyond either end puts the
    // spark on the line's extension.
    const float t = (static_cast<float>(mouse.x) - p.x) * line.factor;
    line.sparkle->SetPos(p + line.direction * t, false);
    line.sparkle->SetVisible(true);
    line.sparkle->RestartAnimation(false);
}

// R10 keeps its place in the list (the running list and the conflict pairs hold places); it is hidden
// and never runs again.
void CUndergroundChamber::RemoveRatR10()
{
    for (RatRecord& rat : mRats) {
        if (rat.retired || !rat.item->NameEquals(L"R10")) continue;
        rat.item->SetVisible(false);
        rat.retired = true;
        rat.state = RatRecord::Idle;
        return;
    }
}

void CUndergroundChamber::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CUndergroundChamber::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    // The order of these two flags is part of the save layout. Rat states, delays and the group
    // timer are not written.
    SerializePuzzleFlag(unit, mRandomRatsOn);
    SerializePuzzleFlag(unit, mRunGroupPlaying);
}
