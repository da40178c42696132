/*
 * Tells whether values that a run's conditions read have changed since. A reader opens a stamp;
 * while a run executes, ReadingsRunner names it, NoteWritten records its writes and
 * TakenReadings::Take stores what its operations read. TakenReadingsMoved later walks the same
 * function, reads everything afresh and compares it with the stored values, leaving out those the
 * run had written itself. The current stamp, the current run and the table of writes are shared
 * globals, so the stamp must be opened before the evaluations it is to cover.
 */
#include "game/SpyGame/Events/ConditionReadings.h"

#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/Function.h"

#include <algorithm>
#include <set>
#include <type_traits>
#include <unordered_map>

namespace {

// Stamps start at 1: an "if" never evaluated carries 0.
ReadingsStamp gStamp = 1;
// The variables written under the current stamp, with the run that wrote each last.
struct Written {
    // 0 is below every stamp in use, so a default entry never counts as written now.
    ReadingsStamp stamp = 0;
    const void* run = nullptr;
};
// Holds one writer per variable: when a second run writes it, the first no longer owns it.
std::unordered_map<const void*, Written> gWritten;
// The run executing now (see ReadingsRunner).
const void* gRun = nullptr;

// Calls visit on every "if" and every "++"/"--" of the function's chain, its branches, the functions it calls
// and the item blocks it starts, each function once.
template <class Visit>
void VisitConditions(const cFunction& function, std::set<const cFunction*>& visited, Visit& visit)
{
    // Also ends the recursion when functions call each other in a circle.
    if (!visited.insert(&function).second) return;
    for (const auto& op : function.GetOperations()) {
        if (const auto* raise = dynamic_cast<const ModifyUserParam*>(op.get())) {
            visit(*raise);
        } else if (const auto* branch = dynamic_cast<const cIfOperation*>(op.get())) {
            // The condition comes before its branches, giving a fixed order of readings, so two
            // results of ReadConditions can be compared by position.
            visit(*branch);
            VisitConditions(branch->GetThen(), visited, visit);
            if (const cFunction* otherwise = branch->GetElse()) VisitConditions(*otherwise, visited, visit);
        } else if (const auto* call = dynamic_cast<const cUserFuncOp*>(op.get())) {
            if (const cFunction* called = call->GetCalled()) VisitConditions(*called, visited, visit);
        } else if (const auto* command = dynamic_cast<const cEventsData::cBaseOp*>(op.get())) {
            if (const cFunction* started = command->GetStartedFunction()) VisitConditions(*started, visited, visit);
        }
    }
}

} // namespace

ConditionReadings ReadConditions(const cFunction& function)
{
    ConditionReadings readings;
    std::set<const cFunction*> visited;
    auto append = [&readings](const auto& op) {
        // The visitor is compiled for both operation types; the constexpr test removes this code
        // for "++"/"--", which have no GetCondition.
        if constexpr (std::is_same_v<std::decay_t<decltype(op)>, cIfOperation>)
            if (CCheckAbstract* condition = op.GetCondition()) condition->AppendReadings(readings);
    };
    VisitConditions(function, visited, append);
    return readings;
}

ReadingsStamp OpenReadingsStamp()
{
    // Entries of older stamps could not match again, as IsOwnUnderCurrentStamp compares stamps;
    // clearing keeps the table small.
    gWritten.clear();
    return ++gStamp;
}

ReadingsStamp CurrentReadingsStamp() { return gStamp; }

bool TakenReadingsMoved(const cFunction& function, const void* run, ReadingsStamp since)
{
    // A "++" counts only for a variable a condition reads: a counter nothing tests changes nothing a run does.
    std::vector<const void*> tested;
    std::set<const cFunction*> visited;
    auto collect = [&tested](const auto& op) {
        if constexpr (std::is_same_v<std::decay_t<decltype(op)>, cIfOperation>)
            if (CCheckAbstract* condition = op.GetCondition()) condition->AppendVariables(tested);
    };
    // A separate first pass is needed because a "++" may come before the "if" that tests its
    // variable.
    VisitConditions(function, visited, collect);
    const std::set<const void*> testedSet(tested.begin(), tested.end());

    bool moved = false;
    ConditionReadings now;
    // The first pass marked every function it reached; without this the second would visit
    // nothing.
    visited.clear();
    auto compare = [&](const auto& op) {
        // The walk itself cannot be stopped, so once a difference is found the remaining visits
        // return at once.
        if (moved) return;
        now.clear();
        if constexpr (std::is_same_v<std::decay_t<decltype(op)>, cIfOperation>) {
            CCheckAbstract* condition = op.GetCondition();
            if (!condition) return;
            condition->AppendReadings(now);
        } else {
            if (!testedSet.count(op.GetTarget())) return;
            now.push_back(op.ReadTarget());
        }
        moved = op.GetTaken().MovedSince(run, since, now);
    };
    VisitConditions(function, visited, compare);
    return moved;
}

// Remembers the run outside it, so a run started within another hands back control to the right
// one.
ReadingsRunner::ReadingsRunner(const void* run) : mOuter(gRun) { gRun = run; }

ReadingsRunner::~ReadingsRunner() { gRun = mOuter; }

const void* CurrentReadingsRun() { return gRun; }

void NoteWritten(const void* variable)
{
    if (variable) gWritten[variable] = {gStamp, gRun};
}

bool IsOwnUnderCurrentStamp(const void* variable)
{
    // Without a current run nothing is owned, even a variable written while no run was set.
    if (!variable || !gRun) return false;
    const auto found = gWritten.find(variable);
    return found != gWritten.end() && found->second.stamp == gStamp && found->second.run == gRun;
}

void TakenReadings::Take(ConditionReadings readings, const std::vector<const void*>& variables)
{
    // Removing older stamps first means that an entry found below was taken under the current one.
    std::erase_if(mTaken, [](const Taken& taken) { return taken.stamp != gStamp; });
    auto entry = std::find_if(mTaken.begin(), mTaken.end(), [](const Taken& taken) { return taken.run == gRun; });
    // The new entry carries stamp 0, so the merge with earlier readings is skipped for it.
    if (entry == mTaken.end()) entry = mTaken.insert(mTaken.end(), Taken{gRun, {}, {}, 0});
    std::vector<bool> taken(readings.size());
    for (std::size_t i = 0; i < readings.size(); ++i)
        taken[i] = i < variables.size() && IsOwnUnderCurrentStamp(variables[i]);
    // The first foreign reading is kept: if the run read 2, then wrote 5 and reads again, the
    // position stays 2 and not own, so a later 5 counts as moved. A position that was own takes
    // the new value and the new mark. A different number of readings replaces them all.
    if (entry->stamp == gStamp && entry->values.size() == readings.size()) {
        for (std::size_t i = 0; i < readings.size(); ++i)
            if (!entry->own[i]) {
                readings[i] = entry->values[i];
                taken[i] = false;
            }
    }
    entry->values = std::move(readings);
    entry->own = std::move(taken);
    entry->stamp = gStamp;
}

bool TakenReadings::MovedSince(const void* run, ReadingsStamp since, const ConditionReadings& now) const
{
    const auto entry = std::find_if(mTaken.begin(), mTaken.end(), [run](const Taken& taken) { return taken.run == run; });
    // A run that took nothing here since the stamp has nothing that could have moved.
    if (entry == mTaken.end() || entry->stamp < since) return false;
    if (now.size() != entry->values.size()) return true;
    // Two absent values compare equal, so a random draw does not count as a move.
    for (std::size_t i = 0; i < entry->values.size(); ++i)
        if (!entry->own[i] && now[i] != entry->values[i]) return true;
    return false;
}
