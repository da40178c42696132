// Feeds arbitrary bytes to the ".srt" subtitle reader and moves its cursor forwards and back over the
// entries it read.
#include "qorv/video/a_subtitle_track.h"
#include "side_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Qorv::aFileSystem::aPath path = QorvFuzz::WriteSideFile(L"qorv_srt_fuzz.srt", data, size);
    if (path.IsEmpty())
        return 0;
    Qorv::SubtitleTrack track;
    track.Load(path);
    for (float dt : {0.5f, 1.0f, 100.0f, -0.5f, -1000.0f, 3.0f}) {
        track.Advance(dt);
        track.GetCurrentLines();
    }
    return 0;
}
