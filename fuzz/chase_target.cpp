// Fuzz entry point for the chase map's section of "room.ini" ([Map] with its size, rows and search
// directions, and the cell size of [General]). The map is loaded and searched: paths between the corners
// and the start cells, legs across links, the reach flood, link partners and the line of sight; every path
// must step to a neighbour each time and end on its target, every leg on its target or on its one link.
// Built into the puzzle tests (a bounded mutation run) and, with clang, into the libFuzzer target
// fuzz/chase_fuzz.cpp. Main thread.
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"
#include "game/SpyGame/Puzzles/LogicMap.h"
#include "qorv/filesystem/a_options_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void CheckPath(const CellPos& from, const CellPos& to, const CellPath& path)
{
    if (path.empty()) return;
    CellPos at = from;
    for (const CellPos& step : path) {
        if (std::abs(step.x - at.x) + std::abs(step.y - at.y) != 1) std::abort();
        at = step;
    }
    if (!(at == to)) std::abort();
}

// A leg across links steps to a neighbour each time and ends on the target or on the one link it steps onto.
void CheckLeg(const CLogicMap& map, const CellPos& from, const CellPos& to, const CellPath& leg)
{
    if (leg.empty()) return;
    CellPos at = from;
    for (const CellPos& step : leg) {
        if (std::abs(step.x - at.x) + std::abs(step.y - at.y) != 1) std::abort();
        if (map.IsLinkCell(step) && !(step == leg.back())) std::abort();
        at = step;
    }
    if (!(at == to) && !map.IsLinkCell(at)) std::abort();
}

} // namespace

int ChaseMapFuzzOne(const std::uint8_t* data, std::size_t size)
{
    Qorv::aFileSystem::aOptionsFile file;
    file.LoadFromBytes(data, size);
    Qorv::aVector2 origin;
    Qorv::aVector2 cell(40.0f, 40.0f);
    if (file.SetCurrentSection(L"General") && file.HasKey(L"Cell"))
        std::swscanf(file.GetValue(L"Cell").c_str(), L"%f %f", &cell.x, &cell.y);
    CLogicMap map;
    map.Load(file, &origin, &cell);
    const std::int32_t w = map.GetWidth();
    const std::int32_t h = map.GetHeight();
    std::vector<CellPos> cells = {{0, 0}, {w - 1, h - 1}, {w - 1, 0}, {0, h - 1}, {-1, 2}, {w, h}};
    for (const std::int32_t kind : {2, 3, 4}) {
        CellPos found;
        if (map.FindCellByValue(kind, found)) cells.push_back(found);
    }
    for (const CellPos& from : cells)
        for (const CellPos& to : cells) {
            CheckPath(from, to, map.CalcPath(from, to));
            CheckLeg(map, from, to, map.CalcPathAcrossLinks(from, to));
            // The sight line tests each of its pixels against each wall: only on maps of a screen's size.
            if (w * h <= 4096)
                CHuntTheShotgunMan::IsLineClear(map, from, to, {from.x * 40 + 20, from.y * 40 + 20},
                                            {to.x * 40 + 20, to.y * 40 + 20}, cell);
        }
    // The flood keeps a frontier per direction and step; a few directions keep it small.
    if (map.GetSearchDirs().size() <= 8) map.GetCellsInReach(cells.back(), 3);
    for (const CLogicMap::LinkGroup& group : map.GetLinkGroups())
        for (const CellPos& link : group.cells) {
            CellPos partner;
            if (map.PickLinkedCell(link, partner) && partner == link) std::abort();
        }
    map.GetCellAtPoint(100.0f, 100.0f, Qorv::aVector2());
    return 0;
}
