#pragma once
// The registry of script condition words (34 words, compared without regard to case): each word's creator
// builds its condition object from the creation context. Filled during static initialisation by one
// registration per word, SPY_SCRIPT_CONDITION(IsVisible) beside the class (see ScriptWords.h), which
// checks the word against the list. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "game/SpyGame/Events/ScriptWordRegistry.h"

#include <string>

using CheckRegistry = ScriptWordRegistry<cEventsData::cBaseCheck>;

// Inserts the word and its creator when the word is absent; whether it was inserted.
inline bool RegisterScriptClass(const std::wstring& word, CheckRegistry::Creator creator)
{
    return CheckRegistry::Register(word, std::move(creator));
}

// Registers a condition class constructed from the context: T (OperationContext&).
template <class T>
bool RegisterScriptClass(const std::wstring& word)
{
    return CheckRegistry::RegisterType<T>(word);
}
