/*
 * Plays letter combinations on a turning dial and checks the clicks that repeat them. Update steps
 * a state machine over mMode: in mode 0 UpdateExample starts one turn per letter, in mode 1
 * ProcessMouse records a click and UpdateInput has it checked. Both modes move the dial through
 * StartTurn and TurnDial and share mRotator, whose running state holds back the next step.
 * mCombinationIndex links the modes: CheckInput raises it after a right entry, SkipPuzzle moves it
 * to the end, and UpdateExample declares the win once it reaches the number of combinations.
 */
#include "game/SpyGame/Puzzles/DoorLock.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <cmath>
#include <list>

SPY_REGISTER_ROOM_CLASS(CDoorLock);

namespace {

constexpr wchar_t kMain[] = L"MAIN";

} // namespace

CDoorLock::CDoorLock() = default;
CDoorLock::~CDoorLock() = default;

// ---- Settings -------------------------------------------------------------------------------------------

void CDoorLock::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    ReadSettings();
    mRotateSound = GetSound(L"chod_circle_rotate");
}

void CDoorLock::ReadSettings()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    // Without the section the members keep the values they had, so there are no symbols or
    // combinations on a fresh room.
    if (!ini.SetCurrentSection(kMain)) return;
    // An empty name gives null without a lookup, so optional keys may be left out; the code below
    // tests these pointers before use.
    const auto itemOf = [this](const std::wstring& name) { return name.empty() ? nullptr : GetItem(name); };
    std::list<std::wstring> names;
    ini.GetCurrentStringList(L"Symboles", names, L", ");
    mSymbols.assign(names.size(), Symbol());
    std::size_t index = 0;
    for (const std::wstring& name : names) {
        Symbol& symbol = mSymbols[index++];
        // The same item serves twice: item is compared with the one under the cursor, and the
        // first character of letterItem's name is the letter that combinations refer to.
        symbol.item = symbol.letterItem = itemOf(name);
        symbol.place = itemOf(ini.GetSectionValue(name, L"Place"));
        symbol.axis = itemOf(ini.GetSectionValue(name, L"Axis"));
        symbol.goodUse = itemOf(ini.GetSectionValue(name, L"GoodUse"));
        symbol.badUse = itemOf(ini.GetSectionValue(name, L"BadUse"));
    }
    // Makes MAIN current for the keys below, whatever the per-symbol reads left selected.
    ini.SetCurrentSection(kMain);
    mCombinations.clear();
    // Keys are numbered from 0 and the first missing number ends the list: with Combination0,
    // Combination1 and Combination3 only the first two are read. A key with an empty value is
    // skipped but does not end the list.
    for (int i = 0; ini.HasKey(L"Combination" + std::to_wstring(i)); ++i) {
        const std::wstring combination = ini.GetValue(L"Combination" + std::to_wstring(i));
        if (!combination.empty()) mCombinations.push_back(combination);
    }
    mCircle = itemOf(ini.GetValue(L"Circle"));
    mArrow = itemOf(ini.GetValue(L"Arrow"));
    const std::wstring center = ini.GetValue(L"Center");
    // Asked for with HasItem first because the room can do without it: CentrePoint then falls back
    // to the middle of the circle.
    mCenter = HasItem(center) ? GetItem(center) : nullptr;
    // The setting is in degrees a second and the rotator works in radians: 90 becomes about
    // 1.5708, a quarter turn each second.
    mTurnSpeed = ini.GetCurrentFloat(L"SpeedRotate", 90.0f) * kDegrees;
    mPause = ini.GetCurrentFloat(L"Pause", 2.0f);
    // A pause longer than the float timer can count would hold the example for good: it is cut to an hour.
    if (mPause > kLongestPause) {
        LogRoomDataLimit(GetRoomName(), L"CDoorLock::Reset", {L"room_ext.ini", kMain, L"Pause"}, ini.GetValue(L"Pause"),
                         L"above 3600; 3600 is taken");
        mPause = kLongestPause;
    }
    mFadeSpeed = ini.GetCurrentFloat(L"Speed", 1.0f);
}

