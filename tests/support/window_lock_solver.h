#pragma once
// A player's way through a window lock, for tests: the fewest slides that put a fitting tile under every
// switch. Cells run row by row, perLine to a row; tile types 0 (empty) to 6 as the game's field has them.
#include <vector>

namespace QorvTest {

// Every switch that asks for a tile has one with its hooks under it.
bool WindowLockSorted(const std::vector<int>& tiles, const std::vector<int>& switches);
// The cell whose tile slides next on a shortest way; -1 when sorted, -2 when no slides sort it.
int NextWindowLockSlide(const std::vector<int>& tiles, const std::vector<int>& switches, int perLine);

} // namespace QorvTest
