/*
 * Runs a chase puzzle on a cell grid: the player sends two detectives after a target that flees
 * from them. Settings, map and actors are set up again whenever the media are ready. Each frame
 * Update moves the actors, then lets the target flee, adjusts weapons and raised hands by line of
 * sight, and tests for a catch, which wins. Clicks select a detective or give it a path, and can
 * set the target fleeing at once. A skip sends both detectives to a target that no longer flees,
 * so the same catch test ends the puzzle. mPuzzleState decides which of these steps run.
 */
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

SPY_REGISTER_ROOM_CLASS(CHuntTheShotgunMan);

namespace {

float Distance(const Qorv::aVector2& a, const Qorv::aVector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Qorv::aVector2 ReadPair(Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key)
{
    // The zeros are the result for a missing key, so the caller gets (0, 0) and not an error.
    float x = 0.0f;
    float y = 0.0f;
    if (file.HasKey(key)) Qorv::Text::ScanFinite(file.GetValue(key).c_str(), L"%f %f", &x, &y);
    return {x, y};
}

// The cells of the integer line between two points, both ends included.
template <class Visit>
void WalkLine(CellPos from, const CellPos& to, Visit&& visit)
{
    // Integer error stepping, with no rounding of fractions. From (0, 0) to (3, 1), dx is 3, dy is
    // 1 and the error starts at 2; the cells visited are (0, 0), (1, 0), (2, 1) and (3, 1).
    const std::int32_t dx = std::abs(to.x - from.x);
    const std::int32_t dy = std::abs(to.y - from.y);
    const std::int32_t sx = from.x < to.x ? 1 : -1;
    const std::int32_t sy = from.y < to.y ? 1 : -1;
    std::int32_t error = dx - dy;
    for (;;) {
        // The visitor runs before the end test, so the last point is visited too, and a line of
        // length zero still gets one visit. Returning true from the visitor ends the walk early.
        if (visit(from)) return;
        if (from == to) return;
        // Taken once for both tests below: the x step changes the error, and the y test must still
        // judge the old value. When both tests pass, the step is diagonal.
        const std::int32_t twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            from.x += sx;
        }
        if (twice < dx) {
            error += dx;
            from.y += sy;
        }
    }
}

} // namespace

CHuntTheShotgunMan::CHuntTheShotgunMan() = default;
CHuntTheShotgunMan::~CHuntTheShotgunMan() = default;

void CHuntTheShotgunMan::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mCatchSound = GetSound(L"syhs_trg_catch");
}

void CHuntTheShotgunMan::Reset(bool full)
{
    CRoomBase::Reset(full);
    mEntered = false;
}

// Each time the media are ready the settings and the map are read and the chase starts over.
void CHuntTheShotgunMan::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    // The settings come first because InitActors hands the map, the marker, the origin and the
    // cell size to the actors, which look for their start cells on that map.
    ReadSettings();
    InitActors();
    mReserved = 0.0f;
    mPuzzleState = Playing;
    mLamonte.SetSelected(true);
}

void CHuntTheShotgunMan::ReadSettings()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    // Without this section the cell size and origin keep the values they had. Both are filled
    // before the map is loaded, since the map is given their addresses.
    if (ini.SetCurrentSection(L"General")) {
        mCellSize = ReadPair(ini, L"Cell");
        mOrigin = ReadPair(ini, L"Draw");
    }
    mMap.Load(ini, &mOrigin, &mCellSize);
    Qorv::aResManager* resources = GetResManager();
    mMarker = resources ? dynamic_cast<Qorv::aImage*>(resources->GetResource(L"move_marker", GetRoomName(),
                                                                              Qorv::ResKind::Image, true))
                        : nullptr;
    // Cleared before the early return, so a room without level rectangles ends up with an empty
    // list, which CheckFlee treats as one single level.
    mLevels.clear();
    if (!ini.SetCurrentSection(L"LevelsRects")) return;
    for (bool more = ini.FirstKey(); more; more = ini.NextKey()) {
        LevelRect rect;
        // An entry counts when all four numbers are read; others are dropped. The position in
        // mLevels is the level number that LevelOf returns, so a dropped entry takes no number.
        if (std::swscanf(ini.GetCurrentKeyValue().c_str(), L"%hi %hi %hu %hu", &rect.x, &rect.y, &rect.width,
                         &rect.height) == 4)
            mLevels.push_back(rect);
    }
}

