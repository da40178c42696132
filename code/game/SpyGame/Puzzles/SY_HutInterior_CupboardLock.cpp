/*
 * Runs a lock of six digit drums that opens when each drum rests on its target. A click or the
 * SOLVE command moves a drum's digit on at once and queues the frame delays of the turn; Update
 * plays the queues and runs the win event when they are empty and the digits match. The targets
 * come from the room's data through the coin commands, so the lock cannot be won by clicks alone
 * after a set-up. The position of an item in mCounterItems is also its index in mCounters.
 */
#include "game/SpyGame/Puzzles/SY_HutInterior_CupboardLock.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_random.h"

#include <algorithm>
#include <list>

SPY_REGISTER_ROOM_CLASS(CSY_HutInterior_CupboardLock);

namespace {

CSpyObjAdvAnim* AnimObjectOf(const CSpyItem* item)
{
    return item ? dynamic_cast<CSpyObjAdvAnim*>(item->GetStateObject(0)) : nullptr;
}

bool IsDigit(std::int32_t value)
{
    return value >= 0 && value <= 9;
}

} // namespace

CSY_HutInterior_CupboardLock::CSY_HutInterior_CupboardLock() = default;
CSY_HutInterior_CupboardLock::~CSY_HutInterior_CupboardLock() = default;

void CSY_HutInterior_CupboardLock::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mClickSound = GetSound(L"syhc_cnt_click");
}

// Each time the resources are ready the drums start over: random digits, unset targets.
void CSY_HutInterior_CupboardLock::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    mSolved = false;
    SetUp();
}

void CSY_HutInterior_CupboardLock::SetUp()
{
    // The animations have to be bound first, since the starting frame is worked out from each
    // one's frame count.
    BindAnimations();
    for (std::size_t i = 0; i < mCounters.size(); ++i) {
        Counter& counter = mCounters[i];
        if (!counter.anim) continue;
        counter.target = -1;
        counter.digit = Qorv::Rand() % 10;
        // With 100 frames a digit takes 10, so digit 7 starts on frame 70.
        counter.anim->SetFrame(static_cast<std::uint32_t>(counter.digit * (counter.frameCount / 10)));
        counter.frame = counter.anim->GetCurrentFrame();
    }
}

// Finds the counter items of "Counters" and takes each one's animation and frame count. Only six
// counters exist: further items are left out.
void CSY_HutInterior_CupboardLock::BindAnimations()
{
    mCounterItems.clear();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (ini.SetCurrentSection(L"Counters")) {
        std::list<std::wstring> names;
        if (ini.HasKey(L"Items")) ini.GetCurrentStringList(L"Items", names, L", ");
        // A name without an item is skipped and the later ones move up: if the second of three is
        // missing, the third becomes counter 1. The coin indexes count these places.
        for (const std::wstring& name : names)
            if (HasItem(name)) mCounterItems.push_back(GetItem(name));
    }
    if (mCounterItems.size() > kCounters) mCounterItems.resize(kCounters);
    for (std::size_t i = 0; i < mCounterItems.size(); ++i) {
        CSpyObjAdvAnim* object = AnimObjectOf(mCounterItems[i]);
        Qorv::aAdvAnim* anim = object ? object->GetAnim() : nullptr;
        // The counter keeps its place even without an animation, so the indexes of the others do
        // not shift.
        if (!anim) continue;
        Counter& counter = mCounters[i];
        counter.anim = anim;
        counter.frameCount = static_cast<std::int32_t>(anim->GetTotalFrames());
        if (counter.frame >= 0 && counter.frame < counter.frameCount) anim->SetFrame(static_cast<std::uint32_t>(counter.frame));
    }
}

void CSY_HutInterior_CupboardLock::StepCounter(Counter& counter)
{
    const std::int32_t perDigit = counter.frameCount / 10;
    // The delays go behind those still waiting, so two quick clicks on a drum of 100 frames turn
    // it 20 frames. The digit below is already the final one while the picture lags behind.
    if (perDigit > 0) counter.steps.insert(counter.steps.end(), static_cast<std::size_t>(perDigit), kStepDelay);
    counter.digit = counter.digit >= 9 ? 0 : counter.digit + 1;
}

void CSY_HutInterior_CupboardLock::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (!mSolved && under && ReadPuzzleMouse().leftPressed) {
        const auto found = std::find(mCounterItems.begin(), mCounterItems.end(), under);
        if (found != mCounterItems.end()) {
            StepCounter(mCounters[static_cast<std::size_t>(found - mCounterItems.begin())]);
            PlaySoundOnce(mClickSound);
        }
    }
    CRoomBase::ProcessMouse(dt);
}

