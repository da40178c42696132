/*
 * Runs the puzzle as a state machine: UpdateClock advances time, UpdateDisplay turns it into
 * digits and blinks, and Draw paints the result. Reset finds the items and reads the links and
 * settings before NewRound shuffles mOrder; mOrder and mStep together name the diode to answer
 * next. A click with the tool marks a Link: CutInOrder moves mStep on until the puzzle is solved,
 * while CutWrongly adds to mWrongCuts, whose size picks the clock factor and decides the loss.
 * After a loss a click only requests a restart, and UpdateClock deals the new round.
 */
#include "game/SpyGame/Puzzles/Alpha.h"

#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_random.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CAlpha);

namespace {

constexpr wchar_t kSetup[] = L"SETUP";
constexpr wchar_t kLink[] = L"LINK";
constexpr float kColonPeriod = 0.5f;
constexpr float kDiodePeriod = 0.8f;
// The clock's four digits show at most 99:59.
constexpr float kSecondsLimit = 2147483520.0f;
// Same order as mDigits, so one index serves both the digit and its item.
const wchar_t* const kDigitNames[4] = {L"MINA", L"MINB", L"SECA", L"SECB"};
const wchar_t* const kPairKeys[4] = {L"minA", L"minB", L"secA", L"secB"};

// Guards indices into the ten-entry arrays; the -1 of a blank Link fails here.
bool InRange(std::int32_t value)
{
    return value >= 0 && value < CAlpha::kWires;
}

void Show(CSpyItem* item, bool visible)
{
    if (item) item->SetVisible(visible);
}

bool IsShown(const CSpyItem* item)
{
    return item && item->IsVisible();
}


// Goes through a vector so that the stream carries a count. On reading, a shorter list leaves the
// remaining items null and a longer one is cut at ten; on writing the array ends up as it was.
void SerializeItemArray(Qorv::aSerialize::aSerializeUnit& unit, std::array<CSpyItem*, CAlpha::kWires>& items)
{
    std::vector<CSpyItem*> list(items.begin(), items.end());
    Qorv::aSerialize::SerializeVector(unit, list);
    std::fill(items.begin(), items.end(), nullptr);
    std::copy_n(list.begin(), std::min<std::size_t>(list.size(), items.size()), items.begin());
}

} // namespace

CAlpha::CAlpha() = default;
CAlpha::~CAlpha() = default;

// ---- Set-up ---------------------------------------------------------------------------------------------

void CAlpha::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    // The spark is optional: the check avoids looking up an item the room does not have, and
    // NewRound skips a null spark.
    mSpark = HasItem(L"SPARK") ? GetItem(L"SPARK") : nullptr;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    // Cleared before the section is looked for, so a room without it has no clock font and no
    // tick. DrawClock draws nothing when the font name is empty.
    mFontName.clear();
    mTickSound = nullptr;
    if (!ext.SetCurrentSection(kSetup)) return;
    mFontName = ext.GetValueDef(L"FontName", L"");
    const std::wstring tick = ext.GetValueDef(L"SoundTick", L"");
    if (!tick.empty()) mTickSound = GetSound(tick);
}

// The order matters: NewRound reads which cut images are visible, so FindItems must come first,
// and ReadLinks fills the records whose cut marks NewRound clears.
void CAlpha::Reset(bool full)
{
    CRoomBase::Reset(full);
    FindItems();
    // The four coloured items only lend their images to DrawDiodes and are not shown themselves.
    for (CSpyItem* sample : {mRed, mBlue, mGreen, mYellow})
        Show(sample, false);
    ReadLinks();
    ReadSetup();
    // Must be cleared before NewRound, which otherwise runs "OnCutRestore" as if a round in play
    // had been restarted.
    mDigitsShown = false;
    NewRound();
    mColonTime = 0.0f;
    mState = Playing;
    mFailedItem = GetItem(L"FAILED");
    mTimerColon = GetItem(L"TIMER_COLON");
    mTimerBack = GetItem(L"TIMER_BACK");
    mReserved = 0.0f;
    mFailed = mFailedBlink = false;
    GetFlags().solveButton = false;
    // NewRound has just shown the spark on a clamp; hiding it here leaves the spark to restarts
    // only.
    Show(mSpark, false);
}

