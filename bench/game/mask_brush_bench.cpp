// The brush mask: one rub-away stamp of a 64 x 64 brush with counting, and one reveal stamp, on pictures
// of 256 x 256 and 2048 x 2048. A stamp touches only the brush's rectangle, so its time should not grow
// with the picture (compare the two sizes). Run by hand: build/<config>/bench/spygame_mask_brush_bench
#include "game/SpyGame/Rooms/MaskBrush.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The application and graphics server a locked picture needs.
struct Engine {
    Engine()
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        graph = std::make_unique<Qorv::aGraphServer>(1024, 768, false, true, L"bench", 0, false, true);
    }
    Qorv::aApplication app;
    std::unique_ptr<Qorv::aGraphServer> graph;
};

std::unique_ptr<Qorv::aImage> Filled(int width, int height, std::uint32_t colour)
{
    auto image = std::make_unique<Qorv::aImage>(width, height);
    Qorv::aImage::LockInfo info;
    if (image->lock(info)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                info.data[y * info.pitch + x] = colour;
        image->unlock();
    }
    return image;
}

void Stamps(benchmark::State& state, bool reveal)
{
    static Engine engine;
    const int side = static_cast<int>(state.range(0));
    const std::unique_ptr<Qorv::aImage> source = Filled(side, side, 0xFFFFFFFFu);
    const std::unique_ptr<Qorv::aImage> brush = Filled(64, 64, 0x40000000u);
    MaskBrush mask;
    mask.SetImages(source.get(), brush.get(), nullptr);
    mask.Init(nullptr, 4, 40, reveal);
    int step = 0;
    for (auto _ : state) {
        // A stroke across the top-left 256 x 256 pixels, so both sizes do the same work per stamp.
        const Qorv::aVector2 at(static_cast<float>(32 + step % 192), static_cast<float>(32 + (step / 192) % 192));
        const bool done = reveal ? mask.Paint(at, {32.0f, 32.0f}, 1.0f, 0.99f, true)
                                 : mask.Erase(at, {32.0f, 32.0f}, 0.99f, true);
        benchmark::DoNotOptimize(done);
        ++step;
    }
}

void BM_MaskBrushErase(benchmark::State& state)
{
    Stamps(state, false);
}
void BM_MaskBrushPaint(benchmark::State& state)
{
    Stamps(state, true);
}

BENCHMARK(BM_MaskBrushErase)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskBrushPaint)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
