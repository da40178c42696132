// TheOldTunnels: lifting, carrying and putting down boxes, the previews on every place, the manhole, the win
// and the skip.
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/TheOldTunnels.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kGhostColour = 0x80FFFFFFu;
constexpr std::uint32_t kRefusedColour = 0x80FF0000u;
constexpr std::uint32_t kRefusedRenderMode = 0x300u;

Qorv::aGraphServer* Graphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    // Null without an application, in which case DrawPreviews draws nothing.
    return app ? app->GetGraphServer() : nullptr;
}

const Qorv::aImage* MainImage(const CSpyItem* item)
{
    // An item whose main state is not an image gives null, as a null item does, and the callers
    // then skip the drawing.
    const auto* object = item ? dynamic_cast<const CSpyObjImage*>(item->GetStateObject(ITEM_STATE_MAIN)) : nullptr;
    return object ? object->GetImage() : nullptr;
}

void DrawImageAt(Qorv::aGraphServer& graphics, const Qorv::aImage* image, const Qorv::aVector2& at, std::uint32_t colour)
{
    // A box placed far off by its margins draws clamped to the screen's 16 bits.
    graphics.DrawImageAtIntPoint(image, Qorv::Math::SaturatingCast<std::int16_t>(at.x),
                                 Qorv::Math::SaturatingCast<std::int16_t>(at.y), nullptr, colour, nullptr, 0.0f,
                                 nullptr, 0);
}

bool IsBox(const CSpyItem* item)
{
    return item && item->GetGroup() == L"BOX";
}

} // namespace

void TheOldTunnels::PlaySound(const wchar_t* name)
{
    PlaySoundOnce(GetSound(name));
}

void TheOldTunnels::SetHeldItem(CSpyItem* item)
{
    // A null item fails IsBox, so emptying the hand goes straight to the base.
    if (IsBox(item)) item->SetCursorHotSpot(Qorv::aVector2(item->GetWidth() * 0.5f, item->GetHeight() * 0.5f));
    CRoomBase::SetHeldItem(item);
}

void TheOldTunnels::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"StartPuzzle") mStarted = true;
}

// ---- Finding places -----------------------------------------------------------------------------------

// A place's hit rectangle reaches up to the top of its stack and, while a box is carried, a box's height
// further up and down.
CSpyItem* TheOldTunnels::FindPlaceAt(int x, int y)
{
    using Qorv::Math::SaturatingCast;
    const CSpyItem* held = GetHeldItem();
    // Positions in 16 bits as the screen's rectangles hold them (a box placed beyond them by its margins
    // clamps); the sums in 32 bits, so a tall stack does not wrap round.
    for (CSpyItem* place : mPlaces) {
        const Qorv::aVector2 at = place->GetPos();
        const std::int32_t left = SaturatingCast<std::int16_t>(at.x);
        std::int32_t top = SaturatingCast<std::int16_t>(at.y);
        const std::int32_t width = place->GetPixelWidth();
        std::int32_t height = place->GetPixelHeight();
        if (const CSpyItem* topBox = GetTopBox(place)) {
            // With the place at y 400 and height 40, and the top box at y 300, the rectangle runs
            // from 300 to 440. Carrying a box of height 50 widens it to 250 up to 490.
            top = SaturatingCast<std::int16_t>(topBox->GetPos().y);
            height += SaturatingCast<std::int16_t>(at.y - topBox->GetPos().y);
        }
        if (held) {
            const std::int32_t heldHeight = held->GetPixelHeight();
            top -= heldHeight;
            height += 2 * heldHeight;
        }
        // Left and top edges belong to the rectangle, right and bottom ones do not. Where
        // rectangles overlap, the place listed first wins.
        if (left <= x && x < left + width && top <= y && y < top + height) return place;
    }
    return nullptr;
}

