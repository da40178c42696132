// Damaged trajectory files and walk states: the readers refuse or accept them, never read past the data,
// and a curve built from whatever they accept can be flattened, measured and walked.
#include "qorv/gfx/a_curve.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QorvTest::FuzzInput Image(const Qorv::aCurve& curve)
{
    QorvTest::FuzzInput bytes(curve.WriteToBuffer(nullptr));
    curve.WriteToBuffer(bytes.data());
    return bytes;
}

QorvTest::FuzzInput State(const Qorv::aCurve& curve)
{
    QorvTest::FuzzInput bytes(curve.SaveState(nullptr));
    curve.SaveState(bytes.data());
    return bytes;
}

void Exercise(Qorv::aCurve& curve)
{
    curve.GetLength();
    curve.GetLengthBetween(0, static_cast<int>(curve.GetControlPointCount()));
    curve.SetStopAtControlPoint(1);
    for (int i = 0; i < 50 && curve.Move(7.5f) != Qorv::aCurve::MOVE_NOT_WALKING; ++i) {
    }
}

TEST(TrajectoryMutation, DamagedFilesAndWalkStatesNeverReadPastTheirData)
{
    std::vector<QorvTest::FuzzInput> files;
    std::vector<QorvTest::FuzzInput> states;
    for (int type : {Qorv::aTrajectory::TYPE_CATMULL_ROM, Qorv::aTrajectory::TYPE_BEZIER, Qorv::aTrajectory::TYPE_LINES}) {
        Qorv::aCurve curve;
        curve.SetType(type);
        for (float x : {0.0f, 40.0f, 90.0f, 130.0f})
            curve.AddPoint(x, x * 0.5f);
        files.push_back(Image(curve));
        curve.Start();
        curve.Move(30);
        states.push_back(State(curve));
    }
    QorvTest::CaptureLog quiet;
    QorvTest::RunMutations(files, 3000, [](const std::uint8_t* data, std::size_t size) {
        Qorv::aCurve curve;
        curve.ReadFromBuffer(data, size); // a refused image keeps what it read: that is walked too
        curve.Rebuild();
        curve.Start();
        Exercise(curve);
    });
    QorvTest::RunMutations(states, 3000, [](const std::uint8_t* data, std::size_t size) {
        Qorv::aCurve curve;
        if (curve.LoadState(data, size))
            Exercise(curve);
    });
}

} // namespace
