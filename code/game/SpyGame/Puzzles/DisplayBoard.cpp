/*
 * Runs a board puzzle in four phases kept in mPhase: 0 draws the dividing lines with pen and
 * eraser, 1 fills the rows above the last with cards, 2 fills the last row, 3 is the end. Reset
 * reads room.ini, and LayOutGeometry turns the board item's place and size into the rectangles
 * that the later steps use. In phase 0 the mouse draws on mCanvas and CheckLines measures the ink;
 * later clicks pin or take cards and CheckCards compares them with the expected names. Finished
 * lines and pinned cards are mirrored onto items of a second room. Skipping solves one phase at a
 * time, and Serialize restores the state on top of settings already read.
 */
#include "game/SpyGame/Puzzles/DisplayBoard.h"

#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_image.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <list>
#include <tuple>

SPY_REGISTER_ROOM_CLASS(CDisplayBoard);

namespace {

// The room that holds the mirrored lines, card copies and numbered places, reached through
// GetLabItem.
const wchar_t* const kLabRoom = L"PS_Lab";

// Builds item names that end in a number, so prefix "L" and number 0 give "L0".
std::wstring Numbered(const wchar_t* prefix, std::size_t number)
{
    return prefix + std::to_wstring(number);
}

// Commas, blanks and tabs all separate, and a run of them counts as one: "a,, b" gives "a" and
// "b". Empty text gives an empty list.
std::vector<std::wstring> SplitNames(const std::wstring& text)
{
    std::vector<std::wstring> names;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == L',' || c == L' ' || c == L'\t') {
            if (!current.empty()) names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last name has no separator after it and would be lost without this.
    if (!current.empty()) names.push_back(current);
    return names;
}

Qorv::aVector2 Snapped(const Qorv::aVector2& v)
{
    return {std::floor(v.x + 0.5f), std::floor(v.y + 0.5f)};
}

// A board coordinate in whole pixels, truncated, within the room's short rectangles (those of the items): a
// place far off screen or not a number (0) stays defined, and so do the sums of the layout made from it.
std::int32_t BoardPixel(float value)
{
    return Qorv::Math::SaturatingCast<std::int16_t>(value);
}

// A cell coordinate, held within its 16 bits.
std::int16_t CellPixel(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

} // namespace

CDisplayBoard::CDisplayBoard() = default;
CDisplayBoard::~CDisplayBoard() = default;

void CDisplayBoard::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mPenSound = GetSound(L"psdb_use_pen");
    mEraserSound = GetSound(L"psdb_use_eraser");
    // The hold helpers work on the same two sounds that ProcessTool loops and StopToolSounds
    // stops, and they can be null when the room lacks them.
    mPenHold.sound = mPenSound;
    mEraserHold.sound = mEraserSound;
}

// The order matters. The phase goes to 0 first because LayoutCells may raise it to 3 through
// StartSolved, and the settings come before the cells because the cells need the board item and
// the number of parts.
void CDisplayBoard::Reset(bool full)
{
    CRoomBase::Reset(full);
    mPhase = 0;
    // A negative last point means there is no stroke to continue; ProcessTool joins points only
    // from coordinates of 0 or more.
    mLastX = mLastY = -1;
    ReadBoardSettings();
    LayoutCells();
}

// The brush shapes once the room's pictures are ready; a canvas that has them already (the room's media
// made ready again) keeps them. A board reset before its picture was ready is laid out now.
void CDisplayBoard::CompleteInitResources()
{
    CRoomBase::CompleteInitResources();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(L"Board")) return;
    // The ids are those ProcessTool passes to the canvas: 0 for the pen, 1 for the eraser.
    const std::pair<std::int32_t, const wchar_t*> shapes[] = {{0, L"MarkerShape"}, {1, L"EraserShape"}};
    // A missing key is logged by the options file; the shape is then left out.
    for (const auto& [id, key] : shapes) {
        const std::wstring name = ini.GetValue(key);
        if (name.empty()) continue;
        if (Qorv::aImage* image = Qorv::GetImageResource(name, GetRoomName())) mCanvas.AddShape(id, *image);
    }
    LayOutOnceSized();
}

// True in the investigation named "05", where the board is shown already solved. The cast is there
// because the events are reached through a non-const room; nothing is changed.
bool CDisplayBoard::IsInvestigation05() const
{
    CRoomBase& self = const_cast<CDisplayBoard&>(*this);
    const CInvestigation* investigation = self.GetEvents().GetInvestigation();
    return investigation && investigation->GetName() == L"05";
}

// ---- Settings -------------------------------------------------------------------------------------------

