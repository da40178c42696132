#include "game/SpyGame/Puzzles/BC_Cellar_Boiler.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv_base/math/a_float_convert.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <cwctype>

SPY_REGISTER_ROOM_CLASS(CBC_Cellar_Boiler);

namespace {

constexpr std::int64_t kMaxCells = 1 << 16;
// A block's side in pixels; beyond it a figure's pixel size no longer fits an int.
constexpr float kMaxBlockSide = 4096.0f;

// A figure within this distance of a cell edge (1/64 pixel) counts as on it. A figure resting on an edge
// may lie a little short of it or beyond: k x block of a fractional block is off the float grid, and the
// room's moves add their deltas to the origin and to each figure separately, each sum rounding on its own.
// Far above that drift, far below a pixel.
constexpr float kEdgeTolerance = 1.0f / 64.0f;

// The cell a board coordinate lies in: the integer part of coordinate / block, a coordinate within the
// tolerance short of a cell edge counting as on it. NaN gives cell 0; beyond the int range clamps.
std::int32_t CellOf(double coordinate, double block)
{
    return Qorv::Math::SaturatingCast<std::int32_t>((coordinate + kEdgeTolerance) / block);
}

// The cells whose freedom solves the puzzle.
constexpr BoilerCell kWinCells[] = {{0, 2}, {1, 2}, {0, 5}, {1, 5}};

void LogBoiler(const std::wstring& text)
{
    Qorv::Log::LogError(L"BC_Cellar_Boiler: " + text);
}

Qorv::aVector2 PositionOf(const PuzzleMouse& mouse)
{
    return {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
}

CBC_Cellar_Boiler::Direction HorizontalOf(float dx)
{
    return dx == 0.0f ? CBC_Cellar_Boiler::None : dx < 0.0f ? CBC_Cellar_Boiler::Left : CBC_Cellar_Boiler::Right;
}

CBC_Cellar_Boiler::Direction VerticalOf(float dy)
{
    return dy == 0.0f ? CBC_Cellar_Boiler::None : dy < 0.0f ? CBC_Cellar_Boiler::Up : CBC_Cellar_Boiler::Down;
}

// One axis of a drag step: a move that would pass beyond the free run stops the figure at the edge of the
// cell it is in (offset: the figure's offset inside that cell).
void ClampAxis(float& delta, float offset, float block, float limit, bool backwards)
{
    if (backwards) {
        if (delta + offset < 0.0f && delta + offset + limit < 0.0f) delta = -offset;
        return;
    }
    const float g = offset == 0.0f ? 0.0f : block - offset;
    if (delta > g && delta - g > limit) delta = g;
}

// The overlap of two spans [a, a + length) and [b, b + length); a touch within the tolerance is none.
double Overlap(double a, double b, double length)
{
    const double overlap = std::min(a, b) + length - std::max(a, b);
    return overlap > kEdgeTolerance ? overlap : 0.0;
}

} // namespace

// ---- Route map ------------------------------------------------------------------------------------------

void BoilerRouteMap::Resize(std::int32_t width, std::int32_t height)
{
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mCells.assign(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight), 0);
}

std::uint8_t BoilerRouteMap::Read(std::int32_t x, std::int32_t y) const
{
    if (!Inside(x, y)) {
        LogBoiler(L"Error read map");
        return 0;
    }
    return mCells[static_cast<std::size_t>(x + y * mWidth)];
}

void BoilerRouteMap::Write(std::int32_t x, std::int32_t y, std::uint8_t value)
{
    if (!Inside(x, y)) {
        LogBoiler(L"Error write map");
        return;
    }
    mCells[static_cast<std::size_t>(x + y * mWidth)] = value;
}

