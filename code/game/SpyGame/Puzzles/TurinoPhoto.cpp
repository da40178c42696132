/*
 * Runs a photo-editing puzzle: photographs dragged onto targets load as images of an editor, where
 * a cut-out from image 1 and a text from image 2 are moved onto image 0. ProcessMouse begins
 * selections and drags, and Update carries a drag on and ends it through UpdateDrag. mDragged
 * holds the item being moved, while mDraggingCutOut and mDraggingText tell which kind of drag it
 * is; with neither set it is a photograph. The picture is complete once the cut-out is placed and
 * the text lines are replaced, in either order, and then OnPictureComplete runs once.
 */
#include "game/SpyGame/Puzzles/TurinoPhoto.h"

#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <list>

SPY_REGISTER_ROOM_CLASS(CTurinoPhoto);

namespace {

constexpr std::int32_t kImageCount = 3;
constexpr std::int32_t kToolCount = 3;
// Saved path points lie within the range of the room's short rectangles.
constexpr float kMostPathCoordinate = 32767.0f;
// A grab offset is the pointer less an item's place, each within that range.
constexpr std::int32_t kMostGrabOffset = 65535;
// Indexed by the photograph's place in the [DragItems] "Src" list, which is also the number of the
// editor image it loads as.
constexpr const wchar_t* kAddEvents[] = {L"OnAddTurinoImage", L"OnAddLamonteImage", L"OnAddDeidraImage"};

bool Holds(const std::vector<CSpyItem*>& items, const CSpyItem* item)
{
    // A null item is never held, so callers may pass the item under the cursor without testing it.
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

void Remove(std::vector<CSpyItem*>& items, const CSpyItem* item)
{
    // Takes the item off the list only; one that is not listed changes nothing.
    std::erase(items, item);
}

bool IsDown(std::int32_t state)
{
    // The press itself counts as down, so a drag is already followed in the frame it starts.
    return state == Qorv::aInputServer::STATE_PRESSED || state == Qorv::aInputServer::STATE_HELD;
}

void SetPhotoItemAlpha(CSpyItem* item, float alpha)
{
    // The room may lack any of its named items, and AfterLoadInit then leaves the pointer null.
    if (item) item->SetAlpha(alpha, false);
}

// An item's place in whole pixels, truncated, within the room's short rectangles: a place far off screen or
// not a number (0) gives a defined grab offset.
std::int32_t ItemPixel(float value)
{
    return Qorv::Math::SaturatingCast<std::int16_t>(value);
}

} // namespace

// ---- The editor -----------------------------------------------------------------------------------------

bool EditorImage::Contains(const CSpyItem* item) const
{
    // The item list is filled from the ini at reset, long before the photograph is loaded, so an
    // image that is not added yet counts as holding nothing. Pieces therefore cannot be dropped on
    // image 0 until it is there.
    return added && Holds(items, item);
}

void CPhotoEditor::Clear()
{
    baseItems.clear();
    tools.clear();
    images.clear();
}

bool CPhotoEditor::IsVisible() const
{
    // No flag of its own is kept: the first base item stands for the whole editor. An editor
    // emptied by Clear is never visible, which also switches off its mouse handling in
    // ProcessMouse.
    return !baseItems.empty() && baseItems.front()->IsVisible();
}

EditorImage* CPhotoEditor::Image(std::int32_t index)
{
    // Null for an index outside the list; callers test the result instead of the index.
    return index >= 0 && static_cast<std::size_t>(index) < images.size() ? &images[static_cast<std::size_t>(index)] : nullptr;
}

// The current image goes last, so it is drawn on top; the one listed before it comes second to last.
void CPhotoEditor::Show(bool show, CSpyItemManager& items)
{
    for (CSpyItem* item : baseItems)
        item->SetVisible(show);
    for (CSpyItem* item : tools)
        item->SetVisible(show);
    // The row is chosen by the current image, and each row lists images from back to front, since
    // the item moved to the front last ends on top. With image 1 current the order is 2, 0, 1.
    static constexpr std::int32_t kOrders[4][3] = {{2, 1, 0}, {2, 0, 1}, {0, 1, 2}, {2, 1, 0}};
    // A value outside 0 to kNone is taken as kNone, so the table is not read out of bounds.
    const std::int32_t current = currentImage >= 0 && currentImage <= kNone ? currentImage : kNone;
    for (const std::int32_t index : kOrders[current]) {
        const EditorImage* image = Image(index);
        if (!image) continue;
        for (CSpyItem* item : image->items) {
            // Images that are not added are hidden even when the editor opens, and hidden items
            // keep their place in the draw order.
            const bool visible = show && image->added;
            item->SetVisible(visible);
            if (visible) items.MoveToFront(item, true);
        }
    }
}

void CPhotoEditor::AddImage(std::int32_t index, CSpyItemManager& items)
{
    // An index without an image leaves the current image as it was.
    if (EditorImage* image = Image(index)) {
        image->added = true;
        currentImage = index;
    }
    // A closed editor stays closed; the new image then appears at the next Show.
    if (IsVisible()) Show(true, items);
}

// ---- Set-up ---------------------------------------------------------------------------------------------

CTurinoPhoto::CTurinoPhoto() = default;
CTurinoPhoto::~CTurinoPhoto() = default;

void CTurinoPhoto::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    // An item the room lacks gives null instead of being asked for.
    const auto find = [this](const wchar_t* name) { return HasItem(name) ? GetItem(name) : nullptr; };
    mLcd = find(L"LCD");
    mEditorRect = find(L"EDITOR_RECT");
    mCutOut = find(L"LAMONTE_DRAG");
    mFinalPicture = find(L"PIC_FINAL");
    mFinalText = find(L"PIC_FINAL_TEXT");
    mText = find(L"DEIDRA_DRAG_TEXT");
    mTextArea = mText;
    mRectMax = find(L"RECT_MAX");
}

