/*
 * Moves one camera along a path through the stops of a file and places each entry relative to it.
 * The template's Load fills the shared state, Clone then hands out stop numbers and the driver
 * role, and Start of the entry at stop 0 rewinds the camera. From then on the driver's Update
 * advances it, while the other entries read the shared position and wait for their own stop number
 * to be announced as left.
 */
#include "game/SpyGame/Credits/TrCamera.h"

#include "game/SpyGame/Credits/ElementBase.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/gfx/a_curve.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cwchar>

namespace UC {

// Path point 0 is the origin and stop n is path point n + 1, so segment n ends at stop n. That is
// why segmentIndex can be compared directly with an entry's stop index.
struct CameraState {
    Qorv::aCurve path;
    int stopCounter = 0;
    bool driverAssigned = false;
    std::vector<Qorv::aVector2> stops;
    float speed = 0.0f;
    float travelled = 0.0f;
    float segmentLength = 0.0f;
    float pauseLeft = 0.0f;
    int phase = 0; // 0 moving, 1 pausing at a stop
    int stopJustLeft = -1;
    int segmentIndex = 0;
    float showPeriod = 0.0f;
};

namespace {

constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;

// The state of the camera objects alive now; made again when all of them have gone.
std::shared_ptr<CameraState> SharedState()
{
    // Held weakly so that this static does not keep the state alive: the next set of cameras
    // starts with stop counter 0 and no driver.
    static std::weak_ptr<CameraState> current;
    std::shared_ptr<CameraState> state = current.lock();
    if (!state) {
        state = std::make_shared<CameraState>();
        current = state;
    }
    return state;
}

} // namespace

TrCamera::TrCamera() : mState(SharedState()) {}

TrCamera::TrCamera(const TrCamera& other)
    : TrajectoryBase(other), mForBack(other.mForBack), mStopIndex(other.mStopIndex), mDriver(other.mDriver),
      mState(other.mState)
{
}

TrCamera::~TrCamera() = default;

std::unique_ptr<TrajectoryBase> TrCamera::Clone(bool forEntry) const
{
    auto copy = std::make_unique<TrCamera>(*this);
    if (!forEntry)
        return copy;
    // The first entry copy becomes the driver even when it is a background entry, which takes no
    // stop number. The function is const, yet it changes the state behind the shared pointer, so
    // the order of calls decides the numbering.
    copy->mDriver = !mState->driverAssigned;
    mState->driverAssigned = true;
    if (!mForBack)
        copy->mStopIndex = mState->stopCounter++;
    return copy;
}

void TrCamera::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    // A background camera reads nothing more, which leaves the path and stops loaded by another
    // camera untouched.
    mForBack = file.GetCurrentBool(L"ForBack", false);
    if (mForBack)
        return;
    CameraState& state = *mState;
    state.path.Clear();
    state.path.SetType(2);
    state.path.AddPoint(0.0f, 0.0f);
    state.stops.clear();
    Qorv::aFileSystem::aStringFile lines;
    if (lines.LoadFromFile(Qorv::aFileSystem::aPath(file.GetValue(L"File")), false, 0)) {
        for (const std::wstring& line : lines.GetLines()) {
            float x = 0.0f;
            float y = 0.0f;
            // Lines without a point (an empty last line) are no stops.
            if (Qorv::Text::ScanFinite(line.c_str(), L"%f %f", &x, &y) != 2)
                continue;
            state.stops.emplace_back(x, y);
            // The path is flattened once, after the last stop.
            state.path.AddControlPoint(kCentreX - x, kCentreY - y);
        }
        state.path.Rebuild();
    }
    state.showPeriod = ReadFloat(file.GetValue(L"PeriodShow"));
}

void TrCamera::SetParameter(const std::wstring& key, const std::wstring& value)
{
    if (key == L"PeriodShow")
        mState->showPeriod = ReadFloat(value);
}

void TrCamera::Start()
{
    // Only the entry of stop 0 rewinds the shared camera; a later entry starting must not throw it
    // back to the beginning.
    if (mForBack || mStopIndex != 0)
        return;
    CameraState& state = *mState;
    state.pauseLeft = 0.0f;
    state.stopJustLeft = -1;
    state.travelled = 0.0f;
    state.segmentIndex = 0;
    state.speed = 0.0f;
    state.phase = 0;
    state.path.Start();
    state.path.SetStopAtControlPoint(1);
    state.segmentLength = static_cast<float>(state.path.GetLengthBetween(0, 1));
}

void TrCamera::GetPosition(float& x, float& y)
{
    mState->path.GetPosition(&x, &y, nullptr);
    // Background entries keep the plain camera shift and so scroll with the canvas.
    if (mForBack || mStopIndex < 0 || mState->stops.empty())
        return;
    // Entries beyond the last stop share it.
    const auto stop = static_cast<std::size_t>(std::min<int>(mStopIndex, static_cast<int>(mState->stops.size()) - 1));
    x += mState->stops[stop].x;
    y += mState->stops[stop].y;
}

void TrCamera::Drive(float dt)
{
    CameraState& state = *mState;
    if (state.phase == 0) {
        // The speed changes per update, not per second. On a segment of 1000 it grows until 300 is
        // travelled, holds until 700, then falls. Braking subtracts only above 70, so the speed
        // stays positive and the camera can still reach the stop.
        if (state.travelled < kRampLength)
            state.speed += kSpeedStep;
        else if (state.travelled >= state.segmentLength - kRampLength && state.speed > 70.0f)
            state.speed -= kSpeedStep;
        const float step = state.speed * dt;
        state.travelled += step;
        if (state.path.Move(step) == Qorv::aCurve::MOVE_STOP_POINT) {
            state.phase = 1;
            state.travelled = 0.0f;
            state.speed = 0.0f;
            state.pauseLeft = state.showPeriod;
        }
        return;
    }
    state.pauseLeft -= dt;
    if (state.pauseLeft > 0.0f)
        return;
    // Announces the stop only when its pause is over; the matching entry picks this up in Update
    // and resets it to -1, so it is reported once.
    state.stopJustLeft = state.segmentIndex;
    state.segmentIndex += 1;
    state.path.SetStopAtControlPoint(state.segmentIndex + 1);
    // After the last stop there is no further segment to measure, so the old length stays.
    if (state.segmentIndex < static_cast<int>(state.path.GetControlPointCount()) - 1)
        state.segmentLength = static_cast<float>(state.path.GetLengthBetween(state.segmentIndex, state.segmentIndex + 1));
    state.phase = 0;
}

int TrCamera::Update(float dt)
{
    CameraState& state = *mState;
    // Catches a stop announced by the driver in another entry's Update; the same test after Drive
    // serves the driver's own stop.
    if (mStopIndex >= 0 && mStopIndex == state.stopJustLeft) {
        state.stopJustLeft = -1;
        return NextMayStart;
    }
    // A zero time step must not reach Drive, where the speed would still change.
    if (!mDriver || dt == 0.0f)
        return Running;
    Drive(dt);
    if (mStopIndex >= 0 && mStopIndex == state.stopJustLeft) {
        state.stopJustLeft = -1;
        return NextMayStart;
    }
    return Running;
}

} // namespace UC
