#pragma once
// WorldRevision: one count of the changes of what a script's conditions read: an item picked, landed,
// shown, hidden or locked by the game or a script, the inventory and the held item, the current room, the
// tasks, the scripts' parameters and subjects, a new start or a restore. Each change is counted where it is
// made (the inventory's and the held item's setters, the task marks, the room change, the script's item,
// parameter and subject commands) through Bump; a reader that remembers the count knows whether anything
// changed since (the investigation's "End" runs again only then). A script run that changes none of it, an
// animation, a clip of a video group or a flicker counts nothing. The rooms manager is the one instance;
// without one, Bump counts nothing. Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>

class WorldRevision : public Qorv::Templates::aSingleton<WorldRevision> {
public:
    // Counts one change.
    static void Bump()
    {
        if (WorldRevision* revision = GetSingletonPtr()) ++revision->mRevision;
    }
    std::uint64_t GetWorldRevision() const { return mRevision; }

protected:
    WorldRevision() = default;
    ~WorldRevision() = default;

private:
    std::uint64_t mRevision = 0;
};
