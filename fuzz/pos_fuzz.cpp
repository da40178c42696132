// Feeds arbitrary bytes to the reader of a video's ".pos" file (an offset per frame, one a line, in any
// text encoding the string-file reader takes).
#include "qorv/video/a_theora_stream.h"
#include "side_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Qorv::aFileSystem::aPath path = QorvFuzz::WriteSideFile(L"qorv_pos_fuzz.pos", data, size);
    if (path.IsEmpty())
        return 0;
    const auto positions = Qorv::aTheoraStream::ReadPositions(path);
    // Frames are numbered from 0 without gaps.
    if (!positions.empty() && (positions.begin()->first != 0 || positions.rbegin()->first + 1 != int(positions.size())))
        std::abort();
    return 0;
}
