// File-system costs: opening and reading small files through the facade with names written as on
// disk and in another case (the case lookup), and a masked folder search.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace Qorv::aFileSystem;

// A "home" with GameData/images holding 500 small files, the file system set up over it.
class BenchHome {
public:
    BenchHome()
    {
        mRoot = std::filesystem::temp_directory_path() / ("qorv-fs-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mRoot / "GameData/images");
        for (int i = 0; i < 500; ++i) {
            std::ofstream out(mRoot / "GameData/images" / ("Picture_" + std::to_string(i) + (i % 2 ? ".png" : ".jpg")));
            out << std::string(4096, 'x');
        }
        ::setenv("QORV_HOME", mRoot.c_str(), 1);
        mCore = std::make_unique<aFSCore>();
        mCore->Init();
        mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
    }
    ~BenchHome()
    {
        mCore.reset();
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }

private:
    std::filesystem::path mRoot;
    std::unique_ptr<aFSCore> mCore;
};

BenchHome& Home()
{
    static BenchHome home;
    return home;
}

void LoadSmallFile(benchmark::State& state, const wchar_t* path)
{
    Home();
    aMemFile file;
    for (auto _ : state) {
        file.Load(aPath(path));
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}

void BM_LoadExactCase(benchmark::State& state)
{
    LoadSmallFile(state, L"gamedata:images\\Picture_7.png");
}
BENCHMARK(BM_LoadExactCase);

void BM_LoadOtherCase(benchmark::State& state)
{
    LoadSmallFile(state, L"GAMEDATA:IMAGES\\picture_7.PNG");
}
BENCHMARK(BM_LoadOtherCase);

void BM_FindFilesTwoMasks(benchmark::State& state)
{
    Home();
    for (auto _ : state) {
        PathList found;
        aFileSys::FindFiles(aPath(L"gamedata:images"), found, L"*.png|*.jpg", false);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_FindFilesTwoMasks);

} // namespace
