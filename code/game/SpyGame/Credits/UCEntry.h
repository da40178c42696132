#pragma once
// One entry of the credits presentation: a group of elements laid out side by side or one under the
// other, moved together along the entry's own copy of a trajectory, started after a delay or together
// with the entry before it, and drawn with its blend mode. Main thread only.
#include "qorv/util/a_vector2.h"

#include <memory>
#include <vector>

namespace Qorv {
class aGraphServer;
}

namespace UC {
class ElementBase;
class TrajectoryBase;
} // namespace UC

// Alignment codes of a block against its trajectory point.
enum UCAlignment : int { UCAlignLeft = 0, UCAlignRight = 1, UCAlignTop = 2, UCAlignBottom = 3, UCAlignCentre = 4 };

// The settings an entry copies from the script when it is closed.
struct UCEntrySettings {
    bool horizontal = false;
    bool intervalAsPixels = false;
    int verticalAlignment = UCAlignCentre;
    int horizontalAlignment = UCAlignCentre;
    // Pixels, or a factor of each element's size (1.0: elements touch).
    float interval = 1.0f;
    // Seconds after activation before the entry moves; negative: started by the previous entry's release.
    float startTime = -1.0f;
    // An entry activated together with this one; -1 none.
    int link = -1;
    int blendMode = 0;
};

class UCEntry {
public:
    UCEntry();
    UCEntry(const UCEntry&) = delete;
    UCEntry& operator=(const UCEntry&) = delete;
    ~UCEntry();

    void AddElement(std::shared_ptr<UC::ElementBase> element);
    void SetTrajectory(std::unique_ptr<UC::TrajectoryBase> trajectory);
    UCEntrySettings& GetSettings() { return mSettings; }
    const UCEntrySettings& GetSettings() const { return mSettings; }

    // Idle again: neither active nor finished.
    void Reset();
    // Arms the entry (nothing when it is active or finished): delay, elements, trajectory start.
    void Activate();
    // Progress flags of the trajectory (UC::Running, ...); 8 when not active, 16 when the delay ran out.
    int Update(float dt);
    // Draws the running entry, its first element on top.
    void Draw(const Qorv::aVector2& origin);
    void ComputeBlockSize();

    const std::vector<std::shared_ptr<UC::ElementBase>>& GetElements() const { return mElements; }
    const UC::TrajectoryBase* GetTrajectory() const { return mTrajectory.get(); }
    bool IsActive() const { return mActive; }
    bool IsFinished() const { return mFinished; }
    float GetDelay() const { return mDelay; }
    float GetBlockWidth() const { return mBlockWidth; }
    float GetBlockHeight() const { return mBlockHeight; }

private:
    void TransformElement(std::size_t index);
    void LayOut();

    std::vector<std::shared_ptr<UC::ElementBase>> mElements;
    std::unique_ptr<UC::TrajectoryBase> mTrajectory;
    UCEntrySettings mSettings;
    Qorv::aGraphServer* mGraphServer = nullptr;
    float mBlockWidth = 0.0f;
    float mBlockHeight = 0.0f;
    bool mActive = false;
    bool mFinished = false;
    float mDelay = -1.0f;
};
