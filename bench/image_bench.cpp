// Images: 2,000 alpha-blended 64×64 draws per 1024×768 frame through aImage::Draw beside the same
// sprites sent straight to the layer's sprite path (compare the "fps" counters; the engine's draw should
// keep at least 0.9 of the raw rate), and 400 PNG pictures of 512×512:
//  - decoded from memory by aImage::Load beside a minimal program using libpng's classic API;
//  - loaded from their folder by the resource manager ("AtOnce", "MaxSpeed") beside plain threads that
//    read and decode them with the classic API, as many as the processors this process may use.
// bench/run_pairs.sh prints the engine / minimal ratios.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/mem_file.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Processors this process may run on (taskset narrows them).
uint32_t UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return static_cast<uint32_t>(std::max(1, CPU_COUNT(&set)));
}

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->at) png_error(png, "short");
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
}

// What a minimal program does: libpng's classic API into a fresh buffer of BGRA pixels (ARGB words).
uint32_t* ClassicDecode(const uint8_t* data, size_t size, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, 0};
    uint32_t* volatile pixels = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(pixels);
        return nullptr;
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    pixels = static_cast<uint32_t*>(std::malloc(size_t(w) * h * 4));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * w);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

std::vector<std::vector<uint8_t>> ReadPictures()
{
    PictureFolder& folder = PictureFolder::Get();
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& name : folder.Files()) {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The minimal program of one thread: each picture decoded into its own buffer, freed after.
void PngClassicDecode(benchmark::State& state)
{
    const std::vector<std::vector<uint8_t>> files = ReadPictures();
    std::vector<png_bytep> rows;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& bytes : files) {
            uint32_t* pixels = ClassicDecode(bytes.data(), bytes.size(), rows);
            benchmark::DoNotOptimize(pixels);
            std::free(pixels);
        }
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * kPictures, benchmark::Counter::kIsRate);
}

// The minimal program of the loading threads: one thread per usable processor takes the next file,
// reads it (open, fstat, read, close) and decodes it; the pixels are kept until all are done, as the
// loaded textures are.
void PlainLibpngThreads(benchmark::State& state)
{
    PictureFolder& folder = PictureFolder::Get();
    const uint32_t threads = state.range(0) ? UsableProcessors() : 1;
    std::vector<std::string> paths;
    for (const std::string& name : folder.Files()) paths.push_back((folder.Path() / name).string());
    std::vector<uint32_t*> kept(paths.size());
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        auto work = [&] {
            std::vector<png_bytep> rows;
            std::vector<uint8_t> bytes;
            for (size_t i; (i = next++) < paths.size();) {
                const int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC);
                struct stat st {};
                ::fstat(fd, &st);
                bytes.resize(size_t(st.st_size));
                ssize_t got = ::read(fd, bytes.data(), bytes.size());
                ::close(fd);
                kept[i] = got == st.st_size ? ClassicDecode(bytes.data(), bytes.size(), rows) : nullptr;
            }
        };
        std::vector<std::thread> pool;
        for (uint32_t t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
        state.PauseTiming();
        for (uint32_t*& p : kept) {
            std::free(p);
            p = nullptr;
        }
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(threads) + " threads");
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
    // Named, as the manager's files are: a memory file without a path makes an empty texture.
    std::vector<QorvTest::NamedMemFile> files;
    for (const std::string& name : folder.Files()) {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::wstring path(name.begin(), name.end());
        files.emplace_back(path.c_str(), bytes.data(), bytes.size());
    }
    for (auto _ : state) {
        for (QorvTest::NamedMemFile& file : files) {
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
    manager.SetProcessorCount(UsableProcessors());
    manager.SetLoadAccelarationMode(maxSpeed ? Qorv::aResManager::AccelMaxSpeed : Qorv::aResManager::AccelNone);
    for (auto _ : state) {
        // Only the load is timed: the plain threads get their list of files outside the timing too, and
        // queuing (listing the folder, a size per file) is the same for every mode.
        state.PauseTiming();
        manager.AddDirToTask(Qorv::aFileSystem::aPath(L"bench_img:"), Qorv::ResKind::Image, L"bench");
        state.ResumeTiming();
        manager.LoadTasks(Qorv::aResManager::LoadAtOnce);
        state.PauseTiming();
        manager.DeleteGroup(L"bench");
        state.ResumeTiming();
    }
    state.SetLabel(maxSpeed ? "MaxSpeed, " + std::to_string(UsableProcessors()) + " processors" : "AtOnce");
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()) * kPictures, benchmark::Counter::kIsRate);
    core.Shutdown();
}

} // namespace

BENCHMARK(EngineImageDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(LayerSpriteDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(PngClassicDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(ImageLoadFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(PlainLibpngThreads)->ArgName("threaded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(ResourceManagerLoad)->ArgName("maxspeed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
