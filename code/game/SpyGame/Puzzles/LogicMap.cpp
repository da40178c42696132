/*
 * Turns the text rows of a room's options into a grid of cell values, link groups and search
 * offsets, and answers path, reach and cursor queries from them. Load has to run first; before it,
 * or after a refused size, every cell reads as wall. The searches read the grid live, so a value
 * written through GetCell or GetRows counts in the next one. Origin and cell size stay the
 * caller's objects and are read at each cursor lookup, so they must outlive their use here.
 */
#include "game/SpyGame/Puzzles/LogicMap.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_random.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <string>

namespace {

// Larger than any distance the wave writes, so the walk back in CalcPath passes over unreached
// cells with its ordinary comparison.
constexpr std::uint16_t kUnreached = 0xFFFF;

// A character without a value of its own counts as free, which makes link cells walkable.
std::int32_t CellValueOf(wchar_t c)
{
    switch (c) {
    case L'1': return CLogicMap::kWall;
    case L'T': return 2;
    case L'L': return 3;
    case L'S': return 4;
    default: return CLogicMap::kFree;
    }
}

// Has to list the characters CellValueOf knows, and 0. Anything else, even a space or a small
// letter, is a link code: two cells marked A form one group.
bool IsLinkCharacter(wchar_t c)
{
    return c != L'0' && c != L'1' && c != L'T' && c != L'L' && c != L'S';
}

// Empty tokens are skipped, so "1, 0,-1 0" gives 1, 0, -1, 0. A token that does not start with a
// number gives 0.
std::vector<std::int32_t> SplitIntegers(const std::wstring& text)
{
    std::vector<std::int32_t> values;
    std::wstring token;
    auto flush = [&] {
        if (!token.empty()) values.push_back(static_cast<std::int32_t>(std::wcstol(token.c_str(), nullptr, 10)));
        token.clear();
    };
    for (const wchar_t c : text) {
        if (c == L',' || c == L' ')
            flush();
        else
            token += c;
    }
    flush();
    return values;
}

} // namespace

std::int32_t TruncateToCell(float value)
{
    return Qorv::Math::SaturatingCast<std::int32_t>(value);
}

void CLogicMap::Load(Qorv::aFileSystem::aOptionsFile& file, Qorv::aVector2* origin, Qorv::aVector2* cellSize)
{
    mOrigin = origin;
    mCellSize = cellSize;
    // The earlier map is cleared before the first return, so a missing section or a refused size
    // leaves no old cells behind.
    mSearchDirs.clear();
    mLinkGroups.clear();
    mRows.clear();
    mWidth = 0;
    mHeight = 0;
    if (!file.SetCurrentSection(L"Map")) return;
    long width = 0;
    long height = 0;
    // Both numbers must parse: "20 15" is 20 wide and 15 high, while "20" alone counts as 0 by 0
    // and leaves the map empty.
    if (file.HasKey(L"Size") && std::swscanf(file.GetValue(L"Size").c_str(), L"%li %li", &width, &height) != 2) {
        width = 0;
        height = 0;
    }
    if (width == 0 || height == 0) return;
    // A negative size makes no grid to hold the rows, a huge one a grid no room shows: the map stays empty.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        Qorv::Log::LogError(L"CLogicMap::Load(). Wrong map size " + std::to_wstring(width) + L" " +
                            std::to_wstring(height));
        return;
    }
    mWidth = static_cast<std::int32_t>(width);
    mHeight = static_cast<std::int32_t>(height);
    // Starts as solid wall, so a row that ReadRow turns down stays impassable.
    mRows.assign(static_cast<std::size_t>(mHeight), std::vector<std::int32_t>(static_cast<std::size_t>(mWidth), kWall));
    for (std::int32_t row = 0; row < mHeight; ++row)
        ReadRow(file, row);
    ReadSearchDirs(file);
}

void CLogicMap::ReadRow(Qorv::aFileSystem::aOptionsFile& file, std::int32_t row)
{
    wchar_t key[32];
    // Row numbers take at least two digits: row 3 is Map03, row 12 is Map12 and row 100 is Map100.
    std::swprintf(key, 32, L"Map%.2d", row);
    const std::wstring text = file.GetValue(key);
    // A row of the wrong length is left out whole, and its link cells are not registered either.
    if (static_cast<std::int32_t>(text.size()) != mWidth) return;
    std::vector<std::int32_t>& cells = mRows[static_cast<std::size_t>(row)];
    for (std::int32_t column = 0; column < mWidth; ++column) {
        const wchar_t c = text[static_cast<std::size_t>(column)];
        cells[static_cast<std::size_t>(column)] = CellValueOf(c);
        if (IsLinkCharacter(c)) AddLink(static_cast<std::int32_t>(c), {column, row});
    }
}

