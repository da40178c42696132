#pragma once
// The credits trajectory "ZoomCurve": pans and zooms over a large element. The path is in the element's
// own pixels; its current point is kept at the screen centre, magnified by a zoom that follows a track
// keyed to the path's control points (smooth steps between them), and the walk loops for ever. Main
// thread only.
#include "game/SpyGame/Credits/TrajectoryBase.h"
#include "qorv/gfx/a_curve.h"
#include "qorv_base/math/a_interpolator.h"

namespace UC {

class TrZoomCurve : public TrajectoryBase {
public:
    TrZoomCurve();
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
    void SetParameter(const std::wstring& key, const std::wstring& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) override;
    int Update(float dt) override;
    Qorv::aVector2 TransformSize(const Qorv::aVector2& size) override;

    float GetZoom() const { return mZoom; }
    // The zoom track's value at a walked fraction of the path (0 to 1).
    float ZoomAt(float fraction);

private:
    // The knots of the zoom file's section [Zoom], one per control point of the path.
    void LoadZoom(const std::wstring& path);

    Qorv::aCurve mPath;
    float mSpeed = 0.0f;
    float mZoom = 1.0f;
    Qorv::Math::aInterpolator<float, 0> mZoomTrack;
};

} // namespace UC
