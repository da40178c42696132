// The room's frame: the per-frame update, drawing with clipping and overlays, the cursor, position, zoom
// and screen rectangle, the particle warm-up and the hand-over to other rooms.
#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomDialogs.h"
#include "game/SpyGame/Rooms/RoomInvestigation.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

// Yields null when there is no application object, so callers test the result before using it.
Qorv::aGraphServer* Graphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

Qorv::aInputServer* FrameInput()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

// Without an input server the callers get a default-constructed point, not an error.
Qorv::aInputServer::Point FrameMousePoint()
{
    const Qorv::aInputServer* input = FrameInput();
    return input ? input->GetMousePoint() : Qorv::aInputServer::Point{};
}

// With no input server the button reads as STATE_UP, so the frame code sees no press.
int32_t ButtonState(int index)
{
    const Qorv::aInputServer* input = FrameInput();
    return input ? input->GetButtonState(index) : Qorv::aInputServer::STATE_UP;
}

Qorv::aShortRect ScreenRect()
{
    const Qorv::aGraphServer* graphics = Graphics();
    Qorv::aShortRect rect;
    if (graphics) Qorv::RectSet(rect, 0, 0, graphics->GetScreenWidth(), graphics->GetScreenHeight());
    return rect;
}

// A float truncated towards zero into 32 bits (saturating, NaN as 0), for the 16-bit geometry.
std::int32_t TruncateInt(float value)
{
    return Qorv::Math::SaturatingCast<std::int32_t>(value, 0);
}

// The length test comes first because the loop reads four characters. Case is ignored on the
// name's side: "DIR_left" matches, "dir" is too short.
bool StartsWithDir(const std::wstring& name)
{
    static const wchar_t prefix[] = L"dir_";
    if (name.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::towlower(static_cast<wint_t>(name[i])) != static_cast<wint_t>(prefix[i])) return false;
    return true;
}

} // namespace

// Runs one frame for an active room. The steps share mWantedCursor, mHeldItem and mRoomState, so
// their order matters: timers and objects advance first, then arrivals and clicks are handled, and
// the cursor is applied last.
RoomState CRoomBase::Update(float dt, bool busy)
{
    if (!IsActive()) return mRoomState;

    const Qorv::aInputServer::Point mouse = FrameMousePoint();
    RoomDialogs* dialogs = GetDialogs();
    if (dialogs) dialogs->SetPanelAutoHide(mItemFlights.IsIdle() && !mHeldItem);
    // Each active frame starts from the arrow, and later steps may replace it. A name set through
    // SetCursor() before this point is lost.
    mWantedCursor = L"arrow";

    if (!busy && !mHeldItem) mAutoTask.Update(dt, true);
    if (dialogs) {
        dialogs->UpdateRoomButtons(dt, &mSkipTimer, busy, mEvents->LocationComplete() != 0);
        dialogs->RefreshTasksFrame(dt, busy || IsGlobalRoom());
        dialogs->EnableHintButton(!IsHintButtonBlocked());
    }
    mItemFlights.UpdateParticles(dt);
    if (mAmbient) mAmbient->Update(dt);

    // The age grows at twice the rate of dt and the marker goes at 1, so it lives for 0.5 in units
    // of dt.
    for (ClickMarker& marker : mClickMarkers)
        marker.age += 2.0f * dt;
    std::erase_if(mClickMarkers, [](const ClickMarker& marker) { return marker.age >= 1.0f; });

    // A visible item whose animation has ended is hidden and leaves the list. An item that is
    // already invisible stays listed until it is visible again.
    std::erase_if(mAnimatedItems, [](CSpyItem* item) {
        if (!item->IsVisible() || item->IsAnimPlaying()) return false;
        item->SetVisible(false);
        return true;
    });

    mVideoGroups.UpdateAll(*this);
    mSwayItems.UpdateAll(dt);
    mPhysics.Update(dt);

    if (mPersonagesManager && mCurrentPersonage != mPersonagesManager->GetCurrentPersonage()) RefreshPersonage();
    UpdateObjects(dt);
    if (mHeldItem) UpdateHeldItem(dt);
    mItemFlights.UpdateAll(dt);
    // While the state is ItemArrived no further flight is popped, so a second finished item cannot
    // overwrite mFlyingItem.
    if (mRoomState != RoomState::ItemArrived) TakeArrivedItem(dialogs);

    // A ray whose Update() returns false has ended. Dropping it matters beyond drawing, because
    // CanShowHint() and the hint button both wait for an empty list.
    std::erase_if(mHintRays, [dt](CHintRay& ray) { return !ray.Update(dt); });

    // The right button is honoured even when busy is set. It is handled before the mouse branch
    // below, which reads mHeldItem again.
    if (mRoomState == RoomState::Active && mHeldItem && ButtonState(kRightButton) == Qorv::aInputServer::STATE_PRESSED)
        PutHeldItemBack(true);

    if (!busy) {
        if (mRoomState == RoomState::Active) {
            // Focus and clicks are handled just inside the room's rectangle and off the panel.
            // Elsewhere mFocusedItem is left as it was.
            if (IsPointInView(mouse.x, mouse.y)) {
                mFocusedItem = GetItemUnderCursor();
                if (mFocusedItem) {
                    // With an item in hand, anything under the cursor gives the hand. With an
                    // empty hand, the focused item must be unlocked and name its own cursor to
                    // replace the arrow.
                    if (mHeldItem)
                        mWantedCursor = L"hand";
                    else if (mFocusedItem->IsUnlocked() && !mFocusedItem->GetUserCursor().empty())
                        mWantedCursor = mFocusedItem->GetUserCursor();
                }
                if (mHeldItem)
                    ProcessMouseWithItem(dt);
                else
                    ProcessMouse(dt);
            } else {
                mWantedCursor = L"arrow";
            }
        }
        // Completion is tested once neither events nor item flights are running, so a task does
        // not finish while its item is still in the air.
        if (mEvents->IsIdle() && mItemFlights.IsIdle()) {
            mEvents->CheckISpyComplete();
            mEvents->CheckTaskComplete();
        }
    } else if (ButtonState(kLeftButton) == Qorv::aInputServer::STATE_PRESSED) {
        mEvents->ClickInterface();
    }

    // Must follow the steps above, since they settle the cursor name for this frame.
    ApplyWantedCursor();
    return mRoomState;
}