void TheOldTunnels::RemoveBox(CSpyItem* place, CSpyItem* box)
{
    Stack* boxes = place && box ? GetPlaceBoxes(place) : nullptr;
    if (!boxes) return;
    // The search is for this very item, so the caller must pass the picture that belongs to this
    // place. A box that is not in the stack changes nothing.
    const auto found = std::find(boxes->begin(), boxes->end(), box);
    if (found != boxes->end()) boxes->erase(found);
}

bool TheOldTunnels::IsSolved()
{
    const Stack* boxes = GetPlaceBoxes(GetItem(L"PLACE1"));
    // Counting is enough because SetTarget refuses a box on one of equal or smaller size, so four
    // boxes can only have been stacked in the right order.
    return boxes && boxes->size() == 4;
}

void TheOldTunnels::Win()
{
    RunUserFunction(L"GameWin");
    // With the flag cleared, a later SkipPuzzle takes the base path and does not build the solved
    // stack again. mWon stops further lifting in HandleMouse.
    GetFlags().solveButton = false;
    mWon = true;
}

// ---- Hands empty --------------------------------------------------------------------------------------

void TheOldTunnels::ProcessMouse(float dt)
{
    // The base runs first, and HandleMouse then reads the focused item as that call leaves it.
    CRoomBase::ProcessMouse(dt);
    const PuzzleMouse mouse = ReadPuzzleMouse();
    HandleMouse(mouse.x, mouse.y, mouse.leftPressed);
}

void TheOldTunnels::HandleMouse(std::int32_t x, std::int32_t y, bool leftPressed)
{
    if (mWon || !mStarted) return;
    mDropTarget.mayDrop = mDropTarget.mayNotDrop = nullptr;
    CSpyItem* place = FindPlaceAt(x, y);
    CSpyItem* top = place ? GetTopBox(place) : nullptr;
    if (!leftPressed) {
        // The highlight needs the focused item to be the top box of its place, so a box buried in
        // a stack does not light up.
        Hover(top && top == GetFocusedItem() ? top : nullptr);
        return;
    }
    if (!place) return;
    if (top && top == GetFocusedItem() && !IsSolved()) LiftBox(place, top);
    // The stack is looked at after the lift, so taking the last box off the finish place unlocks
    // the manhole with the same click.
    const Stack* boxes = GetPlaceBoxes(place);
    if ((!boxes || boxes->empty()) && place->GetName() == mFinishPlaceName) {
        RunUserFunctionIfExist(L"ManholeUnlock");
        mManholeUnlocked = true;
    }
}

void TheOldTunnels::Hover(CSpyItem* box)
{
    // An unchanged box returns early, so the highlight is switched when the hovered box changes
    // and not in every frame.
    if (box == mHoveredBox) return;
    if (mHoveredBox) mHoveredBox->SetHighlight(false);
    mHoveredBox = box;
    if (box) box->SetHighlight(true);
}

void TheOldTunnels::LiftBox(CSpyItem* place, CSpyItem* box)
{
    Hover(nullptr);
    // The box leaves the stack before it is held, so the geometry and the win count no longer
    // include it while it is carried.
    RemoveBox(place, box);
    HideShadows(box);
    SetHeldItem(box);
    PlaySound(L"lise_box_take");
    // The skip is offered when the flag is not set yet. SkipPuzzle uses the same flag to choose
    // between the base skip and the solved stack.
    if (!GetFlags().solveButton) OfferSkip(*this, 0.0f);
}

// ---- A box carried ------------------------------------------------------------------------------------

void TheOldTunnels::ProcessMouseWithItem(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    // After a successful drop the hand is empty, so the base handling for a held item is left out.
    if (HandleMouseWithItem(mouse.x, mouse.y, mouse.leftPressed)) return;
    CRoomBase::ProcessMouseWithItem(dt);
}

