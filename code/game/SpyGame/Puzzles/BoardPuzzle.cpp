/*
 * Runs a board of circles that first get their missing pieces and are then turned, segment by
 * segment, until each stands at its home angle. Reset builds the circles and their links from the
 * room's data, PlacePiece fills the places and starts the puzzle with the last one, and
 * ProcessMouse starts turns that Update alone carries forward. No turn starts while another runs,
 * and the win is looked for only when all stand still. SkipPuzzle brings the board to the same
 * solved state and leaves the win itself to Update.
 */
#include "game/SpyGame/Puzzles/BoardPuzzle.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cmath>
#include <list>

SPY_REGISTER_ROOM_CLASS(CBoardPuzzle);

namespace {

constexpr float kTwoPi = 6.2831855f;
// The longest turn of a circle, in seconds.
constexpr float kLongestTurn = 3600.0f;

// Reads from the section the caller has made current; a missing key gives an empty list.
std::vector<std::wstring> ListOf(Qorv::aFileSystem::aOptionsFile& ini, const std::wstring& key)
{
    std::list<std::wstring> names;
    if (ini.HasKey(key)) ini.GetCurrentStringList(key, names, L", ");
    return {names.begin(), names.end()};
}

// Null when the room has no investigation, so callers must test the result.
CInventory* InventoryOf(const CRoomBase& room)
{
    CInvestigation* investigation = room.GetInvestigation();
    return investigation ? investigation->GetCurrentInventory() : nullptr;
}

} // namespace

// ---- Circle ---------------------------------------------------------------------------------------------

CBoardPuzzle::CCircle::~CCircle() = default;

void CBoardPuzzle::CCircle::Init(float from, float to, float speed)
{
    // The sign of the turn is kept apart from its size: from 0 to -0.5 gives direction -1 and a
    // run from 0 to 0.5, and ApplyStep puts the sign back.
    direction = to - from >= 0.0f ? 1.0f : -1.0f;
    mFrom = mCurrent = std::fabs(from);
    mTo = std::fabs(to);
    const float span = std::fabs(to - from);
    // A turn time of 0 or less (the default) turns at once: the whole span in the first step; so does one so
    // short that the speed is beyond the float (it would turn the angles into NaN).
    const float scale = referenceHeight > 0.0f ? speed / referenceHeight : 1.0f;
    // When speed equals referenceHeight the scale is 1 and the turn lasts turnTime seconds: a span
    // of 0.5 in 0.25 seconds gives a speed of 2.
    mSpeed = turnTime > 0.0f && scale > 0.0f ? span / (scale * turnTime) : 0.0f;
    if (!std::isfinite(mSpeed)) mSpeed = 0.0f;
    mRunning = false;
    // A turn from 0 to 0 means endless turning, which is why a zero Segment or a zero link must
    // never get here.
    if (mTo == mFrom && mFrom == 0.0f) mEndless = true;
}

void CBoardPuzzle::CCircle::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // The rotator's own state goes in a child unit ahead of the circle's fields. The order of the
    // calls is the layout of the save; startAngle and linkNames are not written here and stay as
    // Reset read them.
    SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { CRotator2D::Serialize(child, 0); });
    SerializeWString(unit, name);
    SerializeWString(unit, pieceName);
    SerializeSpyItemRef(unit, body);
    SerializeSpyItemRef(unit, placed);
    SerializeSpyItemRef(unit, indicator);
    SerializeFourBytes(unit, direction);
    // Written as raw bytes, so the size and element type of rect are part of the save's layout.
    unit.SerializeBytes(rect, sizeof rect);
    SerializePuzzleFlag(unit, isPlaced);
    const SavedPartCheck check(unit, nullptr, L"CBoardPuzzle::CCircle::Serialize");
    for (float* value : {&centre[0], &centre[1], &halfSize[0], &halfSize[1], &angle, &radius}) {
        SerializeFourBytes(unit, *value);
        // A value that is not finite would spread through ApplyStep into the angle and the
        // indicator's place.
        check.Finite(*value, L"circle");
    }
}

