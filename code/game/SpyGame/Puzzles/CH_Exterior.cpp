#include "game/SpyGame/Puzzles/CH_Exterior.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>

SPY_REGISTER_ROOM_CLASS(CCH_Exterior);

namespace {

constexpr float kPi = 3.1415927f;
// Two curve points per swing; more swings than this are no longer seen in one shake.
constexpr std::int32_t kMaxIterations = 1000;

// Two integers of the current section ("%li %li"), or 0 0 when the key is absent.
void ReadIntPair(const Qorv::aFileSystem::aOptionsFile& file, const wchar_t* key, std::int32_t& a, std::int32_t& b)
{
    a = b = 0;
    if (file.HasKey(key)) Qorv::ReadPoint(file.GetValue(key), a, b);
}

} // namespace

CCH_Exterior::CCH_Exterior() = default;
CCH_Exterior::~CCH_Exterior() = default;

void CCH_Exterior::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mBushSounds.clear();
    for (int i = 0; i < 3; ++i)
        if (Qorv::aSound* sound = GetSound(L"chex_bush" + Qorv::IntToWString(i))) mBushSounds.push_back(sound);
}

void CCH_Exterior::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (ini.SetCurrentSection(L"Kust")) mBush.Load(*this, ini);
}

RoomState CCH_Exterior::Update(float dt, bool busy)
{
    if (IsActive()) mBush.Update(dt, mBushSounds);
    return CRoomBase::Update(dt, busy);
}

void CCH_Exterior::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CCH_Exterior::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}

// ---- The bush -------------------------------------------------------------------------------------------

void CCH_Exterior::BushShaker::Load(CRoomBase& room, const Qorv::aFileSystem::aOptionsFile& file)
{
    // A missing key is logged by the file, a missing item by the lookup; either leaves no bush.
    item = room.GetItems().GetItemConst(file.GetValue(L"Item"), true);
    angleRange = file.GetCurrentVec2(L"RotRange", {});
    ReadIntPair(file, L"Iterations", iterationsMin, iterationsMax);
    if (iterationsMin > kMaxIterations || iterationsMax > kMaxIterations) {
        const std::wstring cap = std::to_wstring(kMaxIterations);
        LogRoomDataLimit(room.GetRoomName(), L"CCH_Exterior::Load", {L"room.ini", L"Kust", L"Iterations"},
                         std::to_wstring(iterationsMin) + L" " + std::to_wstring(iterationsMax),
                         L"above " + cap + L"; " + cap + L" is taken");
        iterationsMin = std::min(iterationsMin, kMaxIterations);
        iterationsMax = std::min(iterationsMax, kMaxIterations);
    }
    swingTime = file.GetCurrentVec2(L"Time", {});
    waitTime = file.GetCurrentVec2(L"WaitTime", {});
    const Qorv::aVector2 centre = file.GetCurrentVec2(L"RotCenter", {});
    if (item) item->SetPivot(centre - item->GetOrigPos(), true);
    NewCycle();
    duration = 0.0f;
}

// The curve swings to -A, then +A, n times with a linearly shrinking amplitude, and returns to 0.
void CCH_Exterior::BushShaker::NewCycle()
{
    curve = std::make_shared<Qorv::Math::aInterpolator<float, 0>>(Qorv::Math::IT_LINEAR);
    const float amplitude = RandomFloat(angleRange.x, angleRange.y) * kPi / 180.0f;
    // In 64 bits: the range of two counts of opposite sign does not fit 32.
    std::int64_t n = iterationsMin;
    if (iterationsMax != iterationsMin)
        n = iterationsMin + Qorv::Rand() % (static_cast<std::int64_t>(iterationsMax) - iterationsMin);
    iterations = n < 1 ? 1 : static_cast<std::int32_t>(n);
    const float e = 1.0f / static_cast<float>(2 * iterations + 1);
    for (std::int32_t i = 0; i < iterations; ++i) {
        const float g = 1.0f - static_cast<float>(i) / static_cast<float>(iterations);
        curve->AddKnot(static_cast<float>(2 * i + 1) * e, -amplitude * g, Qorv::Math::IT_DEFAULT, 1.0f);
        curve->AddKnot(static_cast<float>(2 * i + 2) * e, amplitude * g, Qorv::Math::IT_DEFAULT, 1.0f);
    }
    elapsed = 0.0f;
    duration = RandomFloat(waitTime.x, waitTime.y);
    state = kWaiting;
}

void CCH_Exterior::BushShaker::Update(float dt, const std::vector<Qorv::aSound*>& sounds)
{
    if (!item || !item->IsUnlocked()) return;
    elapsed += dt;
    if (state == kWaiting) {
        if (elapsed <= duration) return;
        elapsed = 0.0f;
        duration = RandomFloat(swingTime.x, swingTime.y);
        state = kSwinging;
        if (!sounds.empty()) PlaySoundOnce(sounds[static_cast<std::size_t>(Qorv::Rand()) % sounds.size()]);
        return;
    }
    // A swing of no length ends at once.
    float u = duration > 0.0f ? elapsed / duration : 1.0f;
    if (u >= 1.0f) {
        NewCycle();
        u = 1.0f;
    }
    item->SetAngle(curve->Evaluate(u), false);
}
