// Feeds arbitrary bytes as an ".ogv" file to the video stream: Ogg pages, Theora headers, frames to the
// end (starting over once when the size is odd), each new frame converted in one of the alpha layouts.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/video/a_theora_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string gFolder; // removed at exit

void RemoveFolder() { std::filesystem::remove_all(gFolder); }

// The engine file system with "fz:" on a folder of its own; user folders inside it.
std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("qorv-theora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "folders" / "userappdata");
        setenv("QORV_FOLDER_ROOT", (dir / "folders").c_str(), 1);
        static Qorv::aFileSystem::aFSCore core;
        core.Init();
        core.SetAssign(L"fz", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.string())));
        gFolder = dir.string();
        std::atexit(RemoveFolder);
        return dir;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(Folder() / "v.ogv", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    static const wchar_t* const layouts[] = {L"", L"HRGBA", L"vrgba"};
    Qorv::aTheoraStream stream;
    if (!stream.Open(Qorv::aFileSystem::aPath(L"fz:v.ogv"), int(size % 2), false, layouts[size % 3]))
        return 0;
    std::vector<uint32_t> pixels;
    int lastFrame = stream.GetCurrentFrame();
    int restarts = 0; // steps that did not go forward: the video started over
    for (int step = 0; step < 400 && stream.IsPlaying() && restarts < 2; ++step) {
        if (stream.GetWidth() <= 0 || stream.GetHeight() <= 0)
            std::abort();
        pixels.resize(size_t(stream.GetWidth()) * size_t(stream.GetHeight()));
        stream.RenderFrame(pixels.data(), stream.GetWidth());
        stream.Advance(stream.GetFrameDuration() > 0.0f ? stream.GetFrameDuration() : 0.04f, -1.0f);
        if (stream.GetCurrentFrame() <= lastFrame)
            ++restarts;
        lastFrame = stream.GetCurrentFrame();
    }
    return 0;
}
