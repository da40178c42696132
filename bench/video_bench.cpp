// Theora decoding: a 1024x768 video decoded frame by frame into an image through aTheoraVideo, beside a
// minimal program on libtheora's legacy interface doing the same demultiplexing (4096-byte reads),
// decoding and integer colour conversion into a plain buffer. Compare the "frames/s" counters.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/video/a_theora_video.h"
#include "support/theora_writer.h"

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Theora codes frames in 16-pixel macroblocks. Both sides are multiples of 16, so the coded size
// can equal the visible size, and both are even, as the 2×2 colour conversion below requires.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 24;

// Moving diagonal gradients, encoded once per run.
const std::string& TestVideo()
{
    // The lambda runs on the first call and its result is kept until the program ends.
    // MinimalPlayer relies on that, as it holds a reference to the string and not a copy.
    static const std::string video = [] {
        theora_info info;
        theora_info_init(&info);
        info.width = info.frame_width = kWidth;
        info.height = info.frame_height = kHeight;
        info.fps_numerator = 25;
        info.fps_denominator = 1;
        info.aspect_numerator = info.aspect_denominator = 1;
        info.pixelformat = OC_PF_420;
        info.quality = 40;
        info.quick_p = 1;
        info.keyframe_auto_p = 1;
        // A key frame at least every 12 frames, so the 24 frames hold both key frames and frames
        // coded as differences.
        info.keyframe_frequency = info.keyframe_frequency_force = 12;
        info.keyframe_mindistance = 1;
        info.keyframe_auto_threshold = 80;
        info.noise_sensitivity = 1;
        theora_state encoder;
        theora_encode_init(&encoder, &info);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1);
        std::string out;
        QorvTest::WriteTheoraHeaders(encoder, stream, out);
        // In 4:2:0 one chroma sample covers 2×2 pixels, so each chroma plane is a quarter of the
        // luma plane.
        std::vector<uint8_t> y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4);
        for (int f = 0; f < kFrames; ++f) {
            // Luma stays in 16 to 235 and the pattern moves 8 steps a frame: the first pixel is 16
            // in frame 0 and 24 in frame 1. The motion gives the decoder work in each frame.
            for (int r = 0; r < kHeight; ++r)
                for (int c = 0; c < kWidth; ++c) y[r * kWidth + c] = static_cast<uint8_t>(16 + (r + c + f * 8) % 220);
            for (int r = 0; r < kHeight / 2; ++r)
                for (int c = 0; c < kWidth / 2; ++c) {
                    // Evaluated left to right as (r * 1024) / 2 + c, that is 512 samples per row.
                    // Chroma stays within 64 to 191.
                    u[r * kWidth / 2 + c] = static_cast<uint8_t>(64 + (c + f * 4) % 128);
                    v[r * kWidth / 2 + c] = static_cast<uint8_t>(64 + (r + f * 4) % 128);
                }
            yuv_buffer buffer{kWidth, kHeight, kWidth, kWidth / 2, kHeight / 2, kWidth / 2, y.data(), u.data(), v.data()};
            QorvTest::WriteTheoraFrame(encoder, stream, buffer, f == kFrames - 1, out);
        }
        ogg_stream_clear(&stream);
        theora_clear(&encoder);
        theora_info_clear(&info);
        return out;
    }();
    return video;
}

// The minimal program: the same reads, decoding and conversion with nothing around them.
class MinimalPlayer {
public:
    // The colour tables are built once, here, and not in Start, because Start runs again each time
    // the video loops.
    explicit MinimalPlayer(const std::string& file) : mFile(file) { Qorv::aTheoraStream::BuildColorTables(mTables); Start(); }
    ~MinimalPlayer() { Stop(); }

    // Works from the inside out: take a packet from the stream; if there is none, take a page from
    // the sync layer; if there is none, read 4096 bytes more. At the end of the data it restarts
    // from the first byte, so it can be called any number of times, and one call in every pass
    // also pays for the headers and a new decoder.
    void NextFrame()
    {
        for (;;) {
            if (ogg_stream_packetout(&mStream, &mPacket) > 0) {
                theora_decode_packetin(&mDecoder, &mPacket);
                // A packet counts as a frame only once the decoder has a valid position; until
                // then the loop takes the next packet.
                if (mDecoder.granulepos >= 0) break;
                continue;
            }
            while (ogg_sync_pageout(&mSync, &mPage) <= 0) {
                if (!Read()) {
                    Stop();
                    Start();
                }
            }
            // The serial number was taken from the first page in Start. Pages of another stream
            // are dropped.
            if (ogg_page_serialno(&mPage) == mStream.serialno) ogg_stream_pagein(&mStream, &mPage);
        }
        // mYuv receives pointers to the decoder's own planes and not a copy, so the conversion has
        // to happen before the next packet is decoded.
        theora_decode_YUVout(&mDecoder, &mYuv);
        Convert();
    }

    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight);

