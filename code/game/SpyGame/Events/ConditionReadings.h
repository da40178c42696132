#pragma once
// The readings of the conditions a function can evaluate: the values every atom of every "if" in its chain
// reads (both sides of a comparison, the truth of a condition word), in both branches and nested ones, in the
// user functions it calls and the item blocks it starts (each function once), taken without side effects. A
// reader compares two readings to learn whether anything its conditions read has moved, even where the
// condition still comes out the same (a count on its way to a threshold); a value with no stable reading (a
// random draw) reads as none: it is drawn anew each time.
//
// Each "if" also keeps the readings its condition gave when a run first evaluated it under the current stamp, and
// so does each "++"/"--" of the value it raised, for each run apart: a reading belongs to the run that takes it,
// never to another run evaluating the same function or item block. A reader opens a stamp when a run begins and
// later asks whether a value that run read since reads otherwise now, so a value that moved during the run and
// came back is seen as well. A script variable the reading run itself wrote under the current stamp before
// reading it is its own: that reading is not compared (a count the run rebuilds and resets, a flag it sets, tests
// and sets back). Main thread only.
#include <cstddef>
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
// Whether a condition or a "++"/"--" of the function (as ReadConditions reaches them; a "++" of a variable one of
// those conditions reads) that the run read a value at, with the stamp or a later one, the value not its own,
// reads it otherwise now.
bool TakenReadingsMoved(const cFunction& function, const void* run, ReadingsStamp since);

// While it lives, the operations executed belong to that run (null: none); a run is named by the function
// holder it began as (see cEventsData::RunFrame).
class ReadingsRunner {
public:
    explicit ReadingsRunner(const void* run);
    ~ReadingsRunner();
    ReadingsRunner(const ReadingsRunner&) = delete;
    ReadingsRunner& operator=(const ReadingsRunner&) = delete;

private:
    const void* mOuter;
};

// A script variable (a user parameter, a locationComplete) written now: under the current stamp it is the
// writing run's own until the next stamp opens.
void NoteWritten(const void* variable);
// Whether the run executing now wrote the variable under the current stamp (null: a value no script writes).
bool IsOwnUnderCurrentStamp(const void* variable);

// The run executing now (null: none).
const void* CurrentReadingsRun();

// What one operation's evaluations read, for each run that evaluated it under the current stamp; positions whose
// variable the run wrote under that stamp marked own.
class TakenReadings {
public:
    // Keeps the readings for the run executing now: a position it read under the current stamp before, not its
    // own, keeps that first reading; the rest take these values. Readings under older stamps are dropped.
    void Take(ConditionReadings readings, const std::vector<const void*>& variables);
    // Whether a position the run took with the stamp or a later one, not its own, reads otherwise now.
    bool MovedSince(const void* run, ReadingsStamp since, const ConditionReadings& now) const;

private:
    struct Taken {
        const void* run = nullptr;
        ConditionReadings values;
        std::vector<bool> own;
        ReadingsStamp stamp = 0;
    };
    std::vector<Taken> mTaken;
};
