#pragma once
// The functions of an event script and the records that hold them: a plain function (FUNCT), a dialogue
// subject (SUBJ) and an item block (EXFUNC, keyed by a scene item's name), each with its run counter; and
// the ordered function tables (names compare ordinally, with regard to case). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cOperation;

namespace Qorv::aSerialize {
class aSerializeUnit;
}

// A chain of operations. The function owns the operations added to it; they link through their own
// successors, so the chain may branch through condition operations while the owned list stays flat.
class cFunction {
public:
    explicit cFunction(std::wstring name = {});
    virtual ~cFunction();
    cFunction(const cFunction&) = delete;
    cFunction& operator=(const cFunction&) = delete;

    // Links the operation after the previous one and takes it over; a null operation is logged.
    void AddOperation(std::unique_ptr<cOperation> op);
    // Links the end of the chain to op and makes op the last operation.
    virtual void SetNext(cOperation* op);
    // The last operation's successor (the continuation of a user-function call).
    void SetNextForLastOp(cOperation* next);
    void ClearOperations();

    // The operations the function owns, in the order they were added (a branch's own operations belong to
    // the branch's function).
    const std::vector<std::unique_ptr<cOperation>>& GetOperations() const { return mOperations; }
    // Where a run begins; null for an empty function.
    cOperation* GetFirstOperation() const;
    cOperation* GetLastOperation() const;
    bool HasOperations() const;
    // Used only in log messages.
    const std::wstring& GetName() const;
    void SetName(const std::wstring& name);

private:
    std::wstring mName;
    std::vector<std::unique_ptr<cOperation>> mOperations;
    cOperation* mFirst = nullptr;
    cOperation* mLast = nullptr;
    // The operation after which the next added one is linked.
    cOperation* mAppend = nullptr;
};

// A function with the number of its completed runs.
class FUNCT {
public:
    FUNCT();
    virtual ~FUNCT();
    FUNCT(const FUNCT&) = delete;
    FUNCT& operator=(const FUNCT&) = delete;

    // The run counter, as 4 raw bytes.
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    void SetCounter(std::int32_t counter);
    void CountRun() { SetCounter(mCounter + 1); }

    cFunction mFunction;
    std::int32_t mCounter = 0;
};

// A dialogue subject of an item block.
class SUBJ : public FUNCT {
public:
    SUBJ();
    ~SUBJ() override;

    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;

    std::uint8_t mEnabled = 0;
    std::uint8_t mReserved = 0;
    // The 1-based place in the offered list; 0 when not listed.
    std::int32_t mPosition = 0;
};

// A table of function records by name (ordinal, case-sensitive). To find or create, use the map's
// try_emplace (or operator[]).
template <class T>
using FunctionTable = std::map<std::wstring, T>;

// An item block: the inherited function is the item's click function.
class EXFUNC : public FUNCT {
public:
    EXFUNC();
    ~EXFUNC() override;

    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    // The bad-use function for the item used on this one, or null.
    virtual FUNCT* GetFunction(const std::wstring& usedItemName);

    FunctionTable<SUBJ> mSubjects;
    // Runs when the item is picked ("OnPickItem").
    FUNCT mPickFunction;
    // Keyed by the name of the item used on this one ("OnBadUse").
    FunctionTable<FUNCT> mBadUseFunctions;
};
