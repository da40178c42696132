// Feeds arbitrary bytes to the reader of a video's ".seek" file (an options file checked against the
// video's size and first page); the video here is empty, so a file claiming size and checksum 0 loads.
#include "qorv/video/a_video_seek_table.h"
#include "side_file.h"

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Qorv::aFileSystem::aPath path = QorvFuzz::WriteSideFile(L"qorv_seek_fuzz.seek", data, size);
    if (path.IsEmpty())
        return 0;
    Qorv::VideoSeekTable table;
    ogg_page page{};
    if (table.Load(path, nullptr, page)) {
        table.GetTotalTime();
        table.GetKeyFrames();
    }
    return 0;
}