// Handles at most one finished flight per call; further ones wait for later frames.
void CRoomBase::TakeArrivedItem(RoomDialogs* dialogs)
{
    CSpyItem* item = mItemFlights.PopFinished();
    if (!item) return;
    item->SetAngle(0.0f, false);
    if (mCurrentPersonage) mCurrentPersonage->SetFocusedItem(item->GetName());
    OnItemPicked(item);
    // Anything but a quest item outside the I-spy set just takes its icon state, and the room's
    // state does not change. The rest go on to the arrival steps below.
    if (!item->IsQuestItem() || item->IsISpyItem()) {
        item->SetIconState();
        return;
    }
    // The state and mFlyingItem are set before FinishItemFlight() is called at the end, so it runs
    // with both in place.
    mRoomState = RoomState::ItemArrived;
    mFlyingItem = item;
    item->SetColor(item->GetOrigColor(), false);
    if (dialogs) dialogs->SetPanelMode(RoomDialogs::PanelMode::None);
    FinishItemFlight(true);
}

void CRoomBase::ApplyWantedCursor()
{
    // A frozen mouse picks a variant by suffix: "arrow" becomes "arrowF". Update() resets the name
    // each active frame, otherwise the suffix would pile up.
    if (const RoomInvestigation* investigation = GetRoomInvestigation(); investigation && investigation->IsMouseFrozen())
        mWantedCursor += L"F";
    // Nothing is sent while an item is held or when the name has not changed. This also keeps the
    // sound below from repeating while the cursor rests on the same exit.
    if (mHeldItem || mWantedCursor == mAppliedCursor) return;
    std::wstring applied = L"empty";
    if (mCursorOverRoom) {
        if (mCursorChangeSound && StartsWithDir(mWantedCursor)) mCursorChangeSound->Play(false, true);
        applied = mWantedCursor;
    }
    if (Qorv::aGraphServer* graphics = Graphics()) graphics->SetCursor(applied, L"");
    // Stores the wanted name even when "empty" was sent. Storing "empty" would make the test above
    // fail and set the cursor again every frame.
    mAppliedCursor = mWantedCursor;
}

