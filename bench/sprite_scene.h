#pragma once
// The scene both sprite benchmarks draw: 2,000 alpha-blended 64 × 64 sprites per 1024 × 768 frame, at
// positions and colours from a fixed seed.
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace QorvBench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kSide = 64;

// Headless unless a display is there.
inline void ChooseDriver()
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

struct Placement {
    float x, y;
    uint32_t color;
};

inline std::vector<Placement> Placements()
{
    std::vector<Placement> out;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < kSprites; ++i)
        out.push_back({static_cast<float>(next() % (kWidth - kSide)), static_cast<float>(next() % (kHeight - kSide)),
                       0xC0000000u | (next() * 0x10101u & 0xFFFFFFu)});
    return out;
}

} // namespace QorvBench
