// Feeds arbitrary bytes to the ".anim" reader (advanced animations: blocks of frames and a play list) and
// plays, seeks, measures, hit-tests and copies what it read.
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_advanim.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::aFileSystem::aMemFile file;
    if (size)
        std::memcpy(file.Allocate(static_cast<std::uint32_t>(size)), data, size);
    Qorv::aAdvAnim anim;
    if (!anim.Load(file, L"fuzz", nullptr, nullptr))
        std::abort(); // an animation file always loads, whatever it holds
    anim.mPlaying = true;
    for (float dt : {0.0f, 0.05f, 0.3f, 0.01f, 2.0f}) {
        anim.Update(dt);
        Qorv::aShortRect rect;
        anim.GetFrameRect(rect, 3);
        anim.HitTest(3, 4, 2);
    }
    anim.SetReverse(true);
    anim.Update(0.2f);
    anim.Play();
    anim.SetFrame(anim.GetTotalFrames() / 2);
    anim.Update(0.1f);
    Qorv::aAdvAnim copy(anim);
    copy.Update(0.1f);
    return 0;
}