void CTurinoPhoto::Reset(bool full)
{
    CRoomBase::Reset(full);
    mLinesReplaced = false;
    mCutOutPlaced = false;
    mPictureComplete = false;
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    ReadEditorSettings(ini);
    ReadDragItems(ini);
    ReadTextItems(ini);
    // ReadEditorSettings leaves the selection at kNone, so the starting tool is set after it. The
    // size test covers an editor that was left empty because its settings were refused.
    mEditor.selectedTool = kSelectTool;
    if (mEditor.tools.size() > kSelectTool) mEditor.tools[kSelectTool]->SetLocked(true);
    for (CSpyItem* item : {mCutOut, mFinalPicture, mFinalText, mText})
        SetPhotoItemAlpha(item, 0.0f);
}

void CTurinoPhoto::ReadItemList(const std::wstring& value, std::vector<CSpyItem*>& items, const wchar_t* key)
{
    // Appends to the list, so callers empty it first. A name the room lacks is logged and left
    // out, which moves the later ones up: in "A, B, C" without B, C gets index 1. Tools and
    // photographs are known by their index, so the order in the ini matters.
    std::list<std::wstring> names;
    Qorv::SplitString(value, names, L", ");
    for (const std::wstring& name : names) {
        if (name.empty()) continue;
        if (HasItem(name))
            items.push_back(GetItem(name));
        else
            LogPuzzleError(*this, L"CTurinoPhoto::Reset", std::wstring(key) + L" names \"" + name + L"\", which is no item of the room");
    }
}

