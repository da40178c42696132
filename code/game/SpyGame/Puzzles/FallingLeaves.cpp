/*
 * Lets leaf items fall in random groups with pauses between them. Load fills the list from the
 * settings, Restart hides the leaves and draws the first pause, and Update then either runs the
 * current gust or counts down to the next. mActive holds indices into mLeaves, and each leaf in it
 * goes from Waiting through Falling back to Idle.
 */
#include "game/SpyGame/Puzzles/FallingLeaves.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace {

constexpr wchar_t kDelimiters[] = L", ";

std::vector<std::wstring> SplitList(const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    Qorv::SplitString(text, tokens, kDelimiters);
    return tokens;
}

} // namespace

void FallingLeaves::Load(Qorv::aFileSystem::aOptionsFile& file, const CSpyItemManager& items)
{
    mLeaves.clear();
    mColours.clear();
    // The indices point into mLeaves, so both lists must be emptied together.
    mActive.clear();
    if (!file.SetCurrentSection(L"Leaves")) return;
    const std::vector<std::wstring> names = SplitList(file.GetValue(L"Items"));
    const std::vector<std::wstring> colours = SplitList(file.GetValue(L"ColorTable"));
    mMinCount = 1;
    mMaxCount = 3;
    if (file.HasKey(L"MinMaxCount")) Qorv::ReadPoint(file.GetValue(L"MinMaxCount"), mMinCount, mMaxCount);
    mMinCount = std::max(mMinCount, 1);
    mStartDelay = file.GetCurrentVec2(L"StartTimeDelay", {0.0f, 1.0f});
    mWindTime = file.GetCurrentVec2(L"WindTime", {1.0f, 5.0f});
    mSpeedRange = file.GetCurrentVec2(L"UpdateMultiply", {1.0f, 1.0f});
    for (const std::wstring& colour : colours)
        mColours.push_back(Qorv::HexStringToULong(colour));
    for (const std::wstring& name : names) {
        if (CSpyItem* item = items.GetItemConst(name, true)) mLeaves.push_back({this, Leaf::Idle, item, 0.0f, 1.0f});
    }
}

void FallingLeaves::Restart()
{
    mActive.clear();
    mWindTimer = RandomFloat(mWindTime.x, mWindTime.y);
    for (Leaf& leaf : mLeaves) {
        // Start reads its delay and speed ranges through this pointer, so it has to name the
        // object that holds the leaf.
        leaf.owner = this;
        leaf.item->SetVisible(false);
        leaf.state = Leaf::Idle;
        // An empty colour table leaves the items' colours alone and avoids a remainder by zero.
        if (!mColours.empty())
            leaf.item->SetColor(mColours[static_cast<std::size_t>(Qorv::Rand()) % mColours.size()], false);
    }
}

void FallingLeaves::Update(float dt)
{
    // The pause timer stands still during a gust, so the pause drawn at its start runs only after
    // the last leaf is done.
    if (!mActive.empty()) {
        // Finished leaves leave the gust; the pause waits until none is left.
        std::erase_if(mActive, [&](std::uint32_t index) { return mLeaves[index].Update(dt); });
        return;
    }
    mWindTimer -= dt;
    if (mWindTimer <= 0.0f) StartGust();
}

std::int32_t FallingLeaves::DrawGustCount(std::int32_t n) const
{
    // In 64 bits: extreme settings must not overflow the difference. The upper end is never drawn.
    const std::int64_t top = std::min<std::int64_t>(mMaxCount, std::int64_t{n} - 1);
    std::int64_t count = mMinCount;
    // With 10 leaves and a range of 1 to 3, this gives 1 or 2. The test above keeps the divisor
    // from being zero, and the final cut keeps the count within n.
    if (top != mMinCount) count += std::int64_t{Qorv::Rand()} % (top - mMinCount);
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, n));
}

void FallingLeaves::StartGust()
{
    mWindTimer = RandomFloat(mWindTime.x, mWindTime.y);
    const auto n = static_cast<std::int32_t>(mLeaves.size());
    if (n == 0) return;
    std::vector<std::uint32_t> order(mLeaves.size());
    std::iota(order.begin(), order.end(), 0u);
    // Each place is swapped with a later one, and stopping before the last keeps the divisor at 1
    // or more.
    for (std::int32_t i = 0; i + 1 < n; ++i)
        std::swap(order[i], order[i + 1 + Qorv::Rand() % (n - 1 - i)]);
    const std::int32_t count = DrawGustCount(n);
    for (std::int32_t i = 0; i < count; ++i) {
        mActive.push_back(order[i]);
        mLeaves[order[i]].Start();
    }
}

float FallingLeaves::GetLeafFactor(const CSpyItem* item) const
{
    for (std::uint32_t index : mActive) {
        if (mLeaves[index].item == item) return mLeaves[index].speedFactor;
    }
    return 1.0f;
}

void FallingLeaves::Leaf::Start()
{
    item->RestartAnimation(false);
    item->SetVisible(false);
    delay = RandomFloat(owner->mStartDelay.x, owner->mStartDelay.y);
    speedFactor = RandomFloat(owner->mSpeedRange.x, owner->mSpeedRange.y);
    state = Waiting;
}

// Returns true just once, when the fall ends, which makes the caller drop the leaf from the gust.
// With a delay of 0.03 and frames of 0.02, the item appears in the second frame.
bool FallingLeaves::Leaf::Update(float dt)
{
    switch (state) {
    case Waiting:
        delay -= dt;
        if (delay > 0.0f) return false;
        delay = -1.0f;
        item->SetVisible(true);
        state = Falling;
        return false;
    case Falling:
        if (item->IsAnimPlaying()) return false;
        // The item is not hidden here; the next Start or Restart does that.
        state = Idle;
        return true;
    default:
        return false;
    }
}
