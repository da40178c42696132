// Feeds arbitrary bytes to the trajectory reader and to the reader of a saved walk along a trajectory;
// a curve built from what they accept is flattened, measured and walked.
#include "qorv/gfx/a_curve.h"

#include <cstddef>
#include <cstdint>

namespace {

void Walk(Qorv::aCurve& curve)
{
    curve.GetLength();
    curve.GetLengthBetween(0, static_cast<int>(curve.GetControlPointCount()));
    curve.SetStopAtControlPoint(1);
    for (int i = 0; i < 50 && curve.Move(7.5f) != Qorv::aCurve::MOVE_NOT_WALKING; ++i) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        // What a refused image leaves read (type, closed word, the points the data holds) is walked too.
        Qorv::aCurve curve;
        curve.ReadFromBuffer(data, size);
        curve.Rebuild();
        curve.Start();
        Walk(curve);
    }
    Qorv::aCurve walked;
    if (walked.LoadState(data, size))
        Walk(walked);
    return 0;
}