void CSY_HutInterior_CupboardLock::AnimateCounter(Counter& counter, float dt)
{
    if (counter.steps.empty()) return;
    float t = dt;
    // One long frame may play several steps. With delays of 0.04 s and a dt of 0.1 s, two steps
    // are played and the 0.02 s left over shortens the third to 0.02 s. Time left when the queue
    // runs empty is dropped.
    while (!counter.steps.empty() && t > counter.steps.front()) {
        t -= counter.steps.front();
        counter.steps.erase(counter.steps.begin());
        counter.frame = counter.frameCount > 0 ? (counter.frame + 1) % counter.frameCount : 0;
    }
    if (!counter.steps.empty()) counter.steps.front() -= t;
    if (counter.anim && counter.frame >= 0) counter.anim->SetFrame(static_cast<std::uint32_t>(counter.frame));
}

RoomState CSY_HutInterior_CupboardLock::Update(float dt, bool busy)
{
    if (IsActive()) {
        for (Counter& counter : mCounters)
            AnimateCounter(counter, dt);
        // The empty queue matters because the digit changes at the click: without it the win would
        // come before the drum has stopped turning.
        const bool settled = std::all_of(mCounters.begin(), mCounters.end(), [](const Counter& counter) {
            return counter.steps.empty() && counter.digit == counter.target;
        });
        if (!mSolved && settled) {
            // Keeps the event from running again in later frames and makes ProcessMouse ignore
            // further clicks on the drums.
            mSolved = true;
            RunUserFunctionIfExist(L"OnPuzzleWin");
        }
    }
    return CRoomBase::Update(dt, busy);
}

void CSY_HutInterior_CupboardLock::SkipPuzzle()
{
    SkipWithBase(*this);
}

// ---- Script commands ------------------------------------------------------------------------------------

void CSY_HutInterior_CupboardLock::RunUserFuncFromCode(const std::wstring& functionName)
{
    // SOLVE has to match exactly, while any other name containing COIN is passed on whole as the
    // key to look up.
    if (functionName == L"SOLVE")
        Solve();
    else if (functionName.find(L"COIN") != std::wstring::npos)
        TakeCoin(functionName);
}

// Every counter with a digit goes on to its target; a counter whose target is not a digit (unset) cannot
// get there and is left as it is. At most nine steps each.
void CSY_HutInterior_CupboardLock::Solve()
{
    for (Counter& counter : mCounters) {
        if (counter.digit < 0 || !IsDigit(counter.target)) continue;
        // Drums turn forwards only: from 7 to a target of 2 takes five steps, through 8, 9, 0 and
        // 1. The win follows in Update once the queued frames have played.
        for (int step = 0; step < 9 && counter.digit != counter.target; ++step)
            StepCounter(counter);
    }
}

// A coin key (its name compared exactly) gives the first counter's index and the targets of that counter
// and the next; an index outside the six counters changes nothing. A target that is no digit is kept: the
// drum never shows it, so the lock stays shut.
void CSY_HutInterior_CupboardLock::TakeCoin(const std::wstring& name)
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(L"Coins")) return;
    std::vector<int> values;
    bool found = false;
    for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
        if (ini.GetCurrentKeyName() != name) continue;
        Qorv::Text::SplitToInts(ini.GetCurrentKeyValue(), values, L", ");
        found = true;
        break;
    }
    // Unless the value holds exactly three numbers, the targets stay as they are.
    if (!found || values.size() != 3) return;
    const int first = values[0];
    // The sign is tested before the cast: -1 would become the largest size, wrap to 0 when 1 is
    // added and pass the second test. The highest index taken is 4, as the next counter is set
    // too.
    if (first < 0 || static_cast<std::size_t>(first) + 1 >= kCounters) return;
    // A value of "2, 4, 7" sets counter 2 to 4 and counter 3 to 7. A later coin starting at 3
    // replaces that 7.
    mCounters[static_cast<std::size_t>(first)].target = values[1];
    mCounters[static_cast<std::size_t>(first) + 1].target = values[2];
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CSY_HutInterior_CupboardLock::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mSolved);
    // The waiting delays are saved with the digit and the frame, because in the middle of a turn
    // the digit is ahead of the picture and only the queue brings them together.
    SerializeVector(unit, mCounters, [](aSerializeUnit& u, Counter& counter) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializeFourBytes(child, counter.digit);
            SerializeFourBytes(child, counter.target);
            SerializeFourBytes(child, counter.frame);
            SerializeRawVector(child, counter.steps);
        });
    });
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // The lock has six counters whatever the save held.
    mCounters.resize(kCounters);
}