void BoilerRouteMap::StoreRow(std::int32_t y, const std::wstring& row)
{
    for (std::int32_t x = 0; x < mWidth; ++x) {
        if (static_cast<std::size_t>(x) >= row.size()) {
            LogBoiler(L"Error read map");
            continue;
        }
        std::uint8_t value = 0;
        switch (row[static_cast<std::size_t>(x)]) {
        case L'|': value = 1; break;
        case L'-': value = 2; break;
        case L'+': value = 4; break;
        default: break;
        }
        Write(x, y, value);
    }
}

bool BoilerFigure::HitTest(float x, float y, const Qorv::aVector2& block) const
{
    for (const BoilerCell& cell : body) {
        const float left = std::trunc(static_cast<float>(cell.x) * block.x + position.x);
        const float top = std::trunc(static_cast<float>(cell.y) * block.y + position.y);
        if (x >= left && y >= top && x < left + block.x && y < top + block.y) return true;
    }
    return false;
}

// ---- Set-up ---------------------------------------------------------------------------------------------

CBC_Cellar_Boiler::CBC_Cellar_Boiler() = default;
CBC_Cellar_Boiler::~CBC_Cellar_Boiler() = default;

void CBC_Cellar_Boiler::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mDragBeginSound = GetSound(L"bccb_drag_b");
    mDragSound = GetSound(L"bccb_drag");
    mDragEndSound = GetSound(L"bccb_drag_e");
    mHoldSound.sound = mDragSound;
}

void CBC_Cellar_Boiler::Reset(bool full)
{
    CRoomBase::Reset(full);
    LoadMapRoute();
    GetFlags().solveButton = false;
    mSolved = false;
    mDragged = -1;
    mState = Playing;
    mIdle = false;
    mKeysSet = 0;
    for (const wchar_t* name : {L"FIGURE_A", L"FIGURE_Z"})
        if (HasItem(name)) GetItem(name)->SetLinkedItemsVisible(false);
    ResetLogic();
}

// The figures' items show where the figures are, also after the room's media were made ready again.
void CBC_Cellar_Boiler::LoadMapRoute()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(L"Puzzle")) return;
    mAutoControlPoints = ini.GetCurrentInt(L"AutoControlPoints", 0) == 1;
    mBlock = ini.GetCurrentVec2(L"ScrBlockSize", Qorv::aVector2(0.0f, 0.0f));
    mWidth = 0;
    mHeight = 0;
    if (ini.HasKey(L"ChestSize")) Qorv::Text::ReadPoint(ini.GetValue(L"ChestSize"), mWidth, mHeight);
    if (!(mBlock.x <= kMaxBlockSide && mBlock.y <= kMaxBlockSide)) {
        LogBoiler(L"room.ini [Puzzle] ScrBlockSize = " + ini.GetValue(L"ScrBlockSize") + L": above " +
                  std::to_wstring(static_cast<int>(kMaxBlockSide)) + L" or not a number; the board is refused");
        mBlock = Qorv::aVector2(0.0f, 0.0f);
    }
    // A block without area has no cells to drag on: the board is refused (no figure can be grabbed).
    if (!HasBoard()) LogBoiler(L"Error block size");
    if (!ini.SetCurrentSection(L"MapRoute")) return;
    // A board beyond any screen is refused rather than allocated.
    if (static_cast<std::int64_t>(std::max(mWidth, 0)) * std::max(mHeight, 0) > kMaxCells) {
        LogBoiler(L"Error board size");
        mWidth = mHeight = 0;
    }
    mMap.Resize(mWidth, mHeight);
    for (std::int32_t y = 0; y < mMap.GetHeight(); ++y) {
        const std::wstring key = std::to_wstring(y);
        mMap.StoreRow(y, ini.HasKey(key) ? ini.GetValue(key) : std::wstring());
    }
}

bool CBC_Cellar_Boiler::HasBoard() const
{
    return mBlock.x >= 1.0f && mBlock.y >= 1.0f;
}