void CAlpha::FindItems()
{
    for (int i = 0; i < kWires; ++i) {
        mCutImages[i] = GetItem(L"CLEM0_" + std::to_wstring(i));
        mClamps[i] = GetItem(L"#M_CLEM1_" + std::to_wstring(i));
        mDiodes[i] = GetItem(L"DIOD_" + std::to_wstring(i));
    }
    mRed = GetItem(L"RED");
    mBlue = GetItem(L"BLUE");
    mGreen = GetItem(L"GREEN");
    mYellow = GetItem(L"YELLOW");
    for (int i = 0; i < 4; ++i)
        mDigitItems[i] = GetItem(kDigitNames[i]);
}

// Each key of "LINK" names a record 0-9 and gives its diode and wire, both 0-9; anything else is logged and
// left out, so no record outside the ten is written and every index used later is in range.
void CAlpha::ReadLinks()
{
    // A record with no key keeps diode and wire at -1, which matches no clamp and no wanted diode.
    mLinks.fill(Link{});
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (!ext.SetCurrentSection(kLink)) return;
    for (bool more = ext.FirstKey(); more && !ext.IsKeysEnd(); more = ext.NextKey()) {
        const std::wstring key = ext.GetCurrentKeyName();
        std::vector<int> values;
        ext.GetIntList(key, values, L", ");
        wchar_t* end = nullptr;
        const long record = std::wcstol(key.c_str(), &end, 10);
        // The whole key must be a number: for "3a" the parse stops at the "a", and "10" lies past
        // the last record, so both are refused.
        const bool keyOk = !key.empty() && end && *end == L'\0' && record >= 0 && record < kWires;
        if (!keyOk || values.size() < 2 || !InRange(values[0]) || !InRange(values[1])) {
            LogPuzzleError(*this, L"CAlpha::Reset",
                           L"bad link \"" + key + L"\" in [LINK]: the record and its diode and wire must be 0 to 9");
            continue;
        }
        // A key "3" with the values 5, 7 makes record 3 join diode 5 to wire 7. Keys such as "1"
        // and "01" name the same record, and the later one wins.
        mLinks[static_cast<std::size_t>(record)] = Link{values[0], values[1], 0};
    }
}

void CAlpha::ReadSetup()
{
    // The defaults are set before the section is looked for. With the single factor 1 the first
    // wrong cut already loses, see CutWrongly.
    mTimeLimit = 10.0f;
    mFactors.assign(1, 1.0f);
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (!ext.SetCurrentSection(kSetup)) return;
    mTimeLimit = ext.GetCurrentFloat(L"timer", 10.0f);
    // The clock counts whole seconds in 32 bits: a time beyond that has no seconds ("nan" reads 0).
    if (!(mTimeLimit > -kSecondsLimit && mTimeLimit < kSecondsLimit)) {
        LogPuzzleError(*this, L"CAlpha::Reset",
                       L"room_ext.ini [SETUP] timer = " + ext.GetValue(L"timer") + L": not a number of seconds; 10 is taken");
        mTimeLimit = 10.0f;
    }
    ext.GetFloatList(L"accel", mFactors, L", ");
    // A factor below 0 would run the clock back without end, one not a number would stop it for good.
    for (std::size_t i = 1; i < mFactors.size(); ++i) {
        // A NaN fails this comparison too and so falls through to the replacement.
        if (mFactors[i] >= 0.0f) continue;
        LogRoomDataLimit(GetRoomName(), L"CAlpha::Reset", {L"room_ext.ini", kSetup, L"accel"}, ext.GetValue(L"accel"),
                         L"factor " + std::to_wstring(i) + L" is not a number of 0 or more; 1 is taken");
        mFactors[i] = 1.0f;
    }
    mToolName = ext.GetValueDef(L"nippers", L"");
    for (int i = 0; i < 4; ++i) {
        std::vector<float> pair;
        ext.GetFloatList(kPairKeys[i], pair, L", ");
        // A missing or short pair is filled up with 0, so both reads below are in range.
        pair.resize(2, 0.0f);
        mDigitPairs[2 * i] = pair[0];
        mDigitPairs[2 * i + 1] = pair[1];
    }
}

// ---- Rounds ---------------------------------------------------------------------------------------------

