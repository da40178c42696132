/*
 * Moves a large element under a fixed point of the screen while magnifying it. Load reads the path
 * first and then lays zoom knots along it; Update walks the path, looks up the zoom for the
 * fraction walked and begins again at the end. GetPosition and TransformSize both use that same
 * zoom, so point and size stay matched.
 */
#include "game/SpyGame/Credits/TrZoomCurve.h"

#include "game/SpyGame/Credits/ElementBase.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UC {

namespace {

// The point of the path kept at the screen centre.
constexpr float kZoomCentreX = 512.0f;
constexpr float kZoomCentreY = 384.0f;

} // namespace

TrZoomCurve::TrZoomCurve() : mZoomTrack(Qorv::Math::IT_LINEAR, 1.0f, 1.0f, 1.0f) {}

std::unique_ptr<TrajectoryBase> TrZoomCurve::Clone(bool) const
{
    return std::make_unique<TrZoomCurve>(*this);
}

void TrZoomCurve::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    mPath.Clear();
    if (file.HasKey(L"Curve")) {
        const std::wstring path = file.GetValue(L"Curve");
        if (!mPath.LoadFromFile(path))
            Qorv::Log::LogError(L"UC::TrZoomCurve: trajectory '" + path + L"' not found!");
    } else {
        Qorv::Log::LogError(L"UC::TrZoomCurve: trajectory is not specifed!");
    }
    mSpeed = ReadFloat(file.GetValue(L"Speed"));
    mZoomTrack.SetKnotInterpolation(0, Qorv::Math::IT_SMOOTH);
    LoadZoom(file.GetValue(L"CurveIni"));
}

void TrZoomCurve::LoadZoom(const std::wstring& path)
{
    Qorv::aFileSystem::aOptionsFile zoom;
    if (path.empty() || !zoom.Load(path) || !zoom.SetCurrentSection(L"Zoom"))
        return;
    const double length = mPath.GetLength();
    const int count = static_cast<int>(mPath.GetControlPointCount());
    float value = 1.0f;
    // Keys are control point numbers; a point without a key repeats the value before it. A point
    // 150 along a path of 600 gets its knot at 0.25.
    for (int i = 0; i < count; ++i) {
        const std::wstring key = std::to_wstring(i);
        if (zoom.HasKey(key))
            value = ReadFloat(zoom.GetValue(key));
        // Both knots set here take the first point's value; later points add knots of their own.
        if (i == 0) {
            mZoomTrack.SetKnotValue(0, value);
            mZoomTrack.SetKnotValue(1, value);
            continue;
        }
        const double along = mPath.GetLengthBetween(0, i);
        // Knots need a path with a length to be placed on.
        if (value != 0.0f && length > 0.0 && along >= 0.0)
            mZoomTrack.AddKnot(static_cast<float>(std::min(along / length, 1.0)), value, Qorv::Math::IT_SMOOTH, 1.0f);
    }
}

void TrZoomCurve::SetParameter(const std::wstring& key, const std::wstring& value)
{
    if (key == L"Curve")
        mPath.LoadFromFile(value);
    else if (key == L"Speed")
        mSpeed = ReadFloat(value);
}

void TrZoomCurve::Start()
{
    mPath.Start();
}

float TrZoomCurve::ZoomAt(float fraction)
{
    const float zoom = mZoomTrack.Evaluate(std::clamp(fraction, 0.0f, 1.0f));
    return std::isfinite(zoom) ? zoom : 1.0f;
}

int TrZoomCurve::Update(float dt)
{
    const int moved = mPath.Move(mSpeed * dt);
    const double length = mPath.GetLength();
    // A path without length has no walked fraction: its zoom is the track's start.
    mZoom = ZoomAt(length > 0.0 ? static_cast<float>(mPath.GetDistance() / length) : 0.0f);
    if (moved == Qorv::aCurve::MOVE_END)
        mPath.Start();
    // It never ends: DelayElapsed lets UCServer::Update arm a next entry with a start time of 0 or
    // more, and this exact pair of flags does not keep the presentation from counting as finished.
    return DelayElapsed | Running;
}

void TrZoomCurve::GetPosition(float& x, float& y)
{
    float pathX = 0.0f;
    float pathY = 0.0f;
    mPath.GetPosition(&pathX, &pathY, nullptr);
    // A path point of 700 at zoom 2 gives 512 - 1400 = -888: with the element's left edge there,
    // its pixel 700 lands on 512.
    x = kZoomCentreX - pathX * mZoom;
    y = kZoomCentreY - pathY * mZoom;
}

Qorv::aVector2 TrZoomCurve::TransformSize(const Qorv::aVector2& size)
{
    return {size.x * mZoom, size.y * mZoom};
}

} // namespace UC
