/*
 * Keeps one table from command word to creator, filled by registrations and read when a script
 * line is turned into an operation.
 */
#include "game/SpyGame/Events/OperationRegistry.h"

// An empty creator or a word already taken gives false and changes nothing, so the first
// registration wins.
bool OperationRegistry::Register(const std::wstring& word, Creator creator)
{
    if (!creator) return false;
    return MutableRegistry().emplace(word, std::move(creator)).second;
}

std::unique_ptr<cEventsData::cBaseOp> OperationRegistry::Create(const std::wstring& word, OperationContext& context)
{
    const Registry& registry = GetRegistry();
    const auto it = registry.find(word);
    return it == registry.end() ? nullptr : it->second(context);
}

bool OperationRegistry::IsRegistered(const std::wstring& word)
{
    return GetRegistry().count(word) != 0;
}

const OperationRegistry::Registry& OperationRegistry::GetRegistry()
{
    return MutableRegistry();
}

OperationRegistry::Registry& OperationRegistry::MutableRegistry()
{
    // Built on first use, so registrations made during static initialisation find it ready in
    // whatever order they run.
    static Registry registry;
    return registry;
}