void CTurinoPhoto::ReadEditorSettings(Qorv::aFileSystem::aOptionsFile& ini)
{
    // The editor and selection state is cleared before the section is looked for, so a room
    // without [PicEd] does not keep anything from an earlier run.
    mEditor.Clear();
    mDashTimer = 0.0f;
    mLassoDrawing = false;
    mLassoPhase = 0;
    mFigureSelected = false;
    mDraggingCutOut = false;
    mCutOutDropped = false;
    mCutOutPasted = false;
    mLassoPath.clear();
    mRectPath.clear();
    mControlPoints.clear();
    // The control points are optional and those missing are skipped, so a point's index in the
    // list can differ from the number in its name.
    for (int n = 0; n <= 4; ++n) {
        const std::wstring name = L"LAMONTE_CP" + std::to_wstring(n);
        if (!HasItem(name)) continue;
        CSpyItem* point = GetItem(name);
        point->SetVisible(false);
        mControlPoints.push_back(point);
    }
    if (!ini.SetCurrentSection(L"PicEd")) return;
    ReadItemList(ini.GetValueDef(L"BaseItem", L""), mEditor.baseItems, L"BaseItem");
    ReadItemList(ini.GetValueDef(L"Tools", L""), mEditor.tools, L"Tools");
    const int count = ini.GetCurrentInt(L"ImagesCount", 0);
    // The clamp keeps a bad count from asking for a negative or huge size: -1 gives 0 and 40 gives
    // 16. CheckEditorShape then accepts three images and nothing else.
    mEditor.images.resize(static_cast<std::size_t>(std::clamp(count, 0, 16)));
    for (std::size_t i = 0; i < mEditor.images.size(); ++i) {
        const std::wstring key = L"Image" + std::to_wstring(i);
        ReadItemList(ini.GetValueDef(key, L""), mEditor.images[i].items, key.c_str());
    }
    mEditor.currentImage = CPhotoEditor::kNone;
    mEditor.selectedTool = CPhotoEditor::kNone;
    CheckEditorShape();
    mEditor.Show(false, GetItems());
}

void CTurinoPhoto::CheckEditorShape()
{
    // All or nothing: the rest of the code counts on tools and images with fixed indices, so a
    // partial editor is emptied. Reset and loading both end their editor set-up here.
    if (mEditor.images.size() == kImageCount && mEditor.tools.size() >= kToolCount && !mEditor.baseItems.empty()) return;
    LogPuzzleError(*this, L"CTurinoPhoto::Reset",
                   L"[PicEd] needs a BaseItem, three images and three tools; the editor stays empty");
    // Hiding comes before clearing, since Clear forgets the items and nothing could hide them
    // afterwards.
    mEditor.Show(false, GetItems());
    mEditor.Clear();
}

void CTurinoPhoto::ReadDragItems(Qorv::aFileSystem::aOptionsFile& ini)
{
    mSources.clear();
    mTargets.clear();
    // A drag left over from before the reset is dropped without moving its item.
    mDragged = nullptr;
    if (!ini.SetCurrentSection(L"DragItems")) return;
    ReadItemList(ini.GetValueDef(L"Src", L""), mSources, L"Src");
    ReadItemList(ini.GetValueDef(L"Dest", L""), mTargets, L"Dest");
}

void CTurinoPhoto::ReadTextItems(Qorv::aFileSystem::aOptionsFile& ini)
{
    if (!ini.SetCurrentSection(L"Deidra")) return;
    mRectDrawing = false;
    mTextSelected = false;
    mDraggingText = false;
    mTextPasted = false;
    mTextPlaced = false;
    mGameTexts.clear();
    ReadItemList(ini.GetValueDef(L"SPY_TEXT", L""), mGameTexts, L"SPY_TEXT");
    for (CSpyItem* item : mGameTexts)
        SetPhotoItemAlpha(item, 0.0f);
    mTextLines.clear();
    ReadItemList(ini.GetValueDef(L"DEIDRA_TEXT", L""), mTextLines, L"DEIDRA_TEXT");
    // The lines stay locked until SelectTool unlocks them, which takes a placed text and the line
    // tool.
    for (CSpyItem* item : mTextLines) {
        SetPhotoItemAlpha(item, 0.0f);
        item->SetLocked(true);
    }
}

void CTurinoPhoto::CompleteInitResources()
{
    CRoomBase::CompleteInitResources();
    TraceOutline(mCutOut, 1.0f, mOutline);
}

// ---- Frames and the mouse -------------------------------------------------------------------------------

RoomState CTurinoPhoto::Update(float dt, bool busy)
{
    if (IsActive()) {
        // A busy room holds the drag where it is, while the dashes of the selection go on moving.
        if (!busy) UpdateDrag();
        AdvanceDashes(dt);
    }
    return CRoomBase::Update(dt, busy);
}

