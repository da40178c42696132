// The game's frames in the lamp room (a looping video, an animation, particles, a mask), reached from a fresh
// account by the quay's door and the keeper's stairs, where the automatic save may look at the game: each
// frame's processing time (from the start of one frame to the start of the next, at the play driver's fixed
// frame time, every frame drawn whole), headless on the demo data, as the mean, the 99th percentile and the
// longest of 600 idle frames; and what one save (built and written) costs there. Run by hand:
// build/<config>/bench/spygame_frame_bench
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "support/play/play_driver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFrames = 600;

const char* const kToTheLampRoom = "until state 9\n"
                                   "key Escape\n"
                                   "until state 8\n"
                                   "move 512 314\n" // "Play"
                                   "frames 2\n"
                                   "click\n"
                                   "until investigation 7\n"
                                   "frames 5\n"
                                   "move 768 380\n" // the quay's door
                                   "frames 5\n"
                                   "click\n"
                                   "until room KeepersRoom\n"
                                   "until investigation 7\n"
                                   "wait 2.0\n"
                                   "move 960 340\n" // the stairs up
                                   "frames 5\n"
                                   "click\n"
                                   "until room LampRoom\n"
                                   "wait 4.0\n"
                                   "move 650 600\n" // the floor: the speech panel goes
                                   "frames 5\n"
                                   "click\n"
                                   "until item LENS done within 20\n"
                                   "until investigation 7 within 5\n"
                                   "wait 15\n"
                                   "close\n";

// Whether the lamp room takes input, its first visit's script over.
bool InTheIdleLampRoom(const QorvTest::PlayView& view)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!room || room->GetRoomName() != L"LampRoom" || investigation->GetState() != CInvestigation::STATE_IN_ROOM)
        return false;
    const CSpyItem* lens = room->GetItems().GetItemConst(L"LENS", false);
    return lens && lens->IsIconState();
}

void LampRoomFrames(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> frames;
        std::chrono::steady_clock::time_point last{};
        QorvTest::PlayOptions options;
        options.rasterizeEvery = 1; // every frame drawn whole, as on a screen
        options.onFrame = [&](const QorvTest::PlayView& view) {
            const auto now = std::chrono::steady_clock::now();
            if (frames.size() < kFrames && InTheIdleLampRoom(view)) {
                if (last != std::chrono::steady_clock::time_point{})
                    frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            }
        };
        const QorvTest::PlayResult result =
            QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(kToTheLampRoom));
        if (!result.failures.empty() || frames.size() < kFrames) {
            state.SkipWithError(("the lamp room was not played: " + result.Report()).c_str());
            return;
        }
        std::sort(frames.begin(), frames.end());
        double sum = 0.0;
        for (const double frame : frames) sum += frame;
        state.SetIterationTime(sum / 1000.0);
        state.counters["mean_ms"] = sum / double(frames.size());
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["max_ms"] = frames.back();
    }
}

BENCHMARK(LampRoomFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// What one look of the automatic save costs there at the most: the game saved (built and written) once a frame
// for 100 frames; the time of each save, as the mean and the longest.
void LampRoomSaves(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> saves;
        QorvTest::PlayOptions options;
        options.onFrame = [&](const QorvTest::PlayView& view) {
            if (saves.size() >= 100 || !InTheIdleLampRoom(view)) return;
            const auto start = std::chrono::steady_clock::now();
            view.game->GetSpyMain()->SaveGameIfAllowed();
            saves.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        };
        const QorvTest::PlayResult result =
            QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(kToTheLampRoom));
        if (!result.failures.empty() || saves.size() < 100) {
            state.SkipWithError(("the lamp room was not played: " + result.Report()).c_str());
            return;
        }
        double sum = 0.0;
        for (const double save : saves) sum += save;
        state.SetIterationTime(sum / 1000.0);
        state.counters["mean_ms"] = sum / double(saves.size());
        state.counters["max_ms"] = *std::max_element(saves.begin(), saves.end());
    }
}

BENCHMARK(LampRoomSaves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
