// Feeds arbitrary bytes to the cursor reader (".cur" and ".ico" pictures, ".ani" animations) and walks
// every frame and step it decoded.
#include "qorv/graphics/a_cursor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::Platform::CursorImage image;
    if (!Qorv::aCursor::DecodeCursorFile(data, size, image)) return 0;
    std::uint64_t sum = 0;
    for (const Qorv::Platform::CursorFrame& frame : image.frames) {
        // A frame holds exactly its pixels.
        if (frame.argb.size() != static_cast<std::size_t>(frame.width) * frame.height) std::abort();
        for (std::uint32_t pixel : frame.argb) sum += pixel;
    }
    for (std::size_t step = 0; step < image.sequence.size(); ++step)
        if (image.sequence[step] >= image.frames.size()) std::abort(); // a step shows a frame that exists
    return static_cast<int>(sum & 0);
}
