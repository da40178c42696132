// The game's start-up: time from the start of the program's process to the first drawn frame of the main
// menu on the demo game data, and the process's peak memory, from the data folder and from GameData.pak.
//
// Each iteration starts this program again as a child ("--startup-child folder|pak"), which runs the game
// headless (the play-test driver on the system clock) until the main menu has been drawn once, then
// closes it and reports the moment and its peak resident memory; the parent times from just before the
// start. Run by hand: build/<config>/bench/spygame_startup_bench
#include "game/SpyGame/Program/Game.h"
#include "support/play/play_driver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child reports on its own descriptor: the game may write to standard output.
constexpr int kReportFd = 3;

int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The child: writes "<monotonic ns at the first drawn menu frame> <peak resident KiB>".
int RunChild(const std::string& form)
{
    QorvTest::PlayOptions options;
    options.form = form == "pak" ? QorvTest::DataForm::Pak : QorvTest::DataForm::Folder;
    options.realClock = true;
    int64_t menuDrawn = 0;
    // The frame after the one whose update reached the menu: that frame's menu has been drawn.
    options.onFrame = [&](const QorvTest::PlayView& view) {
        // A fresh account meets the menu with the creation of its first player over it.
        if (menuDrawn == 0 && view.game && view.game->GetState() == CGame::STATE_PROFILES) menuDrawn = -1;
        else if (menuDrawn == -1) menuDrawn = MonotonicNs();
    };
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText("until state 9 within 600\nframes 2\nclose\n"));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (!result.failures.empty() || menuDrawn <= 0) {
        std::fprintf(stderr, "%s", result.Report().c_str());
        return 1;
    }
    dprintf(kReportFd, "%lld %ld\n", static_cast<long long>(menuDrawn), usage.ru_maxrss);
    return 0;
}

void StartUp(benchmark::State& state, const char* form)
{
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const int64_t start = MonotonicNs();
        const pid_t child = fork();
        if (child == 0) {
            // The read end may itself be the report's descriptor: close it before taking that number.
            close(out[0]);
            if (out[1] != kReportFd) {
                dup2(out[1], kReportFd);
                close(out[1]);
            }
            execl("/proc/self/exe", "spygame_startup_bench", "--startup-child", form, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char text[128] = {};
        const ssize_t length = read(out[0], text, sizeof text - 1);
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        long long drawn = 0;
        long peakKiB = 0;
        if (length <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(text, "%lld %ld", &drawn, &peakKiB) != 2) {
            state.SkipWithError("the game did not reach its main menu");
            return;
        }
        state.SetIterationTime(double(drawn - start) / 1e9);
        state.counters["peak_MiB"] = double(peakKiB) / 1024.0;
    }
}

BENCHMARK_CAPTURE(StartUp, Folder, "folder")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StartUp, Pak, "pak")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--startup-child") return RunChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