void CAlpha::NewRound()
{
    std::vector<int> shownWires;
    for (int i = 0; i < kWires; ++i) {
        // The visible cut images tell which wires were cut last round, so they are collected
        // before being hidden.
        if (IsShown(mCutImages[i])) shownWires.push_back(i);
        Show(mCutImages[i], false);
        mLinks[i].cut = 0;
        mOrder[i] = i;
    }
    // At a first reset no cut image shows: the spark then goes to any of the ten wires.
    if (shownWires.empty())
        for (int i = 0; i < kWires; ++i)
            shownWires.push_back(i);
    // The list holds at least one wire by now, so the modulus is never 0.
    const int wire = shownWires[static_cast<std::size_t>(Qorv::Rand()) % shownWires.size()];
    if (mSpark && mClamps[wire]) {
        const CSpyItem& clamp = *mClamps[wire];
        // Centres the spark's position on the clamp: a clamp at (100, 40) of 20 by 10 gives (110,
        // 45).
        mSpark->SetPos(clamp.GetPos() + Qorv::aVector2(clamp.GetWidth() / 2.0f, clamp.GetHeight() / 2.0f), false);
        mSpark->SetVisible(true);
        mSpark->RestartAnimation(false);
    }
    if (mDigitsShown) RunUserFunctionIfExist(L"OnCutRestore");
    // A Fisher-Yates shuffle: place k swaps with a random place from 0 to k, so mOrder stays a
    // permutation of 0 to 9.
    for (int k = 1; k < kWires; ++k)
        std::swap(mOrder[k], mOrder[Qorv::Rand() % (k + 1)]);
    mWrongCuts.clear();
    mElapsed = 0.0f;
    mStep = 0;
    mDiodeBlinkTime = 0.0f;
    // Both blinks begin in their lit half, so the first wanted diode shows at once. The clock
    // waits for mStarted, which a cut sets.
    mDiodeBlink = true;
    mColon = true;
    mStarted = false;
}

// Reached by running out of time or by one wrong cut too many. The state is set before the
// script's function runs, so the script already finds the puzzle failed.
void CAlpha::LosePuzzle()
{
    Show(mTimerColon, false);
    Show(mTimerBack, false);
    mFailed = mFailedBlink = true;
    Show(mFailedItem, true);
    mColonTime = 0.0f;
    // The diode blink no longer toggles in the Failed state, so the wanted diode stays lit
    // steadily.
    mDiodeBlink = true;
    mState = Failed;
    RunUserFunctionIfExist(L"LosePuzzle");
}

std::int32_t CAlpha::GetWantedDiode() const
{
    // Solving sets mStep to 20, past the ten places, which gives -1 here.
    return mStep >= 0 && mStep < kWires ? mOrder[mStep] : -1;
}

std::int32_t CAlpha::GetWantedWire() const
{
    const std::int32_t diode = GetWantedDiode();
    for (const Link& link : mLinks)
        if (diode >= 0 && link.diode == diode) return link.wire;
    return -1;
}

// ---- Clicks ---------------------------------------------------------------------------------------------

void CAlpha::ProcessMouseWithItem(float dt)
{
    // A click while a restart is already requested just requests it again. In the Solved state
    // neither handler runs and the base gets the click.
    const bool taken = mState == Playing || mState == PlayingAfterWrongCut ? TryCut()
                       : mState == RestartRequested || mState == Failed ? TryRestart()
                                                                         : false;
    if (!taken) CRoomBase::ProcessMouseWithItem(dt);
}

// Finds the record whose clamp is under the cursor. The wanted diode is tested before the cut
// mark, and a record already cut is passed over, since another record may name the same clamp. If
// none answers, the click is left to the base.
bool CAlpha::TryCut()
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    CSpyItem* under = GetItemUnderCursor();
    const CSpyItem* held = GetHeldItem();
    if (!mouse.leftPressed || !under || !held || !held->NameEquals(mToolName)) return false;
    for (Link& link : mLinks) {
        if (!InRange(link.wire) || mClamps[link.wire] != under) continue;
        if (GetWantedDiode() == link.diode) {
            CutInOrder(link);
            return true;
        }
        if (link.cut != 0) continue;
        CutWrongly(link);
        return true;
    }
    return false;
}

