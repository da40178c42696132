#pragma once
// The data and run-time of one event script (a room's or the investigation's): standard event functions,
// user functions, item blocks, user parameters, and a first-in first-out queue of function runs stepped
// frame by frame with waits and dialogue messages. Also the bases of script operations and conditions.
// Main thread only; operations may start functions on their own or another script while it steps.
#include "game/SpyGame/Events/ConditionReadings.h"
#include "game/SpyGame/Events/Function.h"
#include "game/SpyGame/Events/Operation.h"
#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CInvestigation;
class cFunction;
class ScriptInvestigation;
class CPersonagesManager;
class CRoomsManager;
class CSpyItem;
class GameDialogSet;
class OperationContext;
class cGlobalEventsMan;

namespace Qorv {
class aResManager;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

// A user parameter: decimal integers held as texts.
struct UserParam {
    std::wstring mInitial;
    std::wstring mCurrent;
};
// Parameter name (compared with regard to case) to its values.
using UserParamTable = std::map<std::wstring, UserParam>;

class cEventsData {
public:
    class cBaseOp;
    class cBaseWaitOp;
    class cBaseCheck;

    // One entry of the run queue: a function run and the item block it runs for (null: none).
    struct RunFrame {
        FUNCT* mHolder = nullptr;
        EXFUNC* mItemBlock = nullptr;
        // The run its conditions' readings belong to (ConditionReadings.h): its own holder, or the run that queued
        // it when the step in which that run ended goes on into it (an item block run by "ExecItemClick").
        const void* mReadingsRun = nullptr;
        // The run executing when it was queued (null: none), and whether its first operation has executed.
        const void* mStartedBy = nullptr;
        bool mBegun = false;
    };

    // The standard event functions, created by Init in this order.
    static constexpr int kStandardFunctionCount = 23;
    static const wchar_t* const kStandardFunctionNames[kStandardFunctionCount];
    // A step that runs more operations than this without reaching a wait or a message is a runaway
    // script (a chain that starts itself again, a recursion without end): its runs are abandoned.
    static constexpr int kMaxOperationsPerStep = 10000;

    cEventsData();
    virtual ~cEventsData();
    cEventsData(const cEventsData&) = delete;
    cEventsData& operator=(const cEventsData&) = delete;

    // Stores the owners, name and path; finds or creates the 23 standard functions.
    void Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, const std::wstring& scriptName,
              const Qorv::aFileSystem::aPath& scriptPath, GameDialogSet* dialogSet);
    // Empties the script's functions, item blocks and parameters (the standard entries remain). The
    // counters and flags of the run state stay; runs in progress are dropped with the operations they
    // point into.
    void Clear();
    // Counters to 0, queue emptied, subjects disabled, parameters back to their initial values.
    virtual void ResetRunState();

    // Queues a run of a function (at an item block, or none).
    void StartFunction(FUNCT* holder, EXFUNC* itemBlock);
    // Starts the function without an item block; whether it will do something.
    bool RunFunction(FUNCT* holder);
    // One step: runs operations until a message, a wait still waiting or the end of the queue. The outputs
    // are optional. dt of 5.0 s or more passes every operation at once.
    bool Execute(float dt, bool holdMessages, bool* moreMessages, bool* functionEnded, int* kind,
                 std::wstring* speaker, std::wstring* textId);
    // Moves to the next operation, completing functions that end; sets *functionEnded (when given) when
    // a run completed.
    void Next(bool* functionEnded);
    // Evaluates the leading condition branches of a chain; the first other operation, or null.
    cOperation* LookAhead(cOperation* op);
    // The function whose run executes now (the front of the run queue), or null.
    const FUNCT* RunningFunction() const;

    bool IsIdle() const;
    // The Kind of the current operation; 1 when idle.
    int GetCurrentOpKind() const;
    bool IsCurrentFunction(const FUNCT* holder) const;
    cOperation* GetCurrentOperation() const { return mCurrentOp; }
    const std::deque<RunFrame>& GetRunQueue() const { return mRunQueue; }

    UserParam* FindUserParam(const std::wstring& name);
    // The speaker after the line's last "_"; false (and an empty speaker) when it has no "npc." string.
    bool SplitSpeaker(const std::wstring& line, std::wstring& speaker) const;
    bool IsSpeaker(const std::wstring& name) const;
    static std::wstring JoinTokens(const std::vector<std::wstring>& tokens);

    // Enables or disables a subject of an item block, keeping the subject positions packed.
    void SetSubjectEnabled(SUBJ* subject, const std::wstring& itemName, bool enable);
    // The scene item of that name in the room named like the script, or null.
    CSpyItem* GetRoomItem(const std::wstring& name) const;

    // The script's state in a save (counters, subjects, parameters, entered flag, locationComplete).
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    // Lookups (null when absent); the standard ones exist after Init.
    FUNCT* FindStandardFunction(const std::wstring& name);
    FUNCT* FindUserFunction(const std::wstring& name);
    EXFUNC* FindItemBlock(const std::wstring& name);
    EXFUNC* GetCurrentItemBlock() const;
    // Empty when there is no current item block.
    const std::wstring& GetCurrentItemBlockName() const;
    void SetCurrentItemBlock(EXFUNC* itemBlock) { mCurrentItemBlock = itemBlock; }
    FunctionTable<FUNCT>& GetStandardFunctions() { return mStandardFunctions; }
    FunctionTable<FUNCT>& GetUserFunctions() { return mUserFunctions; }
    FunctionTable<EXFUNC>& GetItemBlocks() { return mItemBlocks; }

