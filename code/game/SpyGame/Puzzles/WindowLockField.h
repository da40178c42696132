#pragma once
// The window lock's field: two rows of sliding tiles with one empty cell (CLockTile), a row of latch
// switches above the top row and one below the bottom row (CLockSwitch), and the field that owns them and
// deals them at random (CLockField). A tile carries a left hook, a right hook or both; a latch closes only
// over a tile with its hook, and a tile under a closed latch stays put. Main thread only.
#include "qorv/util/a_vector2.h"
#include "qorv/util/a_short_rect.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CRoomBase;
class CSpyItem;

// Tile and switch types: 0 empty; 1-3 top row with a left, right or both hooks; 4-6 the same in the
// bottom row. A switch has the type of the tile it asks for.
namespace LockTileType {
constexpr std::int32_t kEmpty = 0;
constexpr std::int32_t kTopLeft = 1;
constexpr std::int32_t kTopRight = 2;
constexpr std::int32_t kTopBoth = 3;
constexpr std::int32_t kBottomLeft = 4;
constexpr std::int32_t kBottomRight = 5;
constexpr std::int32_t kBottomBoth = 6;
} // namespace LockTileType

class CLockTile {
public:
    // A tile with an item fills the class-wide overlay cache from the item's linked "#S" items while the
    // cache is empty.
    CLockTile(CRoomBase* room, CSpyItem* item, std::int32_t type);
    virtual ~CLockTile();
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    // The point lies on the tile's item (room position added; right and bottom edges excluded); never on
    // the empty tile.
    bool HitTest(const Qorv::aVector2& point, const Qorv::aVector2& roomPosition) const;
    void Draw(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const;
    void DrawOverlays(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const;
    static void ClearOverlayCache();
    static const std::vector<CSpyItem*>& GetOverlayItems() { return sOverlayItems; }

    CSpyItem* GetItem() const { return mItem; }
    std::int32_t GetType() const { return mType; }
    const Qorv::aVector2& GetPosition() const { return mPosition; }
    void SetPosition(const Qorv::aVector2& position) { mPosition = position; }

private:
    CRoomBase* mRoom = nullptr;
    CSpyItem* mItem = nullptr;
    std::int32_t mType = LockTileType::kEmpty;
    Qorv::aVector2 mPosition;

    static std::vector<CSpyItem*> sOverlayItems;
    static std::vector<Qorv::aVector2> sOverlayOffsets;
};

class CLockSwitch {
public:
    // The latch rectangles in their order: left closed, left open, right closed, right open.
    enum Latch { kLeftClosed, kLeftOpen, kRightClosed, kRightOpen };

    CLockSwitch(CSpyItem* openItem, CSpyItem* closedItem, std::int32_t type, float leftOffset, float rightOffset);
    virtual ~CLockSwitch();
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    // Places the switch (room coordinates): the latch rectangles and the linked items' offsets.
    void SetPosition(const Qorv::aVector2& position);
    // The latch rectangles on screen for the room's position and zoom.
    void UpdateScreenRects(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom);
    // The point lies on the left or the right latch as it is now (closed or open), whatever the type.
    bool HitTest(const Qorv::aVector2& point) const;
    // The half under the point: 1 or 4 for a left hook, 2 or 5 for a right hook the type asks for; else 0.
    std::int32_t GetHalfAt(const Qorv::aVector2& point) const;
    void ToggleLeft() { mLeftClosed = !mLeftClosed; }
    void ToggleRight() { mRightClosed = !mRightClosed; }
    // The latches the type asks for are closed (a type-0 switch asks for none).
    bool IsSatisfied() const;
    void Draw(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const;

    std::int32_t GetType() const { return mType; }
    bool IsLeftClosed() const { return mLeftClosed; }
    bool IsRightClosed() const { return mRightClosed; }
    bool AnyClosed() const { return mLeftClosed || mRightClosed; }
    const Qorv::aVector2& GetPosition() const { return mPosition; }
    const Qorv::aShortRect& GetScreenRect(Latch latch) const { return mScreenRects[latch]; }
    // The screen rectangle of the left or right latch as it is now.
    const Qorv::aShortRect& GetCurrentScreenRect(bool left) const;

private:
    void DrawLatch(bool left, const Qorv::aVector2& zoom, float alpha) const;

    std::int32_t mType = LockTileType::kEmpty;
    CSpyItem* mOpenItem = nullptr;
    std::vector<CSpyItem*> mOpenLinked;
    std::vector<Qorv::aVector2> mOpenOffsets;
    CSpyItem* mClosedItem = nullptr;
    std::vector<CSpyItem*> mClosedLinked;
    std::vector<Qorv::aVector2> mClosedOffsets;
    Qorv::aVector2 mPosition;
    float mLeftOffset = 0.0f;
    float mRightOffset = 0.0f;
    std::array<Qorv::aShortRect, 4> mRects{};
    std::array<Qorv::aShortRect, 4> mScreenRects{};
    bool mLeftClosed = false;
    bool mRightClosed = false;
};

// A half of a switch (1, 2, 4 or 5; 0 none) may be toggled over a tile of that type: the half's own
// type or the row's both-hooks type.
bool LockHalfFitsTile(std::int32_t half, std::int32_t tileType);

class CLockField {
public:
    // What a click did: nothing, a tile clicked (moved or not), a switch clicked and now holding a latch
    // closed, a switch clicked and now with both latches open.
    enum ClickResult { kNothing = 0, kTile = 1, kLatched = 2, kUnlatched = 3 };

    // Reads the settings of that section of the options file and deals a new field.
    CLockField(CRoomBase* room, const std::wstring& sectionName);
    virtual ~CLockField();
    CLockField(const CLockField&) = delete;
    CLockField& operator=(const CLockField&) = delete;
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    ClickResult Click(const Qorv::aVector2& point, const Qorv::aVector2& roomPosition);
    bool IsSolved() const;
    // Every switch gets a tile of its type under it; then every latch is inverted (open ones close, closed
    // ones open).
    void AutoSolve();
    void Draw(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const;
    void UpdateScreenRects(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom);
    // A restored field has two rows of TilesPerLine cells, as many switches, one empty tile and known
    // types; false when a save gave anything else.
    bool IsWhole() const;
    // Some sequence of slides puts a fitting tile under every switch (see MakeReachable).
    bool IsReachable() const;

    std::int32_t GetTilesPerLine() const { return mTilesPerLine; }
    const std::vector<std::unique_ptr<CLockTile>>& GetTiles() const { return mTiles; }
    const std::vector<std::unique_ptr<CLockSwitch>>& GetSwitches() const { return mSwitches; }
    CLockSwitch& GetSwitch(std::size_t index) { return *mSwitches[index]; }
    const Qorv::aVector2& GetTileSize() const { return mTileSize; }
    // The room-coordinate top-left corner of a cell.
    Qorv::aVector2 CellPosition(std::size_t cell) const;

private:
    void ReadSettings(const std::wstring& sectionName);
    void BoundPlacement(const std::wstring& sectionName);
    void Generate();
    // The shuffle can deal an arrangement that no slides can sort (the wrong parity with every tile
    // type different); two tiles then change places, which makes it sortable.
    void MakeReachable();
    std::unique_ptr<CLockTile> MakeTile(std::int32_t type);
    void AddSwitch(bool top, std::int32_t type, std::size_t column);
    ClickResult ClickSwitch(CLockSwitch& lockSwitch, std::size_t index, const Qorv::aVector2& point);
    ClickResult ClickTile(const Qorv::aVector2& point, const Qorv::aVector2& roomPosition);
    void SwapCells(std::size_t a, std::size_t b);
    // The cell's column and row; (-1, -1) for no cell.
    std::pair<std::int32_t, std::int32_t> CellOf(std::size_t cell) const;

    CRoomBase* mRoom = nullptr;
    std::vector<std::unique_ptr<CLockTile>> mTiles;
    std::vector<std::unique_ptr<CLockSwitch>> mSwitches;
    std::map<std::int32_t, CSpyItem*> mTileItems;
    std::int32_t mTilesPerLine = 0;
    float mMargin = 0.0f;
    float mSwitchMargin = 0.0f;
    Qorv::aVector2 mFieldPos;
    Qorv::aVector2 mTileSize;
    Qorv::aVector2 mSwitchSize;
    float mLeftSwitchOffset = 0.0f;
    float mRightSwitchOffset = 0.0f;
    float mLockOffset = 0.0f;
    CSpyItem* mTopOpen = nullptr;
    CSpyItem* mTopClosed = nullptr;
    CSpyItem* mBottomOpen = nullptr;
    CSpyItem* mBottomClosed = nullptr;
};