void CAlpha::CutInOrder(Link& link)
{
    Show(mCutImages[link.wire], true);
    link.cut = 1;
    RunUserFunctionIfExist(L"OnCutGood");
    mStarted = true;
    // Steps whose wire was already cut wrongly are passed over.
    auto wrongly = [&](std::int32_t diode) {
        return std::any_of(mLinks.begin(), mLinks.end(), [&](const Link& l) { return l.diode == diode && l.cut == -1; });
    };
    // Moves at least one step. With the order 4, 7, 2 and diode 7 already cut wrongly, cutting 4
    // takes mStep from 0 to 2.
    do {
        ++mStep;
    } while (mStep < kWires && wrongly(mOrder[mStep]));
    // Wrongly cut wires count as done, so the puzzle can be solved with some of them red.
    if (mStep < kWires) return;
    mState = Solved;
    mStep = 20;
    RunUserFunctionIfExist(L"WinPuzzle");
}

void CAlpha::CutWrongly(Link& link)
{
    Show(mCutImages[link.wire], true);
    link.cut = -1;
    mStarted = true;
    mState = PlayingAfterWrongCut;
    mWrongCuts.push_back(link.wire);
    // The factors after the first are the wrong cuts allowed: with 1, 2, 3 the first two run
    // "OnCutBad" and the third loses. LosePuzzle then replaces the state set above with Failed.
    if (mWrongCuts.size() > mFactors.size() - 1)
        LosePuzzle();
    else
        RunUserFunctionIfExist(L"OnCutBad");
}

bool CAlpha::TryRestart()
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    Qorv::aShortRect background;
    if (!mouse.leftPressed || !GetBackgroundRect(background)) return false;
    // The right and bottom edges are excluded: x = 100 with width 50 takes 100 to 149.
    const bool inside = mouse.x >= background.x && mouse.y >= background.y &&
                        mouse.x < background.x + background.width && mouse.y < background.y + background.height;
    if (!inside) return false;
    mFailed = mFailedBlink = false;
    Show(mFailedItem, false);
    Show(mTimerBack, true);
    Show(mTimerColon, true);
    // Only a request: the cut images stay visible until NewRound, which needs them to place the
    // spark.
    mState = RestartRequested;
    return true;
}

// ---- Frame ----------------------------------------------------------------------------------------------

float CAlpha::CurrentFactor() const
{
    // With the factors 1, 2, 3 one wrong cut gives 2 and two give 3; the cap keeps the index on
    // the last factor.
    const std::size_t index = std::min(mWrongCuts.size(), mFactors.size() - 1);
    return mFactors[index];
}

RoomState CAlpha::Update(float dt, bool busy)
{
    // The clock goes first so that the display shows this frame's time. It stands still in an
    // inactive room, and the display holds while the in-game menu is shown.
    if (IsActive()) UpdateClock(dt);
    if (!IsInGameMenuShown(*this)) UpdateDisplay(dt);
    return CRoomBase::Update(dt, busy);
}

void CAlpha::UpdateClock(float dt)
{
    auto colonBlink = [&] {
        mColonTime += dt;
        if (mColonTime > kColonPeriod) {
            // Subtracting the period keeps the remainder, so the rhythm does not drift: 0.53
            // carries 0.03 over.
            mColonTime -= kColonPeriod;
            mColon = !mColon;
        }
    };
    switch (mState) {
    case Playing:
        // A time limit of 0 is reached from the start, so the clock does not run and time cannot
        // lose the puzzle.
        if (mElapsed >= mTimeLimit) break;
        if (!mStarted) {
            colonBlink();
            break;
        }
        mElapsed += dt;
        // Written as a negation so that a NaN also ends the round; the elapsed time is then pinned
        // to the limit and the display reads 0.
        if (!(mElapsed < mTimeLimit)) {
            mElapsed = mTimeLimit;
            LosePuzzle();
        }
        break;
    case PlayingAfterWrongCut:
        if (mElapsed >= mTimeLimit) break;
        mElapsed += dt * CurrentFactor();
        if (!(mElapsed < mTimeLimit)) {
            mElapsed = mTimeLimit;
            LosePuzzle();
        }
        break;
    case RestartRequested:
        // Dealt here and not in the click, so a restart waits until the room is active.
        NewRound();
        mState = Playing;
        break;
    case Failed:
        // Draw flashes the failed item with this same colon flag.
        colonBlink();
        break;
    default:
        break;
    }
}

