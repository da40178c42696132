#include "game/SpyGame/Events/ConditionReadings.h"

#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/Function.h"

#include <set>

namespace {

void AppendFunctionReadings(const cFunction& function, std::set<const cFunction*>& visited,
                            ConditionReadings& readings)
{
    if (!visited.insert(&function).second) return;
    for (const auto& op : function.GetOperations()) {
        if (const auto* branch = dynamic_cast<const cIfOperation*>(op.get())) {
            if (CCheckAbstract* condition = branch->GetCondition()) condition->AppendReadings(readings);
            AppendFunctionReadings(branch->GetThen(), visited, readings);
            if (const cFunction* otherwise = branch->GetElse()) AppendFunctionReadings(*otherwise, visited, readings);
        } else if (const auto* call = dynamic_cast<const cUserFuncOp*>(op.get())) {
            if (const cFunction* called = call->GetCalled()) AppendFunctionReadings(*called, visited, readings);
        } else if (const auto* command = dynamic_cast<const cEventsData::cBaseOp*>(op.get())) {
            if (const cFunction* started = command->GetStartedFunction())
                AppendFunctionReadings(*started, visited, readings);
        }
    }
}

} // namespace

ConditionReadings ReadConditions(const cFunction& function)
{
    ConditionReadings readings;
    std::set<const cFunction*> visited;
    AppendFunctionReadings(function, visited, readings);
    return readings;
}
