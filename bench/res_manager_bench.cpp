// Resource manager: loading a folder of 300 small string files in each load and acceleration mode
// ("MaxSpeed" must never be slower than "AtOnce" here; bench/run_pairs.sh prints the ratio).
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A temporary folder of 150 ".txt" files and 150 ".strings" tables, mounted as "bench_res:".
class ResFolder {
public:
    ResFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qorv-res-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        mPath = pattern;
        for (int i = 0; i < 150; ++i) {
            const std::string n = std::to_string(i);
            std::ofstream(mPath / ("text" + n + ".txt")) << "A line of text " << n << "\nand another one\n";
            std::ofstream table(mPath / ("table" + n + ".strings"));
            for (int k = 0; k < 20; ++k)
                table << "key" << n << "_" << k << " = \"Value " << k << " of table " << n << "\"\n";
        }
        // The game always runs beside other threads (audio, loading); the C library's allocator keeps a
        // faster path for a process that has never had a second one. Without this, "AtOnce" repetitions
        // that happen to run before the first threaded mode would measure that path instead.
        std::thread([] {}).join();
        mCore.Init();
        mCore.SetAssign(L"bench_res", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(mPath.string())));
    }
    ~ResFolder()
    {
        mCore.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }

private:
    std::filesystem::path mPath;
    Qorv::aFileSystem::aFSCore mCore;
};

void LoadFolder(benchmark::State& state)
{
    static ResFolder folder;
    const auto loadMode = static_cast<int32_t>(state.range(0));
    const auto acceleration = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        Qorv::aResManager manager;
        manager.SetLoadAccelarationMode(acceleration);
        manager.AddDirToTask(Qorv::aFileSystem::aPath(L"bench_res:"), Qorv::ResKind::String, L"bench");
        manager.LoadTasks(loadMode);
        if (loadMode == Qorv::aResManager::LoadBatch)
            while (!manager.LoadNextResourcesBatch(25)) {
            }
        while (manager.IsLoading()) {
        }
        benchmark::DoNotOptimize(manager.GetProgress());
    }
}

} // namespace

BENCHMARK(LoadFolder)
    ->ArgNames({"load", "accel"})
    ->Args({Qorv::aResManager::LoadAtOnce, Qorv::aResManager::AccelNone})
    ->Args({Qorv::aResManager::LoadAtOnce, Qorv::aResManager::AccelSpeedUp})
    ->Args({Qorv::aResManager::LoadAtOnce, Qorv::aResManager::AccelMaxSpeed})
    ->Args({Qorv::aResManager::LoadBatch, Qorv::aResManager::AccelMaxSpeed})
    ->Args({Qorv::aResManager::LoadThreadBackground, Qorv::aResManager::AccelMaxSpeed})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.3);
