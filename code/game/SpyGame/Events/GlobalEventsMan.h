#pragma once
// The investigation-wide script functions: the global events ("Entry", "ClickOnMap", "End", "OnPickISpy",
// "OnPickQuest"), the functions keyed by inventory items, item pairs and tasks, and the two end flags.
// One per investigation, owned by it; its functions run inside the current room's script. Main thread only.
#include "game/SpyGame/Events/Function.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class cGlobalEventsMan {
public:
    using Tokens = std::vector<std::wstring>;

    // A table of functions keyed by name (ordinal, case-sensitive).
    class cBaseItemsList {
    public:
        cBaseItemsList();
        virtual ~cBaseItemsList();
        cBaseItemsList(const cBaseItemsList&) = delete;
        cBaseItemsList& operator=(const cBaseItemsList&) = delete;

        // Finds or creates the function named by token i; null when there is no token i.
        virtual FUNCT* GetFunctionAt(const Tokens& tokens, std::size_t i);
        // Finds or creates.
        virtual FUNCT* GetFunction(const std::wstring& name);
        virtual bool Has(const std::wstring& name) const;
        void Clear();
        void ResetCounters();

    private:
        FunctionTable<FUNCT> mFunctions;
    };

    // Functions keyed by an ordered pair of item names (first + ":" + second).
    class cUseItemOnInventoryItem : public cBaseItemsList {
    public:
        cUseItemOnInventoryItem();
        ~cUseItemOnInventoryItem() override;

        // Needs tokens i and i + 1; finds or creates the function of that pair.
        FUNCT* GetFunctionAt(const Tokens& tokens, std::size_t i) override;
        virtual FUNCT* GetPairFunction(const std::wstring& first, const std::wstring& second);
        virtual bool HasPair(const std::wstring& first, const std::wstring& second) const;
    };

    cGlobalEventsMan();
    ~cGlobalEventsMan();
    cGlobalEventsMan(const cGlobalEventsMan&) = delete;
    cGlobalEventsMan& operator=(const cGlobalEventsMan&) = delete;

    // The global function of that name, or null; never creates.
    FUNCT* FindGlobalFunction(const std::wstring& name);
    // The function an "Inv" header names, with i the index of the word after "Inv"; null when none.
    FUNCT* GetFunction(const Tokens& tokens, std::size_t i);
    // Deletes the operations of the global functions and removes the list functions.
    void Clear();
    // Every run counter and both flags to 0.
    void Reset();
    // The investigation end flag, then the game end flag, one byte each; reading refuses a byte other than 0
    // or 1 (code 4).
    void SerializeFlags(Qorv::aSerialize::aSerializeUnit& unit);

    // "TryGetItemFromInventory": keyed by inventory item name.
    cBaseItemsList& GetInventoryItemFunctions();
    // "ClickOnTask": keyed by task name.
    cBaseItemsList& GetTaskFunctions();
    // "UseItemOnInventoryItem": keyed by item pair.
    cUseItemOnInventoryItem& GetItemPairFunctions();

    // Set by the commands InvEnd and GameEnd; read by the investigation.
    bool IsInvEnd() const;
    void SetInvEnd(bool end);
    bool IsGameEnd() const;
    void SetGameEnd(bool end);

    // The five global functions, in their order of creation.
    static const wchar_t* const kGlobalFunctionNames[5];

private:
    cBaseItemsList mInventoryItemFunctions;
    cBaseItemsList mTaskFunctions;
    cUseItemOnInventoryItem mItemPairFunctions;
    std::uint8_t mInvEnd = 0;
    std::uint8_t mGameEnd = 0;
    FunctionTable<FUNCT> mGlobalFunctions;
    // List name to the list (not owned).
    std::map<std::wstring, cBaseItemsList*> mLists;
};