void CTurinoPhoto::ProcessMouse(float dt)
{
    // The first handler to take the click ends the search, so the order is the priority:
    // photographs and images, then tools, lasso, cut-out, rectangle and text. The base sees only
    // what none of them took.
    if (PickPhotoOrImage()) return;
    if (mEditor.IsVisible() &&
        (SelectTool() || UpdateLasso() || StartDragLamonte() || UpdateRectSelection() || StartDragText()))
        return;
    CRoomBase::ProcessMouse(dt);
}

bool CTurinoPhoto::PickPhotoOrImage()
{
    CSpyItem* focused = GetItemUnderCursor();
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (!focused || !mouse.leftPressed) return false;
    // Tested before the editor's visibility, so photographs can be picked up while it is closed.
    if (Holds(mSources, focused)) {
        mDragged = focused;
        GetItems().MoveToFront(focused, true);
        // The offset keeps the photograph from jumping to the pointer. Grabbed at x 310 while it
        // lies at 300.7, it gets 310 - 300 = 10, and with the pointer at 350 it is put at 340.
        mGrabX = mouse.x - ItemPixel(focused->GetPos().x);
        mGrabY = mouse.y - ItemPixel(focused->GetPos().y);
        return true;
    }
    if (!mEditor.IsVisible()) return false;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(mEditor.images.size()); ++i) {
        // A click on the current image is passed over, so it stays free for the tools, the lasso
        // and the drags that ProcessMouse tries next.
        if (i == mEditor.currentImage || !Holds(mEditor.images[static_cast<std::size_t>(i)].items, focused)) continue;
        mEditor.currentImage = i;
        mEditor.Show(true, GetItems());
        OnImageClicked(i);
        return true;
    }
    return false;
}

void CTurinoPhoto::OnImageClicked(std::int32_t index)
{
    if (index == 0) RunUserFunctionIfExist(L"ClickOnTurinoImage");
    // Images 1 and 2 run their function only while the lasso or rectangle has fewer than three
    // points; after that a click just brings the image forward.
    if (index == 1 && mLassoPath.size() < 3) RunUserFunctionIfExist(L"ClickOnLamonteImage");
    if (index == 2 && mRectPath.size() < 3) RunUserFunctionIfExist(L"ClickOnDeidraImage");
}

bool CTurinoPhoto::SelectTool()
{
    CSpyItem* focused = GetItemUnderCursor();
    if (!ReadPuzzleMouse().leftPressed || !Holds(mEditor.tools, focused)) return false;
    // Holds has already found the item in the list, so the index is valid.
    const auto index = static_cast<std::int32_t>(std::find(mEditor.tools.begin(), mEditor.tools.end(), focused) - mEditor.tools.begin());
    // The chosen tool is locked and the others are unlocked, so exactly one is locked at a time
    // unless an item is listed twice.
    for (std::size_t j = 0; j < mEditor.tools.size(); ++j)
        mEditor.tools[j]->SetLocked(static_cast<std::int32_t>(j) == index);
    mEditor.selectedTool = index;
    // Choosing any other tool locks the lines again. The text is dragged with the move tool, so
    // the line tool has to be chosen after the text is placed.
    const bool clickable = index == kLineTool && mTextPlaced;
    for (CSpyItem* line : mTextLines)
        line->SetLocked(!clickable);
    return true;
}

// The dragged item follows the mouse from where it was grabbed; while dragged it lets clicks through
// (click alpha 255), so the item under the cursor is the one beneath it.
void CTurinoPhoto::StartDrag(CSpyItem* item)
{
    // The item must not be null; both callers test that before they come here.
    const PuzzleMouse mouse = ReadPuzzleMouse();
    SetPhotoItemAlpha(item, 1.0f);
    mGrabX = mouse.x - ItemPixel(item->GetPos().x);
    mGrabY = mouse.y - ItemPixel(item->GetPos().y);
    mDragged = item;
    item->SetAlphaClick(255);
    // Kept for DropDragged, which returns the cut-out or text to this place when asked to.
    mDragStart = item->GetPos();
}

