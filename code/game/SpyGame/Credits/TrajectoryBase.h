#pragma once
// The interface of every credits trajectory kind: where an entry's block is laid out each update, how
// its elements' colour, angle and size are transformed, and the progress flags that start the next
// entry and end this one. Prototypes are loaded from the script's [Trajectory] sections; every entry
// owns its own copy (Clone). Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

namespace UC {

// Progress flags of an entry's and a trajectory's update.
enum : int {
    Running = 1,
    NextMayStart = 2,
    Ended = 4,
    Idle = 8,
    DelayElapsed = 16,
};

class TrajectoryBase {
public:
    TrajectoryBase() = default;
    virtual ~TrajectoryBase() = default;

    // A copy with every field, run state included; forEntry is false for the script's working copy.
    virtual std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const = 0;
    // Reads the kind's keys from the file's current section.
    virtual void Load(Qorv::aFileSystem::aOptionsFile& file) = 0;
    // One key of a script line "<word>.<key>"; unknown keys are ignored.
    virtual void SetParameter(const std::wstring& key, const std::wstring& value) = 0;
    // Back to the start of the run (after SetSize).
    virtual void Start() = 0;
    virtual void GetPosition(float& x, float& y) = 0;
    virtual int Update(float dt) = 0;
    // The element the following transforms concern.
    virtual void SelectItem(int index);
    virtual void SetSize(float width, float height);
    virtual float TransformAngle(float angle);
    virtual uint32_t TransformColor(uint32_t color);
    virtual Qorv::aVector2 TransformSize(const Qorv::aVector2& size);

    float GetBlockWidth() const { return mBlockWidth; }
    float GetBlockHeight() const { return mBlockHeight; }

protected:
    TrajectoryBase(const TrajectoryBase&) = default;
    TrajectoryBase& operator=(const TrajectoryBase&) = default;

    float mBlockWidth = 0.0f;
    float mBlockHeight = 0.0f;
};

} // namespace UC
