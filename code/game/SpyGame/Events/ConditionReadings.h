#pragma once
// The readings of the conditions a function can evaluate: every atom of every "if" in its chain, in both
// branches and nested ones, in the user functions it calls and the item blocks it starts (each function
// once), taken without side effects. A reader compares two readings to learn whether anything its conditions
// read has moved; an atom with no stable value (a random draw) reads as none: it is drawn anew each time.
// Main thread only.
#include <optional>
#include <vector>

class cFunction;

using ConditionReadings = std::vector<std::optional<bool>>;

// The readings of the function's conditions now.
ConditionReadings ReadConditions(const cFunction& function);
