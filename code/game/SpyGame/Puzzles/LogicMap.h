#pragma once
// CLogicMap: the cell grid of the chase room, read from the room's [Map] section. Walls, the three start
// cells, link groups of lettered cells, the shortest path between two cells (a breadth-first wave with
// a 16-bit distance per cell) and the first leg of a way across links, the cells within a number of
// steps, and the cell under the cursor. Cells outside the grid read as walls. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

struct CellPos {
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool operator==(const CellPos&) const = default;
};

using CellPath = std::list<CellPos>;

// Truncates toward zero; values beyond the 32-bit range saturate, and NaN gives 0.
std::int32_t TruncateToCell(float value);

class CLogicMap {
public:
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kWall = 1;
    // The wave search gives up at this count: targets up to 998 steps away are found.
    static constexpr std::int32_t kMaxWave = 1000;
    // Larger sizes are refused: a map is a screen of cells, and each row is a key of its own.
    static constexpr long kMaxSide = 1024;

    struct LinkGroup {
        std::int32_t code = 0;
        std::vector<CellPos> cells;
    };
    using Rows = std::vector<std::vector<std::int32_t>>;

    // Reads the current file's section "Map"; origin and cell size are the room's settings, kept by
    // pointer. A missing section, a zero or negative size leaves the map empty.
    void Load(Qorv::aFileSystem::aOptionsFile& file, Qorv::aVector2* origin, Qorv::aVector2* cellSize);

    // Every step after the start up to and including the target; empty when they are equal, when either
    // lies outside the grid or when there is no path.
    CellPath CalcPath(const CellPos& from, const CellPos& to) const;
    // The first leg of the shortest way to the target across links. Stepping onto a cell of a link group
    // (of two cells or more) sends the walker to another cell of its group, any one, so the way is walked
    // leg by leg: the leg ends on the first link cell it steps onto, or on the target when it needs none.
    // The cell the walker stands on does not send it until it steps off and back. Empty when the cells are
    // equal, either lies outside the grid or the target cannot be reached, also across links.
    CellPath CalcPathAcrossLinks(const CellPos& from, const CellPos& to) const;
    // Whether stepping onto the cell sends the walker through a link.
    bool IsLinkCell(const CellPos& cell) const;
    // The cell value; outside the grid the shared wall cell, which always reads 1.
    std::int32_t& GetCell(std::int32_t x, std::int32_t y);
    std::int32_t& GetCell(const CellPos& cell) { return GetCell(cell.x, cell.y); }
    std::int32_t GetCellValue(const CellPos& cell) const;
    bool IsInside(const CellPos& cell) const;
    // The cell under the mouse cursor; offset is the room's screen position. (-1, -1) outside the grid.
    CellPos GetCellUnderCursor(const Qorv::aVector2& offset) const;
    // The same for a given client point.
    CellPos GetCellAtPoint(float x, float y, const Qorv::aVector2& offset) const;
    bool FindCellByValue(std::int32_t value, CellPos& out) const;
    // The start and every cell the search directions reach in at most that many steps, outside walls.
    CellPath GetCellsInReach(const CellPos& start, std::int32_t steps) const;
    // A random other cell of the first link group holding the cell; false when none holds it or the
    // group has no other cell.
    bool PickLinkedCell(const CellPos& cell, CellPos& out) const;

    const std::list<LinkGroup>& GetLinkGroups() const { return mLinkGroups; }
    Rows& GetRows() { return mRows; }
    const std::list<CellPos>& GetSearchDirs() const { return mSearchDirs; }
    std::int32_t GetWidth() const { return mWidth; }
    std::int32_t GetHeight() const { return mHeight; }

private:
    void ReadRow(Qorv::aFileSystem::aOptionsFile& file, std::int32_t row);
    void ReadSearchDirs(Qorv::aFileSystem::aOptionsFile& file);
    void AddLink(std::int32_t code, const CellPos& cell);
    std::int32_t RowLength() const;

    Qorv::aVector2* mOrigin = nullptr;
    Qorv::aVector2* mCellSize = nullptr;
    Rows mRows;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::list<CellPos> mSearchDirs;
    std::list<LinkGroup> mLinkGroups;
    std::int32_t mOutside = kWall;
};