void CDoorLock::Reset(bool full)
{
    CRoomBase::Reset(full);
    for (Symbol& symbol : mSymbols) {
        if (symbol.goodUse) symbol.goodUse->SetVisible(false);
        if (symbol.badUse) symbol.badUse->SetVisible(false);
        symbol.flag = false;
        // State 2 leaves the alpha alone in UpdateFades until Flash starts a new fade.
        symbol.fadeState = 2;
    }
    if (mCenter) {
        const Qorv::aVector2 centre = mCenter->GetPos();
        // The pivot is an offset from the item's own position: with the centre at (400, 300) and
        // the circle at (250, 150) it is (150, 150). Circle and arrow thus turn about one common
        // point.
        if (mCircle) mCircle->SetPivot(centre - mCircle->GetPos(), true);
        if (mArrow) mArrow->SetPivot(centre - mArrow->GetPos(), true);
    }
    mCombinationIndex = mExamplePosition = 0;
    mInput.clear();
    // A limit of 0 makes the first step due on the first frame with a positive dt; UpdateExample
    // then raises the limit to mPause for the steps after it.
    mPauseLimit = mPauseTimer = 0.0f;
    mMode = 0;
    mStarted = mExampleEnding = mReturnToRest = mSolving = false;
}

void CDoorLock::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName != L"StartPuzzle") return;
    // Only the flag is raised; with mMode at 0 the next active Update begins the example.
    mStarted = true;
    OfferSkip(*this, 0.0f);
}

// ---- The dial -------------------------------------------------------------------------------------------

// The Center item's position, or the dial's middle without one.
Qorv::aVector2 CDoorLock::CentrePoint() const
{
    if (mCenter) return mCenter->GetPos();
    return mCircle ? mCircle->GetCenter() : Qorv::aVector2();
}

float CDoorLock::SymbolDirection(const Symbol& symbol) const
{
    if (!symbol.axis) return 0.0f;
    const Qorv::aVector2 centre = CentrePoint();
    const Qorv::aVector2 axis = symbol.axis->GetPos();
    const float dx = axis.x - centre.x;
    // Screen y grows downwards, so it is flipped to make angles grow counterclockwise. An axis
    // item 10 pixels above the centre gives dx 0, dy 10 and the direction π/2, which is also the
    // dial's rest direction.
    const float dy = -(axis.y - centre.y);
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    float direction = std::atan2(dy, dx);
    // atan2 gives values from -π to π; a symbol straight below yields -π/2 and becomes 3π/2.
    if (direction < 0.0f) direction += CRotator2DEx::kTwoPi;
    // Adding 2π to a tiny negative angle can round to 2π itself in a float, which lies outside the
    // promised range, so it becomes 0.
    return direction >= CRotator2DEx::kTwoPi ? 0.0f : direction;
}

void CDoorLock::StartTurn(float target)
{
    // The circle's own angle is taken when there is one, so a turn starts from what is on screen.
    mDialAngle = mCircle ? mCircle->GetAngle() : mDialAngle;
    // At angle 0 the dial points up, which is direction π/2, hence the offset. From rest to a
    // symbol on the right the rotator goes from π/2 to 0, and a target of kHalfPi brings the dial
    // back to angle 0.
    mRotator.Init(mDialAngle + kHalfPi, target, mTurnSpeed);
    mRotator.Start();
}

void CDoorLock::TurnDial(float dt)
{
    // The rotator's Update is used as this frame's change of angle, not as the angle itself, so it
    // is added to the dial and wrapped.
    mDialAngle = CRotator2DEx::Wrap(mDialAngle + mRotator.Update(dt));
    if (mCircle) mCircle->SetAngle(mDialAngle, false);
    if (mArrow) mArrow->SetAngle(mDialAngle, true);
}

// ---- Frames ---------------------------------------------------------------------------------------------

