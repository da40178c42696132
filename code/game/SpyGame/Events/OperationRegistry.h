#pragma once
// The registry of script command words (127 words, compared without regard to case): each word's creator
// builds its operation from the creation context. A command class registers itself at static
// initialisation with one line beside it, SPY_SCRIPT_COMMAND(ShowItem) (see ScriptWords.h). Main thread
// only.
#include "game/SpyGame/Events/EventsData.h"
#include "game/SpyGame/Events/ScriptWordRegistry.h"

using OperationRegistry = ScriptWordRegistry<cEventsData::cBaseOp>;