void CRoomBase::SetCursor(const std::wstring& cursorName)
{
    // Takes effect when ApplyWantedCursor() next runs, unless a later step of the frame replaces
    // it.
    mWantedCursor = cursorName;
}

void CRoomBase::UpdateObjects(float dt)
{
    mItems.Update(dt);
    UpdateMagicStars(dt);
}

CSpyItem* CRoomBase::GetItemUnderCursor()
{
    if (mRoomState != RoomState::Active) return nullptr;
    const Qorv::aInputServer::Point mouse = FrameMousePoint();
    if (!Qorv::RectContainsPoint(mScreenRect, mouse.x, mouse.y)) return nullptr;
    const CSpyItemManager::ItemList& order = mItems.GetDrawOrder();
    // Walks the draw order backwards, so the item drawn last, which lies on top, is hit first. The
    // held item is skipped so that it cannot cover its own target.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        CSpyItem* item = *it;
        // An item in its icon form has left the room for the inventory strip: the room never hits it, not even
        // where the task list hides the strip and the panel claims no point.
        if (item == mHeldItem || !item->IsVisible() || item->IsIconState()) continue;
        if (item->HitTest(mouse.x, mouse.y)) return item;
    }
    return nullptr;
}

bool CRoomBase::IsPointInView(int x, int y) const
{
    if (!Qorv::RectContainsPoint(mScreenRect, x, y)) return false;
    const RoomDialogs* dialogs = GetDialogs();
    return !(dialogs && dialogs->IsOverPanel(x, y));
}

// Drawing.

void CRoomBase::Render()
{
    // Besides active rooms, a room in the Idle state is drawn too, but the cursor block below is
    // skipped for it.
    if (!IsActive() && mRoomState != RoomState::Idle) return;
    Qorv::aGraphServer* graphics = Graphics();
    if (!graphics) return;

    const RoomInvestigation* investigation = GetRoomInvestigation();
    if (IsActive() && !(investigation && investigation->IsPaused())) {
        const Qorv::aInputServer::Point mouse = FrameMousePoint();
        // With the mouse off the screen the cursor stays shown. On the screen the two flags
        // decide, and a held item overrides everything because its icon takes the cursor's place.
        bool show = true;
        if (Qorv::aInputServer::IsInsideScreen(mouse.x, mouse.y, graphics->GetScreenWidth(), graphics->GetScreenHeight()))
            show = IsPointInView(mouse.x, mouse.y) ? mCursorOverRoom : mCursorOutsideRoom;
        if (mHeldItem) show = false;
        if (graphics->IsCursorShown() != show) graphics->ShowCursor(show);
    }

    // The room's rectangle is cut to the caller's region, so the room cannot draw outside it. The
    // saved region must be put back at the end, or later drawing would stay clipped.
    const Qorv::aShortRect saved = graphics->GetClippingRegion();
    Qorv::aShortRect clip;
    Qorv::RectIntersection(saved, mScreenRect, clip);
    graphics->SetClippingRegion(clip);
    // Flights are hidden before the room draws and drawn afterwards, which puts them above the
    // room's items. Hint rays come last, over both.
    mItemFlights.HideAll();
    Draw();
    mItemFlights.Draw();
    for (CHintRay& ray : mHintRays)
        ray.Draw();
    graphics->SetClippingRegion(saved);
}

// When a clip item is set, its rectangle, cut to the screen, replaces the clipping region while
// the items are drawn. Otherwise the region already in force applies.
void CRoomBase::Draw()
{
    Qorv::aGraphServer* graphics = mClipItem ? Graphics() : nullptr;
    if (!graphics) {
        mItems.Draw(mAlpha);
        return;
    }
    const Qorv::aShortRect saved = graphics->GetClippingRegion();
    Qorv::aShortRect clip;
    Qorv::RectIntersection(mClipItem->GetRect(), ScreenRect(), clip);
    graphics->SetClippingRegion(clip);
    mItems.Draw(mAlpha);
    graphics->SetClippingRegion(saved);
}

