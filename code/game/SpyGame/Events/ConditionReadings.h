#pragma once
// The readings of the conditions a function can evaluate: the values every atom of every "if" in its chain
// reads (both sides of a comparison, the truth of a condition word), in both branches and nested ones, in the
// user functions it calls and the item blocks it starts (each function once), taken without side effects. A
// reader compares two readings to learn whether anything its conditions read has moved, even where the
// condition still comes out the same (a count on its way to a threshold); a value with no stable reading (a
// random draw) reads as none: it is drawn anew each time.
//
// Each "if" also keeps the readings its condition gave when it was last evaluated, stamped: a reader opens a
// stamp when a run begins and later asks whether a condition evaluated since read a value otherwise than it
// reads now, so a value that moved during the run and came back is seen as well. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

class cFunction;

using ConditionReading = std::optional<std::int64_t>;
using ConditionReadings = std::vector<ConditionReading>;
using ReadingsStamp = std::uint64_t;

// The readings of the function's conditions now.
ConditionReadings ReadConditions(const cFunction& function);

// A new stamp, later than every one given so far: the evaluations from now on carry it.
ReadingsStamp OpenReadingsStamp();
// The stamp an evaluation carries now.
ReadingsStamp CurrentReadingsStamp();
// Whether a condition of the function (as ReadConditions reaches them) evaluated with the stamp or a later
// one read a value otherwise than it reads now.
bool TakenReadingsMoved(const cFunction& function, ReadingsStamp since);
