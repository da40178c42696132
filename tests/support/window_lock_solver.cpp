/*
 * Searches the arrangements of a sliding-tile board breadth first, starting from the given tiles.
 * The sorted check answers at once for a finished board and is the goal test for each new
 * arrangement. Since only the first slide of a route is kept, a caller makes that slide and asks
 * again.
 */
#include "support/window_lock_solver.h"

#include <cstdlib>
#include <deque>
#include <map>

namespace QorvTest {

namespace {

// Switch types 1-3 take their own type or 3 (both hooks); 4-6 their own or 6; 0 asks for nothing.
bool Fits(int switchType, int tileType)
{
    if (switchType == 0) return true;
    // Switch 2 takes tile 2 or 3; switch 5 takes tile 5 or 6.
    const int both = switchType <= 3 ? 3 : 6;
    return tileType == switchType || tileType == both;
}

} // namespace

bool WindowLockSorted(const std::vector<int>& tiles, const std::vector<int>& switches)
{
    if (tiles.size() != switches.size()) return false;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!Fits(switches[i], tiles[i])) return false;
    return true;
}

int NextWindowLockSlide(const std::vector<int>& tiles, const std::vector<int>& switches, int perLine)
{
    if (WindowLockSorted(tiles, switches)) return -1;
    if (perLine < 1) return -2;
    // Breadth first; each arrangement remembers the first slide that led to it.
    std::map<std::vector<int>, int> firstSlide{{tiles, -1}};
    std::deque<std::vector<int>> queue{tiles};
    // The search also gives up, with -2, once 500000 arrangements are known.
    while (!queue.empty() && firstSlide.size() < 500000) {
        const std::vector<int> state = queue.front();
        queue.pop_front();
        int empty = 0;
        while (empty < static_cast<int>(state.size()) && state[empty] != 0)
            ++empty;
        for (int cell = 0; cell < static_cast<int>(state.size()); ++cell) {
            // With perLine 3, cells 2 and 3 differ by 1 but lie in different rows, so no slide
            // joins them.
            const bool beside = cell / perLine == empty / perLine && std::abs(cell - empty) == 1;
            const bool above = cell % perLine == empty % perLine && std::abs(cell - empty) == perLine;
            if (!beside && !above) continue;
            std::vector<int> next = state;
            std::swap(next[cell], next[empty]);
            if (firstSlide.count(next)) continue;
            // Only the start holds -1: its neighbours record their own cell, and later
            // arrangements inherit it.
            const int first = firstSlide[state] < 0 ? cell : firstSlide[state];
            firstSlide[next] = first;
            if (WindowLockSorted(next, switches)) return first;
            queue.push_back(next);
        }
    }
    return -2;
}

} // namespace QorvTest