bool TheOldTunnels::HandleMouseWithItem(std::int32_t x, std::int32_t y, bool leftPressed)
{
    CSpyItem* place = FindPlaceAt(x, y);
    mDropTarget.mayDrop = mDropTarget.mayNotDrop = nullptr;
    const bool carriesBox = IsBox(GetHeldItem());
    if (place && GetFocusedItem() && carriesBox) SetTarget(mDropTarget, place, true);
    // The loop is bounded by both lists because loading can replace mPlaces while mPlaceTargets
    // keeps the size from Reset.
    for (std::size_t i = 0; i < mPlaces.size() && i < mPlaceTargets.size(); ++i)
        SetTarget(mPlaceTargets[i], mPlaces[i], carriesBox);
    if (!leftPressed) return false;
    if (mDropTarget.mayDrop) return DropHeldBox(place);
    // A refused click still returns false, so after the error sound the base handling runs as
    // well.
    if (mDropTarget.mayNotDrop) PlaySound(L"lise_box_put_error");
    return false;
}

// The held box resting on the place, or on its top box when it is no smaller than the held one.
void TheOldTunnels::SetTarget(DropTarget& target, CSpyItem* place, bool withBox)
{
    target.mayDrop = target.mayNotDrop = nullptr;
    CSpyItem* held = GetHeldItem();
    if (!held) return;
    CSpyItem* top = GetTopBox(place);
    // A smaller digit means a larger box. Held size 3 over size 2 passes, while held size 2 over
    // size 3, or over another 2, is refused.
    if (top && GetBoxSize(held) <= GetBoxSize(top)) {
        target.position = RestingOnTopBox(place, top, held);
        if (withBox) target.mayNotDrop = held;
        return;
    }
    target.position = RestingPosition(place, held);
    if (withBox) target.mayDrop = held;
}

void TheOldTunnels::ClearPlaceTargets()
{
    // The positions may stay, since DrawPreviews looks at the two pointers to decide whether to
    // draw.
    for (DropTarget& target : mPlaceTargets)
        target.mayDrop = target.mayNotDrop = nullptr;
}

// A place without a picture of the box cannot take it: the box would leave the game, so it stays held.
bool TheOldTunnels::DropHeldBox(CSpyItem* place)
{
    CSpyItem* held = mDropTarget.mayDrop;
    // This comes before any change to the hand or the screen, so a failure leaves the box held and
    // the stack as it was.
    CSpyItem* moved = MoveBoxTo(place, held);
    if (!moved) {
        LogPuzzleError(*this, L"TheOldTunnels::ProcessMouseWithItem",
                       L"place " + (place ? place->GetName() : std::wstring()) + L" has no picture of box " +
                           held->GetName() + L"; the box stays held");
        PlaySound(L"lise_box_put_error");
        return false;
    }
    SetHeldItem(nullptr);
    PlaySound(L"lise_box_put");
    // The position was computed while the box was not yet in the stack. Computing it again after
    // MoveBoxTo would count the box as its own support.
    moved->SetPos(mDropTarget.position, true);
    ShowShadow(place, moved);
    moved->SetVisible(true);
    moved->SetLinkedItemsVisible(true);
    // Back on the place it came from, the box is its own picture, and hiding it would make it
    // vanish.
    if (moved != held) held->SetVisible(false);
    held->SetMainState();
    mDropTarget.mayDrop = mDropTarget.mayNotDrop = nullptr;
    if (IsSolved()) Win();
    // The hand is empty now, so without this the previews of the last carried frame would stay on
    // the screen.
    ClearPlaceTargets();
    const Stack* boxes = GetPlaceBoxes(place);
    // The lock runs once after an unlock; more boxes put onto the finish place find the flag
    // already cleared.
    if (boxes && !boxes->empty() && mManholeUnlocked && place->GetName() == mFinishPlaceName) {
        RunUserFunctionIfExist(L"ManholeLock");
        mManholeUnlocked = false;
    }
    return true;
}

// ---- Drawing ------------------------------------------------------------------------------------------

