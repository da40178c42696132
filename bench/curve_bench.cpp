// Curve cost: flattening a 50-point Catmull-Rom or Bezier trajectory, and walking it in 1-unit steps.
#include "qorv/gfx/a_curve.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times two uses of a sine-shaped curve: repeated Rebuild calls for the type given as the
// benchmark's argument, and whole walks from Start until Move returns something other than
// MOVE_MOVING, the walk's one Rebuild staying outside the timed loop.
Qorv::aCurve MakeCurve(int type)
{
    Qorv::aCurve curve;
    curve.SetType(type);
    // x runs from 0 to 980 and y stays within 100 of zero: i = 2 gives about (40, 98.5).
    for (int i = 0; i < 50; ++i)
        curve.AddControlPoint(static_cast<float>(i * 20), static_cast<float>(100.0 * std::sin(i * 0.7)));
    return curve;
}

void BM_CurveRebuild(benchmark::State& state)
{
    Qorv::aCurve curve = MakeCurve(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        curve.Rebuild();
        benchmark::DoNotOptimize(curve.GetLength());
    }
    state.counters["vertices"] = static_cast<double>(curve.GetPolyline().size());
}
BENCHMARK(BM_CurveRebuild)->Arg(Qorv::aTrajectory::TYPE_CATMULL_ROM)->Arg(Qorv::aTrajectory::TYPE_BEZIER);

void BM_CurveWalk(benchmark::State& state)
{
    Qorv::aCurve curve = MakeCurve(Qorv::aTrajectory::TYPE_CATMULL_ROM);
    curve.Rebuild();
    for (auto _ : state) {
        curve.Start();
        int steps = 0;
        // The Move call that ends the walk is not counted.
        while (curve.Move(1.0f) == Qorv::aCurve::MOVE_MOVING)
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(BM_CurveWalk);

} // namespace