void CHuntTheShotgunMan::InitActors()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    struct Entry {
        HuntActor* actor;
        const wchar_t* section;
        std::int32_t kind;
    };
    for (const Entry& entry : {Entry{&mLamonte, L"Lamonte", 3}, Entry{&mTurino, L"Turino", 2}, Entry{&mTarget, L"Target", 4}}) {
        // Init reads the current section, so the section has to be chosen first. An actor whose
        // section is missing is not initialised here.
        if (!ini.SetCurrentSection(entry.section)) continue;
        // The actor keeps pointers to these members of the room, so later changes to mTracked
        // reach it without another call. The members must stay at their addresses as long as the
        // actor is used.
        entry.actor->Init(&mMap, mMarker, entry.kind, ini, GetItems(), &mOrigin, &mCellSize, &mTracked);
        if (entry.kind != 4) entry.actor->LoadCrySound(ini, GetResManager(), GetRoomName());
    }
}

void CHuntTheShotgunMan::Enter(CSpyItem* entryItem)
{
    CRoomBase::Enter(entryItem);
    mEntered = true;
    ShowDynamicPanel(false);
}

void CHuntTheShotgunMan::Leave()
{
    CRoomBase::Leave();
    mEntered = false;
    ShowDynamicPanel(true);
}

void CHuntTheShotgunMan::ShowDynamicPanel(bool show)
{
    if (GameDialogSet* dialogs = GetDialogSet()) dialogs->GetGamePanel().ShowDynamicPanel(show);
}