private:
    // Hands the next piece of the file to the sync layer and returns false once nothing is left. A
    // 10,000-byte file would come as 4096, 4096 and 1808 bytes; ogg_sync_wrote must be told the
    // real count, or stale buffer bytes would be parsed.
    bool Read()
    {
        if (mOffset >= mFile.size()) return false;
        const size_t count = std::min<size_t>(4096, mFile.size() - mOffset);
        char* buffer = ogg_sync_buffer(&mSync, 4096);
        std::memcpy(buffer, mFile.data() + mOffset, count);
        ogg_sync_wrote(&mSync, static_cast<long>(count));
        mOffset += count;
        return true;
    }
    // A Theora stream opens with three header packets, and a page may hold more than one of them,
    // so packets are counted and not pages. The decoder is created only after the third, since it
    // is set up from what they put in mInfo.
    void Start()
    {
        mOffset = 0;
        ogg_sync_init(&mSync);
        theora_info_init(&mInfo);
        theora_comment_init(&mComment);
        int headers = 0;
        while (headers < 3) {
            while (ogg_sync_pageout(&mSync, &mPage) <= 0) Read();
            // The stream state needs a serial number, which isn't known until the first page is
            // out.
            if (headers == 0) ogg_stream_init(&mStream, ogg_page_serialno(&mPage));
            ogg_stream_pagein(&mStream, &mPage);
            while (headers < 3 && ogg_stream_packetout(&mStream, &mPacket) > 0) {
                theora_decode_header(&mInfo, &mComment, &mPacket);
                ++headers;
            }
        }
        theora_decode_init(&mDecoder, &mInfo);
    }
    // Releases all that Start set up, which lets NextFrame call Start again on the same members.
    // The decoder is cleared before mInfo, from which it was created.
    void Stop()
    {
        ogg_stream_clear(&mStream);
        theora_clear(&mDecoder);
        theora_comment_clear(&mComment);
        theora_info_clear(&mInfo);
        ogg_sync_clear(&mSync);
    }
    // Handles two rows and two columns at a time, because four pixels share one pair of chroma
    // samples: the chroma terms are looked up once per block and the luma once per pixel.
    void Convert()
    {
        const uint8_t* clamp = mTables.Clamp();
        for (int r = 0; r < kHeight; r += 2) {
            const uint8_t* y0 = mYuv.y + r * mYuv.y_stride;
            const uint8_t* y1 = y0 + mYuv.y_stride;
            const uint8_t* u = mYuv.u + (r / 2) * mYuv.uv_stride;
            const uint8_t* v = mYuv.v + (r / 2) * mYuv.uv_stride;
            uint32_t* o0 = pixels.data() + r * kWidth;
            uint32_t* o1 = o0 + kWidth;
            for (int c = 0; c < kWidth; c += 2) {
                const int b = mTables.bu[u[c / 2]], g = mTables.gv[v[c / 2]] + mTables.gu[u[c / 2]], rr = mTables.rv[v[c / 2]];
                // Writes blue in the low byte, green in the next and red in the third, and keeps
                // the top byte as it was. The sums index the clamp table directly with no range
                // test, so limiting them to a byte rests on that table.
                auto put = [&](uint32_t* o, int luma) {
                    const int yy = mTables.y[luma];
                    *o = (*o & 0xFF000000u) | clamp[yy + b] | (uint32_t(clamp[yy - g]) << 8) | (uint32_t(clamp[yy + rr]) << 16);
                };
                put(o0 + c, y0[c]);
                put(o0 + c + 1, y0[c + 1]);
                put(o1 + c, y1[c]);
                put(o1 + c + 1, y1[c + 1]);
            }
        }
    }

    const std::string& mFile;
    size_t mOffset = 0;
    Qorv::aTheoraStream::ColorTables mTables;
    ogg_sync_state mSync{};
    ogg_stream_state mStream{};
    ogg_page mPage{};
    ogg_packet mPacket{};
    theora_info mInfo{};
    theora_comment mComment{};
    theora_state mDecoder{};
    yuv_buffer mYuv{};
};

void MinimalLegacyDecode(benchmark::State& state)
{
    // The first call to TestVideo encodes the clip, and that happens before the loop, outside the
    // measured time.
    MinimalPlayer player(TestVideo());
    for (auto _ : state) {
        player.NextFrame();
        benchmark::DoNotOptimize(player.pixels.data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MinimalLegacyDecode)->Unit(benchmark::kMillisecond);

void TheoraVideoIntoImage(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qorv_video_bench";
    std::filesystem::create_directories(folder);
    {
        // The block closes the stream, so the whole file is written out before the video is
        // opened.
        std::ofstream out(folder / "big.ogv", std::ios::binary);
        out << TestVideo();
    }
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    core.SetAssign(L"bench", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(folder.string())));
    Qorv::aApplication app;
    Qorv::aGraphServer graph(kWidth, kHeight, false, true, L"bench", 101, false, true);
    {
        // Scoped so that the video is destroyed before the file system core is shut down and its
        // folder removed.
        Qorv::aTheoraVideo video;
        if (!video.Open(Qorv::aFileSystem::aPath(L"bench:big.ogv"), 1, nullptr, nullptr, nullptr, false, L"")) {
            state.SkipWithError("the video did not open");
            return;
        }
        for (auto _ : state) video.StepFrame();
        state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    core.Shutdown();
    std::filesystem::remove_all(folder);
}
BENCHMARK(TheoraVideoIntoImage)->Unit(benchmark::kMillisecond);

} // namespace
