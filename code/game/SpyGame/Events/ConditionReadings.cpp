#include "game/SpyGame/Events/ConditionReadings.h"

#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/Function.h"

#include <set>

namespace {

// Stamps start at 1: an "if" never evaluated carries 0.
ReadingsStamp gStamp = 1;

// Calls visit on every "if" of the function's chain, its branches, the functions it calls and the item
// blocks it starts, each function once.
template <class Visit>
void VisitConditions(const cFunction& function, std::set<const cFunction*>& visited, Visit& visit)
{
    if (!visited.insert(&function).second) return;
    for (const auto& op : function.GetOperations()) {
        if (const auto* branch = dynamic_cast<const cIfOperation*>(op.get())) {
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
    auto append = [&readings](const cIfOperation& branch) {
        if (CCheckAbstract* condition = branch.GetCondition()) condition->AppendReadings(readings);
    };
    VisitConditions(function, visited, append);
    return readings;
}

ReadingsStamp OpenReadingsStamp() { return ++gStamp; }

ReadingsStamp CurrentReadingsStamp() { return gStamp; }

bool TakenReadingsMoved(const cFunction& function, ReadingsStamp since)
{
    bool moved = false;
    ConditionReadings now;
    std::set<const cFunction*> visited;
    auto compare = [&](const cIfOperation& branch) {
        CCheckAbstract* condition = branch.GetCondition();
        if (moved || !condition || branch.GetTakenStamp() < since) return;
        now.clear();
        condition->AppendReadings(now);
        moved = now != branch.GetTakenReadings();
    };
    VisitConditions(function, visited, compare);
    return moved;
}