void CBC_Cellar_Boiler::ResetLogic()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(L"Puzzle")) {
        LogBoiler(L"Error ResetLogic()!");
        return;
    }
    mOrigin = ini.GetCurrentVec2(L"ScrCoord", Qorv::aVector2(0.0f, 0.0f));
    mFigures.clear();
    if (!ini.SetCurrentSection(L"ObjectsMap")) {
        LogBoiler(L"Error ResetLogic()!");
        return;
    }
    std::list<std::wstring> ids;
    if (ini.HasKey(L"ID")) ini.GetCurrentStringList(L"ID", ids, L", ");
    for (const std::wstring& id : ids) {
        BoilerFigure& figure = mFigures.emplace_back();
        figure.locked = mFigures.size() <= 2;
        std::wstring upper = id;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
        figure.item = GetItem(L"FIGURE_" + upper);
        if (ini.HasKey(L"Color_" + id)) ini.GetCurrentHex(L"Color_" + id, figure.colour, figure.colour);
        if (FindObjBody(figure, id)) PlaceFigure(figure);
    }
}

bool CBC_Cellar_Boiler::FindObjBody(BoilerFigure& figure, const std::wstring& id)
{
    figure.body.clear();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    bool anchored = false;
    if (id.size() == 1) {
        for (std::int32_t y = 0; y < mMap.GetHeight(); ++y) {
            const std::wstring key = std::to_wstring(y);
            const std::wstring row = ini.HasKey(key) ? ini.GetValue(key) : std::wstring();
            for (std::int32_t x = 0; x < mMap.GetWidth() && static_cast<std::size_t>(x) < row.size(); ++x) {
                if (row[static_cast<std::size_t>(x)] != id[0]) continue;
                if (!anchored) figure.anchor = {x, y};
                anchored = true;
                figure.body.push_back({x - figure.anchor.x, y - figure.anchor.y});
            }
        }
    }
    if (anchored && !figure.body.empty()) return true;
    figure.body.clear();
    Qorv::Log::LogError(L"CBC_Cellar_Boiler::FindObjBody - Error create object " + id + L".");
    return false;
}

// Normalises the body to offsets of 0 or more, sizes the figure and puts it on its anchor cell.
void CBC_Cellar_Boiler::PlaceFigure(BoilerFigure& figure)
{
    std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const BoilerCell& cell : figure.body) {
        minX = std::min(minX, cell.x);
        minY = std::min(minY, cell.y);
    }
    for (BoilerCell& cell : figure.body) {
        cell.x -= minX;
        cell.y -= minY;
        maxX = std::max(maxX, cell.x);
        maxY = std::max(maxY, cell.y);
    }
    figure.anchor.x += minX;
    figure.anchor.y += minY;
    figure.cellsWidth = static_cast<std::uint16_t>(maxX + 1);
    figure.cellsHeight = static_cast<std::uint16_t>(maxY + 1);
    // A block refused as no board may still be negative or infinite: the pixel sizes then mean nothing,
    // but come out defined.
    const auto pixels = [](std::uint16_t cells, float block) {
        return static_cast<std::uint16_t>(std::int64_t{cells} * Qorv::Math::SaturatingCast<std::int32_t>(block));
    };
    figure.pixelWidth = pixels(figure.cellsWidth, mBlock.x);
    figure.pixelHeight = pixels(figure.cellsHeight, mBlock.y);
    figure.position = Qorv::aVector2(static_cast<float>(figure.anchor.x) * mBlock.x + mOrigin.x,
                                     static_cast<float>(figure.anchor.y) * mBlock.y + mOrigin.y);
    if (figure.item) figure.item->SetPos(figure.position, true);
}

// ---- Frame ----------------------------------------------------------------------------------------------

bool CBC_Cellar_Boiler::IsInsideBoard(float x, float y) const
{
    const float left = std::trunc(mOrigin.x);
    const float top = std::trunc(mOrigin.y);
    const float width = static_cast<float>(mMap.GetWidth()) * std::trunc(mBlock.x);
    const float height = static_cast<float>(mMap.GetHeight()) * std::trunc(mBlock.y);
    return x >= left && y >= top && x < left + width && y < top + height;
}