bool CTurinoPhoto::StartDragLamonte()
{
    CSpyItem* focused = GetItemUnderCursor();
    if (!mFigureSelected || !focused || mEditor.selectedTool != kMoveTool) return false;
    if (!ReadPuzzleMouse().leftPressed || mDraggingCutOut || focused != mCutOut) return false;
    // The lasso has done its work once the figure is lifted; clearing the path keeps its line from
    // staying behind on the photograph.
    mLassoPath.clear();
    StartDrag(mCutOut);
    mDraggingCutOut = true;
    return true;
}

bool CTurinoPhoto::StartDragText()
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (!mTextSelected || mEditor.selectedTool != kMoveTool || !mText) return false;
    // The text is tested by its own shape rather than by the item under the cursor, so it can be
    // grabbed even when another item is reported there.
    if (!mouse.leftPressed || mDraggingText || !mText->HitTest(mouse.x, mouse.y)) return false;
    mRectPath.clear();
    StartDrag(mText);
    mDraggingText = true;
    return true;
}

// ---- Dragging -------------------------------------------------------------------------------------------

Qorv::aShortRect CTurinoPhoto::RectOf(const CSpyItem* item)
{
    return item ? item->GetRect() : Qorv::aShortRect{};
}

void CTurinoPhoto::UpdateDrag()
{
    if (!mDragged) return;
    const PuzzleMouse mouse = ReadPuzzleMouse();
    // The two flags are set only together with mDragged by StartDragLamonte and StartDragText, so
    // a drag with neither comes from PickPhotoOrImage.
    if (mDraggingCutOut)
        UpdateCutOutDrag(mouse.leftState);
    else if (mDraggingText)
        UpdateTextDrag(mouse.leftState);
    else
        UpdatePhotoDrag(mouse.leftState, mouse.x, mouse.y);
}

void CTurinoPhoto::UpdateCutOutDrag(std::int32_t state)
{
    if (UpdatePieceDrag(state, mCutOut, 1, mCutOutPasted, mCutOutDropped)) PlaceCutOut();
}

// The cut-out or the text: held, it follows the mouse inside the editor and, the first time it is over
// image 0, moves from its own image into image 0. True when it is let go over image 0 after that and is
// not placed yet; let go anywhere else, it stays where it is.
bool CTurinoPhoto::UpdatePieceDrag(std::int32_t state, CSpyItem* piece, std::int32_t sourceIndex, bool& pasted,
                                   bool placed)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const CSpyItem* focused = GetItemUnderCursor();
    EditorImage* main = mEditor.Image(0);
    EditorImage* source = mEditor.Image(sourceIndex);
    // The dragged piece lets clicks through, so the item under the cursor is the one beneath it,
    // which shows whether the pointer is over image 0.
    const bool overMain = main && main->Contains(focused);
    if (IsDown(state)) {
        MoveDraggedClamped(mouse.x - mGrabX, mouse.y - mGrabY, RectOf(mEditorRect));
        // The source list loses the piece inside this block, so the move happens once; later
        // frames over image 0 only follow the mouse.
        if (overMain && source && Holds(source->items, piece)) {
            mEditor.currentImage = 0;
            mEditor.Show(true, GetItems());
            // Show has just raised image 0 above the piece, which still belonged to its source
            // image, so the piece is raised again.
            GetItems().MoveToFront(piece, true);
            Remove(source->items, piece);
            main->items.push_back(piece);
            pasted = true;
        }
        return false;
    }
    if (state != Qorv::aInputServer::STATE_RELEASED) return false;
    // The drag is left open here, because PlaceCutOut and PlaceText end it themselves. A piece
    // already pasted but let go elsewhere can be picked up and brought back later, since pasted
    // stays set.
    if (!placed && pasted && overMain) return true;
    DropDragged(false);
    return false;
}