void CDisplayBoard::ReadBoardSettings()
{
    // The lists are emptied before the early returns, so a missing section or board item leaves no
    // lines or areas of an earlier reset.
    mVerticalLines.clear();
    mHorizontalLines.clear();
    mOtherAreas.clear();
    mFrontItems.clear();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(L"Board")) return;
    const bool solvedInvestigation = IsInvestigation05();
    // Line pictures start faint and CompleteLine raises them to full alpha; the solved board shows
    // them at full alpha at once.
    const float lineAlpha = solvedInvestigation ? 1.0f : 0.1f;
    const std::wstring boardName = ini.GetValueDef(L"RectItemV", L"");
    mBoardItem = HasItem(boardName) ? GetItem(boardName) : nullptr;
    if (!mBoardItem) {
        LogPuzzleError(*this, L"CDisplayBoard::ReadBoardSettings", L"no board item \"" + boardName + L"\"");
        return;
    }
    // At least 1, because LayOutGeometry divides the board's size by it.
    mParts = std::max(ini.GetCurrentInt(L"DivideParts", 1), 1);
    // Parts beyond the board's pixels would only make empty cells; so many are refused.
    if (mParts > kMaxParts) {
        LogPuzzleError(*this, L"CDisplayBoard::ReadBoardSettings", L"DivideParts above " + std::to_wstring(kMaxParts));
        // A refused count falls back to a single part, not to the limit, so there are no dividing
        // lines and one cell.
        mParts = 1;
    }
    mLineWidth = ini.GetCurrentInt(L"LineWidth", 1);
    if (mLineWidth > kMaxLineWidth || mLineWidth < -kMaxLineWidth) {
        // The cut keeps the sign of the value read.
        const std::int32_t cut = mLineWidth > 0 ? kMaxLineWidth : -kMaxLineWidth;
        LogRoomDataLimit(GetRoomName(), L"CDisplayBoard::ReadBoardSettings", {L"room.ini", L"Board", L"LineWidth"},
                         std::to_wstring(mLineWidth), L"beyond any screen; " + std::to_wstring(cut) + L" is taken");
        mLineWidth = cut;
    }
    // Parts make one line fewer in each direction: 4 parts look up L0 to L2 and H0 to H2. A line
    // without its item is still added and must still be drawn; it just has no picture to brighten.
    for (const wchar_t* prefix : {L"L", L"H"}) {
        std::vector<LineArea>& lines = prefix[0] == L'L' ? mVerticalLines : mHorizontalLines;
        for (std::int32_t i = 1; i < mParts; ++i) {
            const std::wstring name = Numbered(prefix, static_cast<std::size_t>(i - 1));
            CSpyItem* item = HasItem(name) ? GetItem(name) : nullptr;
            if (item) item->SetAlpha(lineAlpha, false);
            // The rectangle stays zero until LayOutGeometry fills it.
            lines.push_back({false, item, 0, 0, 0, 0});
        }
    }
    // One area per cell, row after row. They cover the board between the lines, where ink counts
    // against the player.
    mOtherAreas.resize(static_cast<std::size_t>(mParts) * static_cast<std::size_t>(mParts));
    mCanvas.Release();
    if (solvedInvestigation) {
        // Cleared after the loop above, which has already set the line pictures to full alpha. The
        // lines stay visible, but there is nothing left to draw or measure.
        mVerticalLines.clear();
        mHorizontalLines.clear();
        mOtherAreas.clear();
    }
    // Read before ReadThresholds, which switches the options file to another section.
    for (const std::wstring& name : SplitNames(ini.GetValueDef(L"FrontItems", L"")))
        if (HasItem(name)) mFrontItems.push_back(GetItem(name));
    // The percentages have to be known before LayOutGeometry turns them into pixel counts.
    ReadThresholds(ini);
    LayOutGeometry();
    CreateCanvas();
}

// The canvas over the board: 1 x 1 in the investigation "05", else the board's size. A board whose
// picture is not ready has no size yet: the canvas waits for it (LayOutOnceSized).
void CDisplayBoard::CreateCanvas()
{
    if (!mBoardItem) return;
    if (IsInvestigation05()) {
        mCanvas.Create(mBoardX, mBoardY, 1, 1);
        return;
    }
    const std::int32_t w = mBoardItem->GetPixelWidth();
    const std::int32_t h = mBoardItem->GetPixelHeight();
    if (w > 0 && h > 0) mCanvas.Create(mBoardX, mBoardY, w, h);
}

// A board reset (or restored) before its picture was ready: the lines, areas, cells and thresholds and
// the canvas follow its size once it is known. A canvas that has a size is never made again.
void CDisplayBoard::LayOutOnceSized()
{
    if (!mBoardItem || mCanvas.GetWidth() > 0 || mBoardItem->GetPixelWidth() <= 0 || mBoardItem->GetPixelHeight() <= 0)
        return;
    LayOutGeometry();
    CreateCanvas();
}

// A fill percentage of "CheckFill"; one outside 0 to 100 (or not a number) is logged and the nearer end is
// taken (0 for not a number).
float CDisplayBoard::ReadFillPercent(Qorv::aFileSystem::aOptionsFile& ini, const wchar_t* key) const
{
    const float percent = ini.GetCurrentFloat(key, 1.0f);
    // Written as a test for being inside the range because a value that is not a number fails
    // every comparison and so goes on to the correction.
    if (percent >= 0.0f && percent <= 100.0f) return percent;
    const float taken = percent > 100.0f ? 100.0f : 0.0f;
    LogPuzzleError(*this, L"CDisplayBoard::ReadThresholds",
                   L"room.ini [CheckFill] " + std::wstring(key) + L" = " + ini.GetValue(key) + L": outside 0 to 100; " +
                       std::to_wstring(static_cast<int>(taken)) + L" is taken");
    return taken;
}

// Without "CheckFill" the thresholds keep their values (0 from the start).
void CDisplayBoard::ReadThresholds(Qorv::aFileSystem::aOptionsFile& ini)
{
    if (!ini.SetCurrentSection(L"CheckFill")) return;
    mRowFillPercent = ReadFillPercent(ini, L"LineRowFillPercent");
    mColFillPercent = ReadFillPercent(ini, L"LineColFillPercent");
    // Kept as a ratio, as CheckLines compares it with the canvas's fill ratio: 10 in the file
    // becomes 0.1.
    mOtherAreaLimit = ini.GetCurrentFloat(L"OtherAreaFill", 10.0f) / 100.0f;
    // Tells LayOutGeometry to work out the pixel thresholds; without it they are left as they are.
    mHasFillSettings = true;
}