void CBC_Cellar_Boiler::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mState == Playing && mouse.leftDown && mDragged < 0 && HasBoard()) {
        const Qorv::aVector2 m = PositionOf(mouse);
        if (IsInsideBoard(m.x, m.y)) {
            for (std::size_t i = 0; i < mFigures.size(); ++i) {
                const BoilerFigure& figure = mFigures[i];
                if (figure.locked || !figure.HitTest(m.x, m.y, mBlock)) continue;
                if (mouse.leftPressed) PlaySoundOnce(mDragBeginSound);
                mDragged = static_cast<std::int32_t>(i);
                mGrabX = Qorv::Math::SaturatingCast<std::int32_t>(m.x - figure.position.x);
                mGrabY = Qorv::Math::SaturatingCast<std::int32_t>(m.y - figure.position.y);
                mLastMouse = m;
                return;
            }
        }
    }
    CRoomBase::ProcessMouse(dt);
}

RoomState CBC_Cellar_Boiler::Update(float dt, bool busy)
{
    if (IsActive()) {
        if (mState == Playing) UpdateDrag();
        mHoldSound.Update(dt, mIdle);
    }
    return CRoomBase::Update(dt, busy);
}

void CBC_Cellar_Boiler::UpdateDrag()
{
    if (mDragged >= static_cast<std::int32_t>(mFigures.size())) mDragged = -1;
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mDragged >= 0 && mouse.LeftReleased()) {
        mIdle = true;
        SnapFigure();
        PlaySoundOnce(mDragEndSound);
        return;
    }
    const Qorv::aVector2 m = PositionOf(mouse);
    if (!mSolved && mDragged >= 0 && mouse.leftDown) {
        if (m.x == mLastMouse.x && m.y == mLastMouse.y) {
            mIdle = true;
            return;
        }
        BoilerFigure& figure = mFigures[static_cast<std::size_t>(mDragged)];
        Qorv::aVector2 delta(m.x - mLastMouse.x, m.y - mLastMouse.y);
        const auto [horizontal, vertical] = ClampDragMove(figure, delta);
        mIdle = delta.x == 0.0f && delta.y == 0.0f;
        if (!mIdle) PlaySoundLooped(mDragSound);
        // A refused movement is not taken: it is offered again, summed with the next.
        if (horizontal == None && vertical == None) return;
        figure.position = Qorv::aVector2(figure.position.x + delta.x, figure.position.y + delta.y);
        if (figure.item) figure.item->SetPos(figure.position, true);
    }
    mLastMouse = m;
}

Qorv::aVector2 CBC_Cellar_Boiler::BoardOffset(const BoilerFigure& figure) const
{
    return {figure.position.x - mOrigin.x, figure.position.y - mOrigin.y};
}

CBC_Cellar_Boiler::Place CBC_Cellar_Boiler::PlaceOf(const BoilerFigure& figure) const
{
    const Qorv::aVector2 p = BoardOffset(figure);
    Place place;
    place.cell = {CellOf(p.x, mBlock.x), CellOf(p.y, mBlock.y)};
    const auto inCell = [](float offset, std::int32_t cell, float block) {
        const float inside = offset - static_cast<float>(cell) * block;
        return std::abs(inside) <= kEdgeTolerance ? 0.0f : inside;
    };
    place.offsetX = inCell(p.x, place.cell.x, mBlock.x);
    place.offsetY = inCell(p.y, place.cell.y, mBlock.y);
    return place;
}

BoilerCell CBC_Cellar_Boiler::CurrentCell(const BoilerFigure& figure) const
{
    if (!HasBoard()) return {};
    return PlaceOf(figure).cell;
}

