#pragma once
// The words of the event-script language: the 127 command words in registration order, each with its
// family (the file "<Family>Commands.cpp" that builds its class) and whether it waits, and the 34
// condition words. A word class joins a registry through one line beside the class:
//
//     class WaitTime : public cEventsData::cBaseWaitOp { ... };   // GetName answers L"WaitTime"
//     SPY_SCRIPT_COMMAND(WaitTime);
//
//     class IsVisible : public cEventsData::cBaseCheck { ... };
//     SPY_SCRIPT_CONDITION(IsVisible);
//
// The class is constructed from the loader's creation context (T (OperationContext&)) and bears the word
// as its name. Registration refuses (and logs) a word that is not in these lists; a word without a
// registered class makes the loader report its script lines. Registration runs during static
// initialisation; afterwards the tables are read on the main thread only.
#include "game/SpyGame/Events/CheckRegistry.h"
#include "game/SpyGame/Events/OperationRegistry.h"

#include <cstddef>
#include <string>
#include <vector>

enum class CommandFamily { Item, ItemAnimation, Inventory, Room, Task, Interface, Flow, Media, Parameter };

struct CommandWord {
    const wchar_t* word;
    bool waits; // kind 3; every other command is immediate (kind 1)
    CommandFamily family;
};

inline constexpr std::size_t kCommandWordCount = 127;
inline constexpr std::size_t kConditionWordCount = 34;
extern const CommandWord kCommandWords[kCommandWordCount];
extern const wchar_t* const kConditionWords[kConditionWordCount];

// The table entry of a command word (compared without regard to case), or null.
const CommandWord* FindCommandWord(const std::wstring& word);
bool IsConditionWord(const std::wstring& word);

// Records (and logs) that a word was not registered; false. Registration runs before any log sink is
// installed, so the refused words are also kept for the tests to read.
bool RefuseScriptWord(const wchar_t* registry, const wchar_t* word);
const std::vector<std::wstring>& GetRefusedScriptWords();

// Registers T under its command word; false for a word outside the list or one registered already.
template <class T>
bool RegisterScriptCommand(const wchar_t* word)
{
    if (!FindCommandWord(word)) return RefuseScriptWord(L"command", word);
    if (!OperationRegistry::RegisterType<T>(word)) return RefuseScriptWord(L"command", word);
    return true;
}

template <class T>
bool RegisterScriptCondition(const wchar_t* word)
{
    if (!IsConditionWord(word)) return RefuseScriptWord(L"condition", word);
    if (!RegisterScriptClass<T>(word)) return RefuseScriptWord(L"condition", word);
    return true;
}

#define SPY_SCRIPT_WORD_CONCAT2(a, b) a##b
#define SPY_SCRIPT_WORD_CONCAT(a, b) SPY_SCRIPT_WORD_CONCAT2(a, b)
#define SPY_SCRIPT_COMMAND(Class)                                                                          \
    [[maybe_unused]] static const bool SPY_SCRIPT_WORD_CONCAT(spyScriptCommand_, Class) =                  \
        RegisterScriptCommand<Class>(SPY_SCRIPT_WORD_CONCAT(L, #Class))
#define SPY_SCRIPT_CONDITION(Class)                                                                        \
    [[maybe_unused]] static const bool SPY_SCRIPT_WORD_CONCAT(spyScriptCondition_, Class) =                \
        RegisterScriptCondition<Class>(SPY_SCRIPT_WORD_CONCAT(L, #Class))
