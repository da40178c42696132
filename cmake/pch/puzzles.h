#pragma once
// The game headers (game.h) and the puzzle rooms' frame, precompiled once for the puzzle rooms' library.
// Declares nothing of its own; no thread contract.
#include "game.h"

#include "qorv_base/math/a_interpolator.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
