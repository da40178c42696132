#pragma once
// Credits trajectories along an engine curve at a constant speed: "Curve" carries its block from the
// first point of the path to the last and lets the next entry start once the block has travelled a set
// distance vertically; "GhostCurve" also fades its blocks in and out in bands at the bottom and the top
// of the screen. A path that cannot be walked (empty or missing) ends at the first update. Main thread
// only.
#include "game/SpyGame/Credits/TrajectoryBase.h"
#include "qorv/gfx/a_curve.h"

namespace UC {

class TrCurve : public TrajectoryBase {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) override;
    int Update(float dt) override;

    const Qorv::aCurve& GetPath() const { return mPath; }
    float GetSpeed() const { return mSpeed; }

protected:
    // "x1 y1 x2 y2": a straight path between the two points.
    void SetVector(const std::wstring& value);

    Qorv::aCurve mPath;
    float mSpeed = 0.0f;
    float mInterval = 1.0f;
    bool mIntervalAsPix = false;
    bool mReleased = false;
    bool mEnded = false;
};

class TrGhostCurve : public TrCurve {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    int Update(float dt) override;
    uint32_t TransformColor(uint32_t color) override;

    // The opacity of a block at the height y: 0 below 730, rising to 1 at 568, falling to 0 at -50.
    static float GhostFactor(float y);

private:
    float mGhostFactor = 0.0f;
};

} // namespace UC
