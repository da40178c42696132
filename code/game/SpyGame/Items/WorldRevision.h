#pragma once
// WorldRevision: one count of the changes of what a script's conditions read: an item picked, landed,
// shown, hidden, locked or highlighted by the game or a script, the inventory and the held item, the current
// room, the tasks, the scripts' parameters and subjects, the run counters a condition reads (a click count, a
// function's "count", a subject spoken, a room's entries), a new start or a restore. Each change is counted
// where it is made, only when the value moves, through Bump; a reader that remembers the count knows whether
// anything changed since (the investigation's "End" runs again only then). What changes without a setter of
// the game (a sound or an animation ending, the mouse over an item or a widget, a widget shown) is a
// WorldWatch of the condition that reads it: the count reads every watch when it is read and counts the
// values that moved. A script run that changes none of it (a run counter no condition reads) counts nothing.
// The rooms manager is the one instance; without one, Bump counts nothing and a watch is read by no one.
// Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class WorldRevision;

// A value read by a condition, watched while the condition exists.
class WorldWatch {
public:
    explicit WorldWatch(std::function<bool()> read);
    ~WorldWatch();
    WorldWatch(const WorldWatch&) = delete;
    WorldWatch& operator=(const WorldWatch&) = delete;

private:
    friend class WorldRevision;
    std::function<bool()> mRead;
    WorldRevision* mOwner = nullptr;
    int mLast = -1; // -1 before the first reading
};

class WorldRevision : public Qorv::Templates::aSingleton<WorldRevision> {
public:
    // Counts one change.
    static void Bump()
    {
        if (WorldRevision* revision = GetSingletonPtr()) ++revision->mRevision;
    }
    // The count, after the watched values that moved since the last reading were counted.
    std::uint64_t GetWorldRevision()
    {
        for (WorldWatch* watch : mWatches) {
            const int value = watch->mRead() ? 1 : 0;
            if (watch->mLast >= 0 && watch->mLast != value) ++mRevision;
            watch->mLast = value;
        }
        return mRevision;
    }

protected:
    WorldRevision() = default;
    ~WorldRevision()
    {
        for (WorldWatch* watch : mWatches)
            watch->mOwner = nullptr;
    }

private:
    friend class WorldWatch;
    std::uint64_t mRevision = 0;
    std::vector<WorldWatch*> mWatches;
};

inline WorldWatch::WorldWatch(std::function<bool()> read) : mRead(std::move(read)), mOwner(WorldRevision::GetSingletonPtr())
{
    if (mOwner) mOwner->mWatches.push_back(this);
}

inline WorldWatch::~WorldWatch()
{
    if (!mOwner) return;
    auto& watches = mOwner->mWatches;
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}