void CLogicMap::AddLink(std::int32_t code, const CellPos& cell)
{
    // Groups keep the order in which their codes first appear, row by row from the top. A new
    // group has a single cell until the same code turns up again.
    auto group = std::find_if(mLinkGroups.begin(), mLinkGroups.end(), [&](const LinkGroup& g) { return g.code == code; });
    if (group == mLinkGroups.end()) group = mLinkGroups.insert(mLinkGroups.end(), LinkGroup{code, {}});
    group->cells.push_back(cell);
}

void CLogicMap::ReadSearchDirs(Qorv::aFileSystem::aOptionsFile& file)
{
    const std::vector<std::int32_t> values = SplitIntegers(file.GetValue(L"SearchDir"));
    // Offsets are x, y pairs: "1 0 0 1" means one cell right and one cell down. An odd count drops
    // the whole list, and GetCellsInReach then finds the start alone.
    if (values.size() % 2 != 0) return;
    for (std::size_t i = 0; i < values.size(); i += 2)
        mSearchDirs.push_back({values[i], values[i + 1]});
}

// Measured on the stored rows, while the path searches index by mWidth. Callers who change the
// grid through GetRows must keep mHeight rows of mWidth cells.
std::int32_t CLogicMap::RowLength() const
{
    return mRows.empty() ? 0 : static_cast<std::int32_t>(mRows.front().size());
}

bool CLogicMap::IsInside(const CellPos& cell) const
{
    return cell.x >= 0 && cell.y >= 0 && cell.y < mHeight && cell.x < RowLength();
}

