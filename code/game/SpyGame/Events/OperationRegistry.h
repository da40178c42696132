#pragma once
// The registry of script command words (127 words, compared without regard to case): each word's creator
// builds its operation from the creation context; a command class registers itself at static
// initialisation, e.g. OperationRegistry::RegisterType<ShowItem> (L"ShowItem"). Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "game/SpyGame/Events/ScriptWordRegistry.h"

using OperationRegistry = ScriptWordRegistry<cEventsData::cBaseOp>;
