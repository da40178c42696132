// The zooming pan: its zoom track keyed to the path's control points, the point it keeps at the screen
// centre, its endless loop, and paths it cannot measure.
#include "game/SpyGame/Credits/TrZoomCurve.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_curve.h"
#include "support/capture_log.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void Write(const std::wstring& path, const std::string& text)
{
    Qorv::aFileSystem::aFileSys::WriteWholeFile(path, text.data(), static_cast<std::uint32_t>(text.size()));
}

// A straight path along the points, written as a trajectory file.
void WritePath(const std::wstring& path, std::initializer_list<std::pair<float, float>> points)
{
    Qorv::aCurve curve;
    curve.SetType(Qorv::aTrajectory::TYPE_LINES);
    for (const auto& [x, y] : points) curve.AddPoint(x, y);
    std::vector<std::uint8_t> bytes(curve.WriteToBuffer(nullptr));
    curve.WriteToBuffer(bytes.data());
    Qorv::aFileSystem::aFileSys::WriteWholeFile(path, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

UC::TrZoomCurve LoadedCurve(const std::string& lines)
{
    const std::string text = "[Trajectory]\n" + lines;
    Qorv::aFileSystem::aOptionsFile file;
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file.SetCurrentSection(L"Trajectory");
    UC::TrZoomCurve zoom;
    zoom.Load(file);
    return zoom;
}

} // namespace

TEST(CreditsZoomCurve, ZoomFollowsTheControlPointsAndTheWalkLoopsForEver)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    WritePath(L"temp:pan.traj", {{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}, {300.0f, 0.0f}});
    Write(L"temp:pan.ini", "[Zoom]\n0 = 1\n2 = 2\n");
    UC::TrZoomCurve pan = LoadedCurve("Curve = temp:pan.traj\nSpeed = 30\nCurveIni = temp:pan.ini\n");
    // 1 up to control point 1 (the value repeats), 2 at point 2, back to 1 at the end.
    const std::pair<float, float> track[] = {{0.0f, 1.0f}, {1.0f / 3.0f, 1.0f}, {0.5f, 1.5f},
                                             {2.0f / 3.0f, 2.0f}, {5.0f / 6.0f, 1.5f}, {1.0f, 1.0f}};
    for (const auto& [fraction, zoom] : track) EXPECT_NEAR(pan.ZoomAt(fraction), zoom, 1e-3f) << fraction;

    pan.Start();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pan.Update(0.1f), UC::DelayElapsed | UC::Running);
    // 150 pixels along: that point at the centre, magnified 1.5 times.
    EXPECT_NEAR(pan.GetZoom(), 1.5f, 1e-3f);
    float x = 0.0f;
    float y = 0.0f;
    pan.GetPosition(x, y);
    EXPECT_NEAR(x, 512.0f - 150.0f * 1.5f, 0.1f);
    EXPECT_NEAR(y, 384.0f, 0.1f);
    EXPECT_NEAR(pan.TransformSize(Qorv::aVector2(10.0f, 20.0f)).y, 30.0f, 0.01f);
    // Past the end the walk starts again, and it still never ends.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(pan.Update(0.1f), UC::DelayElapsed | UC::Running);
    EXPECT_TRUE(std::isfinite(pan.GetZoom()));
}

TEST(CreditsZoomCurve, MissingPathsAreLoggedAndGiveAZoomOfOne)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    UC::TrZoomCurve none = LoadedCurve("Speed = 30\n");
    EXPECT_TRUE(log.HasError(L"UC::TrZoomCurve: trajectory is not specifed!"));
    UC::TrZoomCurve lost = LoadedCurve("Curve = temp:lost.traj\nSpeed = 30\nCurveIni = temp:lost.ini\n");
    EXPECT_TRUE(log.HasError(L"UC::TrZoomCurve: trajectory 'temp:lost.traj' not found!"));
    // A path of one point has no length: no fraction is divided out of it.
    WritePath(L"temp:dot.traj", {{5.0f, 5.0f}, {5.0f, 5.0f}});
    Write(L"temp:dot.ini", "[Zoom]\n0 = 3\n1 = 2\n");
    UC::TrZoomCurve dot = LoadedCurve("Curve = temp:dot.traj\nSpeed = 30\nCurveIni = temp:dot.ini\n");
    for (UC::TrZoomCurve* pan : {&none, &lost, &dot}) {
        pan->Start();
        EXPECT_EQ(pan->Update(0.1f), UC::DelayElapsed | UC::Running);
        EXPECT_TRUE(std::isfinite(pan->GetZoom()));
    }
    EXPECT_EQ(none.GetZoom(), 1.0f);
    EXPECT_EQ(dot.GetZoom(), 3.0f);
}