void CAlpha::UpdateDisplay(float dt)
{
    if (mState == Playing || mState == PlayingAfterWrongCut) {
        mDiodeBlinkTime += dt;
        if (mDiodeBlinkTime > kDiodePeriod) {
            mDiodeBlinkTime -= kDiodePeriod;
            mDiodeBlink = !mDiodeBlink;
        }
        // Once the clock runs, the colon goes out whenever the seconds digit changes and returns
        // half a second later, sooner when a factor above 1 speeds up the clock.
        if (!mColon && mStarted) {
            mColonTime += mState == PlayingAfterWrongCut ? dt * CurrentFactor() : dt;
            if (mColonTime > kColonPeriod) {
                mColonTime -= kColonPeriod;
                mColon = true;
            }
        }
        // Rounds to the nearest second: 9.6 left shows 10 and 9.4 shows 9.
        const std::int32_t seconds = Qorv::Math::SaturatingCast<std::int32_t>(mTimeLimit - mElapsed + 0.5f);
        const std::int32_t secondsDigit = seconds % 10;
        // Compared before mDigits is overwritten. The first display has no earlier digit to differ
        // from, hence the flag.
        if (secondsDigit != mDigits[3] && mDigitsShown) mColon = false;
        // 754 seconds give 12 minutes and 34 seconds, so the digits 1, 2, 3, 4.
        mDigits = {(seconds / 60) / 10, (seconds / 60) % 10, (seconds % 60) / 10, secondsDigit};
        mDigitsShown = true;
    }
    // Ticks at the moment the colon reappears, so the item's visibility must be read before the
    // next line changes it.
    if (mColon && !IsShown(mTimerColon) && mState != Failed && mState != Solved) PlaySoundOnce(mTickSound);
    Show(mTimerColon, mColon && mState != Solved);
}

void CAlpha::Draw()
{
    const bool failedBlink = mFailedBlink;
    // Hidden during the base draw so that it can be drawn last, over the diodes.
    if (failedBlink) Show(mFailedItem, false);
    CRoomBase::Draw();
    // Nothing is drawn before UpdateDisplay has set the digits, nor while a requested round is
    // still undealt.
    if (mState != RestartRequested && mDigitsShown) {
        const std::uint32_t alpha =
            Qorv::Math::SaturatingCast<std::uint32_t>(std::clamp(GetAlpha(), 0.0f, 1.0f) * 255.0f + 0.5f);
        // White with the room's alpha in the top byte: alpha 0.5 gives 128, so 0x80FFFFFF.
        const std::uint32_t colour = (alpha << 24) | 0x00FFFFFFu;
        const Qorv::aVector2 scale = GetZoom();
        DrawDiodes(scale, colour);
        if (mState != Failed && mState != Solved) DrawClock(scale, colour);
    }
    if (failedBlink && mFailedItem) {
        mFailedItem->SetVisible(mColon);
        if (mColon) mFailedItem->Draw(false);
    }
}

void CAlpha::DrawDiodes(const Qorv::aVector2& scale, std::uint32_t colour) const
{
    Qorv::aGraphServer* graphics = PuzzleGraphics();
    if (!graphics) return;
    auto drawAt = [&](const CSpyItem* sample, std::int32_t diode, const Qorv::aVector2& offset) {
        const Qorv::aImage* image = ItemStateImage(sample);
        if (!image || !InRange(diode) || !mDiodes[diode]) return;
        graphics->DrawImageAtPoint(image, mDiodes[diode]->GetPos() + offset, colour, &scale);
    };
    // mOrder is a permutation, so each record is visited once. The blinking diode comes after the
    // loop and lies on top.
    for (const std::int32_t record : mOrder) {
        const Link& link = mLinks[static_cast<std::size_t>(record)];
        if (link.cut == 1) drawAt(mGreen, link.diode, {2.0f, 1.0f});
        if (link.cut == -1) drawAt(mRed, link.diode, {1.0f, 1.0f});
    }
    if (mStep < kWires && mDiodeBlink) drawAt(mYellow, GetWantedDiode(), {0.0f, 0.0f});
}

void CAlpha::DrawClock(const Qorv::aVector2& scale, std::uint32_t colour) const
{
    Qorv::aResManager* resources = GetResManager();
    Qorv::aFont* font = resources && !mFontName.empty() ? resources->GetFont(mFontName, L"", false) : nullptr;
    if (!font) return;
    for (int i = 0; i < 4; ++i) {
        if (!mDigitItems[i]) continue;
        // Until the first cut every place shows 9 instead of the time.
        const std::wstring text = mStarted ? std::to_wstring(mDigits[i]) : L"9";
        font->DrawText(mDigitItems[i]->GetPos(), text, true, colour, &scale);
    }
}

