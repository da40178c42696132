// File-system costs: opening and reading small files through the facade with names written as on
// disk and in another case (the case lookup), beside a minimal program's open, fstat, read, close of
// the same file; and a masked folder search.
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
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

    std::string Native(const char* relative) const { return (mRoot / relative).string(); }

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
BENCHMARK(BM_LoadExactCase)->MinWarmUpTime(0.2);

// The same load with the path made once, outside the loop: what the open itself costs.
void BM_LoadExactCasePathMade(benchmark::State& state)
{
    Home();
    aMemFile file;
    const aPath path(L"gamedata:images\\Picture_7.png");
    for (auto _ : state) {
        file.Load(path);
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_LoadExactCasePathMade)->MinWarmUpTime(0.2);

// The minimal program: the same file read with four system calls.
void BM_PlainOpenFstatReadClose(benchmark::State& state)
{
    const std::string path = Home().Native("GameData/images/Picture_7.png");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        std::unique_ptr<char[]> data(new char[static_cast<size_t>(st.st_size)]);
        benchmark::DoNotOptimize(::read(fd, data.get(), static_cast<size_t>(st.st_size)));
        ::close(fd);
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_PlainOpenFstatReadClose)->MinWarmUpTime(0.2);

void BM_LoadOtherCase(benchmark::State& state)
{
    LoadSmallFile(state, L"GAMEDATA:IMAGES\\picture_7.PNG");
}
BENCHMARK(BM_LoadOtherCase)->MinWarmUpTime(0.2);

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
