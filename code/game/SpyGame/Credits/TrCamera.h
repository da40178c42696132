#pragma once
// The credits trajectory "Camera": one camera shared by every object of the kind glides from stop to
// stop over a large canvas (accelerating, braking, pausing at each stop). Each camera entry is bound to
// a stop in the order the entries are closed and arrives at the screen centre when the camera rests
// there; a background entry ("ForBack") scrolls with the camera. The first entry copy drives the camera.
// The shared state lives while any camera object does. Main thread only.
#include "game/SpyGame/Credits/TrajectoryBase.h"

#include <memory>
#include <vector>

namespace UC {

struct CameraState;

class TrCamera : public TrajectoryBase {
public:
    // Speed change per update, and the distance from a segment's ends over which it grows or falls.
    static constexpr float kSpeedStep = 40.0f;
    static constexpr float kRampLength = 300.0f;

    TrCamera();
    TrCamera(const TrCamera& other);
    TrCamera& operator=(const TrCamera&) = delete;
    ~TrCamera() override;

    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) override;
    int Update(float dt) override;

    int GetStopIndex() const { return mStopIndex; }
    bool IsDriver() const { return mDriver; }
    bool IsForBack() const { return mForBack; }

private:
    // Moves the shared camera one update (the driver only).
    void Drive(float dt);

    bool mForBack = false;
    int mStopIndex = -1;
    bool mDriver = false;
    std::shared_ptr<CameraState> mState;
};

} // namespace UC
