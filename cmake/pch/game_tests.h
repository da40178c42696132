#pragma once
// The test headers (tests.h) and the game headers (game.h) together, precompiled once for every game
// test program. Declares nothing of its own; no thread contract.
#include "tests.h"
#include "game.h"

#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Shell/Profile.h"
#include "support/play/play_driver.h"