void CBoardPuzzle::CCircle::Setup(CSpyItem* bodyItem, CSpyItem* placedItem, CSpyItem* indicatorItem, float start)
{
    body = bodyItem;
    placed = placedItem;
    indicator = indicatorItem;
    // The pivots and the radius have to be known before ApplyStep first places the indicator.
    Measure();
    if (placed) placed->SetVisible(false);
    startAngle = start;
    // The circle's angle is the start angle plus the body's own turn: a start of 0.5 on a body
    // turned by 0.2 gives 0.7. ResetToHome relies on this sum.
    angle = startAngle + (body ? body->GetAngle() : 0.0f);
    if (indicator) indicator->SetVisible(false);
    isPlaced = false;
}

// The geometry needs the pictures' sizes, so it is measured again once the room's media are ready. The
// radius is taken from the indicator's place in the layout.
void CBoardPuzzle::CCircle::Measure()
{
    // The circle covers the body and the placed piece together: a body at x 100, 80 wide, and a
    // piece at x 90, 100 wide, give left 90, width 100 and a centre at x 140. Without a piece the
    // body's rectangle stands for both.
    const Qorv::aShortRect a = body ? body->GetRect() : Qorv::aShortRect();
    const Qorv::aShortRect b = placed ? placed->GetRect() : a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    rect[0] = static_cast<std::int16_t>(left);
    rect[1] = static_cast<std::int16_t>(top);
    rect[2] = static_cast<std::int16_t>(right - left);
    rect[3] = static_cast<std::int16_t>(bottom - top);
    centre[0] = static_cast<float>(rect[0]) + static_cast<float>(rect[2]) / 2.0f;
    centre[1] = static_cast<float>(rect[1]) + static_cast<float>(rect[3]) / 2.0f;
    const Qorv::aVector2 middle(centre[0], centre[1]);
    // Each pivot is the common centre relative to that item's own position, so the body and the
    // piece turn about one point even when their pictures differ in size.
    for (CSpyItem* item : {body, placed})
        if (item) item->SetPivot(middle - item->GetPos(), true);
    if (!indicator) return;
    halfSize[0] = indicator->GetWidth() / 2.0f;
    halfSize[1] = indicator->GetHeight() / 2.0f;
    // The layout place is used, not the current one, because ApplyStep moves the indicator and
    // Measure can run again later.
    const Qorv::aVector2 pos = indicator->GetOrigPos();
    radius = std::hypot(pos.x + halfSize[0] - centre[0], pos.y + halfSize[1] - centre[1]);
}

// Advances a running turn by t seconds and moves the indicator to match. A circle at rest makes no
// step, so a call with t of 0 only wraps the angle and places the indicator.
void CBoardPuzzle::CCircle::ApplyStep(float t, const Qorv::aVector2& roomPosition)
{
    float step = 0.0f;
    if (mRunning && !mEndless && mSpeed <= 0.0f) {
        // An instant turn: the whole way at once.
        step = mTo - mCurrent;
        mCurrent = mTo;
        mRunning = false;
    } else {
        // The base returns how far the rotator moved in this step, without a sign.
        step = CRotator2D::Update(t);
    }
    const float turn = direction * step;
    for (CSpyItem* item : {body, placed})
        if (item && turn != 0.0f) item->SetAngle(AddTurn(item->GetAngle(), turn, turn), false);
    // Kept between 0 and a full turn, as IsAtHome needs: 6.2 plus 0.3 becomes about 0.217, and 0.1
    // minus 0.3 becomes about 6.083.
    angle += turn;
    if (angle > kTwoPi)
        angle -= kTwoPi;
    else if (angle < -kTwoPi)
        angle += kTwoPi;
    if (angle < 0.0f) angle += kTwoPi;
    // A turn of more than a turn (a huge segment or start angle) still ends within one turn.
    if (!(angle >= 0.0f && angle <= kTwoPi)) angle = CRotator2DEx::Wrap(angle);
    if (!indicator) return;
    // At angle 0 the indicator is straight below the centre, and at a quarter turn it is to the
    // right of it. Half its size is taken off so that its middle, not its corner, lies on the
    // circle.
    indicator->SetPos({centre[0] + radius * std::sin(angle) + roomPosition.x - halfSize[0],
                       centre[1] + radius * std::cos(angle) + roomPosition.y - halfSize[1]},
                      false);
}

