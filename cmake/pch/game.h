#pragma once
// The engine and game headers most game files include, precompiled once for every game library. Only
// saves parsing: each file still includes what it uses (the gcc build, without it, checks that).
// Declares nothing of its own; no thread contract.
#include "engine.h"

#include "qorv/audio/a_sound_fmod.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "game/SpyGame/Shell/QE_Settings.h"