// The reference points into the grid, so writing through it changes what the searches see. Do not
// hold it across a Load, which replaces the rows.
std::int32_t& CLogicMap::GetCell(std::int32_t x, std::int32_t y)
{
    if (!IsInside({x, y})) {
        // Whatever was written through the shared cell, the outside stays wall.
        mOutside = kWall;
        return mOutside;
    }
    return mRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

std::int32_t CLogicMap::GetCellValue(const CellPos& cell) const
{
    return IsInside(cell) ? mRows[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] : kWall;
}

// Scans row by row from the top left and gives the first match; out is left alone when there is
// none.
bool CLogicMap::FindCellByValue(std::int32_t value, CellPos& out) const
{
    for (std::int32_t y = 0; y < mHeight; ++y)
        for (std::int32_t x = 0; x < RowLength(); ++x)
            if (mRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == value) {
                out = {x, y};
                return true;
            }
    return false;
}

CellPath CLogicMap::CalcPath(const CellPos& from, const CellPos& to) const
{
    // The value of the start is not tested, so a path may begin on a wall. A target on a wall is
    // never marked, and the search runs dry with an empty path.
    if (from == to || !IsInside(from) || !IsInside(to)) return {};
    const auto width = static_cast<std::size_t>(mWidth);
    std::vector<std::uint16_t> distance(width * static_cast<std::size_t>(mHeight), kUnreached);
    auto at = [&](const CellPos& c) -> std::uint16_t& {
        return distance[static_cast<std::size_t>(c.y) * width + static_cast<std::size_t>(c.x)];
    };
    // Neighbours in the fixed order left, right, up, down, within the grid.
    auto neighbours = [&](const CellPos& c) {
        std::vector<CellPos> out;
        if (c.x > 0) out.push_back({c.x - 1, c.y});
        if (c.x + 1 < mWidth) out.push_back({c.x + 1, c.y});
        if (c.y > 0) out.push_back({c.x, c.y - 1});
        if (c.y + 1 < mHeight) out.push_back({c.x, c.y + 1});
        return out;
    };
    at(from) = 0;
    std::int32_t wave = 1;
    std::deque<CellPos> frontier{from};
    bool found = false;
    while (!found) {
        // A target is noticed one wave after it was marked: one 998 steps away is taken up at wave
        // 999, while one 999 steps away would need wave 1000 and is given up.
        if (wave >= kMaxWave || frontier.empty()) return {};
        std::deque<CellPos> next;
        for (const CellPos& cell : frontier) {
            if (cell == to) {
                found = true;
                break;
            }
            for (const CellPos& n : neighbours(cell)) {
                if (at(n) != kUnreached || GetCellValue(n) == kWall) continue;
                at(n) = static_cast<std::uint16_t>(wave);
                next.push_back(n);
            }
        }
        ++wave;
        frontier.swap(next);
    }
    CellPath path;
    CellPos current = to;
    // By now wave exceeds every distance written. With a target two cells to the right in an open
    // row, the distances are 0, 1 and 2 and wave ends at 4; the walk back goes from 2 to 1 to 0,
    // and bound falls along with it.
    auto bound = static_cast<std::uint32_t>(wave);
    while (!(current == from)) {
        path.push_front(current);
        const CellPos* candidate = nullptr;
        // Kept in a local because candidate points into it. On equal distances the earlier
        // neighbour wins, as the comparison is strict.
        const std::vector<CellPos> around = neighbours(current);
        for (const CellPos& n : around)
            if (at(n) < bound) {
                candidate = &n;
                bound = at(n);
            }
        if (!candidate) {
            Qorv::Log::LogError(L"CLogicMap::CalcPath - Error find path.");
            return {};
        }
        current = *candidate;
    }
    return path;
}

bool CLogicMap::IsLinkCell(const CellPos& cell) const
{
    // A code used by a single cell is no link, since there is nowhere to go.
    for (const LinkGroup& group : mLinkGroups)
        if (std::find(group.cells.begin(), group.cells.end(), cell) != group.cells.end()) return group.cells.size() > 1;
    return false;
}

// A breadth-first search over two nodes a cell: standing on it (the start, a cell walked onto that sends
// nobody, the cell a link puts the walker down on) and stepping onto it (a link cell, whose next nodes are
// the other cells of its group). A group's cells are put in the queue once, when the first of its cells is
// stepped onto; only the cell that was left out then can follow a later one.
CellPath CLogicMap::CalcPathAcrossLinks(const CellPos& from, const CellPos& to) const
{
    if (from == to || !IsInside(from) || !IsInside(to)) return {};
    const auto width = static_cast<std::size_t>(mWidth);
    const std::size_t cells = width * static_cast<std::size_t>(mHeight);
    auto index = [&](const CellPos& c) { return static_cast<std::size_t>(c.y) * width + static_cast<std::size_t>(c.x); };
    // Node numbers below cells mean standing, those from cells up mean stepping on. In a grid 10
    // wide and 8 high, cell (3, 2) is node 23 when stood on and 103 when stepped onto; 103 % 80
    // leads back to 23.
    auto cellOf = [&](std::size_t node) {
        const std::size_t i = node % cells;
        return CellPos{static_cast<std::int32_t>(i % width), static_cast<std::int32_t>(i / width)};
    };
    std::vector<const LinkGroup*> groups;
    std::vector<std::int32_t> groupOf(cells, -1);
    for (const LinkGroup& group : mLinkGroups) {
        // Groups of one cell are passed over, so their cells keep -1 and are walked like free
        // ones.
        if (group.cells.size() < 2) continue;
        for (const CellPos& c : group.cells)
            if (IsInside(c) && groupOf[index(c)] < 0) groupOf[index(c)] = static_cast<std::int32_t>(groups.size());
        groups.push_back(&group);
    }
    constexpr std::int64_t kUnseen = -1;
    std::vector<std::int64_t> cameFrom(2 * cells, kUnseen);
    std::vector<CellPos> firstStepped(groups.size(), CellPos{});
    std::deque<std::size_t> queue;
    // The first arrival at a node stays, which in a breadth-first search is a shortest one. A jump
    // through a link is a queue step of its own and so counts like a walked step.
    auto reach = [&](std::size_t node, std::size_t previous) {
        if (cameFrom[node] != kUnseen) return;
        cameFrom[node] = static_cast<std::int64_t>(previous);
        queue.push_back(node);
    };
    const std::size_t start = index(from);
    // The start is its own predecessor, which marks it as seen. It is a standing node, so a start
    // on a link cell does not send the walker.
    cameFrom[start] = static_cast<std::int64_t>(start);
    queue.push_back(start);
    std::size_t goal = 2 * cells;
    while (!queue.empty()) {
        const std::size_t node = queue.front();
        queue.pop_front();
        const CellPos cell = cellOf(node);
        // Either kind of node counts as arrival, so a target that is itself a link cell is reached
        // by stepping onto it.
        if (cell == to) {
            goal = node;
            break;
        }
        if (node < cells) {
            // Left, right, up, down, as the plain search.
            const CellPos around[] = {{cell.x - 1, cell.y}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}, {cell.x, cell.y + 1}};
            for (const CellPos& n : around) {
                // Must come before index(n): cells outside the grid read as wall and are dropped
                // here, and their index would be meaningless.
                if (GetCellValue(n) == kWall) continue;
                reach(groupOf[index(n)] < 0 ? index(n) : cells + index(n), node);
            }
            continue;
        }
        const auto group = static_cast<std::size_t>(groupOf[index(cell)]);
        // The default cell (-1, -1) marks a group not stepped onto yet. In a group of A, B and C,
        // stepping on A queues B and C; a later step onto B adds just A, the one left out.
        if (firstStepped[group] == CellPos{}) {
            firstStepped[group] = cell;
            for (const CellPos& partner : groups[group]->cells)
                if (!(partner == cell) && IsInside(partner)) reach(index(partner), node);
        } else {
            reach(index(firstStepped[group]), node);
        }
    }
    if (goal == 2 * cells) return {};
    std::vector<std::size_t> nodes;
    for (std::size_t node = goal; node != start; node = static_cast<std::size_t>(cameFrom[node]))
        nodes.push_back(node);
    CellPath leg;
    // The nodes were gathered from the goal back, so they are read in reverse, without the start.
    // The leg is cut after the first stepping node.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        leg.push_back(cellOf(*node));
        if (*node >= cells) break; // a link sends the walker on from here
    }
    return leg;
}