// The rectangles of the lines, areas and cells and the thresholds from the board item's place and size.
// Done lines keep their areas grown.
void CDisplayBoard::LayOutGeometry()
{
    if (!mBoardItem) return;
    const Qorv::aVector2 at = mBoardItem->GetPos();
    mBoardX = BoardPixel(at.x);
    mBoardY = BoardPixel(at.y);
    const std::int32_t w = mBoardItem->GetPixelWidth();
    const std::int32_t h = mBoardItem->GetPixelHeight();
    // Whole-number division. A board 402 wide with 4 parts has columns of 100, and the last 2
    // pixels on the right belong to no column.
    const std::int32_t cw = w / mParts;
    const std::int32_t rh = h / mParts;
    const std::int32_t lw = mLineWidth;
    const std::int32_t half = lw / 2;
    for (std::size_t i = 0; i < mVerticalLines.size(); ++i) {
        LineArea& line = mVerticalLines[i];
        std::tie(line.x, line.y, line.w, line.h) = std::tuple(mBoardX + static_cast<std::int32_t>(i + 1) * cw - half, mBoardY, lw, h);
    }
    for (std::size_t i = 0; i < mHorizontalLines.size(); ++i) {
        LineArea& line = mHorizontalLines[i];
        std::tie(line.x, line.y, line.w, line.h) = std::tuple(mBoardX, mBoardY + static_cast<std::int32_t>(i + 1) * rh - half, w, lw);
    }
    const auto inner = [&](std::int32_t k) { return k > 0 && k < mParts - 1; };
    const std::size_t parts = static_cast<std::size_t>(mParts);
    // The areas are empty on the solved board, so the size is checked before they are indexed.
    if (mOtherAreas.size() == parts * parts) {
        for (std::int32_t r = 0; r < mParts; ++r)
            for (std::int32_t c = 0; c < mParts; ++c) {
                LineArea& area = mOtherAreas[static_cast<std::size_t>(r * mParts + c)];
                // The areas fill the gaps between the bands. With 4 columns of 100 and lines of
                // 10, column 0 covers 0 to 94, column 1 starts at 105 and is 100 - 10 = 90 wide,
                // and column 3 starts at 305 and is 95 wide. Outer columns touch one band and lose
                // half a line; inner ones touch two and lose a whole one.
                area.x = mBoardX + c * cw + (c > 0 ? half : 0);
                area.y = mBoardY + r * rh + (r > 0 ? half : 0);
                area.w = inner(c) ? cw - lw : cw - half;
                area.h = inner(r) ? rh - lw : rh - half;
            }
        // The sizes were just written afresh above, so growing for the done lines does not add up
        // when the layout runs again.
        for (std::size_t i = 0; i < mVerticalLines.size(); ++i)
            if (mVerticalLines[i].done) GrowAreas(mVerticalLines[i], i, true);
        for (std::size_t i = 0; i < mHorizontalLines.size(); ++i)
            if (mHorizontalLines[i].done) GrowAreas(mHorizontalLines[i], i, false);
    }
    // The cells of both puzzles, or only the last row's once the first puzzle is won.
    const std::int32_t firstRow = mCells.size() == parts ? mParts - 1 : 0;
    // Cells are stored row by row. With 4 parts and only 4 cells left, the first row is 3, so cell
    // 2 lies in row 3, column 2.
    for (std::size_t n = 0; n < mCells.size(); ++n) {
        const std::int32_t r = firstRow + static_cast<std::int32_t>(n / parts);
        const std::int32_t c = static_cast<std::int32_t>(n % parts);
        CardCell& cell = mCells[n];
        // The first column has a fixed width but ends where a normal column would, at mBoardX +
        // cw, so its left edge moves instead.
        cell.x = CellPixel(c == 0 ? mBoardX + cw - kFirstColumnWidth : mBoardX + c * cw);
        cell.y = CellPixel(mBoardY + r * rh);
        cell.w = static_cast<std::int16_t>(c == 0 ? kFirstColumnWidth : cw);
        cell.h = static_cast<std::int16_t>(rh);
    }
    if (mHasFillSettings) {
        using Qorv::Math::SaturatingCast;
        // The row percentage applies across a line's band and the column percentage along its
        // length, for vertical and horizontal lines alike. A width of 10 at 50 percent gives a
        // band minimum of 5; a board 600 high at 80 percent needs 480 rows.
        mBandMinimum = SaturatingCast<std::int32_t>(mRowFillPercent / 100.0f * static_cast<float>(lw));
        mRowsNeeded = SaturatingCast<std::int32_t>(mColFillPercent / 100.0f * mBoardItem->GetHeight());
        mColumnsNeeded = SaturatingCast<std::int32_t>(mColFillPercent / 100.0f * mBoardItem->GetWidth());
    }
}

// Builds the cells anew and forgets which items were attached to which copy. Without the "Board"
// section or the board item there are no cells.
void CDisplayBoard::LayoutCells()
{
    mCells.clear();
    mAttachedItems.clear();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(L"Board") || !mBoardItem) return;
    mCells.resize(static_cast<std::size_t>(mParts) * static_cast<std::size_t>(mParts));
    // Runs again here because the geometry can fill rectangles only for cells that exist, and
    // StartSolved places the copies by them.
    LayOutGeometry();
    if (!ini.SetCurrentSection(L"Cells")) return;
    ReadCellsSection(ini);
    if (IsInvestigation05()) StartSolved();
}

// Each key is a cell number and its value a list of names: the card expected there, then the items
// that appear together with that card's copy.
void CDisplayBoard::ReadCellsSection(Qorv::aFileSystem::aOptionsFile& ini)
{
    for (bool more = ini.FirstKey(); more && !ini.IsKeysEnd(); more = ini.NextKey()) {
        const std::wstring key = ini.GetCurrentKeyName();
        wchar_t* end = nullptr;
        const unsigned long index = std::wcstoul(key.c_str(), &end, 10);
        // A key must be a whole number below the cell count. The empty key needs its own test,
        // since the parse also ends at its terminator. "-1" wraps round to a huge index and is
        // skipped by the range test.
        if (key.empty() || *end != L'\0' || index >= mCells.size()) continue;
        const std::vector<std::wstring> names = SplitNames(ini.GetCurrentKeyValue());
        if (names.empty()) continue;
        // Set even when the board has no copy of the card, so CheckCards still asks for it.
        mCells[index].expected = names[0];
        CSpyItem* copy = GetBoardCard(names[0]);
        if (!copy) continue;
        copy->SetVisible(false);
        copy->SetUserCursor(L"hand");
        std::vector<AttachedItem>& attached = mAttachedItems[copy];
        // A card named for a second cell keeps the attached items of the first.
        if (!attached.empty()) continue;
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (!HasItem(names[i])) continue;
            CSpyItem* item = GetItem(names[i]);
            // The offset comes from the original places, so ShowAttached can rebuild the same
            // arrangement wherever the copy lands.
            attached.push_back({item, item->GetOrigPos() - copy->GetOrigPos()});
            item->SetVisible(false);
            item->SetAlphaClick(255);
        }
    }
}

