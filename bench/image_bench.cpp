// Images: 2,000 alpha-blended 64×64 draws per 1024×768 frame through aImage::Draw beside the same
// sprites sent straight to the layer's sprite path (compare the "fps" counters; the engine's draw should
// keep at least 0.9 of the raw rate), and 400 PNG pictures of 512×512 decoded by libpng alone beside
// the same files loaded through the resource manager "AtOnce" and "MaxSpeed" (8 processors planned).
// When the display paces the frames (both near its refresh rate), compare the CPU time per frame.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sprite_scene.h"

namespace {

using namespace QorvBench;

constexpr int kPictures = 400;
constexpr int kPictureSide = 512;

// The application and graphics server of one benchmark run, and a sprite picture.
struct Engine {
    Engine()
    {
        ChooseDriver();
        graph = std::make_unique<Qorv::aGraphServer>(1024, 768, false, true, L"bench", 0, false, true);
        image.Create(kSide, kSide);
        Qorv::aImage::LockInfo info;
        if (image.lock(info)) {
            for (uint32_t y = 0; y < kSide; ++y)
                for (uint32_t x = 0; x < kSide; ++x) info.SetColorAt(x, y, ((x + y) * 2u << 24) | 0xFFFFFFu);
            image.unlock();
        }
    }
    Qorv::aApplication app;
    std::unique_ptr<Qorv::aGraphServer> graph;
    Qorv::aImage image;
};

template <class DrawOne>
void Frames(benchmark::State& state, Engine& engine, DrawOne draw)
{
    const std::vector<Placement> placements = Placements();
    for (auto _ : state) {
        if (!engine.graph->beginScene()) {
            state.SkipWithError("no frame");
            return;
        }
        for (const Placement& p : placements) draw(p);
        engine.graph->endScene();
        benchmark::DoNotOptimize(engine.graph->GetDevice().ReadPixels(0, 0, 1, 1));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void EngineImageDraw(benchmark::State& state)
{
    Engine engine;
    Frames(state, engine, [&](const Placement& p) { engine.image.Draw(p.x, p.y, nullptr, p.color); });
}

void LayerSpriteDraw(benchmark::State& state)
{
    Engine engine;
    Qorv::Platform::RenderDevice& device = engine.graph->GetDevice();
    Qorv::Platform::SpriteDraw sprite;
    sprite.texture = engine.image.GetTexture();
    sprite.centreX = sprite.centreY = kSide / 2;
    Frames(state, engine, [&](const Placement& p) {
        sprite.x = p.x;
        sprite.y = p.y;
        sprite.color = p.color;
        device.DrawSprite(sprite);
    });
}

// 400 PNG files of 512×512 with gradients and noise, written once per process and mounted "bench_img:".
class PictureFolder {
public:
    static PictureFolder& Get()
    {
        static PictureFolder folder;
        return folder;
    }
    const std::filesystem::path& Path() const { return mPath; }
    const std::vector<std::string>& Files() const { return mFiles; }

    ~PictureFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }

private:
    PictureFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qorv-img-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        mPath = pattern;
        std::vector<uint8_t> rgba(size_t(kPictureSide) * kPictureSide * 4);
        uint32_t seed = 7;
        for (int i = 0; i < kPictures; ++i) {
            for (int y = 0; y < kPictureSide; ++y)
                for (int x = 0; x < kPictureSide; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    uint8_t* p = &rgba[(size_t(y) * kPictureSide + x) * 4];
                    p[0] = uint8_t(x + i);
                    p[1] = uint8_t(y * 2);
                    p[2] = uint8_t((x ^ y) + ((seed >> 16) & 7));
                    p[3] = uint8_t(255 - (x + y) / 4);
                }
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = kPictureSide;
            image.height = kPictureSide;
            image.format = PNG_FORMAT_RGBA;
            const std::string name = "pic" + std::to_string(i) + ".png";
            png_image_write_to_file(&image, (mPath / name).c_str(), 0, rgba.data(), 0, nullptr);
            mFiles.push_back(name);
        }
    }

    std::filesystem::path mPath;
    std::vector<std::string> mFiles;
};

void LibpngAlone(benchmark::State& state)
{
    PictureFolder& folder = PictureFolder::Get();
    std::vector<std::vector<char>> files;
    for (const std::string& name : folder.Files()) {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<uint8_t> pixels(size_t(kPictureSide) * kPictureSide * 4);
    for (auto _ : state) {
        for (const std::vector<char>& bytes : files) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
            image.format = PNG_FORMAT_BGRA;
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * kPictures, benchmark::Counter::kIsRate);
}

// The image kind's own share: aImage::Load from the same bytes in memory (decode, format rule, texture
// copy), without the file system and the manager.
void ImageLoadFromMemory(benchmark::State& state)
{
    PictureFolder& folder = PictureFolder::Get();
    ChooseDriver();
    Qorv::aApplication app;
    Qorv::aGraphServer graph(1024, 768, false, true, L"bench", 0, false, true);
    std::vector<Qorv::aFileSystem::aMemFile> files;
    for (const std::string& name : folder.Files()) {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Qorv::aFileSystem::aMemFile file;
        std::copy(bytes.begin(), bytes.end(), file.Allocate(uint32_t(bytes.size())));
        files.push_back(file);
    }
    for (auto _ : state) {
        for (Qorv::aFileSystem::aMemFile& file : files) {
            Qorv::aImage image;
            image.Load(file, L"bench", nullptr, nullptr);
            benchmark::DoNotOptimize(image.GetTexture());
        }
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * kPictures, benchmark::Counter::kIsRate);
}

void ResourceManagerLoad(benchmark::State& state)
{
    PictureFolder& folder = PictureFolder::Get();
    ChooseDriver();
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    core.SetAssign(L"bench_img", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(folder.Path().string())));
    Qorv::aApplication app;
    Qorv::aGraphServer graph(1024, 768, false, true, L"bench", 0, false, true);
    Qorv::aResManager manager;
    const bool maxSpeed = state.range(0) != 0;
    manager.SetProcessorCount(8);
    manager.SetLoadAccelarationMode(maxSpeed ? Qorv::aResManager::AccelMaxSpeed : Qorv::aResManager::AccelNone);
    for (auto _ : state) {
        manager.AddDirToTask(Qorv::aFileSystem::aPath(L"bench_img:"), Qorv::ResKind::Image, L"bench");
        manager.LoadTasks(Qorv::aResManager::LoadAtOnce);
        state.PauseTiming();
        manager.DeleteGroup(L"bench");
        state.ResumeTiming();
    }
    state.SetLabel(maxSpeed ? "MaxSpeed" : "AtOnce");
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * kPictures, benchmark::Counter::kIsRate);
    core.Shutdown();
}

} // namespace

BENCHMARK(EngineImageDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LayerSpriteDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibpngAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImageLoadFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ResourceManagerLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