// ---- Moves ----------------------------------------------------------------------------------------------

CBC_Cellar_Boiler::Occupancy CBC_Cellar_Boiler::BuildOccupancy(const BoilerFigure* except, std::uint8_t routeFree) const
{
    const std::int32_t w = mMap.GetWidth();
    const std::int32_t h = mMap.GetHeight();
    Occupancy grid(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            grid[static_cast<std::size_t>(x + y * w)] = mMap.Read(x, y) != 0 ? routeFree : 0;
    for (const BoilerFigure& figure : mFigures)
        if (&figure != except) MarkFigure(grid, figure);
    return grid;
}

// Sets the figure's cells taken; cells off the board are left out.
void CBC_Cellar_Boiler::MarkFigure(Occupancy& grid, const BoilerFigure& figure) const
{
    const BoilerCell at = CurrentCell(figure);
    for (const BoilerCell& cell : figure.body) {
        // A figure far off the board sits on a clamped cell: the sum may pass the int range.
        const std::int64_t x = std::int64_t{at.x} + cell.x;
        const std::int64_t y = std::int64_t{at.y} + cell.y;
        if (x < 0 || y < 0 || x >= mMap.GetWidth() || y >= mMap.GetHeight()) continue;
        grid[static_cast<std::size_t>(x + y * mMap.GetWidth())] = 0;
    }
}

// The body cell's top-left point on the board (the figure's cell edge where it lies within the tolerance of
// one), moved by delta.
std::pair<double, double> CBC_Cellar_Boiler::CellCorner(const BoilerCell& cell, const Place& place,
                                                        const Qorv::aVector2& delta) const
{
    return {(static_cast<double>(place.cell.x) + cell.x) * mBlock.x + place.offsetX + delta.x,
            (static_cast<double>(place.cell.y) + cell.y) * mBlock.y + place.offsetY + delta.y};
}

void CBC_Cellar_Boiler::GetFreeRun(const BoilerCell& cell, Direction direction, const Place& place,
                                   const Occupancy& grid, std::int32_t& run) const
{
    const std::int32_t w = mMap.GetWidth();
    const std::int32_t h = mMap.GetHeight();
    const auto freeAt = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && grid[static_cast<std::size_t>(x + y * w)] != 0;
    };
    // The corners of the block-sized square of whole pixels there: its last pixel column and row lie one
    // pixel short of the next square.
    const auto [left, top] = CellCorner(cell, place, {});
    const double right = left + mBlock.x - 1.0;
    const double bottom = top + mBlock.y - 1.0;
    const std::int32_t stepX = direction == Left ? -1 : direction == Right ? 1 : 0;
    const std::int32_t stepY = direction == Up ? -1 : direction == Down ? 1 : 0;
    for (const auto& [px, py] : {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
                                 std::pair{right, bottom}}) {
        // Points left of or above the board (or not a number) fall in no cell.
        if (!(px + kEdgeTolerance >= 0.0 && py + kEdgeTolerance >= 0.0)) continue;
        const std::int32_t x = CellOf(px, mBlock.x);
        const std::int32_t y = CellOf(py, mBlock.y);
        if (!freeAt(x, y)) continue;
        std::int32_t count = 0;
        while (freeAt(x + stepX * (count + 1), y + stepY * (count + 1)))
            ++count;
        run = std::min(run, count);
    }
}