// The figure lands on image 0: its first item gives way to the final picture.
void CTurinoPhoto::PlaceCutOut()
{
    if (EditorImage* main = mEditor.Image(0)) {
        // The cut-out was added to this list during the drag. It is taken out first, so that the
        // front item hidden below cannot be the cut-out itself.
        Remove(main->items, mCutOut);
        if (!main->items.empty()) {
            main->items.front()->SetVisible(false);
            // Hiding alone would not last: the next Show makes every item still listed under an
            // added image visible again.
            main->items.erase(main->items.begin());
        }
    }
    SetPhotoItemAlpha(mFinalPicture, 1.0f);
    if (mCutOut) mCutOut->SetVisible(false);
    mCutOutDropped = true;
    if (mDragged == mCutOut) mDragged = nullptr;
    mDraggingCutOut = false;
    mLassoPath.clear();
    mCutOutPlaced = true;
    CheckPictureComplete();
}

void CTurinoPhoto::UpdateTextDrag(std::int32_t state)
{
    if (UpdatePieceDrag(state, mText, 2, mTextPasted, mTextPlaced)) PlaceText();
}

// The text lands on image 0: the final text and its three lines appear.
void CTurinoPhoto::PlaceText()
{
    mTextPlaced = true;
    if (mText) mText->SetVisible(false);
    SetPhotoItemAlpha(mFinalText, 1.0f);
    for (CSpyItem* line : mTextLines)
        SetPhotoItemAlpha(line, 1.0f);
    // Off the list, the text is not brought back by the next Show. Placing it does not finish the
    // text half of the puzzle; that takes ReplaceLine.
    if (EditorImage* main = mEditor.Image(0)) Remove(main->items, mText);
    mDraggingText = false;
    if (mDragged == mText) mDragged = nullptr;
}

// A photograph let go over a drop target loads into the editor (target 0 only while the editor is open).
void CTurinoPhoto::UpdatePhotoDrag(std::int32_t state, std::int32_t x, std::int32_t y)
{
    if (IsDown(state)) {
        MoveDraggedClamped(x - mGrabX, y - mGrabY, RectOf(mLcd));
        return;
    }
    if (state != Qorv::aInputServer::STATE_RELEASED) return;
    for (std::size_t k = 0; k < mTargets.size(); ++k) {
        // The pointer decides, not the photograph's outline, and the first target in list order
        // that contains it wins.
        if (!Qorv::RectContainsPoint(mTargets[k]->GetRect(), x, y) || (k == 0 && !mEditor.IsVisible())) continue;
        const auto index = static_cast<std::int32_t>(std::find(mSources.begin(), mSources.end(), mDragged) - mSources.begin());
        // The editor opens first, because AddImage refreshes the display only when the editor is
        // visible.
        mEditor.Show(true, GetItems());
        mEditor.AddImage(index, GetItems());
        mDragged->SetVisible(false);
        mDragged = nullptr;
        // A photograph beyond the third has no event, and the test keeps the index inside
        // kAddEvents.
        if (index >= 0 && index < kImageCount) RunUserFunctionIfExist(kAddEvents[index]);
        return;
    }
    DropDragged(false);
}

void CTurinoPhoto::MoveDraggedClamped(std::int32_t x, std::int32_t y, const Qorv::aShortRect& rect)
{
    if (!mDragged) return;
    const std::int32_t width = mDragged->GetPixelWidth();
    const std::int32_t height = mDragged->GetPixelHeight();
    // Keeps the whole item inside the rectangle, not just its corner. For a rectangle at x 100
    // with width 400 and an item 50 wide, x stays between 100 and 450, so 480 becomes 450; the
    // height works the same way.
    if (x < rect.x)
        x = rect.x;
    else if (x + width > rect.x + rect.width)
        x = rect.x + rect.width - width;
    if (y < rect.y)
        y = rect.y;
    else if (y + height > rect.y + rect.height)
        y = rect.y + rect.height - height;
    mDragged->SetPos({static_cast<float>(x), static_cast<float>(y)}, true);
}

void CTurinoPhoto::DropDragged(bool back)
{
    if (!mDragged) return;
    if (mDraggingCutOut) {
        mDraggingCutOut = false;
        mDragged->SetAlphaClick(1);
        if (back) mDragged->SetPos(mDragStart, true);
    } else if (mDraggingText) {
        mDraggingText = false;
        mDragged->SetAlphaClick(0);
        if (back) mDragged->SetPos(mDragStart, true);
    } else if (const auto adapter = mDragged->GetScrAdapter()) {
        // A photograph goes back to its original place whatever "back" says; only the cut-out and
        // the text can stay where they are let go.
        adapter->SetObjectPosition(mDragged->GetOrigPos());
    }
    mDragged = nullptr;
}

