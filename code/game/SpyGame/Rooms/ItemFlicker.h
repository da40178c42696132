#pragma once
// ItemFlicker: makes a set of a room's items flicker in random bursts (a faulty light), with an optional
// sound and a script hook at the start of each burst. A room member. Main thread only.
#include <string>

namespace Qorv {
class aSound;
namespace aFileSystem {
class aOptionsFile;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CRoomBase;

class ItemFlicker {
public:
    ItemFlicker();
    ~ItemFlicker();

    // Reads "Lighters" and the ranges of the section, then restarts the schedule.
    void Load(CRoomBase* room, Qorv::aFileSystem::aOptionsFile& file, const std::wstring& section);
    // The sound may be null; the user function runs at the start of each burst.
    void Update(float dt, Qorv::aSound* sound, const std::wstring& functionName);
    // The schedule and its timers; not the items.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
};