std::pair<CBC_Cellar_Boiler::Direction, CBC_Cellar_Boiler::Direction>
CBC_Cellar_Boiler::ClampDragMove(const BoilerFigure& figure, Qorv::aVector2& delta) const
{
    if (!HasBoard()) {
        delta = Qorv::aVector2(0.0f, 0.0f);
        return {None, None};
    }
    const Occupancy grid = BuildOccupancy(&figure, 4);
    Direction horizontal = HorizontalOf(delta.x);
    Direction vertical = VerticalOf(delta.y);
    const Place place = PlaceOf(figure);
    std::int32_t runX = mMap.GetWidth();
    std::int32_t runY = mMap.GetHeight();
    for (const BoilerCell& cell : figure.body) {
        if (horizontal != None) {
            GetFreeRun(cell, horizontal, place, grid, runX);
            ClampAxis(delta.x, place.offsetX, mBlock.x, static_cast<float>(runX) * mBlock.x, horizontal == Left);
        }
        if (vertical != None) {
            GetFreeRun(cell, vertical, place, grid, runY);
            ClampAxis(delta.y, place.offsetY, mBlock.y, static_cast<float>(runY) * mBlock.y, vertical == Up);
        }
        horizontal = HorizontalOf(delta.x);
        vertical = VerticalOf(delta.y);
        if (horizontal != None && vertical != None) PushOutOfBlocked(cell, place, grid, horizontal, vertical, delta);
    }
    return {HorizontalOf(delta.x), VerticalOf(delta.y)};
}

// A diagonal step: the body cell's square at its new place is pushed back out of every blocked cell it
// would overlap, the cells taken in row order. Rows the square does not reach are passed over: it only
// moves when it overlaps a cell.
void CBC_Cellar_Boiler::PushOutOfBlocked(const BoilerCell& cell, const Place& place, const Occupancy& grid,
                                         Direction horizontal, Direction vertical, Qorv::aVector2& delta) const
{
    auto square = CellCorner(cell, place, delta);
    const std::int32_t w = mMap.GetWidth();
    for (std::int32_t y = 0; y < mMap.GetHeight(); ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const double overlapY = Overlap(square.second, y * static_cast<double>(mBlock.y), mBlock.y);
            if (overlapY == 0.0) break; // no cell of this row is reached
            if (grid[static_cast<std::size_t>(x + y * w)] != 0) continue;
            const double overlapX = Overlap(square.first, x * static_cast<double>(mBlock.x), mBlock.x);
            if (overlapX == 0.0) continue;
            // Each overlap is below a block side (at most 4096), so it fits a float.
            delta.x += horizontal == Left ? static_cast<float>(overlapX) : -static_cast<float>(overlapX);
            delta.y += vertical == Up ? static_cast<float>(overlapY) : -static_cast<float>(overlapY);
            square = CellCorner(cell, place, delta);
        }
    }
}

void CBC_Cellar_Boiler::SnapFigure()
{
    if (mDragged < 0 || mDragged >= static_cast<std::int32_t>(mFigures.size())) return;
    // Without a board (a drag saved with other data) the drag ends where it is.
    if (!HasBoard()) {
        mDragged = -1;
        return;
    }
    BoilerFigure& figure = mFigures[static_cast<std::size_t>(mDragged)];
    // Half a block rounds up, also when it lies within the tolerance short of it; the nearest cell's
    // position is worked out as the figure's placement does, so a snap in place lands where it was placed.
    const auto snap = [](float offset, float origin, float block) {
        return std::floor((offset + kEdgeTolerance) / block + 0.5f) * block + origin;
    };
    const Qorv::aVector2 p = BoardOffset(figure);
    figure.position = Qorv::aVector2(snap(p.x, mOrigin.x, mBlock.x), snap(p.y, mOrigin.y, mBlock.y));
    figure.anchor = CurrentCell(figure);
    if (figure.item) figure.item->SetPos(figure.position, true);
    CheckWin();
    mDragged = -1;
}

// Solved only when every win cell is on the route and free of figures.
void CBC_Cellar_Boiler::CheckWin()
{
    if (!HasBoard()) return;
    const Occupancy grid = BuildOccupancy(nullptr, 4);
    const std::int32_t w = mMap.GetWidth();
    const bool solved = std::all_of(std::begin(kWinCells), std::end(kWinCells), [&](const BoilerCell& cell) {
        return cell.x < w && cell.y < mMap.GetHeight() && grid[static_cast<std::size_t>(cell.x + cell.y * w)] == 4;
    });
    if (solved) WinPuzzle();
}