    const std::wstring& GetScriptName() const;
    const std::wstring& GetInvestigationName() const { return mInvestigationName; }
    const Qorv::aFileSystem::aPath& GetScriptPath() const;
    const std::wstring& GetDialogPrefix() const;
    UserParamTable& GetUserParams();
    OperationContext* GetOperationContext() const;
    CRoomsManager* GetRoomsManager() const;
    CPersonagesManager* GetPersonagesManager() const;
    cGlobalEventsMan* GetGlobalEventsMan() const;
    GameDialogSet* GetDialogSet() const;
    Qorv::aResManager* GetResManager() const;

    // Set by an item click; the investigation offers the item's subjects only while it is set.
    bool GetClickFlag() const;
    void SetClickFlag(bool set);
    // Raised by GoBack (1) and GoMap (10); the investigation takes it.
    void AddGoBackCount(std::int32_t count);
    std::int32_t GetGoBackCount() const { return mGoBackCount; }
    std::int32_t TakeGoBackCount();
    // Set and read by scripts; saved with the script.
    std::int32_t& LocationComplete();
    // The standard function of this name starts when the script next becomes idle.
    void SetPendingEvent(const std::wstring& name);
    const std::wstring& GetPendingEvent() const { return mPendingEvent; }
    bool IsEntered() const;
    void SetEntered(bool entered) { mEntered = entered; }
    bool IsFirstPass() const;

protected:
    // Makes op current and lets it know (null: none).
    void SetCurrentOperation(cOperation* op);
    // The readings run of the front frame, settled when its first operation executes (null: no run).
    const void* BeginReadingsRun();
    // Abandons every queued run after a runaway step (logged with the operation it stopped at).
    void StopRunawayRuns(const cOperation* at, const std::wstring& reason);
    void TraceOperation(const cOperation& op) const;
    void SetBlockMode(std::int32_t mode) const;

    // Fields in the order of the script data; the loader fills most of them.
    OperationContext* mContext = nullptr;
    CRoomsManager* mRoomsManager = nullptr;
    CPersonagesManager* mPersonagesManager = nullptr;
    cGlobalEventsMan* mGlobalEventsMan = nullptr;
    GameDialogSet* mDialogSet = nullptr;
    Qorv::aResManager* mResManager = nullptr;
    std::wstring mScriptName;
    Qorv::aFileSystem::aPath mScriptPath;
    std::wstring mInvestigationName;
    std::wstring mDialogPrefix;
    FunctionTable<FUNCT> mStandardFunctions;
    FunctionTable<FUNCT> mUserFunctions;
    FunctionTable<EXFUNC> mItemBlocks;
    EXFUNC* mCurrentItemBlock = nullptr;
    FUNCT* mCurrentFunction = nullptr;
    cOperation* mCurrentOp = nullptr;
    std::deque<RunFrame> mRunQueue;
    // The readings runs of the frames completed in the step under way (Execute).
    std::vector<const void*> mEndedInStep;
    bool mClickFlag = false;
    UserParamTable mUserParams;
    std::int32_t mGoBackCount = 0;
    bool mFirstPass = false;
    std::int32_t mLocationComplete = 0;
    std::wstring mPendingEvent;
    bool mEntered = false;
};

// The base of every operation class of the script.
class cEventsData::cBaseOp : public cOperation {
public:
    enum Kind : int { KIND_CONDITION = 0, KIND_IMMEDIATE = 1, KIND_MESSAGE = 2, KIND_WAIT = 3 };

    // How the run-time treats the operation; every command that does not wait is immediate.
    virtual int Kind() const { return KIND_IMMEDIATE; }
    // The operation was built from usable arguments; the loader drops it otherwise.
    virtual bool IsValid() const { return true; }
    // The command word the operation was registered under; empty for the built-in classes.
    virtual std::wstring GetName() const { return {}; }
    // The function the operation starts in a script when it runs (an item's click block), for the readings of
    // the conditions a run can reach; none for most operations.
    virtual const cFunction* GetStartedFunction() const { return nullptr; }
};

// The base of the waiting operations: they work in Update, called at every step until it returns false.
class cEventsData::cBaseWaitOp : public cEventsData::cBaseOp {
public:
    void Execute() override {}
    int Kind() const override { return KIND_WAIT; }
    // Runs when the wait becomes the current operation, before its first Update of that run.
    virtual void Begin() {}
    // True while still waiting.
    virtual bool Update(float dt) = 0;
};

// The base of every condition object; arguments are resolved once, when it is created.
class cEventsData::cBaseCheck {
public:
    virtual bool IsValid() const = 0;
    // The condition word; empty for the base and the comparison.
    virtual std::wstring GetName() const { return {}; }
    virtual bool Check() = 0;
    // The value as Check gives it, taken without side effects (no draw, no selection, no log line) for a
    // reader comparing two readings; none when the condition has no stable value (a random draw).
    virtual std::optional<bool> Read() { return Check(); }
    // Appends the values the condition reads: its Read as 0 or 1 (none without a stable value).
    virtual void AppendReadings(ConditionReadings& readings)
    {
        const std::optional<bool> value = Read();
        readings.push_back(value ? ConditionReading(*value ? 1 : 0) : std::nullopt);
    }
    // Appends, for each reading AppendReadings gives, the script variable it reads (null: none a script writes).
    virtual void AppendVariables(std::vector<const void*>& variables) { variables.push_back(nullptr); }
    virtual ~cBaseCheck() = default;
};
