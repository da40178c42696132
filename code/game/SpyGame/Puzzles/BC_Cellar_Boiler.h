#pragma once
// CBC_Cellar_Boiler ("BC_Cellar_Boiler"): a sliding-block close-up. Figures of grid cells lie on a route
// map; the player drags them along free cells (never through another figure) and they snap to the grid
// when let go. Four fixed cells free solve it ("OnWin"). The first two figures stay locked until the
// script's "SetTriKey" and "SetStarKey"; the second key offers the skip. Main thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The route map: W × H cells row by row, 0 blocked, 1 vertical, 2 horizontal, 4 crossing. Cells outside
// the grid read as blocked and are never written; both are logged.
class BoilerRouteMap {
public:
    void Resize(std::int32_t width, std::int32_t height);
    std::uint8_t Read(std::int32_t x, std::int32_t y) const;
    void Write(std::int32_t x, std::int32_t y, std::uint8_t value);
    std::int32_t GetWidth() const { return mWidth; }
    std::int32_t GetHeight() const { return mHeight; }
    // One row from its text: "#" 0, "|" 1, "-" 2, "+" 4, anything else 0; a short row logs each missing
    // column.
    void StoreRow(std::int32_t y, const std::wstring& row);

private:
    bool Inside(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }

    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::vector<std::uint8_t> mCells;
};

struct BoilerCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const BoilerCell&) const = default;
};

struct BoilerFigure {
    bool locked = false;
    std::uint32_t colour = 0;
    Qorv::aVector2 position;
    BoilerCell anchor;
    std::uint16_t cellsWidth = 0;
    std::uint16_t cellsHeight = 0;
    std::uint16_t pixelWidth = 0;
    std::uint16_t pixelHeight = 0;
    std::vector<BoilerCell> body; // relative to the anchor, all offsets 0 or more
    CSpyItem* item = nullptr;

    // The point lies in one of the body's block-sized squares (left and top edges inside).
    bool HitTest(float x, float y, const Qorv::aVector2& block) const;
};

class CBC_Cellar_Boiler : public CRoomBase {
public:
    enum Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };
    enum State : std::int32_t { Playing = 1, Solved = 2 };
    // A grid of the board's cells: 4 free, 0 blocked or taken.
    using Occupancy = std::vector<std::uint8_t>;

    CBC_Cellar_Boiler();
    ~CBC_Cellar_Boiler() override;

    static std::wstring GetClassStaticName() { return L"BC_Cellar_Boiler"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    bool IsSolved() const { return mSolved; }
    std::int32_t GetPuzzleState() const { return mState; }
    std::int32_t GetDraggedFigure() const { return mDragged; }
    std::int32_t GetKeysSet() const { return mKeysSet; }
    const std::vector<BoilerFigure>& GetFigures() const { return mFigures; }
    const BoilerRouteMap& GetRouteMap() const { return mMap; }
    const Qorv::aVector2& GetBoardOrigin() const { return mOrigin; }
    const Qorv::aVector2& GetBlockSize() const { return mBlock; }
    // The figure's position relative to the board origin.
    Qorv::aVector2 BoardOffset(const BoilerFigure& figure) const;
    // The board cell a figure sits in now: the integer part of its board offset / block, an offset within
    // 1/64 pixel short of a cell edge counting as on it ((0, 0) without a board).
    BoilerCell CurrentCell(const BoilerFigure& figure) const;

    // The drag step of a figure by delta: the delta is clamped to the free route and the directions of
    // the result are returned (horizontal, vertical).
    std::pair<Direction, Direction> ClampDragMove(const BoilerFigure& figure, Qorv::aVector2& delta) const;
    void SnapFigure();
    void CheckWin();

    // The figure map's body of one ID (one character): anchor = its first cell row by row, body relative
    // to it; false with a log when there is none.
    bool FindObjBody(BoilerFigure& figure, const std::wstring& id);

private:
    // A figure's place on the board: its current cell and its offset inside it per axis, 0 when it lies
    // within the edge tolerance of the cell's edge.
    struct Place {
        BoilerCell cell;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };

    void LoadMapRoute();
    void ResetLogic();
    void PlaceFigure(BoilerFigure& figure);
    bool HasBoard() const;
    bool IsInsideBoard(float x, float y) const;
    Occupancy BuildOccupancy(const BoilerFigure* except, std::uint8_t routeFree) const;
    void MarkFigure(Occupancy& grid, const BoilerFigure& figure) const;
    Place PlaceOf(const BoilerFigure& figure) const;
    std::pair<double, double> CellCorner(const BoilerCell& cell, const Place& place, const Qorv::aVector2& delta) const;
    void GetFreeRun(const BoilerCell& cell, Direction direction, const Place& place, const Occupancy& grid,
                    std::int32_t& run) const;
    void PushOutOfBlocked(const BoilerCell& cell, const Place& place, const Occupancy& grid, Direction horizontal,
                          Direction vertical, Qorv::aVector2& delta) const;
    void UpdateDrag();
    void WinPuzzle();
    void UnlockWithKey(const wchar_t* itemName, std::size_t figureIndex);
    void SetItemVisible(const wchar_t* name, bool visible);

    bool mSolved = false;
    std::int32_t mState = Playing;
    std::int32_t mDragged = -1;
    Qorv::aVector2 mLastMouse;
    std::int32_t mGrabX = 0;
    std::int32_t mGrabY = 0;
    std::int32_t mFiveA = 5;
    std::int32_t mFiveB = 5;
    bool mIdle = false;
    bool mAutoControlPoints = false;
    std::vector<BoilerFigure> mFigures;
    std::int32_t mKeysSet = 0;
    Qorv::aVector2 mOrigin;
    Qorv::aVector2 mBlock;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    BoilerRouteMap mMap;
    Qorv::aSound* mDragBeginSound = nullptr;
    Qorv::aSound* mDragSound = nullptr;
    Qorv::aSound* mDragEndSound = nullptr;
    CHoldSound mHoldSound;
};
