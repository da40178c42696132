/*
 * Builds and relinks the operation chains that a script run follows. Added operations go into an
 * owning list, while raw pointers mark where a run starts, where the next addition is linked and
 * which operation counts as last. Relinking the end can hand the last place to an operation this
 * function does not own. The record types add a run counter and a lookup by used item.
 */
#include "game/SpyGame/Events/Function.h"

#include "game/SpyGame/Events/Operation.h"
#include "qorv/log/a_log.h"

#include <algorithm>

cFunction::cFunction(std::wstring name) : mName(std::move(name)) {}
cFunction::~cFunction() = default;

void cFunction::AddOperation(std::unique_ptr<cOperation> op)
{
    if (!op) {
        Qorv::Log::LogError(L"cFunction::AddOperation - empty operation!");
        return;
    }
    cOperation* added = op.get();
    // Linking starts from mAppend, not mLast, because SetNext can move mLast to an operation
    // outside this list.
    if (mFirst) mAppend->SetNext(added);
    else mFirst = added;
    mAppend = added;
    mLast = added;
    mOperations.push_back(std::move(op));
}

// The walk follows the function's own operations only: a user-function call answers the called
// function's first operation, which belongs to another chain.
void cFunction::SetNext(cOperation* op)
{
    if (!mFirst) {
        Qorv::Log::LogError(L"cFunction::SetNext - empty operation!");
        return;
    }
    const auto owned = [this](const cOperation* candidate) {
        return std::any_of(mOperations.begin(), mOperations.end(),
                           [candidate](const auto& own) { return own.get() == candidate; });
    };
    cOperation* end = mFirst;
    // Bounded by the owned count, so a chain that loops back still ends the walk. With A, B, C
    // linked in order, two steps reach C and the third stops there.
    for (std::size_t steps = 0; steps < mOperations.size(); ++steps) {
        cOperation* next = end->GetNext();
        if (!next || !owned(next)) break;
        end = next;
    }
    end->SetNext(op);
    // A null op leaves no last operation, and SetNextForLastOp then only logs.
    mLast = op;
}

void cFunction::SetNextForLastOp(cOperation* next)
{
    if (!mLast) {
        Qorv::Log::LogError(L"cFunction::SetNextForLastOp - empty function! \"" + mName + L"\"");
        return;
    }
    mLast->SetNext(next);
}

void cFunction::ClearOperations()
{
    mOperations.clear();
    mFirst = nullptr;
    mLast = nullptr;
    mAppend = nullptr;
}

cOperation* cFunction::GetFirstOperation() const { return mFirst; }
cOperation* cFunction::GetLastOperation() const { return mLast; }
bool cFunction::HasOperations() const { return mFirst != nullptr; }
const std::wstring& cFunction::GetName() const { return mName; }
void cFunction::SetName(const std::wstring& name) { mName = name; }

FUNCT::FUNCT() = default;
FUNCT::~FUNCT() = default;

void FUNCT::SetCounter(std::int32_t counter)
{
    mCounter = counter;
}

SUBJ::SUBJ() = default;
SUBJ::~SUBJ() = default;

EXFUNC::EXFUNC() = default;
EXFUNC::~EXFUNC() = default;

FUNCT* EXFUNC::GetFunction(const std::wstring& usedItemName)
{
    const auto found = mBadUseFunctions.find(usedItemName);
    // Searching with find keeps an unknown item from adding an empty record, as operator[] would.
    return found == mBadUseFunctions.end() ? nullptr : &found->second;
}