RoomState CDoorLock::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    // While the room is inactive or the menu is up, the dial, the pause and the fades all stand
    // still. The looped sound has to be stopped here, since the branches that would stop it are
    // not reached.
    if (!IsActive() || IsInGameMenuShown(*this)) {
        StopSoundIfPlaying(mRotateSound);
        return state;
    }
    if (mStarted && mMode == 0) {
        if (mRotator.IsRunning()) {
            TurnDial(dt);
            PlaySoundLooped(mRotateSound);
        } else if (mExampleEnding) {
            mExamplePosition = 0;
            mInput.clear();
            // When skipping, the mode stays 0, so the next frame enters UpdateExample with all
            // combinations counted as done and wins instead of asking for input.
            if (!mSolving) mMode = 1;
            StopSoundIfPlaying(mRotateSound);
            mExampleEnding = false;
            // Called after the state is settled, so nothing in this branch overwrites what the
            // script function changes.
            RunUserFunctionIfExist(L"OnEndExample");
            return state;
        } else {
            UpdateExample(dt, busy);
        }
    } else if (mStarted && mMode == 1) {
        UpdateInput(dt);
    }
    UpdateFades(dt);
    return state;
}

void CDoorLock::UpdateExample(float dt, bool busy)
{
    // Reached only with the dial at rest, so the pause is counted from the end of a turn and not
    // from its start.
    mPauseTimer += dt;
    bool due = false;
    if (mPauseTimer > mPauseLimit) {
        mPauseLimit = mPause;
        mPauseTimer = 0.0f;
        due = true;
    }
    StopSoundIfPlaying(mRotateSound);
    const std::size_t count = mCombinations.size();
    if (static_cast<std::size_t>(mCombinationIndex) < count) {
        // A step that falls due while the room is busy is dropped: the timer has already
        // restarted, so the next try comes a full pause later.
        if (!due || busy) return;
        const std::wstring& combination = mCombinations[static_cast<std::size_t>(mCombinationIndex)];
        if (static_cast<std::size_t>(mExamplePosition) < combination.size()) {
            const wchar_t letter = combination[static_cast<std::size_t>(mExamplePosition)];
            const auto found = std::find_if(mSymbols.begin(), mSymbols.end(), [&](const Symbol& symbol) {
                return symbol.letterItem && symbol.letterItem->GetName().front() == letter;
            });
            if (found == mSymbols.end()) return;
            StartTurn(SymbolDirection(*found));
            ++mExamplePosition;
        } else {
            // With "AB", positions 0 and 1 turn to A and B; position 2 equals the length, so after
            // one more pause the dial goes to rest. Update sees mExampleEnding once that turn
            // stops and opens the input.
            StartTurn(kHalfPi);
            mExampleEnding = true;
        }
        return;
    }
    // Both are set before the script runs, and either one keeps Update from coming back here and
    // winning twice. The win waits for neither the pause nor the busy flag.
    mStarted = false;
    mMode = -1;
    RunUserFunctionIfExist(L"WinPuzzle");
    if (!GetFlags().solveButton) return;
    ShowRoomButtons(*this, false, 0.0f);
    GetFlags().solveButton = false;
}

void CDoorLock::UpdateInput(float dt)
{
    if (mRotator.IsRunning()) {
        TurnDial(dt);
        PlaySoundLooped(mRotateSound);
    } else {
        StopSoundIfPlaying(mRotateSound);
        // The return to rest is delayed until the turn to the clicked symbol is over. Mode 0 then
        // replays the same combination after a mistake, or shows the next one after a success.
        if (mReturnToRest) {
            mMode = 0;
            StartTurn(kHalfPi);
            mReturnToRest = false;
        }
    }
    // The letter is checked on the first input frame after the click, so its flash can begin while
    // the dial is still turning.
    if (!mInputPending) return;
    CheckInput();
    mInputPending = false;
    StopSoundIfPlaying(mRotateSound);
}

