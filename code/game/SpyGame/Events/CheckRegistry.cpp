/*
 * Keeps a map from condition word to creator function. RegisterScriptClass inserts, refusing an
 * empty creator and keeping the first entry of a repeated word; Create looks the word up and calls
 * its creator, giving null for an unknown word.
 */
#include "game/SpyGame/Events/CheckRegistry.h"

bool RegisterScriptClass(const std::wstring& word, CheckRegistry::Creator creator)
{
    if (!creator) return false;
    return CheckRegistry::MutableRegistry().emplace(word, std::move(creator)).second;
}

std::unique_ptr<cEventsData::cBaseCheck> CheckRegistry::Create(const std::wstring& word, OperationContext& context)
{
    const Registry& registry = GetRegistry();
    const auto it = registry.find(word);
    return it == registry.end() ? nullptr : it->second(context);
}

bool CheckRegistry::IsRegistered(const std::wstring& word)
{
    return GetRegistry().count(word) != 0;
}

const CheckRegistry::Registry& CheckRegistry::GetRegistry()
{
    return MutableRegistry();
}

CheckRegistry::Registry& CheckRegistry::MutableRegistry()
{
    // Built on first use, so registrations made during static initialisation find it ready
    // whichever source file runs first.
    static Registry registry;
    return registry;
}