// ---- Text lines, completion and the skip ----------------------------------------------------------------

void CTurinoPhoto::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"ShowHideEditor") {
        mEditor.Show(!mEditor.IsVisible(), GetItems());
        return;
    }
    for (std::size_t line = 1; line <= 3; ++line)
        if (functionName == L"HideLine" + std::to_wstring(line) && mTextPlaced && !mLinesReplaced) ReplaceLine(line - 1);
}

// The replacement line shows and the placed line goes; the last one replaced completes the text.
void CTurinoPhoto::ReplaceLine(std::size_t line)
{
    EditorImage* main = mEditor.Image(0);
    if (!main) return;
    if (line < mGameTexts.size()) SetPhotoItemAlpha(mGameTexts[line], 1.0f);
    if (line < mTextLines.size()) {
        mTextLines[line]->SetVisible(false);
        Remove(main->items, mTextLines[line]);
    }
    // What is left is judged by image 0's own item list, so the lines have to be listed under
    // Image0 to be waited for. With three of them there, any two calls leave one and the third
    // completes the text, whatever the order.
    const bool left = std::any_of(mTextLines.begin(), mTextLines.end(), [&](const CSpyItem* item) { return Holds(main->items, item); });
    if (left) return;
    mLinesReplaced = true;
    CheckPictureComplete();
}

void CTurinoPhoto::CheckPictureComplete()
{
    if (mPictureComplete || !mCutOutPlaced || !mLinesReplaced) return;
    // Set before the function runs, so that a call coming back here from it does not run it twice.
    mPictureComplete = true;
    RunUserFunctionIfExist(L"OnPictureComplete");
}

// The base skip (the script's "ExecAllAA" and the room's items collected), then the skip is taken away and
// an open editor closed. The picture itself is left as it is: what the skip achieves is the script's.
void CTurinoPhoto::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    GetFlags().solveButton = false;
    if (mEditor.IsVisible()) mEditor.Show(false, GetItems());
}

// ---- Drawing and saving ---------------------------------------------------------------------------------

// The room's items in their draw order, with the lasso drawn right after the figure's photograph and the
// rectangle right after the text's.
void CTurinoPhoto::Draw()
{
    const float alpha = GetAlpha();
    for (CSpyItem* item : GetItems().GetDrawOrder()) {
        if (alpha != 1.0f) {
            // The room's alpha is multiplied in for this one draw and the item's own is put back:
            // 0.5 in a room at 0.5 draws at 0.25 and stays 0.5. Without that a fade would build up
            // frame after frame.
            const float own = item->GetAlpha();
            item->SetAlpha(own * alpha, false);
            item->Draw(false);
            item->SetAlpha(own, false);
        } else {
            item->Draw(false);
        }
        // Drawn straight after its photograph, a path lies over it but under the items that follow
        // in the draw order.
        if (item->GetName() == L"PIC_LAMONTE") {
            std::optional<Qorv::aVector2> offset;
            // Once the figure is selected, the path is given the cut-out's centre as its offset;
            // before that it has none.
            if (mFigureSelected && mCutOut) offset = mCutOut->GetCenter();
            DrawPath(mLassoDrawing, mLassoPath, offset, mLassoPhase, alpha);
        } else if (item->GetName() == L"PIC_DEIDRA") {
            DrawPath(mRectDrawing, mRectPath, std::nullopt, mRectPhase, alpha);
        }
    }
}