// The last letter entered against the current combination. A letter entered once every combination is
// done (a press in the frame before the dial returns to rest) has nothing to be checked against.
void CDoorLock::CheckInput()
{
    if (static_cast<std::size_t>(mCombinationIndex) >= mCombinations.size()) return;
    const std::wstring& combination = mCombinations[static_cast<std::size_t>(mCombinationIndex)];
    const std::size_t n = mInput.size();
    if (n == 0 || combination.size() < n) return;
    // Comparing the last letter is enough, because the earlier ones were checked as they were
    // entered. With "ABC" and input "AB" only B is compared, and as 2 is less than 3 just that
    // symbol flashes.
    if (mInput[n - 1] != combination[n - 1]) {
        mReturnToRest = true;
        mInput.clear();
        for (Symbol& symbol : mSymbols)
            Flash(symbol, false);
        RunUserFunctionIfExist(L"OnBadApply");
        return;
    }
    if (n < combination.size()) {
        if (mLastSymbol >= 0 && static_cast<std::size_t>(mLastSymbol) < mSymbols.size())
            Flash(mSymbols[static_cast<std::size_t>(mLastSymbol)], true);
        return;
    }
    // The entered letters stay in mInput until the end of the next example clears them.
    ++mCombinationIndex;
    mReturnToRest = true;
    for (Symbol& symbol : mSymbols)
        Flash(symbol, true);
}

void CDoorLock::Flash(Symbol& symbol, bool good)
{
    CSpyItem* shown = good ? symbol.goodUse : symbol.badUse;
    CSpyItem* hidden = good ? symbol.badUse : symbol.goodUse;
    if (shown) {
        shown->SetVisible(true);
        shown->SetAlpha(0.0f, false);
    }
    // The opposite item is hidden because UpdateFades picks the item to fade by visibility and
    // looks at the good one first.
    if (hidden) {
        hidden->SetVisible(false);
        hidden->SetAlpha(0.0f, false);
    }
    symbol.fadeTimer = 0.0f;
    symbol.fadeState = -1;
}

void CDoorLock::UpdateFades(float dt)
{
    for (Symbol& symbol : mSymbols) {
        CSpyItem* item = symbol.goodUse && symbol.goodUse->IsVisible()  ? symbol.goodUse
                         : symbol.badUse && symbol.badUse->IsVisible() ? symbol.badUse
                                                                       : nullptr;
        if (!item) continue;
        float alpha = item->GetAlpha();
        // A fade that would not end within an hour (a speed of 0, below 0, or tiny) ends at once.
        const bool endless = dt > 0.0f && !(mFadeSpeed * kLongestPause >= 1.0f);
        switch (symbol.fadeState) {
        case -1:
            // At speed 1 a flash takes about one second to appear, holds for just over 0.1 second
            // and takes another second to vanish.
            alpha += mFadeSpeed * dt;
            if (alpha > 1.0f || endless) {
                alpha = 1.0f;
                symbol.fadeState = 0;
            }
            break;
        case 0:
            symbol.fadeTimer += dt;
            if (symbol.fadeTimer > 0.1f) {
                symbol.fadeState = 1;
                symbol.fadeTimer = 0.0f;
            }
            break;
        case 1:
            alpha -= mFadeSpeed * dt;
            if (alpha < 0.0f || endless) {
                item->SetVisible(false);
                alpha = 0.0f;
                symbol.fadeState = 2;
            }
            break;
        default:
            break;
        }
        item->SetAlpha(alpha, false);
    }
}

// ---- Mouse and skip -------------------------------------------------------------------------------------

