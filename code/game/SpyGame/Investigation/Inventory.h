#pragma once
// The inventory lives with the personage that owns it (Personages/Inventory.h); this name stays for the
// code above that includes it here.
#include "game/SpyGame/Personages/Inventory.h"