// Stops any turn and sets the angle outright. The indicator is not moved here, so the caller must
// follow with ApplyStep, as SkipPuzzle does.
void CBoardPuzzle::CCircle::ResetToHome()
{
    mRunning = false;
    const float oldBody = body ? body->GetAngle() : 0.0f;
    const float oldPlaced = placed ? placed->GetAngle() : 0.0f;
    // Setup's sum the other way round: with the body at kHome - startAngle, the circle's angle
    // comes to kHome.
    if (body) body->SetAngle(kHome - startAngle, false);
    if (placed) placed->SetAngle(kHome - startAngle + (oldBody - oldPlaced), false);
    angle = kHome;
}

bool CBoardPuzzle::CCircle::IsAtHome() const
{
    // Both limits are excluded, and the comparison does not wrap; it counts on the range ApplyStep
    // keeps.
    return angle > kHome - kHomeTolerance && angle < kHome + kHomeTolerance;
}

// Changes this circle only. The caller has to raise mPlacedCount itself, or the count that starts
// the puzzle goes wrong.
void CBoardPuzzle::CCircle::SetPlaced(bool value)
{
    if (placed) placed->SetVisible(value);
    if (indicator) indicator->SetVisible(value);
    isPlaced = value;
}

void CBoardPuzzle::CCircle::SetHighlight(bool highlight)
{
    for (CSpyItem* item : {body, placed})
        if (item) item->SetHighlight(highlight);
}

// ---- Room -----------------------------------------------------------------------------------------------

CBoardPuzzle::CBoardPuzzle() = default;
CBoardPuzzle::~CBoardPuzzle() = default;

void CBoardPuzzle::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mPutSound = GetSound(L"jppb_piece_put");
    mRotateSound = GetSound(L"jppb_piece_rotate");
}

void CBoardPuzzle::Reset(bool full)
{
    CRoomBase::Reset(full);
    // The circles come first, because ReadLinks looks up its targets among their names.
    ReadCircles();
    ReadLinks();
    mPlacedCount = 0;
    mStarted = mSolved = mHeld = false;
    mActiveCircle = kNoCircle;
}

// The board keeps five link lists, so it takes at most five circles; more are logged and left out.
void CBoardPuzzle::ReadCircles()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    std::vector<std::wstring> names;
    if (ini.SetCurrentSection(L"SETUP")) {
        names = ListOf(ini, L"Circles");
        // Without a Time the turn time is 0, and each turn is made in a single step.
        mTurnTime = ini.GetCurrentFloat(L"Time", 0.0f);
        // A turn so slow that it would never end (the board waits for every turn) is cut to the longest.
        if (mTurnTime > kLongestTurn) {
            LogRoomDataLimit(GetRoomName(), L"CBoardPuzzle::Reset", {L"room_ext.ini", L"SETUP", L"Time"},
                             ini.GetValue(L"Time"), L"above 3600; 3600 is taken");
            mTurnTime = kLongestTurn;
        }
        mSegment = ini.GetCurrentFloat(L"Segment", 0.0f);
    }
    if (names.size() > kMaxCircles) {
        LogPuzzleError(*this, L"CBoardPuzzle::Reset", L"more than five circles in [SETUP] Circles; the board takes five");
        names.resize(kMaxCircles);
    }
    if (mSegment == 0.0f && !names.empty())
        LogPuzzleError(*this, L"CBoardPuzzle::Reset", L"[SETUP] Segment is 0; the circles cannot turn");
    // Fresh circles, so nothing is left from an earlier Reset. One whose section or Parts turn out
    // to be missing keeps its place without items, and it still counts in the number of pieces
    // needed to start.
    mCircles.assign(names.size(), CCircle());
    for (std::size_t i = 0; i < names.size(); ++i) {
        CCircle& circle = mCircles[i];
        circle.name = names[i];
        if (!ini.SetCurrentSection(names[i])) {
            LogPuzzleError(*this, L"CBoardPuzzle::Reset", L"circle " + names[i] + L" has no section");
            continue;
        }
        const std::vector<std::wstring> parts = ListOf(ini, L"Parts");
        const float start = ini.GetCurrentFloat(L"StartAngle", 0.0f) * kDegrees;
        // Only the text is kept here, since a link may name a circle further down the list that
        // has not been read yet.
        circle.linkNames = ListOf(ini, L"Links");
        circle.pieceName = ini.GetValueDef(L"InvEqual", L"");
        if (parts.size() < 3) {
            LogPuzzleError(*this, L"CBoardPuzzle::Reset", L"circle " + names[i] + L" needs three Parts");
            continue;
        }
        // The order of Parts matters: the body, the piece shown once placed, then the indicator.
        circle.Setup(GetItem(parts[0]), GetItem(parts[1]), GetItem(parts[2]), start);
        // Brings a start angle beyond a full turn into range and puts the indicator at it.
        circle.ApplyStep(0.0f, GetPosition());
    }
}