// ---- Skip, entry and saving -----------------------------------------------------------------------------

void CAlpha::Enter(CSpyItem* entryItem)
{
    // The skip is offered only to a player carrying the tool, and not again while solveButton is
    // set.
    CRoomBase::Enter(entryItem);
    // A solved box has nothing left to skip.
    if (mState == Solved || !CarriesItem(*this, mToolName) || GetFlags().solveButton) return;
    OfferSkip(*this, 0.0f);
}

void CAlpha::SkipPuzzle()
{
    if (!CarriesItem(*this, mToolName)) return;
    CRoomBase::SkipPuzzle();
    mColon = true;
    Show(mTimerColon, true);
    // Blank records are marked as cut too; drawing ignores them because their diode is out of
    // range.
    for (Link& link : mLinks) {
        if (InRange(link.wire)) {
            Show(mCutImages[link.wire], true);
            Show(mClamps[link.wire], true);
        }
        link.cut = 1;
    }
    mState = Solved;
    mStep = 20;
    RunUserFunctionIfExist(L"WinPuzzle");
    // Stops a tick still sounding, since the clock no longer runs.
    if (mTickSound && mTickSound->IsPlaying()) mTickSound->Stop();
    GetFlags().solveButton = false;
}

// Reading and writing share these calls, so their order is the save layout. Links and order pass
// through local vectors and reach the members only after the checks at the end.
void CAlpha::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeFourBytes(unit, mState);
    SerializeItemArray(unit, mCutImages);
    SerializeItemArray(unit, mClamps);
    SerializeItemArray(unit, mDiodes);
    for (CSpyItem** item : {&mRed, &mBlue, &mGreen, &mYellow})
        SerializeSpyItemRef(unit, *item);
    std::vector<Link> links(mLinks.begin(), mLinks.end());
    SerializeVector(unit, links, [](aSerializeUnit& u, Link& link) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializeFourBytes(child, link.diode);
            SerializeFourBytes(child, link.wire);
            SerializeFourBytes(child, link.cut);
        });
    });
    std::vector<std::int32_t> order(mOrder.begin(), mOrder.end());
    SerializeRawVector(unit, order);
    SerializeRawVector(unit, mWrongCuts);
    SerializeFourBytes(unit, mElapsed);
    SerializeFourBytes(unit, mTimeLimit);
    SerializeRawVector(unit, mFactors);
    SerializeFourBytes(unit, mDiodeBlinkTime);
    SerializePuzzleFlag(unit, mDiodeBlink);
    SerializeFourBytes(unit, mColonTime);
    SerializePuzzleFlag(unit, mColon);
    SerializePuzzleFlag(unit, mStarted);
    SerializeSpyItemRef(unit, mFailedItem);
    SerializePuzzleFlag(unit, mFailed);
    SerializePuzzleFlag(unit, mFailedBlink);
    SerializeSpyItemRef(unit, mTimerColon);
    SerializeSpyItemRef(unit, mTimerBack);
    SerializeFourBytes(unit, mReserved);
    SerializeFourBytes(unit, mStep);
    SerializePuzzleFlag(unit, mDigitsShown);
    SerializeWString(unit, mToolName);
    for (std::int32_t& digit : mDigits)
        SerializeFourBytes(unit, digit);
    for (float& value : mDigitPairs)
        SerializeFourBytes(unit, value);
    SerializeSoundPtr(mTickSound, unit);
    if (!unit.IsReading()) return;
    // A save that does not hold ten valid records, a permutation and at least one factor is refused.
    const bool permutation = order.size() == kWires && std::is_permutation(order.begin(), order.end(),
                                                                            std::array<int, kWires>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}.begin());
    // An empty factor list must not get through: CutWrongly and CurrentFactor subtract 1 from its
    // size, which would wrap around.
    if (links.size() != kWires || !permutation || mFactors.empty()) throw aSerializeException(EXC_SIZE_TYPE);
    for (Link& link : links)
        if (!InRange(link.wire) || !InRange(link.diode)) link = Link{};
    std::copy(links.begin(), links.end(), mLinks.begin());
    std::copy(order.begin(), order.end(), mOrder.begin());
}
