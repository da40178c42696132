/*
 * Turns the words of a script header into a function entry: a global event name wins, otherwise a
 * list name passes the words after it to one of three keyed tables. The tables create entries on
 * demand, while the global entries are made once in the constructor and stay for the object's
 * life. Clearing and counter resets reach the tables through the same name map that lookups use.
 * Clear drops what the script loaded; Reset keeps the functions and only rewinds the run counters
 * and the two end flags.
 */
#include "game/SpyGame/Events/GlobalEventsMan.h"

#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

cGlobalEventsMan::cBaseItemsList::cBaseItemsList() = default;
cGlobalEventsMan::cBaseItemsList::~cBaseItemsList() = default;

FUNCT* cGlobalEventsMan::cBaseItemsList::GetFunctionAt(const Tokens& tokens, std::size_t i)
{
    return i < tokens.size() ? GetFunction(tokens[i]) : nullptr;
}

FUNCT* cGlobalEventsMan::cBaseItemsList::GetFunction(const std::wstring& name)
{
    // An existing entry is left as it is, so a second header with the same name gets the same
    // function with its operations and counter; the name is set only on creation.
    const auto [entry, created] = mFunctions.try_emplace(name);
    if (created) entry->second.mFunction.SetName(name);
    return &entry->second;
}

bool cGlobalEventsMan::cBaseItemsList::Has(const std::wstring& name) const { return mFunctions.count(name) != 0; }

void cGlobalEventsMan::cBaseItemsList::Clear() { mFunctions.clear(); }

void cGlobalEventsMan::cBaseItemsList::ResetCounters()
{
    for (auto& [name, function] : mFunctions)
        function.mCounter = 0;
}

cGlobalEventsMan::cUseItemOnInventoryItem::cUseItemOnInventoryItem() = default;
cGlobalEventsMan::cUseItemOnInventoryItem::~cUseItemOnInventoryItem() = default;

FUNCT* cGlobalEventsMan::cUseItemOnInventoryItem::GetFunctionAt(const Tokens& tokens, std::size_t i)
{
    // Both names must be present. For the words UseItemOnInventoryItem, Key, Door the call arrives
    // with i = 1, and 2 < 3 gives the pair "Key:Door"; without Door, 2 < 2 fails and nothing is
    // created.
    return i + 1 < tokens.size() ? GetPairFunction(tokens[i], tokens[i + 1]) : nullptr;
}

FUNCT* cGlobalEventsMan::cUseItemOnInventoryItem::GetPairFunction(const std::wstring& first, const std::wstring& second)
{
    // Order counts: "Key:Door" and "Door:Key" are two functions. Pairs live in the base table, so
    // the base Clear and ResetCounters cover them.
    return GetFunction(first + L":" + second);
}

bool cGlobalEventsMan::cUseItemOnInventoryItem::HasPair(const std::wstring& first, const std::wstring& second) const
{
    return Has(first + L":" + second);
}

const wchar_t* const cGlobalEventsMan::kGlobalFunctionNames[5] = {L"Entry", L"ClickOnMap", L"End", L"OnPickISpy",
                                                                   L"OnPickQuest"};

cGlobalEventsMan::cGlobalEventsMan()
{
    for (const wchar_t* name : kGlobalFunctionNames)
        mGlobalFunctions[name].mFunction.SetName(name);
    // These point at the object's own members, so a copied map would lead to the lists of another
    // object; copying is deleted.
    mLists[L"TryGetItemFromInventory"] = &mInventoryItemFunctions;
    mLists[L"UseItemOnInventoryItem"] = &mItemPairFunctions;
    mLists[L"ClickOnTask"] = &mTaskFunctions;
}

cGlobalEventsMan::~cGlobalEventsMan() = default;

FUNCT* cGlobalEventsMan::FindGlobalFunction(const std::wstring& name)
{
    const auto found = mGlobalFunctions.find(name);
    return found == mGlobalFunctions.end() ? nullptr : &found->second;
}

FUNCT* cGlobalEventsMan::GetFunction(const Tokens& tokens, std::size_t i)
{
    if (i >= tokens.size()) return nullptr;
    if (FUNCT* global = FindGlobalFunction(tokens[i])) return global;
    const auto list = mLists.find(tokens[i]);
    return list == mLists.end() ? nullptr : list->second->GetFunctionAt(tokens, i + 1);
}

void cGlobalEventsMan::Clear()
{
    // Global entries keep their names and counters and lose only their operations. List entries
    // are destroyed, so a FUNCT pointer taken from a list earlier must not be used after this.
    for (auto& [name, function] : mGlobalFunctions)
        function.mFunction.ClearOperations();
    for (auto& [name, list] : mLists)
        list->Clear();
}

void cGlobalEventsMan::Reset()
{
    for (auto& [name, function] : mGlobalFunctions)
        function.mCounter = 0;
    for (auto& [name, list] : mLists)
        list->ResetCounters();
    mInvEnd = 0;
    mGameEnd = 0;
}

void cGlobalEventsMan::SerializeFlags(Qorv::aSerialize::aSerializeUnit& unit)
{
    // One path serves saving and loading: the locals go in with the current values and come back
    // changed on a read. Swapping the two calls would swap the flags of existing saves.
    bool invEnd = mInvEnd != 0;
    bool gameEnd = mGameEnd != 0;
    Qorv::aSerialize::SerializeFlag(unit, invEnd);
    Qorv::aSerialize::SerializeFlag(unit, gameEnd);
    SetInvEnd(invEnd);
    SetGameEnd(gameEnd);
}

cGlobalEventsMan::cBaseItemsList& cGlobalEventsMan::GetInventoryItemFunctions() { return mInventoryItemFunctions; }
cGlobalEventsMan::cBaseItemsList& cGlobalEventsMan::GetTaskFunctions() { return mTaskFunctions; }
cGlobalEventsMan::cUseItemOnInventoryItem& cGlobalEventsMan::GetItemPairFunctions() { return mItemPairFunctions; }

bool cGlobalEventsMan::IsInvEnd() const { return mInvEnd != 0; }
void cGlobalEventsMan::SetInvEnd(bool end) { mInvEnd = end ? 1 : 0; }
bool cGlobalEventsMan::IsGameEnd() const { return mGameEnd != 0; }
void cGlobalEventsMan::SetGameEnd(bool end) { mGameEnd = end ? 1 : 0; }