void CTurinoPhoto::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // The same calls save and load, so their order is the layout of the save. The text lines and
    // their replacements are not written here; ReadTextItems fills them from the ini.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) {
        SerializeVector(child, mEditor.baseItems);
        SerializeVector(child, mEditor.tools);
        std::int32_t count = static_cast<std::int32_t>(mEditor.images.size());
        child.SerializeInt(count);
        if (child.IsReading()) {
            // Checked before the resize, with the same limit of 16 as the ini, so a damaged count
            // cannot ask for a huge list.
            if (count < 0 || count > 16) throw aSerializeException(EXC_NO_MORE_DATA);
            mEditor.images.resize(static_cast<std::size_t>(count));
        }
        for (EditorImage& image : mEditor.images)
            SerializeInUnnamedChild(child, [&](aSerializeUnit& imageUnit) {
                SerializeVector(imageUnit, image.items);
                SerializePuzzleFlag(imageUnit, image.added);
            });
        SerializeFourBytes(child, mEditor.currentImage);
        SerializeFourBytes(child, mEditor.selectedTool);
        SerializeFourBytes(child, mEditor.reserved);
    });
    SerializeVector(unit, mSources);
    SerializeVector(unit, mTargets);
    SerializeSpyItemRef(unit, mDragged);
    SerializeFourBytes(unit, mGrabX);
    SerializeFourBytes(unit, mGrabY);
    for (bool* flag : {&mLinesReplaced, &mCutOutPlaced, &mPictureComplete, &mDraggingCutOut, &mCutOutDropped, &mCutOutPasted})
        SerializePuzzleFlag(unit, *flag);
    SerializeFourBytes(unit, mDragStart.x);
    SerializeFourBytes(unit, mDragStart.y);
    SerializePuzzleFlag(unit, mLassoDrawing);
    SerializePuzzleFlag(unit, mFigureSelected);
    SerializeVec2Vector(mLassoPath, unit);
    unit.SerializeInt(mLassoPhase);
    for (bool* flag : {&mRectDrawing, &mTextSelected, &mDraggingText, &mTextPasted, &mTextPlaced})
        SerializePuzzleFlag(unit, *flag);
    unit.SerializeInt(mRectPhase);
    SerializeVec2Vector(mRectPath, unit);
    if (!unit.IsReading()) return;
    // The paths hold screen pixels; a point far off screen would have the next stroke or the closing line
    // walk to it pixel by pixel (billions of points), or fail the conversion to whole pixels.
    const auto onScreen = [](const Qorv::aVector2& p) {
        return std::fabs(p.x) <= kMostPathCoordinate && std::fabs(p.y) <= kMostPathCoordinate;
    };
    const SavedPartCheck check(unit, this, L"CTurinoPhoto::Serialize");
    if (!std::all_of(mLassoPath.begin(), mLassoPath.end(), onScreen)) check.Refuse(L"lasso point");
    if (!std::all_of(mRectPath.begin(), mRectPath.end(), onScreen)) check.Refuse(L"rectangle point");
    // A damaged save: items it names that the room lacks, and indices out of range, are left out.
    for (std::vector<CSpyItem*>* list : {&mEditor.baseItems, &mEditor.tools, &mSources, &mTargets})
        std::erase(*list, nullptr);
    // The loops over these lists call through each pointer without testing it, so a null left in
    // would crash the first Show or drop.
    for (EditorImage& image : mEditor.images)
        std::erase(image.items, nullptr);
    // kNone itself is a valid value here, meaning that nothing is chosen.
    if (mEditor.currentImage < 0 || mEditor.currentImage > CPhotoEditor::kNone) mEditor.currentImage = CPhotoEditor::kNone;
    if (mEditor.selectedTool < 0 || mEditor.selectedTool > CPhotoEditor::kNone) mEditor.selectedTool = CPhotoEditor::kNone;
    mLassoPhase = std::max(mLassoPhase, 0);
    mRectPhase = std::max(mRectPhase, 0);
    // The drag subtracts the offset from the pointer: a damaged save's offset is held where that stays defined.
    mGrabX = std::clamp(mGrabX, -kMostGrabOffset, kMostGrabOffset);
    mGrabY = std::clamp(mGrabY, -kMostGrabOffset, kMostGrabOffset);
    // Comes last, since removing lost items may have left too few tools or no base item; the
    // editor is then hidden and emptied as at reset.
    CheckEditorShape();
}