void CBC_Cellar_Boiler::SetItemVisible(const wchar_t* name, bool visible)
{
    if (HasItem(name)) GetItem(name)->SetVisible(visible);
}

void CBC_Cellar_Boiler::WinPuzzle()
{
    if (mSolved) return;
    for (BoilerFigure& figure : mFigures)
        if (figure.item) figure.item->SetVisible(false);
    mSolved = true;
    ShowRoomButtons(*this, false, 0.0f);
    GetFlags().solveButton = false;
    mState = Solved;
    for (const wchar_t* name : {L"#M_GLASS", L"#N_COVER_CLOSED", L"#M_KEYHOLE1", L"#M_KEYHOLE2"})
        SetItemVisible(name, false);
    SetItemVisible(L"#N_COVER_OPEN", true);
    RunUserFunctionIfExist(L"OnWin");
}

void CBC_Cellar_Boiler::SkipPuzzle()
{
    if (mState != Playing) return;
    WinPuzzle();
    ShowRoomButtons(*this, false, 0.0f);
    GetFlags().solveButton = false;
}

void CBC_Cellar_Boiler::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
    const Qorv::aVector2& moved = GetLastMoveDelta();
    mOrigin = Qorv::aVector2(mOrigin.x + moved.x, mOrigin.y + moved.y);
    for (BoilerFigure& figure : mFigures)
        figure.position = Qorv::aVector2(figure.position.x + moved.x, figure.position.y + moved.y);
}

void CBC_Cellar_Boiler::StopSounds()
{
    CRoomBase::StopSounds();
    mHoldSound.Stop();
}

// ---- Script commands ------------------------------------------------------------------------------------

void CBC_Cellar_Boiler::UnlockWithKey(const wchar_t* itemName, std::size_t figureIndex)
{
    if (HasItem(itemName)) GetItem(itemName)->SetLinkedItemsVisible(true);
    if (figureIndex < mFigures.size()) mFigures[figureIndex].locked = false;
    ++mKeysSet;
}

void CBC_Cellar_Boiler::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"SetTriKey") UnlockWithKey(L"FIGURE_A", 0);
    else if (functionName == L"SetStarKey") UnlockWithKey(L"FIGURE_Z", 1);
    if (mKeysSet == 2) OfferSkip(*this, GetSkipTimer());
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CBC_Cellar_Boiler::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mSolved);
    for (std::int32_t* value : {&mState, &mDragged})
        SerializeFourBytes(unit, *value);
    SerializeFourBytes(unit, mLastMouse.x);
    SerializeFourBytes(unit, mLastMouse.y);
    for (std::int32_t* value : {&mGrabX, &mGrabY, &mFiveA, &mFiveB})
        SerializeFourBytes(unit, *value);
    SerializePuzzleFlag(unit, mIdle);
    SerializeVector(unit, mFigures, [](aSerializeUnit& u, BoilerFigure& figure) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializePuzzleFlag(child, figure.locked);
            child.SerializeBytes(&figure.colour, 4);
            SerializeFourBytes(child, figure.position.x);
            SerializeFourBytes(child, figure.position.y);
            SerializeFourBytes(child, figure.anchor.x);
            SerializeFourBytes(child, figure.anchor.y);
            child.SerializeBytes(&figure.pixelWidth, 2);
            child.SerializeBytes(&figure.pixelHeight, 2);
        });
    });
    SerializeFourBytes(unit, mKeysSet);
    SerializeFourBytes(unit, mOrigin.x);
    SerializeFourBytes(unit, mOrigin.y);
    // A saved drag of a figure that no longer exists ends.
    if (unit.IsReading() && (mDragged >= static_cast<std::int32_t>(mFigures.size()) || mDragged < -1)) mDragged = -1;
}
