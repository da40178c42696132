#pragma once
// The readings of the conditions a function can evaluate: the values every atom of every "if" in its chain
// reads (both sides of a comparison, the truth of a condition word), in both branches and nested ones, in the
// user functions it calls and the item blocks it starts (each function once), taken without side effects. A
// reader compares two readings to learn whether anything its conditions read has moved, even where the
// condition still comes out the same (a count on its way to a threshold); a value with no stable reading (a
// random draw) reads as none: it is drawn anew each time. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

class cFunction;

using ConditionReading = std::optional<std::int64_t>;
using ConditionReadings = std::vector<ConditionReading>;

// The readings of the function's conditions now.
ConditionReadings ReadConditions(const cFunction& function);