void CRoomBase::DrawHeldItem()
{
    if (!IsActive() || !mHeldItem) return;
    // A zero time step refreshes the held item just before drawing without advancing its time.
    UpdateHeldItem(0.0f);
    mHeldItem->DrawIcon();
}

// Geometry.

std::uint16_t CRoomBase::GetScreenWidth() const
{
    // Adding 0.5 before truncation rounds to the nearest pixel: 685 at zoom 0.75 is 513.75, which
    // gives 514.
    return static_cast<std::uint16_t>(TruncateInt(mRoomSize.x * mZoom.x + 0.5f));
}

std::uint16_t CRoomBase::GetScreenHeight() const
{
    return static_cast<std::uint16_t>(TruncateInt(mRoomSize.y * mZoom.y + 0.5f));
}

// Moves the room and shifts its items by the same delta. From (10, 20) to (30, 15) the delta is
// (20, -5), so an item at (100, 100) goes to (120, 95). Items not in their room state keep their
// place.
void CRoomBase::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    // Must be taken before mPosition is overwritten.
    mLastMoveDelta = Qorv::aVector2(position.x - mPosition.x, position.y - mPosition.y);
    mPosition = position;
    for (CSpyItem* item : mItems.GetItems()) {
        if (!item->IsInRoomState()) continue;
        const Qorv::aVector2 at = item->GetPos();
        item->SetPos(Qorv::aVector2(at.x + mLastMoveDelta.x, at.y + mLastMoveDelta.y), false);
    }
    // A given rectangle is used as it is. Without one, it is built from the truncated position and
    // the zoomed size.
    if (screenRect) {
        mScreenRect = *screenRect;
        return;
    }
    Qorv::RectSet(mScreenRect, static_cast<std::int16_t>(TruncateInt(position.x)),
                  static_cast<std::int16_t>(TruncateInt(position.y)), GetScreenWidth(), GetScreenHeight());
}

void CRoomBase::SetZoom(const Qorv::aVector2& zoom, bool keepCentre)
{
    if (!IsLoadingOrLoaded()) return;
    const Qorv::aVector2 oldZoom = mZoom;
    // The lower bound keeps the zoom above zero, because a later call divides by it as oldZoom.
    const Qorv::aVector2 newZoom(std::max(zoom.x, 0.01f), std::max(zoom.y, 0.01f));
    const Qorv::aVector2 oldPosition = mPosition;
    // Moves the corner by half the change in size so the centre stays put: a 1000-wide room going
    // from zoom 1 to 0.5 moves right by 250.
    if (keepCentre) {
        mPosition.x += (mRoomSize.x * oldZoom.x - mRoomSize.x * newZoom.x) * 0.5f;
        mPosition.y += (mRoomSize.y * oldZoom.y - mRoomSize.y * newZoom.y) * 0.5f;
    }
    for (CSpyItem* item : mItems.GetItems()) {
        const Qorv::aVector2 itemZoom = item->GetZoom();
        // The room's change is added to the item's zoom, not multiplied: an item at 1.5 becomes
        // 2.5 when the room goes from 1 to 2.
        item->SetZoom(Qorv::aVector2(itemZoom.x + newZoom.x - oldZoom.x, itemZoom.y + newZoom.y - oldZoom.y), false,
                      false);
        if (!item->IsInRoomState()) continue;
        const Qorv::aVector2 at = item->GetPos();
        // The offset from the old corner is unzoomed, then zoomed again from the new corner. In
        // the 1000-wide example with the old corner at 0, an item at 400 lands at 250 + 400 * 0.5
        // = 450.
        item->SetPos(Qorv::aVector2(mPosition.x + (at.x - oldPosition.x) / oldZoom.x * newZoom.x,
                                    mPosition.y + (at.y - oldPosition.y) / oldZoom.y * newZoom.y),
                     false);
    }
    // mScreenRect is not recomputed here; SetPosition() does that.
    mZoom = newZoom;
}