// The items in draw order, each as it stands; the previews go right after the visible manhole cover.
void TheOldTunnels::Draw()
{
    for (CSpyItem* item : GetItems().GetDrawOrder()) {
        item->Draw(false);
        if (item->IsVisible() && (item->NameEquals(L"SEWER_CLOSED") || item->NameEquals(L"SEWER_OPEN")))
            DrawPreviews();
    }
}

void TheOldTunnels::DrawPreviews()
{
    Qorv::aGraphServer* graphics = Graphics();
    if (!graphics) return;
    for (const DropTarget& target : mPlaceTargets) {
        if (target.mayDrop) {
            // A target does not store its place, so the place is found again from the preview's
            // top left corner. If no place is hit there, no ghost is drawn.
            CSpyItem* place =
                FindPlaceAt(Qorv::Math::SaturatingCast<int>(target.position.x),
                            Qorv::Math::SaturatingCast<int>(target.position.y));
            // The ghost is the target place's own picture of the box, whereas the refused preview
            // below draws the held picture itself.
            const CSpyItem* picture = place ? PictureOf(place, target.mayDrop) : nullptr;
            if (const Qorv::aImage* image = MainImage(picture)) DrawImageAt(*graphics, image, target.position, kGhostColour);
        } else if (target.mayNotDrop) {
            const std::uint32_t saved = graphics->GetRenderMode();
            graphics->SetRenderMode(kRefusedRenderMode);
            if (const Qorv::aImage* image = MainImage(target.mayNotDrop))
                DrawImageAt(*graphics, image, target.position, kRefusedColour);
            // The remaining items of the draw order follow the previews, so the earlier render
            // mode must be back before they draw.
            graphics->SetRenderMode(saved);
        }
    }
}

// ---- Skip ---------------------------------------------------------------------------------------------

// Before the first lift the base skip; after it the solved stack stands on "PLACE1" and the puzzle is won.
void TheOldTunnels::SkipPuzzle()
{
    if (!GetFlags().solveButton) {
        CRoomBase::SkipPuzzle();
        return;
    }
    // LiftBox took the held box out of its stack, so the loop over the stacks below would miss it.
    if (CSpyItem* held = GetHeldItem()) {
        held->SetVisible(false);
        SetHeldItem(nullptr);
        mDropTarget = DropTarget{};
        ClearPlaceTargets();
        PlaySound(L"lise_box_put");
    }
    for (CSpyItem* place : mPlaces)
        if (Stack* boxes = GetPlaceBoxes(place)) {
            for (CSpyItem* box : *boxes)
                box->SetVisible(false);
            boxes->clear();
        }
    // Every recorded shadow is hidden before StackSolvedBoxes shows the ones the solution needs;
    // in the reverse order those would vanish too.
    for (const auto& [name, offset] : mShadowOffsets)
        if (HasItem(name)) GetItem(name)->SetVisible(false);
    StackSolvedBoxes();
    // If the player has already opened the manhole, the script function does not run a second
    // time.
    if (!mManholeUnlocked) {
        RunUserFunctionIfExist(L"ManholeUnlock");
        mManholeUnlocked = true;
    }
    Win();
}

void TheOldTunnels::StackSolvedBoxes()
{
    CSpyItem* goal = HasItem(L"PLACE1") ? GetItem(L"PLACE1") : nullptr;
    Stack* boxes = GetPlaceBoxes(goal);
    if (!boxes) return;
    // The map is sorted by name, so BOX11 comes before BOX12 and the stack grows from the largest
    // box up. FindShadow depends on this order to see which box lies below.
    for (const auto& [name, at] : mSolvedPositions) {
        if (!HasItem(name)) continue;
        CSpyItem* box = GetItem(name);
        box->SetPos(at + GetPosition(), false);
        box->SetVisible(true);
        boxes->push_back(box);
        ShowShadow(goal, box);
    }
}