void CDoorLock::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (under && ReadPuzzleMouse().leftPressed) {
        const auto found =
            std::find_if(mSymbols.begin(), mSymbols.end(), [&](const Symbol& symbol) { return symbol.item == under; });
        if (found != mSymbols.end()) {
            if (mStarted && mMode == 1 && !mRotator.IsRunning()) {
                StartTurn(SymbolDirection(*found));
                mInputPending = true;
                if (found->letterItem) mInput += found->letterItem->GetName().front();
                mLastSymbol = static_cast<std::int32_t>(found - mSymbols.begin());
            }
            // A press on a symbol is used up here even when no input is accepted, so the base room
            // does not see it.
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

void CDoorLock::SkipPuzzle()
{
    if (!GetFlags().solveButton) return;
    SkipWithBase(*this);
    mMode = 0;
    StartTurn(kHalfPi);
    mExampleEnding = true;
    // Together with mExampleEnding and mSolving this lets the ordinary example path finish the
    // skip: the dial goes to rest, "OnEndExample" runs, and the next pass wins.
    mCombinationIndex = static_cast<std::int32_t>(mCombinations.size());
    mSolving = true;
}

void CDoorLock::StopSounds()
{
    CRoomBase::StopSounds();
    StopSoundIfPlaying(mRotateSound);
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CDoorLock::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    // Reading and writing share this one sequence, so changing the order or size of a field breaks
    // existing saves.
    SerializeVector(unit, mSymbols, [](aSerializeUnit& u, Symbol& symbol) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            for (CSpyItem** item : {&symbol.item, &symbol.place, &symbol.axis, &symbol.goodUse, &symbol.badUse})
                SerializeSpyItemRef(child, *item);
            SerializePuzzleFlag(child, symbol.flag);
            SerializeSpyItemRef(child, symbol.letterItem);
            SerializeFourBytes(child, symbol.reserved);
            SerializeFourBytes(child, symbol.fadeTimer);
            SerializeFourBytes(child, symbol.fadeState);
        });
    });
    SerializeStringVector(unit, mCombinations);
    unit.SerializeInt(mCombinationIndex);
    unit.SerializeInt(mExamplePosition);
    SerializeWString(unit, mInput);
    SerializePuzzleFlag(unit, mStarted);
    SerializePuzzleFlag(unit, mInputPending);
    SerializeFourBytes(unit, mDialAngle);
    unit.SerializeInt(mLastSymbol);
    SerializeFourBytes(unit, mMode);
    CRotator2D::SerializeChild(unit, mRotator);
    const SavedPartCheck check(unit, this, L"CDoorLock::Serialize");
    check.SerializeFinite(unit, mTurnSpeed, L"turn speed");
    check.SerializeFinite(unit, mPause, L"pause");
    check.SerializeFinite(unit, mPauseLimit, L"pause limit");
    check.SerializeFinite(unit, mPauseTimer, L"pause timer");
    SerializePuzzleFlag(unit, mExampleEnding);
    SerializePuzzleFlag(unit, mSolving);
    SerializePuzzleFlag(unit, mReturnToRest);
    SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) {
        SerializeSpyItemRef(child, mCircle);
        SerializeSpyItemRef(child, mArrow);
        SerializeSpyItemRef(child, mCenter);
    });
    SerializeSoundPtr(mRotateSound, unit);
    if (!unit.IsReading()) return;
    // The angle went through as raw bytes, so it is checked here before Wrap works on it.
    check.Finite(mDialAngle, L"dial angle");
    mDialAngle = CRotator2DEx::Wrap(mDialAngle);
    mPause = std::min(mPause, kLongestPause);
    mPauseLimit = std::min(mPauseLimit, kLongestPause);
    // The pause's timer counts from 0 towards its limit: one restored far below 0 would hold the example.
    mPauseTimer = std::clamp(mPauseTimer, 0.0f, std::max(mPauseLimit, 0.0f));
    // A damaged save's indices stay within the combinations and symbols.
    const auto count = static_cast<std::int32_t>(mCombinations.size());
    // The count itself is allowed, as it means that all combinations are done.
    mCombinationIndex = std::clamp(mCombinationIndex, 0, count);
    if (mLastSymbol < 0 || static_cast<std::size_t>(mLastSymbol) >= mSymbols.size()) mLastSymbol = 0;
}