// The solved board of the investigation "05": every copy in its cell, no events, nothing mirrored.
void CDisplayBoard::StartSolved()
{
    for (std::size_t n = 0; n < mCells.size(); ++n) {
        CardCell& cell = mCells[n];
        if (cell.expected.empty()) continue;
        CSpyItem* copy = GetBoardCard(cell.expected);
        if (!copy) continue;
        PlaceCopy(copy, cell, false, n);
        // Cell 15, the last one of a board with four parts, keeps the hand cursor; the other
        // copies get the arrow.
        copy->SetUserCursor(n == 15 ? L"hand" : L"arrow");
        ShowAttached(copy);
    }
    // The cells are dropped only after the copies have been placed by them. With phase 3 the mouse
    // methods leave everything to the base room.
    mCells.clear();
    BringFrontItems();
    mPhase = 3;
}

// Null is no card, so callers can pass the held item unchecked.
bool CDisplayBoard::IsCard(const CSpyItem* item)
{
    return item && item->GetGroup() == L"DBP_Cards";
}

// The card "X" in the hand or inventory is shown on the board by a separate item "#N_X". Null when
// there is none; the second room uses the same name for its own copy.
CSpyItem* CDisplayBoard::GetBoardCard(const std::wstring& cardName)
{
    const std::wstring name = L"#N_" + cardName;
    return HasItem(name) ? GetItem(name) : nullptr;
}

// Null when the rooms manager, the room or the item is missing, so callers test the result or pass
// it to a method that does.
CSpyItem* CDisplayBoard::GetLabItem(const std::wstring& name) const
{
    CRoomsManager* rooms = GetRoomsManager();
    CRoomBase* lab = rooms ? rooms->GetRoom(kLabRoom) : nullptr;
    return lab && lab->HasItem(name) ? lab->GetItem(name) : nullptr;
}

// Called after cards have been moved to the front, so that these items cover them again.
void CDisplayBoard::BringFrontItems()
{
    for (CSpyItem* item : mFrontItems)
        GetItems().MoveToFront(item, true);
}

// ---- Frame ----------------------------------------------------------------------------------------------

RoomState CDisplayBoard::Update(float dt, bool busy)
{
    // The canvas picture is refreshed only while lines are being drawn. Once nothing is held, the
    // tool sounds end here even if the cursor does not move.
    if (IsActive() && mPhase == 0) {
        mCanvas.UpdateImage();
        if (!GetHeldItem()) {
            mPenHold.Stop();
            mEraserHold.Stop();
        }
    }
    return CRoomBase::Update(dt, busy);
}

void CDisplayBoard::StopToolSounds()
{
    for (Qorv::aSound* sound : {mPenSound, mEraserSound})
        if (sound && sound->IsPlaying()) sound->Stop();
}

void CDisplayBoard::StopSounds()
{
    CRoomBase::StopSounds();
    StopToolSounds();
}