CellPath CLogicMap::GetCellsInReach(const CellPos& start, std::int32_t steps) const
{
    // The start is listed without a check of its value, and a step count of 0 or less returns it
    // alone.
    CellPath result{start};
    std::vector<CellPos> frontier{start};
    for (std::int32_t step = 0; step < steps; ++step) {
        std::vector<CellPos> next;
        for (const CellPos& cell : frontier)
            for (const CellPos& dir : mSearchDirs) {
                // Offsets that leave the grid land on the outside wall (also those beyond the integers).
                const std::int64_t x = std::int64_t{cell.x} + dir.x;
                const std::int64_t y = std::int64_t{cell.y} + dir.y;
                if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) continue;
                const CellPos n{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
                // Just the landing cell is tested, so an offset such as (2, 0) passes over a wall
                // in between.
                if (GetCellValue(n) == kWall) continue;
                next.push_back(n);
                // Keeps the result free of repeats, in the order of discovery. The frontier may
                // hold the same cell several times.
                if (std::find(result.begin(), result.end(), n) == result.end()) result.push_back(n);
            }
        frontier.swap(next);
    }
    return result;
}

bool CLogicMap::PickLinkedCell(const CellPos& cell, CellPos& out) const
{
    const auto group = std::find_if(mLinkGroups.begin(), mLinkGroups.end(), [&](const LinkGroup& g) {
        return std::find(g.cells.begin(), g.cells.end(), cell) != g.cells.end();
    });
    if (group == mLinkGroups.end()) return false;
    std::vector<CellPos> others;
    for (const CellPos& c : group->cells)
        if (!(c == cell)) others.push_back(c);
    // A group of one cell has nowhere to send the walker.
    if (others.empty()) return false;
    // The remainder picks the entry: with two others, a random 7 gives 7 % 2 = 1, the second. The
    // return above also keeps the divisor from being 0.
    out = others[static_cast<std::size_t>(Qorv::Rand()) % others.size()];
    return true;
}

CellPos CLogicMap::GetCellUnderCursor(const Qorv::aVector2& offset) const
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    // Without an application or input server the answer is the same (-1, -1) as for a point off
    // the grid.
    if (!input) return {};
    std::int32_t x = 0;
    std::int32_t y = 0;
    input->GetMousePos(x, y);
    return GetCellAtPoint(static_cast<float>(x), static_cast<float>(y), offset);
}

CellPos CLogicMap::GetCellAtPoint(float x, float y, const Qorv::aVector2& offset) const
{
    const Qorv::aVector2 origin = mOrigin ? *mOrigin : Qorv::aVector2();
    const Qorv::aVector2 size = mCellSize ? *mCellSize : Qorv::aVector2();
    const float a = x - (origin.x + offset.x);
    const float b = y - (origin.y + offset.y);
    // Negative distances are refused before the division, because truncation toward zero would
    // turn -0.5 into cell 0.
    if (a < 0.0f || b < 0.0f) return {};
    // The far edges are outside: ten cells of 32 end before 320. The negated form also refuses NaN
    // and a cell size of 0, so the division below never has a zero divisor.
    if (!(b < size.y * static_cast<float>(mHeight)) || !(a < size.x * static_cast<float>(RowLength()))) return {};
    // With the origin at (100, 50), no offset and cells of 32, the point (170, 90) is 70 and 40
    // in, which gives cell (2, 1).
    return {TruncateToCell(a / size.x), TruncateToCell(b / size.y)};
}
