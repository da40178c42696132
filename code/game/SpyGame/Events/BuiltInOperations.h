#pragma once
// The operations the script loader builds from line forms rather than command words: the call of a user
// function, the if/else branch, the dialogue message line, and the assignments of locationComplete and
// of user parameters ("SetUserParam" is also a command word). Main thread only.
#include "game/SpyGame/Events/ConditionReadings.h"
#include "game/SpyGame/Events/EventsData.h"

#include <cstdint>
#include <memory>
#include <string>

class CCheckAbstract;

// A line naming a "void" function of the script. The call splices the called chain into the running one:
// it links the called function's last operation to its own continuation and goes on with the called
// function's first operation. One function has one continuation at a time, relinked by every call; an
// empty called function ends the caller's run.
class cUserFuncOp : public cEventsData::cBaseOp {
public:
    explicit cUserFuncOp(cFunction* called) : mCalled(called) {}

    // Links the called function's end to the continuation (an empty function logs the failed link).
    void Execute() override;
    // The called function's first operation.
    cOperation* GetNext() const override;
    // Stores the continuation (the operation after the call).
    void SetNext(cOperation* op) override { mContinuation = op; }
    cOperation* GetContinuation() const { return mContinuation; }
    const cFunction* GetCalled() const { return mCalled; }
    bool IsValid() const override { return mCalled != nullptr; }

private:
    cFunction* mCalled;
    cOperation* mContinuation = nullptr;
};

// "if" with its then-branch and optional "else" branch; after either branch the run goes on with the
// operation that follows the if.
class cIfOperation : public cEventsData::cBaseOp {
public:
    cIfOperation(std::unique_ptr<CCheckAbstract> condition, std::unique_ptr<cFunction> thenFunction);
    ~cIfOperation() override;

    // Evaluates the condition, keeps what it read (stamped) and chooses the next operation.
    void Execute() override;
    cOperation* GetNext() const override { return mChosen; }
    // The operation after the if: both branch ends are linked to it.
    void SetNext(cOperation* op) override;
    int Kind() const override { return KIND_CONDITION; }
    bool IsValid() const override { return mThen && mCondition; }

    // Makes the function the else-branch (linked to the operation after the if when that is known).
    cFunction& AttachElse(std::unique_ptr<cFunction> elseFunction);
    cFunction& GetThen() { return *mThen; }
    cFunction* GetElse() { return mElse.get(); }
    const cFunction& GetThen() const { return *mThen; }
    const cFunction* GetElse() const { return mElse.get(); }
    CCheckAbstract* GetCondition() const { return mCondition.get(); }
    // The readings of the condition taken at its evaluations under the current stamp; see ConditionReadings.h.
    const TakenReadings& GetTaken() const { return mTaken; }

private:
    std::unique_ptr<cFunction> mThen;
    std::unique_ptr<cFunction> mElse;
    std::unique_ptr<CCheckAbstract> mCondition;
    cOperation* mChosen = nullptr;
    cOperation* mAfter = nullptr;
    TakenReadings mTaken;
};

// A dialogue line for the conversation window.
class cMessageOp : public cEventsData::cBaseOp {
public:
    cMessageOp(std::wstring speaker, std::wstring textId) : mSpeaker(std::move(speaker)), mTextId(std::move(textId)) {}

    void Execute() override {}
    int Kind() const override { return KIND_MESSAGE; }
    void GetMessage(std::wstring& speaker, std::wstring& textId) const;

private:
    std::wstring mSpeaker;
    std::wstring mTextId;
};

// "locationComplete = value" of a script.
class SetParam : public cEventsData::cBaseOp {
public:
    SetParam(std::int32_t& target, std::int32_t value) : mTarget(target), mValue(value) {}

    void Execute() override;

private:
    std::int32_t& mTarget;
    std::int32_t mValue;
};

// Sets a user parameter's current value: arguments name and value, the name looked up in the
// context's parameter table.
class SetUserParam : public cEventsData::cBaseOp {
public:
    explicit SetUserParam(OperationContext& context);

    void Execute() override;
    bool IsValid() const override { return mTarget && !mValue.empty(); }
    std::wstring GetName() const override { return L"SetUserParam"; }

private:
    UserParam* mTarget = nullptr;
    std::wstring mValue;
};

// Adds to a user parameter's current value: arguments name ("Room.name" reaches another room's script,
// an empty room part the owner room's) and delta.
class ModifyUserParam : public cEventsData::cBaseOp {
public:
    explicit ModifyUserParam(OperationContext& context);

    // Reads the value (kept as a reading, see ConditionReadings.h), then writes the sum.
    void Execute() override;
    bool IsValid() const override { return mTarget && !mDelta.empty(); }
    std::wstring GetName() const override { return L"ModifyUserParam"; }
    // The target's value now (none without a target).
    ConditionReading ReadTarget() const;
    const UserParam* GetTarget() const { return mTarget; }
    const TakenReadings& GetTaken() const { return mTaken; }

private:
    UserParam* mTarget = nullptr;
    std::wstring mDelta;
    TakenReadings mTaken;
};