void CDisplayBoard::ProcessMouseWithItem(float dt)
{
    if (mPhase == 0) {
        ProcessTools(dt);
        return;
    }
    CSpyItem* held = GetHeldItem();
    const PuzzleMouse mouse = ReadPuzzleMouse();
    // Only the cells counted by CheckedCellCount take a card, so in phase 1 a click on the last
    // row falls through to the base room.
    if (mPhase <= 2 && mouse.leftPressed && IsCard(held) && InsideBoard(mouse.x, mouse.y)) {
        for (std::size_t n = 0; n < CheckedCellCount(); ++n) {
            const CardCell& cell = mCells[n];
            if (Qorv::RectContainsPoint(Qorv::aShortRect{cell.x, cell.y, static_cast<std::uint16_t>(cell.w),
                                                         static_cast<std::uint16_t>(cell.h)},
                                        mouse.x, mouse.y)) {
                PinCard(n, held);
                return;
            }
        }
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

// Splits phase 0 by what is held and where: pen or eraser over the board goes to ProcessTool,
// another item there breaks the stroke, and off the board the stroke ends.
void CDisplayBoard::ProcessTools(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    CSpyItem* held = GetHeldItem();
    if (mBoardItem && GetItemUnderCursor() == mBoardItem && held) {
        if (held->NameEquals(L"PEN") || held->NameEquals(L"ERASER")) {
            if (ProcessTool(dt, mouse, held->NameEquals(L"PEN"))) return;
        } else {
            mLastX = mLastY = -1;
        }
        CRoomBase::ProcessMouseWithItem(dt);
        return;
    }
    StopToolSounds();
    // A stroke that runs off the board is judged here, since ProcessTool no longer sees the button
    // being released.
    if ((mouse.LeftReleased() || mouse.leftDown) && CheckLines()) return;
    // Forgetting the last point keeps a tool that comes back over the board from drawing a
    // straight line from where it left.
    mLastX = mLastY = -1;
    CRoomBase::ProcessMouseWithItem(dt);
}

// One frame of the pen or the eraser over the board; true when the frame ends here.
bool CDisplayBoard::ProcessTool(float dt, const PuzzleMouse& mouse, bool pen)
{
    const std::int32_t shape = pen ? 0 : 1;
    Qorv::aSound* sound = pen ? mPenSound : mEraserSound;
    CHoldSound& hold = pen ? mPenHold : mEraserHold;
    // A press starts a new stroke: it stamps the shape once, even without movement, and becomes
    // the point the next frame joins to.
    if (mouse.leftPressed) {
        mLastX = mouse.x;
        mLastY = mouse.y;
        if (pen) mCanvas.DrawShape(shape, mouse.x, mouse.y);
        else mCanvas.EraseShape(shape, mouse.x, mouse.y);
        PlaySoundLooped(sound);
        return true;
    }
    if (mouse.leftState == 3) {
        bool stroked = false;
        // Nothing is drawn while the mouse rests, or in the first frame after the last point was
        // forgotten; that frame just records the new start.
        if (mLastX >= 0 && mLastY >= 0 && (mouse.x != mLastX || mouse.y != mLastY)) {
            DrawStroke(mLastX, mLastY, mouse.x, mouse.y, shape, pen);
            PlaySoundLooped(sound);
            stroked = true;
        }
        mLastX = mouse.x;
        mLastY = mouse.y;
        // The second argument tells the helper that nothing was drawn in this frame.
        hold.Update(dt, !stroked);
        return true;
    }
    if (mouse.LeftReleased()) {
        if (!pen) {
            if (sound && sound->IsPlaying()) sound->Stop();
            mLastX = mLastY = -1;
        }
        // The ink is measured when the button is released, after the eraser too, since removing
        // stray ink can be what lets a line count.
        if (CheckLines()) return true;
    }
    hold.Update(dt, true);
    return false;
}

// Stamps the shape along the segment so that fast mouse movement leaves no gaps. The start is not
// stamped here.
void CDisplayBoard::DrawStroke(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t shape,
                               bool pen)
{
    const auto stamp = [&](std::int32_t x, std::int32_t y) {
        if (pen) mCanvas.DrawShape(shape, x, y);
        else mCanvas.EraseShape(shape, x, y);
    };
    const float dx = static_cast<float>(x1 - x0);
    const float dy = static_cast<float>(y1 - y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    // Half the radius of the pen's shape, for the eraser too. With a radius of 8 the step is 4, so
    // a stroke of 10 pixels is stamped at about 4 and 8 and then at its end. A step of 0 has to
    // skip the loop below, which would not advance.
    const float step = mCanvas.GetShapeRadius(0) * 0.5f;
    // A marker below 2 × 2 pixels has no step: only the end is stamped.
    if (step > 0.0f && step < length)
        for (float t = step; t < length; t += step)
            stamp(static_cast<std::int32_t>(static_cast<float>(x0) + dx * (t / length)),
                  static_cast<std::int32_t>(static_cast<float>(y0) + dy * (t / length)));
    stamp(x1, y1);
}

// The area left of (above) a done line covers its band.
void CDisplayBoard::GrowAreas(const LineArea& line, std::size_t index, bool vertical)
{
    const std::size_t parts = static_cast<std::size_t>(mParts);
    for (std::size_t j = 0; j < parts; ++j) {
        const std::size_t area = vertical ? j * parts + index : index * parts + j;
        if (area >= mOtherAreas.size()) continue;
        if (vertical) mOtherAreas[area].w += line.w;
        else mOtherAreas[area].h += line.h;
    }
}

// Must run once per line, as each call grows the neighbouring areas by the band again; callers
// therefore test done first. It also shows the matching line in the second room.
void CDisplayBoard::CompleteLine(LineArea& line, std::size_t index, bool vertical)
{
    line.done = true;
    GrowAreas(line, index, vertical);
    if (line.item) line.item->SetAlpha(1.0f, false);
    if (CSpyItem* lab = GetLabItem(Numbered(vertical ? L"L" : L"H", index))) lab->SetVisible(true);
}

// Returns true only when this check ended the drawing phase, which tells the callers to do nothing
// more in the frame.
bool CDisplayBoard::CheckLines()
{
    // A single area with too much ink blocks every line, even a complete one, until it is erased.
    // The canvas counts from its own corner, so the board's place is subtracted.
    for (const LineArea& area : mOtherAreas)
        if (mCanvas.GetFillRatio(area.x - mBoardX, area.y - mBoardY, area.w, area.h) > mOtherAreaLimit) return false;
    bool changed = false;
    for (std::size_t i = 0; i < mVerticalLines.size(); ++i) {
        LineArea& line = mVerticalLines[i];
        // A vertical line is judged by the rows filled within its band, a horizontal one below by
        // the columns.
        if (line.done || mCanvas.CountFilledRows(line.x - mBoardX, line.y - mBoardY, line.w, line.h, mBandMinimum) < mRowsNeeded)
            continue;
        CompleteLine(line, i, true);
        changed = true;
    }
    for (std::size_t i = 0; i < mHorizontalLines.size(); ++i) {
        LineArea& line = mHorizontalLines[i];
        if (line.done ||
            mCanvas.CountFilledColumns(line.x - mBoardX, line.y - mBoardY, line.w, line.h, mBandMinimum) < mColumnsNeeded)
            continue;
        CompleteLine(line, i, false);
        changed = true;
    }
    // Cleared after both loops, so one check can complete several lines from the same ink.
    // Unfinished strokes go too, while the finished lines remain as pictures.
    if (changed) mCanvas.Clear();
    const auto open = [](const LineArea& line) { return !line.done; };
    // With no lines in either list nothing is open, and the first check that passes the areas ends
    // the phase.
    if (std::any_of(mVerticalLines.begin(), mVerticalLines.end(), open) ||
        std::any_of(mHorizontalLines.begin(), mHorizontalLines.end(), open))
        return false;
    FinishDrawing();
    return true;
}

void CDisplayBoard::FinishDrawing()
{
    StopToolSounds();
    // Set before the room's function is called, which therefore finds the puzzle in phase 1.
    mPhase = 1;
    RunUserFunctionIfExist(L"OnDrawLines");
}

void CDisplayBoard::Draw()
{
    if (mPhase != 0) {
        CRoomBase::Draw();
        return;
    }
    DrawPhaseZero();
}

// Draws the items itself so the canvas can go in right after the board item: the ink lies over the
// board and under whatever is drawn later.
void CDisplayBoard::DrawPhaseZero()
{
    const float roomAlpha = GetAlpha();
    for (CSpyItem* item : GetItems().GetDrawOrder()) {
        if (roomAlpha == 1.0f) {
            item->Draw(false);
            if (item == mBoardItem) mCanvas.Draw(item->GetPos(), 1.0f);
            continue;
        }
        // A hidden item is skipped together with the canvas, so a hidden board shows no ink during
        // a fade.
        if (!item->IsVisible()) continue;
        const float alpha = item->GetAlpha();
        // The item's own alpha is multiplied for this one draw and then put back. A line at 0.1 in
        // a room at 0.5 is drawn at 0.05 and stays at 0.1.
        item->SetAlpha(alpha * roomAlpha, false);
        item->Draw(false);
        item->SetAlpha(alpha, false);
        if (item == mBoardItem) mCanvas.Draw(item->GetPos(), roomAlpha);
    }
}

void CDisplayBoard::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
    // The board's whole-pixel move: the room's moves of the zoom into the room are fractions of a pixel,
    // and each truncated on its own the canvas and the lines would drift off the board.
    const Qorv::aVector2& moved = GetLastMoveDelta();
    std::int32_t dx = BoardPixel(moved.x);
    std::int32_t dy = BoardPixel(moved.y);
    if (mBoardItem) {
        const Qorv::aVector2 at = mBoardItem->GetPos();
        // The move is the difference between whole-pixel places. A board going from 100 to 100.4,
        // 100.8 and 101.2 gives moves of 0, 0 and 1, so the fractions add up.
        dx = BoardPixel(at.x) - mBoardX;
        dy = BoardPixel(at.y) - mBoardY;
    }
    mBoardX += dx;
    mBoardY += dy;
    mCanvas.Move(Qorv::aVector2(static_cast<float>(dx), static_cast<float>(dy)));
    for (CardCell& cell : mCells) {
        cell.x = CellPixel(cell.x + dx);
        cell.y = CellPixel(cell.y + dy);
    }
    // Shifted rather than laid out again, so areas grown by done lines keep their size.
    for (std::vector<LineArea>* areas : {&mVerticalLines, &mHorizontalLines, &mOtherAreas})
        for (LineArea& area : *areas) {
            area.x += dx;
            area.y += dy;
        }
}

// ---- Cards ----------------------------------------------------------------------------------------------

std::size_t CDisplayBoard::CheckedCellCount() const
{
    const std::size_t parts = static_cast<std::size_t>(mParts);
    // In phase 1 the last row is left out: 16 cells with 4 parts give 12. In phase 2 the list
    // holds just the last row, so its whole size counts.
    if (mPhase == 1) return mCells.size() >= parts ? mCells.size() - parts : 0;
    return mCells.size();
}

// The places in the second room are numbered apart for the last row: cell 5 in phase 1 is place 5,
// cell 2 in phase 2 is place 22.
std::int32_t CDisplayBoard::LabPlaceNumber(std::size_t cell) const
{
    return static_cast<std::int32_t>(cell) + (mPhase == 2 ? 20 : 0);
}

bool CDisplayBoard::InsideBoard(std::int32_t x, std::int32_t y) const
{
    return mBoardItem && Qorv::RectContainsPoint(mBoardItem->GetRect(), x, y);
}

// Puts the held card into cell n. A card already there goes into the hand, otherwise the hand is
// emptied.
void CDisplayBoard::PinCard(std::size_t n, CSpyItem* held)
{
    CardCell& cell = mCells[n];
    CSpyItem* old = cell.card;
    cell.card = held;
    if (old) {
        // The old card's attached items stay where they are until it is pinned again; its copy is drawn
        // at the cursor while it is held.
        HideLabCopy(old);
        SetHeldItem(old);
    } else {
        SetHeldItem(nullptr);
    }
    CSpyItem* copy = GetBoardCard(held->GetName());
    PlaceLabCopy(copy ? GetLabItem(copy->GetName()) : nullptr, LabPlaceNumber(n));
    RunUserFunctionIfExist(old ? L"OnExchangeCard" : L"OnPutCard");
    // Can be null when the card has no copy on the board; the card still counts as pinned, since
    // CheckCards looks at the card itself.
    cell.cardCopy = copy;
    if (copy) {
        PlaceCopy(copy, cell, true, n);
        ShowAttached(copy);
    }
    BringFrontItems();
    // Comes last because winning removes cells from the list, after which the reference to this
    // cell is no longer valid, and changes the phase the place number depends on.
    CheckCards();
}

// Centres the copy in the cell, on whole pixels, then brings it to the front and shows it.
void CDisplayBoard::PlaceCopy(CSpyItem* copy, const CardCell& cell, bool leftEdgeRule, std::size_t cellNumber)
{
    if (!copy) return;
    const float cx = static_cast<float>(cell.x + static_cast<std::uint16_t>(cell.w) / 2);
    const float cy = static_cast<float>(cell.y + static_cast<std::uint16_t>(cell.h) / 2);
    Qorv::aVector2 position(cx - copy->GetWidth() * 0.5f, cy - copy->GetHeight() * 0.5f);
    const bool landscape = copy->GetPixelHeight() < copy->GetPixelWidth();
    // A copy wider than high in the first column starts at the cell's left edge when the rule is
    // on. In a cell at 100 and 150 wide, a copy 200 wide would be centred at 175 - 100 = 75; the
    // rule puts it at 100. The remainder gives the column in both card phases.
    if (leftEdgeRule && cellNumber % static_cast<std::size_t>(mParts) == 0 && landscape) position.x = cell.x;
    copy->SetPos(Snapped(position), true);
    GetItems().MoveToFront(copy, false);
    copy->SetVisible(true);
}

// Centres the copy on the position of the item "P" plus the number. Does nothing when either is
// missing, so a null copy may be passed.
void CDisplayBoard::PlaceLabCopy(CSpyItem* copy, std::int32_t place)
{
    CSpyItem* at = GetLabItem(Numbered(L"P", static_cast<std::size_t>(place)));
    if (!copy || !at) return;
    const Qorv::aVector2 pos = at->GetPos();
    copy->SetPos(Qorv::aVector2(pos.x - static_cast<float>(copy->GetPixelWidth() / 2),
                                pos.y - static_cast<float>(copy->GetPixelHeight() / 2)),
                 false);
    copy->SetVisible(true);
}

void CDisplayBoard::HideLabCopy(CSpyItem* card)
{
    if (!card) return;
    if (CSpyItem* lab = GetLabItem(L"#N_" + card->GetName())) lab->SetVisible(false);
}

// Has to follow PlaceCopy, because the attached items are set relative to where the copy stands
// now. Each goes to the front after the copy and so lies over it.
void CDisplayBoard::ShowAttached(CSpyItem* copy)
{
    const auto found = mAttachedItems.find(copy);
    if (!copy || found == mAttachedItems.end() || found->second.empty() || !copy->GetScrAdapter()) return;
    const Qorv::aVector2 at = copy->GetScrAdapter()->GetObjectOffset();
    for (const AttachedItem& attached : found->second) {
        attached.item->SetVisible(true);
        if (const CSpyItem::ScrAdapterPtr adapter = attached.item->GetScrAdapter())
            adapter->SetObjectPosition(at + attached.offset);
        GetItems().MoveToFront(attached.item, true);
    }
}

void CDisplayBoard::SetAttachedVisible(CSpyItem* copy, bool visible)
{
    const auto found = mAttachedItems.find(copy);
    if (!copy || found == mAttachedItems.end()) return;
    for (const AttachedItem& attached : found->second)
        attached.item->SetVisible(visible);
}

// Takes a pinned card back into the hand. In phase 2 the rows already won are no longer in the
// list, so their cards cannot be taken.
void CDisplayBoard::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if ((mPhase == 1 || mPhase == 2) && mouse.leftPressed && InsideBoard(mouse.x, mouse.y)) {
        for (CardCell& cell : mCells) {
            if (!Qorv::RectContainsPoint(Qorv::aShortRect{cell.x, cell.y, static_cast<std::uint16_t>(cell.w),
                                                          static_cast<std::uint16_t>(cell.h)},
                                         mouse.x, mouse.y))
                continue;
            // A click on an empty cell is left to the base room.
            if (!cell.card) break;
            SetAttachedVisible(cell.cardCopy, false);
            if (cell.cardCopy) cell.cardCopy->SetVisible(false);
            // The card is remembered before the cell is cleared, and the attached items are hidden
            // above while the cell still knows its copy.
            CSpyItem* card = cell.card;
            cell.card = nullptr;
            cell.cardCopy = nullptr;
            SetHeldItem(card);
            HideLabCopy(card);
            RunUserFunctionIfExist(L"OnGetCard");
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

// While a card is held over the view, its full copy is drawn at the cursor in place of the icon.
// Without a copy, or outside the view, the icon is used.
void CDisplayBoard::DrawHeldItem()
{
    CSpyItem* held = GetHeldItem();
    if (mPhase > 2 || !IsActive() || !held || !IsCard(held)) {
        CRoomBase::DrawHeldItem();
        return;
    }
    UpdateHeldItem(0.0f);
    const PuzzleMouse mouse = ReadPuzzleMouse();
    CSpyItem* copy = GetBoardCard(held->GetName());
    if (!copy || !IsPointInView(mouse.x, mouse.y)) {
        held->DrawIcon();
        return;
    }
    const Qorv::aVector2 at = held->GetPos();
    copy->SetPos(Snapped(Qorv::aVector2(at.x - copy->GetWidth() * 0.5f, at.y - copy->GetHeight() * 0.5f)), true);
    // Visible just for this draw and hidden again, so the copy does not also appear among the
    // room's items.
    copy->SetVisible(true);
    copy->DrawLinkedItems();
    copy->Draw(false);
    copy->SetVisible(false);
}

bool CDisplayBoard::CheckCards()
{
    const std::size_t parts = static_cast<std::size_t>(mParts);
    if (mCells.size() < parts || (mPhase != 1 && mPhase != 2)) return false;
    const std::size_t checked = CheckedCellCount();
    for (std::size_t n = 0; n < checked; ++n) {
        const CardCell& cell = mCells[n];
        // An empty cell counts as an empty name, so a cell with no expected card has to stay empty
        // for the row to be right.
        const std::wstring name = cell.card ? cell.card->GetName() : std::wstring();
        if (name != cell.expected) return false;
    }
    // Done before the win, which removes these cells from the list.
    for (std::size_t n = 0; n < checked; ++n)
        if (mCells[n].cardCopy) mCells[n].cardCopy->SetUserCursor(L"arrow");
    WinCardPuzzle();
    return true;
}

void CDisplayBoard::WinCardPuzzle()
{
    const std::size_t parts = static_cast<std::size_t>(mParts);
    GetFlags().solveButton = false;
    ShowRoomButtons(*this, false, 0.0f);
    if (mPhase == 1) {
        // Removes the rows that are done: with 4 parts cells 0 to 11 go, and the last row becomes
        // cells 0 to 3. The card copies are room items and stay on the board.
        mCells.erase(mCells.begin(), mCells.begin() + static_cast<std::ptrdiff_t>(parts * (parts - 1)));
        GetSkipTimer() = 0.0f;
        mPhase = 2;
        RunUserFunctionIfExist(L"OnWinCardPuzzle1");
        return;
    }
    mCells.clear();
    mPhase = 3;
    RunUserFunctionIfExist(L"OnWinCardPuzzle2");
}

// ---- Skip -----------------------------------------------------------------------------------------------

void CDisplayBoard::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    if (mPhase == 0) {
        mCanvas.Clear();
        // Lines already done are passed over, as completing one again would grow its areas a
        // second time.
        for (std::size_t i = 0; i < mVerticalLines.size(); ++i)
            if (!mVerticalLines[i].done) CompleteLine(mVerticalLines[i], i, true);
        for (std::size_t i = 0; i < mHorizontalLines.size(); ++i)
            if (!mHorizontalLines[i].done) CompleteLine(mHorizontalLines[i], i, false);
        mPhase = 1;
        RunUserFunctionIfExist(L"OnDrawLines");
        // The skip is offered again for the cards, since this one solved only the drawing.
        OfferSkip(*this, 0.0f);
        return;
    }
    if (mPhase == 1 || mPhase == 2) SkipCards();
}

// A card pinned in the wrong cell goes back to the inventory before the cells are filled, so no card is
// lost when the cells are removed.
void CDisplayBoard::ReturnPinnedCards(std::size_t count)
{
    const CInvestigation* investigation = GetInvestigation();
    CInventory* inventory = investigation ? investigation->GetCurrentInventory() : nullptr;
    for (std::size_t n = 0; n < count; ++n) {
        CardCell& cell = mCells[n];
        // Correct cards stay where they are, and empty cells have nothing to return.
        if (!cell.card || cell.card->GetName() == cell.expected) continue;
        HideLabCopy(cell.card);
        SetAttachedVisible(cell.cardCopy, false);
        if (cell.cardCopy) cell.cardCopy->SetVisible(false);
        if (inventory) inventory->AddItem(cell.card, true, false);
        cell.card = nullptr;
        cell.cardCopy = nullptr;
    }
}

void CDisplayBoard::SkipCards()
{
    const std::size_t checked = CheckedCellCount();
    // Must come first: the loop below takes expected cards out of the inventory, including those
    // just returned from a wrong cell.
    ReturnPinnedCards(checked);
    const CInvestigation* investigation = GetInvestigation();
    CInventory* inventory = investigation ? investigation->GetCurrentInventory() : nullptr;
    for (std::size_t n = 0; n < checked; ++n) {
        CardCell& cell = mCells[n];
        if (cell.expected.empty()) continue;
        if (inventory && inventory->IsInInventory(cell.expected)) inventory->PopItem(cell.expected);
        CSpyItem* copy = GetBoardCard(cell.expected);
        if (!copy) continue;
        // Without the left-edge rule, so a skipped card is centred even in the first column.
        PlaceCopy(copy, cell, false, n);
        copy->SetUserCursor(L"arrow");
        PlaceLabCopy(GetLabItem(copy->GetName()), LabPlaceNumber(n));
        ShowAttached(copy);
    }
    const std::size_t parts = static_cast<std::size_t>(mParts);
    if (mPhase == 1) {
        // Bounded by the number of cells handled, so the erase cannot run past the end of a
        // shorter list.
        mCells.erase(mCells.begin(), mCells.begin() + static_cast<std::ptrdiff_t>(std::min(checked, parts * (parts - 1))));
        BringFrontItems();
        // Runs while the phase is still 1; the phase changes at the end of this branch.
        RunUserFunctionIfExist(L"OnWinCardPuzzle1");
        GetSkipTimer() = 0.0f;
        GetFlags().solveButton = false;
        ShowRoomButtons(*this, false, 0.0f);
        mPhase = 2;
        return;
    }
    mCells.clear();
    mPhase = 3;
    GetFlags().solveButton = false;
    ShowRoomButtons(*this, false, 0.0f);
    BringFrontItems();
    RunUserFunctionIfExist(L"OnWinCardPuzzle2");
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CDisplayBoard::RefuseSavedPixelsBeyondAnyBoard(const Qorv::aSerialize::aSerializeUnit& unit) const
{
    // Two comparisons instead of an absolute value, which the smallest 32-bit number does not
    // have.
    const auto far = [](std::int32_t v) { return v > kMaxSavedPixel || v < -kMaxSavedPixel; };
    const SavedPartCheck check(unit, this, L"CDisplayBoard::Serialize");
    if (far(mBoardX) || far(mBoardY)) check.Refuse(L"a board place beyond any screen");
    for (const std::vector<LineArea>* areas : {&mVerticalLines, &mHorizontalLines, &mOtherAreas})
        for (const LineArea& area : *areas)
            if (far(area.x) || far(area.y) || far(area.w) || far(area.h)) check.Refuse(L"a line area beyond any screen");
}

// The same calls write and read, so their order is the saved format and must not change. The
// number of parts and the fill thresholds are not saved here; they come from room.ini.
void CDisplayBoard::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeFourBytes(unit, mPhase);
    for (std::vector<LineArea>* areas : {&mVerticalLines, &mHorizontalLines, &mOtherAreas}) {
        SerializeVector(unit, *areas, [](aSerializeUnit& u, LineArea& area) {
            SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
                SerializePuzzleFlag(child, area.done);
                SerializeSpyItemRef(child, area.item);
                for (std::int32_t* value : {&area.x, &area.y, &area.w, &area.h})
                    SerializeFourBytes(child, *value);
            });
        });
    }
    SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { mCanvas.Serialize(child); });
    SerializeFourBytes(unit, mLastX);
    SerializeFourBytes(unit, mLastY);
    SerializeVector(unit, mCells, [](aSerializeUnit& u, CardCell& cell) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializeSpyItemRef(child, cell.cardCopy);
            SerializeSpyItemRef(child, cell.card);
            SerializeWString(child, cell.expected);
            for (std::int16_t* value : {&cell.x, &cell.y, &cell.w, &cell.h})
                child.SerializeBytes(value, 2);
        });
    });
    SerializeFourBytes(unit, mBoardX);
    SerializeFourBytes(unit, mBoardY);
    // What follows checks and repairs values just read; writing is finished here.
    if (!unit.IsReading()) return;
    // An unknown phase falls back to drawing, before the phase is used to judge the number of
    // cells.
    if (mPhase < 0 || mPhase > 3) mPhase = 0;
    RefuseSavedPixelsBeyondAnyBoard(unit);
    // The cells of a phase: the whole board before the first rows are won, the last row after, none at the
    // end. Winning the first rows removes all but the last row's, so no other count fits.
    const std::size_t parts = static_cast<std::size_t>(std::max(mParts, 0));
    // With 4 parts that is 16 cells in phases 0 and 1, 4 in phase 2 and none in phase 3. An empty
    // list is accepted in any phase.
    const std::size_t cells = mPhase <= 1 ? parts * parts : mPhase == 2 ? parts : 0;
    if (!mCells.empty() && mCells.size() != cells)
        SavedPartCheck(unit, this, L"CDisplayBoard::Serialize").Refuse(std::to_wstring(mCells.size()) + L" card cells");
    // Saved before the board's picture was ready, read into a room whose pictures are.
    LayOutOnceSized();
}