std::int32_t CHuntTheShotgunMan::LevelOf(const CellPos& cell) const
{
    // The first matching rectangle wins where several overlap. Right and bottom edges are outside:
    // x 10 with width 5 covers cells 10 to 14. Cells in no rectangle all get -1 and so compare as
    // being on the same level.
    for (std::size_t i = 0; i < mLevels.size(); ++i) {
        const LevelRect& r = mLevels[i];
        if (cell.x >= r.x && cell.x < r.x + r.width && cell.y >= r.y && cell.y < r.y + r.height)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// ---- The chase step -------------------------------------------------------------------------------------

RoomState CHuntTheShotgunMan::Update(float dt, bool busy)
{
    if (IsActive() && mPuzzleState != Won) {
        // Read before CheckCatch, which may change the state to Won during this same step.
        const bool skipped = mPuzzleState == Skipped;
        // Set before the three updates because the actors hold a pointer to this point; they see
        // the target where it stood before moving in this frame.
        mTracked = mTarget.GetAnimCentre();
        mTurino.Update(dt);
        mLamonte.Update(dt);
        mTarget.Update(dt);
        CheckFlee();
        React();
        CheckCatch();
        if (skipped) ChaseLinkedDetectives();
    }
    return CRoomBase::Update(dt, busy);
}

// A detective that a link put down somewhere goes on from there, across further links when it must.
void CHuntTheShotgunMan::ChaseLinkedDetectives()
{
    for (HuntActor* detective : {&mLamonte, &mTurino}) {
        if (!detective->WasLinked()) continue;
        // The flag is cleared before the new path is given, so one arrival leads to one new path.
        // A later link on that path raises it again.
        detective->ClearLinked();
        const CellPath path = PathTowards(*detective, mTarget.GetCell());
        if (!path.empty()) detective->MoveAlong(path);
    }
}

void CHuntTheShotgunMan::CheckFlee()
{
    // A running target finishes its route before distances are looked at again; here neither a
    // link arrival nor a near detective interrupts it.
    if (mTarget.IsRunning()) return;
    // Coming out of a link sets the target fleeing again whatever the distance to the detectives.
    if (mTarget.WasLinked()) {
        mTarget.ClearLinked();
        Flee();
        return;
    }
    const std::int32_t targetLevel = LevelOf(mTarget.GetCell());
    const Qorv::aVector2 here = mTarget.CellToRoom(mTarget.GetCell());
    auto near = [&](const HuntActor& detective) {
        // Detectives on another level do not frighten the target, however close their cells are in
        // room coordinates. With no levels defined the distance alone decides.
        const bool sameLevel = mLevels.empty() || LevelOf(detective.GetCell()) == targetLevel;
        return sameLevel && Distance(mTarget.CellToRoom(detective.GetCell()), here) <= mTarget.GetViewRange();
    };
    if (near(mLamonte) || near(mTurino)) Flee();
}

void CHuntTheShotgunMan::Flee()
{
    if (mPuzzleState == Won) return;
    CellPath moving;
    CellPath standing;
    // Zones of running detectives are kept apart because they may be given up cell by cell below,
    // while those of standing ones stay blocked. Turino is added first, so when both run the cells
    // at the end, which go first, are Lamonte's.
    for (const HuntActor* detective : {&mTurino, &mLamonte}) {
        CellPath& list = detective->IsRunning() ? moving : standing;
        list.insert(list.end(), detective->GetZone().begin(), detective->GetZone().end());
    }
    while (!TryFleeRoute(standing, moving)) {
        // Each failure frees one more cell of the running detectives' zones. With 4 such cells the
        // route is tried with 4, 3, 2 and 1 of them blocked, and then once more with the fallback
        // below.
        if (moving.size() >= 2) {
            moving.pop_back();
            continue;
        }
        // Last try: only the cells within reach 1 of each detective are blocked, whether it runs
        // or stands. If this fails too, the target gets no new path.
        standing = mMap.GetCellsInReach(mTurino.GetCell(), 1);
        moving = mMap.GetCellsInReach(mLamonte.GetCell(), 1);
        TryFleeRoute(standing, moving);
        return;
    }
}

bool CHuntTheShotgunMan::TryFleeRoute(const CellPath& standing, const CellPath& moving)
{
    // After a skip the target must stay where the detectives are heading. The refusal also makes
    // the loop in Flee run out without moving it.
    if (mPuzzleState == Skipped) return false;
    const Qorv::aVector2 lamonte = mTarget.CellToRoom(mLamonte.GetCell());
    const Qorv::aVector2 turino = mTarget.CellToRoom(mTurino.GetCell());
    // A full copy of the grid, since the blocked cells are written into the shared map as walls.
    // It has to be put back before any return below this point, or those walls would stay for
    // clicks, sight tests and later routes.
    const CLogicMap::Rows saved = mMap.GetRows();
    for (const CellPath* list : {&standing, &moving})
        for (const CellPos& cell : *list)
            mMap.GetCell(cell) = CLogicMap::kWall;
    std::vector<CellPos> candidates;
    for (std::int32_t y = 0; y < mMap.GetHeight(); ++y)
        for (std::int32_t x = 0; x < mMap.GetWidth(); ++x) {
            const CellPos cell{x, y};
            if (mMap.GetCellValue(cell) == CLogicMap::kWall) continue;
            const Qorv::aVector2 point = mTarget.CellToRoom(cell);
            // A goal must lie beyond the sum of both view ranges from each detective. With 60 for
            // each actor, a cell exactly 120 away is still refused.
            if (Distance(point, lamonte) > mTarget.GetViewRange() + mLamonte.GetViewRange() &&
                Distance(point, turino) > mTarget.GetViewRange() + mTurino.GetViewRange())
                candidates.push_back(cell);
        }
    CellPath path;
    // No far cell left: there is nothing to run to, and the target stays.
    for (int attempt = 0; attempt < 5 && !candidates.empty(); ++attempt) {
        // Up to five random goals are drawn. The first path of more than 5 cells ends the search;
        // otherwise the path of the last draw is used, even a short one, and an empty one makes
        // the attempt fail.
        const CellPos& goal = candidates[static_cast<std::size_t>(Qorv::Rand()) % candidates.size()];
        path = mMap.CalcPath(mTarget.GetCell(), goal);
        if (path.size() > 5) break;
    }
    // Restored before MoveAlong, so the target starts its walk on the real map.
    mMap.GetRows() = saved;
    if (path.empty()) return false;
    mTarget.MoveAlong(path);
    return true;
}

void CHuntTheShotgunMan::React()
{
    const Qorv::aVector2 target = mTarget.GetAnimCentre();
    // On equal distances the comparison is false and the target turns to Turino's position.
    const bool lamonteNearer = Distance(target, mTurino.GetAnimCentre()) > Distance(target, mLamonte.GetAnimCentre());
    mTarget.SetHandsUpPoint((lamonteNearer ? mLamonte : mTurino).GetAnimCentre());
    // Both tests are run into variables and not joined in one condition, because each call also
    // raises or lowers that detective's weapon; a short circuit would leave the second one out.
    const bool lamonteSees = TestLineOfSight(mLamonte);
    const bool turinoSees = TestLineOfSight(mTurino);
    if (lamonteSees || turinoSees) {
        // A running target does not raise its hands, even in plain sight. Hands already up are
        // left alone, so the state is not entered anew each frame.
        if (!mTarget.IsRunning() && !mTarget.IsHandsUp()) mTarget.SetState(HuntActor::HandsUp);
    } else if (mTarget.IsHandsUp()) {
        mTarget.SetState(HuntActor::HandsDown);
    }
}

bool CHuntTheShotgunMan::IsLineClear(const CLogicMap& map, const CellPos& from, const CellPos& to,
                                     const CellPos& fromPixel, const CellPos& toPixel, const Qorv::aVector2& cellSize)
{
    // Cells and pixels are kept within 16 bits, as the wall rectangles are, which keeps both lines bounded.
    auto clamp = [](const CellPos& p) { return CellPos{std::clamp(p.x, -32768, 32767), std::clamp(p.y, -32768, 32767)}; };
    // Sight is tested in two passes: the cell line gathers the walls it crosses, and the pixel
    // line is then tested against those alone. The rectangles are counted from the grid's corner
    // without the room origin, so both pixel arguments must use that same frame. Cell (3, 2) with
    // cells of 32 by 24 becomes a rectangle at (96, 48).
    std::vector<LevelRect> walls;
    WalkLine(clamp(from), clamp(to), [&](const CellPos& cell) {
        // A line between two cells of the grid stays inside it; an actor off the grid sees over the outside.
        if (map.IsInside(cell) && map.GetCellValue(cell) == CLogicMap::kWall)
            walls.push_back({static_cast<std::int16_t>(TruncateToCell(static_cast<float>(cell.x) * cellSize.x)),
                             static_cast<std::int16_t>(TruncateToCell(static_cast<float>(cell.y) * cellSize.y)),
                             static_cast<std::uint16_t>(TruncateToCell(cellSize.x)),
                             static_cast<std::uint16_t>(TruncateToCell(cellSize.y))});
        return false;
    });
    if (walls.empty()) return true;
    bool blocked = false;
    // The first point of the pixel line and every 32nd after it are tested.
    std::size_t index = 0;
    WalkLine(clamp(fromPixel), clamp(toPixel), [&](const CellPos& p) {
        // The end point is tested only if its index is a multiple of the step: a level line from x
        // 0 to 100 is tested at 0, 32, 64 and 96.
        if (index++ % kSightStep != 0) return false;
        blocked = std::any_of(walls.begin(), walls.end(), [&](const LevelRect& r) {
            return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
        });
        return blocked;
    });
    return !blocked;
}

bool CHuntTheShotgunMan::TestLineOfSight(HuntActor& detective)
{
    // Besides answering, this changes the detective: an idle one raises its weapon at a clear
    // view, and one with its weapon up lowers it when the view is lost. A running detective keeps
    // running either way.
    const bool clear = IsLineClear(mMap, detective.GetCell(), mTarget.GetCell(), detective.CellCentrePixel(),
                                   mTarget.CellCentrePixel(), mCellSize);
    if (!clear) {
        if (detective.IsWeaponUp()) detective.SetState(HuntActor::WeaponDown);
        return false;
    }
    if (detective.IsIdle()) detective.SetState(HuntActor::WeaponUp);
    return true;
}

void CHuntTheShotgunMan::CheckCatch()
{
    // An actor that never found its start cell stands nowhere and catches nothing.
    if (mTarget.GetState() == HuntActor::NotStarted) return;
    const Qorv::aVector2 target = mTarget.GetAnimCentre();
    auto distance = [&](const HuntActor& detective) {
        // One more than the limit, so a detective that has not started fails both comparisons
        // below and is set to Idle if the other makes the catch.
        return detective.GetState() == HuntActor::NotStarted ? kCatchDistance + 1.0f
                                                              : Distance(target, detective.GetAnimCentre());
    };
    const float turino = distance(mTurino);
    const float lamonte = distance(mLamonte);
    if (turino > kCatchDistance && lamonte > kCatchDistance) return;
    mTurino.SetState(turino <= kCatchDistance ? HuntActor::WeaponUp : HuntActor::Idle);
    mLamonte.SetState(lamonte <= kCatchDistance ? HuntActor::WeaponUp : HuntActor::Idle);
    PlaySoundOnce(mCatchSound);
    // From here on Update passes over the chase, Flee returns at once and clicks go to the base
    // class. It is set before the script function runs, so that call already finds the puzzle won.
    mPuzzleState = Won;
    RunUserFunctionIfExist(L"OnPuzzleWin");
    ShowRoomButtons(*this, false, 0.0f);
    GetFlags().solveButton = false;
}

// ---- The player's clicks and the skip -------------------------------------------------------------------

void CHuntTheShotgunMan::ProcessMouse(float dt)
{
    // A click the puzzle has used is kept from the base class, so it cannot also act on a room
    // item.
    if (!ClickMoves()) CRoomBase::ProcessMouse(dt);
}

bool CHuntTheShotgunMan::ClickMoves()
{
    if (mPuzzleState != Playing || !ReadPuzzleMouse().leftPressed) return false;
    const CellPos cell = mMap.GetCellUnderCursor(GetPosition());
    if (cell.x < 0) return false;
    if (cell == mLamonte.GetCell()) {
        // Clicking the cell of the detective already selected is left to the base class. Clicking
        // the other one selects it and goes on below with it as the mover.
        if (mLamonte.IsSelected()) return false;
        mLamonte.SetSelected(true);
        mTurino.SetSelected(false);
    }
    if (cell == mTurino.GetCell()) {
        if (mTurino.IsSelected()) return false;
        mTurino.SetSelected(true);
        mLamonte.SetSelected(false);
    }
    HuntActor* mover = mLamonte.IsSelected() ? &mLamonte : mTurino.IsSelected() ? &mTurino : nullptr;
    if (!mover) return false;
    const CellPath path = mMap.CalcPath(mover->GetCell(), cell);
    // The click counts as used even when no way exists. A repeated click on the same destination
    // does not restart the walk.
    if (path.empty() || path.back() == mover->GetDestination()) return true;
    mover->MoveAlong(path);
    // Tested after MoveAlong, because the comparison uses the zone the mover has with its new
    // path. Unlike CheckFlee, this can give a target that is already running a new route.
    if (MoverNearsTarget(*mover)) Flee();
    return true;
}

bool CHuntTheShotgunMan::MoverNearsTarget(const HuntActor& mover) const
{
    const CellPath& watched = mTarget.GetZone();
    const CellPath& zone = mover.GetZone();
    for (const CellPos& a : watched)
        for (const CellPos& b : zone)
            if (a == b || Distance(mTarget.CellToRoom(a), mTarget.CellToRoom(b)) <= mTarget.GetViewRange()) return true;
    return false;
}

void CHuntTheShotgunMan::SkipPuzzle()
{
    // Only a puzzle in play can be skipped, so a second skip or one after the win does nothing.
    if (mPuzzleState != Playing) return;
    SkipWithBase(*this);
    ShowRoomButtons(*this, false, 0.0f);
    mTarget.SetState(HuntActor::Idle);
    for (HuntActor* detective : {&mTurino, &mLamonte}) {
        const CellPath path = PathTowards(*detective, mTarget.GetCell());
        if (!path.empty()) detective->MoveAlong(path);
    }
    // The chase goes on in this state: Update keeps moving the detectives and sends them on after
    // links until CheckCatch turns it into Won.
    mPuzzleState = Skipped;
}

// The way to the cell when it steps onto no link (a link would put the detective down elsewhere, and the
// rest of the way would be lost). Otherwise the first leg of the way across links: the detective is sent
// on from where the link puts it down. With no way at all, the plain way, or else the first link cell that
// can be reached.
CellPath CHuntTheShotgunMan::PathTowards(HuntActor& detective, const CellPos& cell)
{
    detective.SetSelected(false);
    CellPath path = mMap.CalcPath(detective.GetCell(), cell);
    const bool stepsOntoLink =
        std::any_of(path.begin(), path.end(), [this](const CellPos& step) { return mMap.IsLinkCell(step); });
    if (!path.empty() && !stepsOntoLink) return path;
    CellPath leg = mMap.CalcPathAcrossLinks(detective.GetCell(), cell);
    if (!leg.empty()) return leg;
    if (!path.empty()) return path;
    for (const CLogicMap::LinkGroup& group : mMap.GetLinkGroups())
        for (const CellPos& link : group.cells) {
            path = mMap.CalcPath(detective.GetCell(), link);
            if (!path.empty()) return path;
        }
    return {};
}

// ---- Drawing and saving ---------------------------------------------------------------------------------

void CHuntTheShotgunMan::Draw()
{
    const float alpha = GetAlpha();
    for (CSpyItem* item : GetItems().GetDrawOrder()) {
        if (item->IsVisible()) {
            for (const HuntActor* actor : {&mLamonte, &mTurino, &mTarget})
                if (actor->OwnsItem(item)) {
                    // Drawn just before the item, so the marker lies beneath the actor's picture
                    // in the draw order.
                    actor->DrawMarker(alpha);
                    break;
                }
        }
        if (alpha == 1.0f) {
            item->Draw(false);
            continue;
        }
        // The item's own alpha is put back after drawing; otherwise the room's fade would multiply
        // into it again each frame. An item at 0.8 in a room at 0.5 is drawn at 0.4 and returns to
        // 0.8.
        const float own = item->GetAlpha();
        item->SetAlpha(own * alpha, false);
        item->Draw(false);
        item->SetAlpha(own, false);
    }
}

void CHuntTheShotgunMan::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    // The order of the actors and of the fields after them is the save layout, for reading and
    // writing alike; changing it would make existing saves load wrongly.
    for (HuntActor* actor : {&mTurino, &mLamonte, &mTarget})
        SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { actor->Serialize(child); });
    SerializeFourBytes(unit, mPuzzleState);
    SerializeFourBytes(unit, mReserved);
    SerializeFourBytes(unit, mTracked.x);
    SerializeFourBytes(unit, mTracked.y);
    SerializePuzzleFlag(unit, mEntered);
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // A state outside the known range in the save falls back to Playing. The panel is then hidden
    // again for a room saved while entered, as Enter does.
    if (mPuzzleState < Playing || mPuzzleState > Skipped) mPuzzleState = Playing;
    if (mEntered) ShowDynamicPanel(false);
}