void CBoardPuzzle::ReadLinks()
{
    // Reset can run more than once, and the lists would otherwise gather the same links again.
    for (std::vector<Link>& links : mLinks)
        links.clear();
    for (std::size_t k = 0; k < mCircles.size(); ++k) {
        for (const std::wstring& entry : mCircles[k].linkNames) {
            // An entry reads "NAME:degrees": "C2:30" turns circle C2 by 30 degrees whenever this
            // circle turns. An entry without a colon, or one naming no circle of the board, is
            // passed over without a log.
            const std::size_t colon = entry.find(L':');
            if (colon == std::wstring::npos) continue;
            const std::wstring target = entry.substr(0, colon);
            const float degrees = Qorv::Text::ToFloat(entry.substr(colon + 1));
            const auto found = std::find_if(mCircles.begin(), mCircles.end(),
                                            [&](const CCircle& circle) { return circle.name == target; });
            if (found == mCircles.end()) continue;
            // A link of 0 degrees would make the linked circle turn endlessly.
            if (degrees == 0.0f) {
                LogPuzzleError(*this, L"CBoardPuzzle::Reset", L"link " + entry + L" of " + mCircles[k].name + L" turns by 0");
                continue;
            }
            // The link holds the target's index in mCircles, so the order of the circles must not
            // change after this.
            mLinks[k].push_back({static_cast<std::size_t>(found - mCircles.begin()), degrees});
        }
    }
}

void CBoardPuzzle::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    for (CCircle& circle : mCircles) {
        circle.Measure();
        // The new measurements may have moved the centre and changed the radius, so the indicator
        // is placed again.
        circle.ApplyStep(0.0f, GetPosition());
    }
}

void CBoardPuzzle::Enter(CSpyItem* entryItem)
{
    CRoomBase::Enter(entryItem);
    if (mStarted || GetFlags().solveButton) return;
    // The skip is offered only when it could finish: SkipPuzzle stops at the first circle whose
    // piece is neither placed nor carried.
    const bool allCarried = std::all_of(mCircles.begin(), mCircles.end(), [&](const CCircle& circle) {
        return circle.isPlaced || CarriesItem(*this, circle.pieceName);
    });
    if (allCarried) OfferSkip(*this, 0.0f);
}

// ---- Mouse ----------------------------------------------------------------------------------------------

void CBoardPuzzle::ProcessMouseWithItem(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    const CSpyItem* held = GetHeldItem();
    // A click that PlacePiece has used up must not reach the base's handling of held items as
    // well.
    if (!mStarted && held && under && ReadPuzzleMouse().leftPressed && PlacePiece(under, held)) return;
    CRoomBase::ProcessMouseWithItem(dt);
}

// The piece goes on its place when the click is on "#M_" + the placed item; any click with a piece of the
// board ends there.
bool CBoardPuzzle::PlacePiece(CSpyItem* under, const CSpyItem* held)
{
    const auto found = std::find_if(mCircles.begin(), mCircles.end(),
                                    [&](const CCircle& circle) { return circle.pieceName == held->GetName(); });
    // An item that belongs to no circle is left to the base.
    if (found == mCircles.end()) return false;
    // True although nothing was placed: the click is used up and the piece stays in hand.
    if (found->isPlaced || !found->placed || !under->NameEquals(L"#M_" + found->placed->GetName())) return true;
    PlaySoundOnce(mPutSound);
    // The marker that took the click gives way to the placed piece, which SetPlaced shows.
    under->SetVisible(false);
    SetHeldItem(nullptr);
    found->SetPlaced(true);
    // The last piece starts the puzzle. OnStartPuzzle runs while mStarted is still false.
    if (++mPlacedCount == static_cast<std::int32_t>(mCircles.size())) {
        RunUserFunctionIfExist(L"OnStartPuzzle");
        mStarted = true;
    }
    return true;
}