void CRoomBase::CalcDefaultPosition(Qorv::aVector2& position, Qorv::aShortRect& rect) const
{
    const Qorv::aShortRect screen = ScreenRect();
    const std::uint16_t width = GetScreenWidth();
    const std::uint16_t height = GetScreenHeight();
    // An 800-wide room on a 1024-wide screen starts at 512 - 400 = 112. A room wider than the
    // screen gets a negative start, and the intersection below trims the rectangle to the visible
    // part.
    const auto x = static_cast<std::int16_t>((screen.width >> 1) - (width >> 1));
    const auto y = static_cast<std::int16_t>((screen.height >> 1) - (height >> 1));
    position = Qorv::aVector2(x, y);
    // The preset applies at a screen width of 1024 and replaces the position alone; the rectangle
    // still comes from the centred x and y.
    if (mDefRoomPos && screen.width == 1024) position = *mDefRoomPos;
    Qorv::aShortRect centred;
    Qorv::RectSet(centred, x, y, width, height);
    Qorv::RectIntersection(centred, screen, rect);
}

void CRoomBase::UpdateScreenPosition()
{
    if (!mRecentre) return;
    Qorv::aVector2 position;
    Qorv::aShortRect rect;
    CalcDefaultPosition(position, rect);
    SetPosition(position, &rect);
}

// Particle warm-up.

bool CRoomBase::WarmUpParticleGroups(float dt, bool allAtOnce)
{
    // False means there was nothing to do or the resources are not loaded yet. The call that
    // finishes the last group still returns true.
    if (mWarmUpGroups.empty() || mResourceState != ResourceState::Loaded) return false;
    const auto advance = [](CSpyObjParticlesGroup* object, float time) {
        if (Qorv::aParticlesGroup* group = object ? object->GetParticlesGroup() : nullptr) group->Update(time);
    };
    // The first group may be partly warmed already, so it gets the remaining budget, while the
    // others get the full mWarmUpTime.
    if (allAtOnce) {
        for (std::size_t i = 0; i < mWarmUpGroups.size(); ++i)
            advance(mWarmUpGroups[i], i == 0 ? mWarmUpBudget : mWarmUpTime);
        mWarmUpGroups.clear();
        return true;
    }
    // One group is advanced per call. With a budget of 0.1 and dt of 0.04, it gets 0.04, 0.04 and
    // then 0.02, because the overrun of -0.02 is added back to dt. The total is exactly the
    // budget.
    mWarmUpBudget -= dt;
    if (mWarmUpBudget >= 0.0f) {
        advance(mWarmUpGroups.front(), dt);
        return true;
    }
    advance(mWarmUpGroups.front(), dt + mWarmUpBudget);
    // Refills the budget for the next group; the unused part of this step is not carried over.
    mWarmUpBudget = mWarmUpTime;
    mWarmUpGroups.erase(mWarmUpGroups.begin());
    return true;
}

// Hand-over and the room's parts.

void CRoomBase::GoBackRoom()
{
    if (mBackRoomName.empty()) return;
    // The target room is told to lead back here before the jump, so the player can go to and fro
    // between the two.
    if (CRoomBase* back = mRoomsManager ? mRoomsManager->GetRoom(mBackRoomName) : nullptr)
        back->SetBackRoomName(mRoomName);
    if (RoomInvestigation* investigation = GetRoomInvestigation())
        investigation->JumpRoom(mBackRoomName, nullptr, nullptr);
    // A further call does nothing until a back room is set again.
    mBackRoomName.clear();
}

void CRoomBase::SetSolveButtonEnabled(bool enabled)
{
    // The flag is stored even when this room is not the current one; the shared buttons are
    // touched just for the current room.
    mFlags.solveButton = enabled;
    const RoomInvestigation* investigation = GetRoomInvestigation();
    RoomDialogs* dialogs = GetDialogs();
    if (!dialogs || !investigation || investigation->GetCurrentRoom() != this) return;
    dialogs->ShowRoomButtons(enabled, mSkipTimer);
}

void CRoomBase::SetVisibleVideoGroup(const std::wstring& groupName, bool visible, CSpyItem* clip,
                                     const std::wstring& functionName)
{
    mVideoGroups.SetVisibleVideoGroup(groupName, visible, clip, functionName);
}

void CRoomBase::SetLockItemPhysics(CSpyItem* item, bool locked)
{
    mPhysics.SetLockItemPhysics(item, locked);
}
