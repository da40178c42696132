#pragma once
// Video test helpers: small Ogg Theora files encoded in the test with libtheora's encoder (legacy
// interface of libtheora), and a file system with "vid:" on a temporary folder and the user-data
// folder redirected into it.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/temp_dir.h"
#include "support/theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorvTest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Studio-range BT.601, the inverse of the player's tables.
inline void RgbToYuv(const Rgb& c, uint8_t& y, uint8_t& u, uint8_t& v)
{
    auto clamp = [](int x) { return static_cast<uint8_t>(x < 0 ? 0 : (x > 255 ? 255 : x)); };
    y = clamp(16 + ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8));
    u = clamp(128 + ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8));
    v = clamp(128 + ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8));
}

struct TestVideo {
    int width = 64; // multiples of 16
    int height = 48;
    int fps = 10;
    int frames = 10;
    int keyInterval = 4;
    // Colour of a pixel of a frame; chroma is taken from the top-left pixel of each 2 x 2 block.
    std::function<Rgb(int frame, int x, int y)> color;
};

// Writes pages of the stream into the output; flush forces out a partial page.
inline void TakePages(ogg_stream_state& stream, std::string& out, bool flush)
{
    if (flush) {
        FlushPages(stream, out);
        return;
    }
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

// An Ogg Theora file, one page per frame.
inline std::string EncodeTheora(const TestVideo& setup)
{
    theora_info info;
    theora_info_init(&info);
    info.width = info.frame_width = static_cast<ogg_uint32_t>(setup.width);
    info.height = info.frame_height = static_cast<ogg_uint32_t>(setup.height);
    info.offset_x = info.offset_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(setup.fps);
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = OC_CS_UNSPECIFIED;
    info.pixelformat = OC_PF_420;
    info.quality = 63;
    info.quick_p = 1;
    info.keyframe_auto_p = 0;
    info.keyframe_frequency = info.keyframe_frequency_force = static_cast<ogg_uint32_t>(setup.keyInterval);
    info.keyframe_mindistance = 1;
    info.keyframe_auto_threshold = 80;
    info.noise_sensitivity = 1;
    theora_state encoder;
    EXPECT_EQ(theora_encode_init(&encoder, &info), 0);

    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5151);
    std::string out;
    WriteTheoraHeaders(encoder, stream, out);

    const int w = setup.width, h = setup.height;
    std::vector<uint8_t> y(static_cast<size_t>(w * h)), u(static_cast<size_t>(w * h / 4)), v(u.size());
    for (int f = 0; f < setup.frames; ++f) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                uint8_t yy, uu, vv;
                RgbToYuv(setup.color(f, col, row), yy, uu, vv);
                y[static_cast<size_t>(row * w + col)] = yy;
                if (row % 2 == 0 && col % 2 == 0) {
                    u[static_cast<size_t>(row / 2 * (w / 2) + col / 2)] = uu;
                    v[static_cast<size_t>(row / 2 * (w / 2) + col / 2)] = vv;
                }
            }
        yuv_buffer buffer;
        buffer.y_width = w;
        buffer.y_height = h;
        buffer.y_stride = w;
        buffer.uv_width = w / 2;
        buffer.uv_height = h / 2;
        buffer.uv_stride = w / 2;
        buffer.y = y.data();
        buffer.u = u.data();
        buffer.v = v.data();
        EXPECT_EQ(WriteTheoraFrame(encoder, stream, buffer, f == setup.frames - 1, out), 0);
    }
    ogg_stream_clear(&stream);
    theora_clear(&encoder);
    theora_info_clear(&info);
    return out;
}

// A core with "vid:" on a fresh temporary folder; "userappdata:" is the folder "user" in it.
class VideoFiles {
public:
    VideoFiles()
    {
        std::filesystem::create_directories(dir.Path() / "folders" / "userappdata");
        setenv("QORV_FOLDER_ROOT", (dir.Path() / "folders").c_str(), 1);
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        core->SetAssign(L"vid", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.Path().string())));
    }
    ~VideoFiles()
    {
        core.reset();
        unsetenv("QORV_FOLDER_ROOT");
    }
    VideoFiles(const VideoFiles&) = delete;
    VideoFiles& operator=(const VideoFiles&) = delete;

    void Write(const std::string& relative, const std::string& bytes) const { dir.Write(relative, bytes); }
    std::filesystem::path UserData() const { return dir.Path() / "folders" / "userappdata"; }

    TempDir dir;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
};

} // namespace QorvTest