void CBoardPuzzle::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (!mStarted) {
        // Until the puzzle starts, circles do not turn; once at least one piece is in place, a
        // press on a circle only tells the script.
        if (mPlacedCount > 0 && mouse.leftPressed &&
            std::any_of(mCircles.begin(), mCircles.end(), [&](const CCircle& circle) { return circle.Owns(under); }))
            RunUserFunctionIfExist(L"OnClickBeforeStart");
    } else if (!mSolved && !AnyTurning()) {
        // A button kept down repeats the turn: while circles run, mHeld and mActiveCircle are left
        // alone, so the next segment starts as soon as they stop.
        const bool down = mouse.leftState == Qorv::aInputServer::STATE_HELD;
        if (under && (mouse.leftPressed || (down && mHeld)) && StartTurn(under, mouse.x, mouse.leftPressed, down))
            return;
        // Reached when no turn began, for instance because the button is up or the cursor has left
        // the active circle; another turn then needs a new press.
        mActiveCircle = kNoCircle;
        mHeld = false;
    }
    CRoomBase::ProcessMouse(dt);
}

bool CBoardPuzzle::AnyTurning() const
{
    return std::any_of(mCircles.begin(), mCircles.end(), [](const CCircle& circle) { return circle.IsRunning(); });
}

// A press (or a held button on the active circle) turns the circle under the cursor one segment: left of
// its middle one way, right of it the other; its linked circles turn with it by their own angles.
bool CBoardPuzzle::StartTurn(CSpyItem* under, std::int32_t mouseX, bool pressed, bool down)
{
    // A locked item does not turn, and a zero Segment would start the endless turn described at
    // Init.
    if (!under->IsUnlocked() || mSegment == 0.0f) return false;
    for (std::size_t i = 0; i < mCircles.size(); ++i) {
        CCircle& circle = mCircles[i];
        if (!circle.Owns(under)) continue;
        // Only a fresh press picks the active circle. With the button held, moving onto another
        // circle fails the next test, so a drag cannot turn circle after circle.
        if (!mHeld && pressed) mActiveCircle = static_cast<std::int32_t>(i);
        if (mActiveCircle != static_cast<std::int32_t>(i) || !(pressed || down)) continue;
        const float height = static_cast<float>(circle.rect[3]);
        // The middle is in the mouse's coordinates, so the room's position is added. With the room
        // at 0, a rect at x 90 and a width of 100 it is 140: a click at 120 gives sign 1, one at
        // 140 or beyond gives -1.
        const float middle = std::floor(GetPosition().x) + circle.rect[0] + circle.rect[2] / 2.0f;
        const float sign = static_cast<float>(mouseX) < middle ? 1.0f : -1.0f;
        // Both must be set before Init, which works out the speed from them. The same height is
        // passed as the speed, so circles of different sizes all take mTurnTime.
        circle.turnTime = mTurnTime;
        circle.referenceHeight = height;
        circle.Init(0.0f, mSegment * kDegrees * sign, height);
        circle.Start();
        PlaySoundLooped(mRotateSound);
        // Linked circles share the turn time, so they finish with the pressed one even when their
        // angles differ. A negative link turns against it. Only direct links are followed; the
        // links of a linked circle are not.
        for (const Link& link : mLinks[i]) {
            CCircle& linked = mCircles[link.circle];
            linked.turnTime = mTurnTime;
            linked.referenceHeight = height;
            linked.Init(0.0f, sign * link.degrees * kDegrees, height);
            linked.Start();
        }
        mHeld = true;
        return true;
    }
    return false;
}

// ---- Frames ---------------------------------------------------------------------------------------------

RoomState CBoardPuzzle::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (!IsActive() || !mStarted || mSolved) return state;
    bool solved = true;
    bool turning = false;
    for (CCircle& circle : mCircles) {
        // Taken before the step, as is the test for home, so the frame in which a turn ends still
        // counts as turning. The win is found on the next frame, from the final angles.
        const bool running = circle.IsRunning();
        turning = turning || running;
        if (!circle.IsAtHome()) solved = false;
        circle.ApplyStep(dt, GetPosition());
        // This also puts out the light on circles at rest, so HighlightUnder has to come after the
        // loop.
        circle.SetHighlight(running);
    }
    if (!turning) StopSoundIfPlaying(mRotateSound);
    // A circle that only passes its home angle during a turn does not win.
    if (turning) return state;
    if (solved) {
        mSolved = true;
        ShowRoomButtons(*this, false, 0.0f);
        GetFlags().solveButton = false;
        RunUserFunctionIfExist(L"OnWinPuzzle");
        return state;
    }
    HighlightUnder();
    return state;
}

// The circle under the cursor and the circles it turns light up.
void CBoardPuzzle::HighlightUnder()
{
    const CSpyItem* under = GetItemUnderCursor();
    for (std::size_t i = 0; i < mCircles.size(); ++i) {
        // Lights only the first circle that owns the item under the cursor, with its direct links,
        // just as StartTurn would turn them.
        if (!mCircles[i].Owns(under)) continue;
        mCircles[i].SetHighlight(true);
        for (const Link& link : mLinks[i])
            mCircles[link.circle].SetHighlight(true);
        return;
    }
}

// Places every piece the detective carries, circle by circle, and turns each circle home; a missing piece
// stops the skip there, unsolved. The solve-button flag stays for the next update, which finds the board
// solved and clears it.
void CBoardPuzzle::SkipPuzzle()
{
    if (mSolved || !GetFlags().solveButton) return;
    CInventory* inventory = InventoryOf(*this);
    for (CCircle& circle : mCircles) {
        if (!circle.isPlaced) {
            CSpyItem* piece = inventory ? inventory->FindItem(circle.pieceName) : nullptr;
            // Circles dealt with before this point stay placed and at home, and their pieces are
            // gone from the inventory.
            if (!piece) return;
            const std::wstring place = circle.placed ? L"#M_" + circle.placed->GetName() : L"";
            // The place's marker is hidden just as PlacePiece would do it, if the room has one.
            if (!place.empty() && HasItem(place)) GetItem(place)->SetVisible(false);
            inventory->RemoveItem(piece);
            circle.SetPlaced(true);
            // Keeps the count equal to the number of placed circles, so that placing by hand can
            // still finish the board after a skip that stopped early.
            ++mPlacedCount;
        }
        circle.ResetToHome();
        // With no time passing, this moves only the indicator, to the home angle just set.
        circle.ApplyStep(0.0f, GetPosition());
    }
    // Update looks for the win only on a started board, so without this the circles would stand at
    // home unsolved.
    mStarted = true;
    CRoomBase::SkipPuzzle();
}

void CBoardPuzzle::StopSounds()
{
    CRoomBase::StopSounds();
    // The sound is looped and otherwise stopped by Update, which may not get that far once the
    // room is inactive.
    StopSoundIfPlaying(mRotateSound);
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CBoardPuzzle::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    // When reading, the call below replaces this with the saved number, which is then checked
    // against the circles Reset has built.
    std::int32_t count = static_cast<std::int32_t>(mCircles.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        // A damaged save never holds more circles than the board takes.
        if (count < 0 || static_cast<std::size_t>(count) > kMaxCircles)
            throw aSerializeException(EXC_NO_MORE_DATA);
        // The links read from the room's data name its circles: a save with another number does not fit.
        if (static_cast<std::size_t>(count) != mCircles.size())
            SavedPartCheck(unit, this, L"CBoardPuzzle::Serialize").Refuse(std::to_wstring(count) + L" circles");
    }
    // Read into the existing circles, so the data read by Reset and not written here, such as the
    // start angles, stays in place. Reset must therefore have run before a load.
    for (CCircle& circle : mCircles)
        CRotator2D::SerializeChild(unit, circle);
    // The segment is saved, but the turn time and the links are not; those stay as the room's data
    // gave them.
    SerializeFourBytes(unit, mSegment);
    unit.SerializeInt(mPlacedCount);
    SerializePuzzleFlag(unit, mStarted);
    SerializePuzzleFlag(unit, mSolved);
}
