#include "qorv/gfx/a_particle_system.h"

#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/float_texts.h"
#include "support/temp_dir.h"

#include "platform/system/native_path.h"
#include "platform/system/rand.h"
#include "support/mem_file.h"

#include <gtest/gtest.h>

#include <cwchar>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using Qorv::aParticleSystem;
using Qorv::aVector2;

// A system loaded from "*.psys" lines.
std::unique_ptr<aParticleSystem> FromText(const std::string& text)
{
    auto system = std::make_unique<aParticleSystem>();
    auto file = QorvTest::MemFileOf(text);
    EXPECT_TRUE(system->Load(file, L"g", nullptr, nullptr));
    return system;
}

// Steps of 1/60 s.
void Frames(aParticleSystem& system, int frames)
{
    for (int i = 0; i < frames; ++i) system.Update(1.0f / 60.0f);
}

int LiveCount(const aParticleSystem& system)
{
    int n = 0;
    for (auto* p = system.GetFirstParticle(); p; p = p->next) ++n;
    return n;
}

} // namespace

// ---- The file --------------------------------------------------------------------------------------------

TEST(ParticleFile, OnlyAnFpsLineKeepsEveryOtherDefault)
{
    auto s = FromText("fps 30\r\n");
    const aParticleSystem::Params& p = s->GetParams();
    const aParticleSystem::Params d;
    EXPECT_EQ(p.fps, 30u);
    EXPECT_EQ(p.maxParticles, 100u);
    EXPECT_EQ(p.emitterLife, aVector2(10, 10));
    EXPECT_EQ(p.emitPerSec, aVector2(1, 1)); // the upper bound follows the lower one
    EXPECT_EQ(p.particleLife, aVector2(2, 3));
    EXPECT_EQ(p.velocity, aVector2(30, 50));
    EXPECT_FLOAT_EQ(p.spread.y, 6.2831855f);
    EXPECT_EQ(p.sizeMid, aVector2(32, 32));
    EXPECT_EQ(p.rotCenter, aVector2(0.5f, 0.5f));
    EXPECT_EQ(p.colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(p.colors[2], 0x00FFFFFFu);
    EXPECT_EQ(p.updateMultiply, 1.0f);
    EXPECT_TRUE(s->GetForces().empty());
    EXPECT_TRUE(s->GetCollisions().empty());
    EXPECT_EQ(s->GetTexture(), nullptr);
    EXPECT_FALSE(s->IsStarted());
    EXPECT_EQ(p.name, d.name);
}

TEST(ParticleFile, KeysIgnoreCaseTheFirstLineWinsAndLinesWithoutValueAreSkipped)
{
    auto s = FromText("EMIT_PER_SEC 5 7\n"
                      "emit_per_sec 9 9\n"
                      "fps\n"           // no blank: skipped
                      "velocity    \n"  // only blanks after the key: skipped
                      "velocity   12 14\n"
                      "name  my fire\n"
                      "unknown_key 1\n");
    const aParticleSystem::Params& p = s->GetParams();
    EXPECT_EQ(p.emitPerSec, aVector2(5, 7));
    EXPECT_EQ(p.fps, 0u);
    EXPECT_EQ(p.velocity, aVector2(12, 14));
    EXPECT_EQ(p.name, L"my fire");
}

TEST(ParticleFile, ValuesThatDoNotConvertGiveZeroOrKeepTheUnscannedFields)
{
    auto s = FromText("max_particles many\n"
                      "velocity 7\n"                // second field not scanned: keeps 50
                      "color ff00ff00\n"            // only the first colour
                      "spin 1 2\n"
                      "size_var x\n");              // a formatted scan: keeps 0
    const aParticleSystem::Params& p = s->GetParams();
    EXPECT_EQ(p.maxParticles, 0u);
    EXPECT_EQ(p.velocity, aVector2(7, 50));
    EXPECT_EQ(p.colors[0], 0xFF00FF00u);
    EXPECT_EQ(p.colors[1], 0xFFFFFFFFu);
    EXPECT_EQ(p.colors[2], 0x00FFFFFFu);
    EXPECT_EQ(p.spin[0], 1.0f);
    EXPECT_EQ(p.spin[1], 2.0f);
    EXPECT_EQ(p.spin[2], 0.0f);
    EXPECT_EQ(p.sizeVar, 0.0f);
}

// A number that is not finite reads as one that is not a number: 0 for a single value; in a formatted
// scan it and the fields after it keep their values.
TEST(ParticleFile, NumbersNotFiniteReadAsNoNumber)
{
    const aParticleSystem::Params d;
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::string text(c.text, c.text + std::wcslen(c.text));
        SCOPED_TRACE(text);
        auto s = FromText("version " + text + "\nvelocity 7 " + text + "\nspin 1 2 " + text + "\nsize_var " + text +
                          "\ncolor 1 2 3 0.5 " + text + "\nemitter_rtime 4 " + text + "\n");
        const aParticleSystem::Params& p = s->GetParams();
        EXPECT_EQ(p.version, QorvTest::ReadOr(c, 0.0f));
        EXPECT_EQ(p.velocity, aVector2(7, QorvTest::ReadOr(c, 50.0f)));
        EXPECT_EQ(p.spin[2], QorvTest::ReadOr(c, d.spin[2]));
        EXPECT_EQ(p.sizeVar, QorvTest::ReadOr(c, d.sizeVar));
        EXPECT_EQ(p.colorVar, 0.5f);
        EXPECT_EQ(p.alphaVar, QorvTest::ReadOr(c, d.alphaVar));
        EXPECT_EQ(p.emitterRTime, aVector2(4, QorvTest::ReadOr(c, d.emitterRTime.y)));
    }
    // A first field not finite leaves the whole pair.
    auto s = FromText("velocity nan 7\n");
    EXPECT_EQ(s->GetParams().velocity, d.velocity);
}

TEST(ParticleFile, FlipKeys)
{
    struct Case {
        const char* text;
        unsigned defFlip;
    } cases[] = {
        {"def_flip 1", 4},
        {"def_flip 12", 12},
        {"def_flip 260", 4},                    // one byte: 260 is 4
        {"version 1\nrand_flip 1", 4},          // the old files' rule
        {"version 1.1\nrand_flip 1", 0},
        {"version 1\nrand_flip 2", 0},
    };
    for (const Case& c : cases) {
        auto s = FromText(c.text);
        EXPECT_EQ(s->GetParams().defFlip, c.defFlip) << c.text;
    }
}

TEST(ParticleFile, CollisionAndForceListsKeepFileOrderAndDropEmptyItems)
{
    auto s = FromText("collision_data 0 10 20 10 1 0.5 2 #\n"
                      "forces_data  1 2 30 40 0 1.5 10 20 0.5 1 1 # # 5 6 7 8 0 0 3 3 0 0 0\n");
    ASSERT_EQ(s->GetCollisions().size(), 1u);
    const auto& c = s->GetCollisions()[0];
    EXPECT_EQ(c.relFirst, aVector2(0, 10));
    EXPECT_EQ(c.relSecond, aVector2(20, 10));
    EXPECT_EQ(c.type, 1);
    EXPECT_FLOAT_EQ(c.bounce, 0.5f);
    EXPECT_FLOAT_EQ(c.fadeTime, 2.0f);

    ASSERT_EQ(s->GetForces().size(), 2u);
    const auto& f = s->GetForces()[0];
    EXPECT_EQ(f.relX, 1.0f);
    EXPECT_EQ(f.height, 40.0f);
    EXPECT_FLOAT_EQ(f.angleTo, 1.5f);
    EXPECT_EQ(f.strengthTo, 20.0f);
    EXPECT_FLOAT_EQ(f.periodMax, 1.0f);
    EXPECT_EQ(f.flags, 1);
    EXPECT_EQ(f.timer, -1.0f);
    EXPECT_EQ(s->GetForces()[1].relX, 5.0f);

    // Placed relative to the emitter by StartAt; the normal is (dy, -dx) / length.
    s->StartAt(aVector2(100, 200), false);
    const auto& placed = s->GetCollisions()[0];
    EXPECT_EQ(placed.first, aVector2(100, 210));
    EXPECT_EQ(placed.second, aVector2(120, 210));
    EXPECT_EQ(placed.normal, aVector2(0, -1));
    EXPECT_EQ(placed.point, placed.first);
    EXPECT_EQ(s->GetForces()[0].x, 101.0f);
    EXPECT_EQ(s->GetForces()[0].y, 202.0f);
}

TEST(ParticleFile, AMissingTextureIsLookedUpInTheGroupThenInParticlesWithOneLogLine)
{
    Qorv::aResManager manager;
    QorvTest::CaptureLog log;
    auto s = FromText("texture flame \n");
    EXPECT_EQ(s->GetParams().texture, L"flame");
    EXPECT_EQ(s->GetTexture(), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], L"Qorv::aResManager::GetResource(). Image resource \"~Particles~:flame\" not found!");
}

// The hook takes the first line that contains "texture" (as written, case included) and the text from its
// first blank on as the image name.
TEST(ParticleFile, TheDependencyHookTakesTheFirstLineThatContainsTexture)
{
    QorvTest::TempDir dir;
    dir.Write("fx/spark.png", "not decoded while queuing");
    dir.Write("fx/mentions.psys", "fps 30\n#texture  spark \ntexture ember\n");
    dir.Write("fx/upper.psys", "fps 30\nTEXTURE spark\n");
    dir.Write("fx/bare.psys", "fps 30\ntexture\ntexture spark\n");
    dir.Write("fx/scaled.psys", "texture_scale 2\ntexture spark\n");
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    core.SetAssign(L"res", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.Path().string())));
    Qorv::aResManager manager;
    QorvTest::CaptureLog log;
    const Qorv::aFileSystem::aPath base(L"res:fx\\");
    aParticleSystem system;

    struct Case {
        const wchar_t* file;
        bool wait;
        std::size_t tasks; // after the call
        std::size_t errors;
    };
    const Case cases[] = {
        {L"res:fx\\mentions.psys", true, 1, 0}, // "#texture  spark " names spark
        {L"res:fx\\upper.psys", false, 1, 0},   // no line contains "texture"
        {L"res:fx\\bare.psys", true, 1, 0},     // the first such line has no blank
        {L"res:fx\\scaled.psys", true, 1, 1},   // "2" is looked for and missed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + std::wcslen(c.file)));
        bool wait = false;
        EXPECT_TRUE(system.AddDependenciesToTask(Qorv::aFileSystem::aPath(c.file), base, L"room", wait));
        EXPECT_EQ(wait, c.wait);
        EXPECT_EQ(manager.GetTaskCount(), c.tasks);
        EXPECT_EQ(log.errors.size(), c.errors);
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0],
              L"Qorv::aResManager::AddOneResourceToTask(). Error, can not find matchable file for 'Image' resource: 2");

    bool wait = false;
    EXPECT_FALSE(system.AddDependenciesToTask(Qorv::aFileSystem::aPath(L"res:fx\\absent.psys"), base, L"room", wait));
}

TEST(ParticleFile, CopyHasTheParametersAndListsButNoParticlesOrArea)
{
    auto proto = FromText("fps 30\nemitter_life -1 -1\nemit_per_sec 60 60\nmax_particles 50\n"
                          "collision_data 0 10 20 10 0 1 0\n");
    auto bits = std::make_shared<aParticleSystem::aBitSet>(100);
    bits->set();
    const aVector2 origin;
    proto->SetEmitterMask(bits, 10, &origin);
    proto->SetEnabled(false);
    proto->StartAt(aVector2(5, 5), false);
    proto->SetEnabled(true);
    Frames(*proto, 30);
    proto->SetEnabled(false);
    ASSERT_GT(proto->GetParticleCount(), 0u);

    aParticleSystem copy(*proto);
    EXPECT_EQ(copy.GetParams().fps, 30u);
    EXPECT_EQ(copy.GetParams().maxParticles, 50u);
    EXPECT_EQ(copy.GetCollisions().size(), 1u);
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_EQ(copy.GetParticleCount(), 0u);
    EXPECT_EQ(copy.GetFirstParticle(), nullptr);
    EXPECT_FALSE(copy.HasEmissionArea());
    EXPECT_FALSE(copy.IsStarted());

    // Assignment drops the target's particles first.
    aParticleSystem target(*proto);
    target.SetEnabled(true);
    target.StartAt(aVector2(5, 5), false);
    Frames(target, 30);
    ASSERT_GT(target.GetParticleCount(), 0u);
    target = *proto;
    EXPECT_EQ(target.GetParticleCount(), 0u);
    EXPECT_EQ(target.GetFirstParticle(), nullptr);
}

// ---- Simulation ---------------------------------------------------------------------------------------

namespace {

const char* const kFountain = "fps 60\n"
                              "emitter_life 2 3\n"
                              "emitter_rtime 0.5 1\n"
                              "emit_per_sec 40 80\n"
                              "particle_life 0.5 1.5\n"
                              "velocity 20 90\n"
                              "spread 3.5 6\n"
                              "gravity 30 60\n"
                              "wind -5 5\n"
                              "radial_acc 0 10\n"
                              "tangential_acc -3 3\n"
                              "force_koef_var 0.5\n"
                              "spin 1 3 0.5\n"
                              "size_var 0.3\n"
                              "color FFFF0000 80FFFF00 000000FF 0.2 0.3\n"
                              "rand_flip 7\n"
                              "def_flip 28\n"
                              "emitter_size 2 10\n"
                              "max_particles 300\n"
                              "collision_data -50 40 50 40 0 0.6 0\n"
                              "forces_data -100 -100 200 100 0 3.1 10 40 0.2 0.6 1 # -100 0 200 50 1 1 5 5 0 0 0\n";

struct Snapshot {
    std::uint32_t count;
    aVector2 first;
    float time;
};

Snapshot SeededRun(std::uint32_t seed)
{
    Qorv::Platform::SRand(seed);
    auto s = FromText(kFountain);
    s->StartAt(aVector2(400, 300), false);
    Frames(*s, 120);
    return {s->GetParticleCount(), s->GetFirstParticle() ? s->GetFirstParticle()->position : aVector2(),
            s->GetSimulatedTime()};
}

} // namespace

TEST(ParticleSimulation, ASeededRunIsReproducible)
{
    const Snapshot a = SeededRun(1234);
    const Snapshot b = SeededRun(1234);
    const Snapshot other = SeededRun(99);
    EXPECT_GT(a.count, 20u);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.first, b.first);
    EXPECT_NEAR(a.time, 2.0f, 1e-3f);
    EXPECT_TRUE(a.count != other.count || a.first != other.first);
}

TEST(ParticleSimulation, FpsZeroMovesNothingAndHalfRateStepsEverySecondFrame)
{
    auto still = FromText("fps 0\nemitter_life 0 0\nemit_per_sec 5 5\n");
    still->Start(false);
    const auto* p = still->GetFirstParticle();
    ASSERT_NE(p, nullptr); // the burst at Start
    const aVector2 at = p->position;
    Frames(*still, 10);
    EXPECT_EQ(still->GetSimulatedTime(), 0.0f);
    EXPECT_EQ(p->position, at);

    auto half = FromText("fps 30\n");
    half->Start(false);
    half->Update(1.0f / 60.0f);
    EXPECT_EQ(half->GetSimulatedTime(), 0.0f);
    half->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(half->GetSimulatedTime(), 1.0f / 30.0f);
    Frames(*half, 58);
    EXPECT_NEAR(half->GetSimulatedTime(), 1.0f, 1e-4f);
}

TEST(ParticleSimulation, AnUpdateEndsAfterItsStepBoundAndDropsTheRestOfTheFrame)
{
    struct Case {
        const char* text;
        float frameTime;
    } cases[] = {
        {"fps -1\n", 1.0f / 60.0f},                          // a step below the accumulator's precision
        {"fps 60\nupdate_multiply 1e30\n", 1.0f / 60.0f},    // a frame of 1e28 s
        {"fps 60\n", 1e30f},                                  // a frame of 1e30 s
    };
    for (const Case& c : cases) {
        auto s = FromText(c.text);
        s->Start(false);
        s->Update(c.frameTime);
        const float step = 1.0f / static_cast<float>(s->GetParams().fps);
        EXPECT_LE(s->GetSimulatedTime(), aParticleSystem::kMaxStepsPerUpdate * step * 1.01f) << c.text;
        EXPECT_GT(s->GetSimulatedTime(), 0.0f) << c.text;
    }

    // Nothing of the long frame is carried over: the next frame runs its own step only.
    auto s = FromText("fps 60\n");
    s->Start(false);
    s->Update(1000.0f);
    const float after = s->GetSimulatedTime();
    EXPECT_NEAR(after, aParticleSystem::kMaxStepsPerUpdate / 60.0f, 0.05f);
    s->Update(1.0f / 60.0f);
    EXPECT_NEAR(s->GetSimulatedTime() - after, 1.0f / 60.0f, 1e-3f);
}

// A frame time that is not a finite number (also after the update multiplier) is passed over; the
// frames after it run as usual.
TEST(ParticleSimulation, NonFiniteFrameTimesAreIgnored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        float frameTime;
    } cases[] = {
        {"fps 60\n", nan},
        {"fps 60\n", infinity},
        {"fps 60\n", -infinity},
        {"fps 60\nupdate_multiply 1e30\n", 1e10f}, // the scaled frame time overflows
    };
    for (const Case& c : cases) {
        auto s = FromText(c.text);
        s->Start(false);
        s->Update(c.frameTime);
        EXPECT_EQ(s->GetSimulatedTime(), 0.0f) << c.text << c.frameTime;
        s->Update(2.5f / 60.0f / s->GetParams().updateMultiply); // two steps
        EXPECT_NEAR(s->GetSimulatedTime(), 2.0f / 60.0f, 1e-4f) << c.text << c.frameTime;
    }
}

TEST(ParticleSimulation, NothingRunsBeforeStartAndResetStopsAgain)
{
    auto s = FromText("fps 60\nemit_per_sec 60 60\n");
    Frames(*s, 30);
    EXPECT_EQ(s->GetSimulatedTime(), 0.0f);
    s->Start(false);
    Frames(*s, 30);
    EXPECT_GT(s->GetParticleCount(), 0u);
    s->Reset();
    EXPECT_EQ(s->GetParticleCount(), 0u);
    EXPECT_FALSE(s->IsStarted());
    EXPECT_FALSE(s->IsEmitting());
    Frames(*s, 30);
    EXPECT_EQ(s->GetParticleCount(), 0u);
}

TEST(ParticleSimulation, RunsEndRestartBurstAndNeverEnd)
{
    // An endless emitter (negative bound) keeps emitting.
    auto endless = FromText("fps 60\nemitter_life -1 5\nemit_per_sec 10 10\n");
    endless->Start(false);
    Frames(*endless, 60 * 30);
    EXPECT_TRUE(endless->IsEmitting());

    // A run of 0.5 s ends; after the restart time of 1 s a new one starts.
    auto runs = FromText("fps 60\nemitter_life 0.5 0.5\nemitter_rtime 1 1\nemit_per_sec 20 20\nparticle_life 0.2 0.2\n");
    runs->Start(false);
    EXPECT_TRUE(runs->IsEmitting());
    Frames(*runs, 40);
    EXPECT_FALSE(runs->IsEmitting());
    Frames(*runs, 60);
    EXPECT_TRUE(runs->IsEmitting());

    // A stopped emitter does not restart; its particles live out their life.
    runs->StopEmission();
    Frames(*runs, 300);
    EXPECT_FALSE(runs->IsEmitting());
    EXPECT_EQ(runs->GetParticleCount(), 0u);

    // A run life of 0 is a burst of the truncated rate at Start, before the start delay.
    auto burst = FromText("fps 60\nemitter_life 0 0\nemitter_rtime 1 1\nemit_per_sec 7.9 7.9\n"
                          "start_delay 0.5\nparticle_life 0.1 0.1\n");
    burst->Start(false);
    EXPECT_EQ(burst->GetParticleCount(), 7u);
    EXPECT_FALSE(burst->IsEmitting());
    Frames(*burst, 30); // the delay; the burst dies after 0.1 s
    EXPECT_EQ(burst->GetParticleCount(), 0u);
    Frames(*burst, 61); // 1 s after the delay ended: the next burst
    EXPECT_EQ(burst->GetParticleCount(), 7u);
}

// StopRestarts lets the current run go on to its end and starts no other: a run that would restart at
// once stays ended and its particles die; the next Start runs as the file says.
TEST(ParticleSimulation, StopRestartsLetsTheRunEndAndStartsNoOther)
{
    for (bool stop : {false, true}) {
        auto s = FromText("fps 60\nemitter_life 0.5 0.5\nemitter_rtime 0 0\nemit_per_sec 20 20\n"
                          "particle_life 0.2 0.2\n");
        s->Start(false);
        if (stop) s->StopRestarts();
        Frames(*s, 20);
        EXPECT_TRUE(s->IsEmitting()) << stop; // the first run goes on
        Frames(*s, 100);
        EXPECT_EQ(s->IsEmitting(), !stop) << stop;
        EXPECT_EQ(s->GetParticleCount() > 0, !stop) << stop;
        s->Start(false);
        Frames(*s, 20);
        EXPECT_TRUE(s->IsEmitting()) << stop;
        EXPECT_GT(s->GetParticleCount(), 0u) << stop;
    }
}

// What a wait on a particle system's end reads, with frames of 1/60 s: a finite run heads for its end until
// its last particle dies; an endless emitter, particles renewed in place and particles without life never
// end, so they do not advance, unless the screen's edge kills them and they can leave the screen (they
// move, or stand in a force area); an emitter that starts anew by itself ends a run at each new start; a
// system not started, or not simulated (fps 0), does not advance.
TEST(ParticleSimulation, PlayProgressTellsWhatNeverEndsAndCountsTheRunsThatStartAnew)
{
    const char* const finite = "fps 60\nemitter_life 0.5 0.5\nemitter_rtime -1 -1\nemit_per_sec 20 20\n"
                               "particle_life 0.2 0.2\n";
    const char* const restarting = "fps 60\nemitter_life 0.5 0.5\nemitter_rtime 1 1\nemit_per_sec 20 20\n"
                                   "particle_life 0.2 0.2\n";
    struct Case {
        const char* what;
        const char* text;
        bool start;
        int frames;
        Qorv::aPlayProgress expected;
    };
    const Case cases[] = {
        {"a finite run, emitting", finite, true, 20, {true, true, 0}},
        {"a finite run, its last particles", finite, true, 35, {true, true, 0}},
        {"a finite run, over", finite, true, 60, {false, false, 0}},
        {"an endless emitter", "fps 60\nemitter_life -1 5\nemit_per_sec 10 10\n", true, 60, {true, false, 0}},
        {"renewed particles after the run",
         "fps 60\nemitter_life 0.2 0.2\nemitter_rtime -1 -1\nemit_per_sec 20 20\nparticle_life 0.5 0.5\nloop_ps 1\n",
         true, 60, {true, false, 0}},
        {"particles without life",
         "fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 3 3\nparticle_life 0 0\n", true, 60,
         {true, false, 0}},
        {"renewed particles killed off the screen, standing still on it",
         "fps 60\nemitter_position 500 300\nemitter_life 0.2 0.2\nemitter_rtime -1 -1\nemit_per_sec 20 20\n"
         "particle_life 0.5 0.5\nloop_ps 1\nvelocity 0 0\nkilloffscr 1\n",
         true, 60, {true, false, 0}},
        {"particles without life killed off the screen, standing still on it",
         "fps 60\nemitter_position 500 300\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 3 3\n"
         "particle_life 0 0\nvelocity 0 0\nkilloffscr 1\n",
         true, 60, {true, false, 0}},
        {"renewed particles killed off the screen, moving",
         "fps 60\nemitter_position 500 300\nemitter_life 0.2 0.2\nemitter_rtime -1 -1\nemit_per_sec 20 20\n"
         "particle_life 0.5 0.5\nloop_ps 1\nvelocity 1 1\nkilloffscr 1\n",
         true, 60, {true, true, 0}},
        {"particles without life killed off the screen, falling",
         "fps 60\nemitter_position 500 300\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 3 3\n"
         "particle_life 0 0\nvelocity 0 0\ngravity 1 1\nkilloffscr 1\n",
         true, 60, {true, true, 0}},
        {"particles without life killed off the screen, still in a force area",
         "fps 60\nemitter_position 50 50\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 3 3\n"
         "particle_life 0 0\nvelocity 0 0\nkilloffscr 1\nforces_data 0 0 100 100 0 0 0 0 0 0 0\n",
         true, 60, {true, true, 0}},
        {"starting anew, in its first run", restarting, true, 20, {true, true, 0}},
        {"starting anew, in its second run", restarting, true, 100, {true, true, 1}},
        {"starting anew, in its third run", restarting, true, 190, {true, true, 2}},
        {"not simulated", "fps 0\nemit_per_sec 10 10\n", true, 10, {true, false, 0}},
        {"not started", "fps 60\nemit_per_sec 10 10\n", false, 10, {false, false, 0}},
    };
    for (const Case& c : cases) {
        auto s = FromText(c.text);
        if (c.start) s->Start(false);
        Frames(*s, c.frames);
        const Qorv::aPlayProgress progress = s->GetPlayProgress();
        EXPECT_EQ(progress.playing, c.expected.playing) << c.what;
        EXPECT_EQ(progress.advancing, c.expected.advancing) << c.what;
        EXPECT_EQ(progress.runsEnded, c.expected.runsEnded) << c.what;
    }
}

TEST(ParticleSimulation, NoSystemHoldsMoreThanTwoThousandParticles)
{
    auto s = FromText("fps 60\nemitter_life -1 -1\nemit_per_sec 100000 100000\nmax_particles 5000\nparticle_life 10 10\n");
    s->Start(false);
    Frames(*s, 10);
    EXPECT_EQ(s->GetParticleCount(), 2000u);
    EXPECT_EQ(LiveCount(*s), 2000);
}

TEST(ParticleSimulation, AParticleWithoutLifeNeverDiesOfAge)
{
    auto s = FromText("fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 3 3\nparticle_life 0 0\n");
    s->Start(false);
    Frames(*s, 600);
    ASSERT_EQ(s->GetParticleCount(), 3u);
    EXPECT_EQ(s->GetFirstParticle()->ageStep, 0.0f);
}

TEST(ParticleSimulation, CollisionLinesBounceKillStickAndFade)
{
    // Particles fall straight down from (0, 0) onto a line at y = 10 (its far side is below).
    const std::string base = "fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 1 1\n"
                             "particle_life 5 5\nvelocity 60 60\nspread 1.5707964 1.5707964\n";
    auto bounce = FromText(base + "collision_data -100 10 100 10 0 1 0\n");
    bounce->StartAt(aVector2(), false);
    Frames(*bounce, 20);
    ASSERT_EQ(bounce->GetParticleCount(), 1u);
    EXPECT_LT(bounce->GetFirstParticle()->velocity.y, 0.0f); // reflected upwards
    EXPECT_LT(bounce->GetFirstParticle()->position.y, 12.0f);

    auto kill = FromText(base + "collision_data -100 10 100 10 1 0 0\n");
    kill->StartAt(aVector2(), false);
    Frames(*kill, 20);
    EXPECT_EQ(kill->GetParticleCount(), 0u);

    auto loopKill = FromText(base + "loop_ps 1\ncollision_data -100 10 100 10 1 0 0\n");
    loopKill->StartAt(aVector2(), false);
    Frames(*loopKill, 20);
    ASSERT_EQ(loopKill->GetParticleCount(), 1u);
    EXPECT_GT(loopKill->GetFirstParticle()->position.y, 10.0f); // passed through

    auto stick = FromText(base + "gravity 0 0\ncollision_data -100 10 100 10 2 0 0\n");
    stick->StartAt(aVector2(), false);
    Frames(*stick, 20);
    ASSERT_EQ(stick->GetParticleCount(), 1u);
    const aVector2 stuck = stick->GetFirstParticle()->position;
    Frames(*stick, 20);
    EXPECT_EQ(stick->GetFirstParticle()->position, stuck);

    auto fadeNow = FromText(base + "collision_data -100 10 100 10 3 0 0\n");
    fadeNow->StartAt(aVector2(), false);
    Frames(*fadeNow, 20);
    EXPECT_EQ(fadeNow->GetParticleCount(), 0u);

    // A fade within 0.5 s: the particle is gone long before its 5 s life.
    auto fade = FromText(base + "collision_data -100 10 100 10 3 0 0.5\n");
    fade->StartAt(aVector2(), false);
    Frames(*fade, 12); // crosses the line after about 10 frames
    ASSERT_EQ(fade->GetParticleCount(), 1u);
    EXPECT_TRUE(fade->GetFirstParticle()->flags & aParticleSystem::FLAG_FADING);
    Frames(*fade, 20);
    EXPECT_EQ(fade->GetParticleCount(), 1u);
    Frames(*fade, 20);
    EXPECT_EQ(fade->GetParticleCount(), 0u);
}

TEST(ParticleSimulation, ForceAreasHoldPulseOrRedrawTheirForceAndPushParticlesInside)
{
    auto s = FromText("fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 1 1\nvelocity 0 0\n"
                      "particle_life 100 100\n"
                      "forces_data -50 -50 100 100 1.5707964 1.5707964 120 120 0 0 0"   // constant, upwards
                      " # 500 500 10 10 0 0 0 10 1 1 0"                                  // a pulse of 1 s
                      " # 500 500 10 10 0 1 5 6 0 0 0\n");                               // redrawn every step
    s->StartAt(aVector2(100, 100), false);
    Frames(*s, 1);
    const auto& forces = s->GetForces();
    EXPECT_NEAR(forces[0].force.x, 0.0f, 1e-4f);
    EXPECT_NEAR(forces[0].force.y, -120.0f, 1e-3f); // angles turn counter-clockwise on screen
    EXPECT_EQ(forces[1].force, aVector2(0, 0));    // the pulse starts at its low end
    for (int i = 0; i < 5; ++i) {
        const float strength = forces[2].force.Length();
        EXPECT_GE(strength, 5.0f - 1e-3f);
        EXPECT_LE(strength, 6.0f + 1e-3f);
        Frames(*s, 1);
    }
    Frames(*s, 25); // half the period
    EXPECT_NEAR(forces[1].force.x, 10.0f, 0.5f);
    Frames(*s, 30); // the end of the pulse: back to the low end
    EXPECT_NEAR(forces[1].force.x, 0.0f, 0.5f);

    // The particle inside the constant area is pushed upwards (weight 1).
    const auto* p = s->GetFirstParticle();
    ASSERT_NE(p, nullptr);
    EXPECT_LT(p->velocity.y, -100.0f);
    EXPECT_NEAR(p->velocity.x, 0.0f, 1e-3f);
}

TEST(ParticleSimulation, EmitterShapesPlaceNewParticles)
{
    // Fresh particles at (100, 100) before they move: velocity 0, sampled right after a burst of 200.
    const std::string base = "fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 200 200\nvelocity 0 0\n"
                             "max_particles 200\n";
    struct Case {
        const char* shape;
        float minX, maxX, minY, maxY; // bounds of the positions
        float minR, maxR;             // bounds of the distance from the emitter
    } cases[] = {
        {"emitter_type 0\nemitter_size 10 20\n", 80, 120, 80, 120, 10, 20},
        // Half sizes 30 by 5, turned a quarter: 5 wide and 30 high.
        {"emitter_type 1\nemitter_size 30 5\nemitter_angle 1.5707964\n", 95, 105, 70, 130, 0, 31},
        // A line from -10 to +40 along the angle 0.
        {"emitter_type 2\nemitter_size 10 40\n", 90, 140, 100, 100, 0, 40},
    };
    for (const Case& c : cases) {
        auto s = FromText(base + c.shape);
        s->StartAt(aVector2(100, 100), false);
        ASSERT_EQ(s->GetParticleCount(), 200u) << c.shape;
        for (auto* p = s->GetFirstParticle(); p; p = p->next) {
            const float r = (p->position - aVector2(100, 100)).Length();
            ASSERT_TRUE(p->position.x >= c.minX - 0.05f && p->position.x <= c.maxX + 0.05f && p->position.y >= c.minY - 0.05f &&
                        p->position.y <= c.maxY + 0.05f && r >= c.minR - 0.05f && r <= c.maxR + 0.05f)
                << c.shape << " " << p->position.x << "," << p->position.y;
        }
    }

    // Relative spread: directions are measured from the emitter's travel, turned by pi.
    auto trail = FromText("fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 1 1\nvelocity 0 0\n"
                          "spread 0 0\nspread_relative 1\nparticle_life 10 10\n");
    trail->StartAt(aVector2(0, 0), false);
    trail->Reset();
    trail->SetEmitterPosition(aVector2(10, 0)); // moving right: particles point left
    trail->Start(false);
    ASSERT_EQ(trail->GetParticleCount(), 1u);
    EXPECT_NEAR(trail->GetFirstParticle()->direction.x, -1.0f, 1e-4f);
}

TEST(ParticleSimulation, ParticlesAreBornOnlyOnSetBitsOfTheEmissionArea)
{
    // A 20 x 10 mask whose right half is set, placed at (100, 50); the emitter ring covers it all.
    auto bits = std::make_shared<aParticleSystem::aBitSet>(200);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) bits->set(static_cast<std::size_t>(x + y * 20));
    const aVector2 topLeft(100, 50);
    Qorv::Platform::SRand(5);
    auto s = FromText("fps 60\nemitter_life -1 -1\nemit_per_sec 600 600\nemitter_size 0 12\n"
                      "velocity 0 0\nparticle_life 10 10\nmax_particles 2000\n");
    s->SetEmitterMask(bits, 20, &topLeft);
    ASSERT_TRUE(s->HasEmissionArea());
    s->StartAt(aVector2(110, 55), false);
    Frames(*s, 60);
    EXPECT_GT(s->GetParticleCount(), 100u);
    for (auto* p = s->GetFirstParticle(); p; p = p->next) {
        const int x = static_cast<int>(p->position.x - topLeft.x + 0.5f);
        const int y = static_cast<int>(p->position.y - topLeft.y + 0.5f);
        ASSERT_TRUE(x >= 10 && x < 20 && y >= 0 && y < 10) << p->position.x << "," << p->position.y;
    }

    // Beyond the right edge is outside even where the bit index would still be in range.
    s->ClearEmitterShape();
    EXPECT_FALSE(s->HasEmissionArea());
    auto row = std::make_shared<aParticleSystem::aBitSet>(200);
    row->set();
    auto edge = FromText("fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 1 1\nvelocity 0 0\n");
    const aVector2 origin;
    edge->SetEmitterMask(row, 20, &origin);
    edge->StartAt(aVector2(20.0f, 2.0f), false); // x 20 is past the last column
    EXPECT_EQ(edge->GetParticleCount(), 0u);
    edge->Reset();
    edge->StartAt(aVector2(19.0f, 2.0f), false);
    EXPECT_EQ(edge->GetParticleCount(), 1u);
}

TEST(ParticleSimulation, StartAtPlacesAreasAndLinesWhileSetEmitterPositionLeavesThem)
{
    auto s = FromText("fps 60\ncollision_data 0 0 10 0 0 1 0\nforces_data 5 5 10 10 0 0 1 1 0 0 0\n");
    s->StartAt(aVector2(10, 10), false);
    s->StartAt(aVector2(50, 60), false);
    EXPECT_EQ(s->GetCollisions()[0].first, aVector2(50, 60));
    EXPECT_EQ(s->GetForces()[0].x, 55.0f);
    s->SetEmitterPosition(aVector2(0, 0));
    EXPECT_EQ(s->GetCollisions()[0].first, aVector2(50, 60));
    EXPECT_EQ(s->GetForces()[0].x, 55.0f);
    EXPECT_EQ(s->GetEmitterPosition(), aVector2(0, 0));
    s->MoveTo(aVector2(10, 0));
    EXPECT_EQ(s->GetCollisions()[0].first, aVector2(60, 60));
    EXPECT_EQ(s->GetForces()[0].x, 65.0f);
}

TEST(ParticleSimulation, PreRunOfASettlingEffectEndsEarlyWithItsParticles)
{
    auto s = FromText("fps 60\nemitter_life -1 -1\nemit_per_sec 30 30\nparticle_life 0.5 0.5\nvelocity 0 0\n");
    s->Start(true);
    EXPECT_TRUE(s->IsStarted());
    EXPECT_GT(s->GetSimulatedTime(), 0.0f);
    EXPECT_LT(s->GetSimulatedTime(), 5.0f);
    EXPECT_GT(s->GetParticleCount(), 0u);
}

TEST(ParticleSimulation, ADisabledSystemMakesNoParticlesButKeepsTheLiving)
{
    auto s = FromText("fps 60\nemitter_life -1 -1\nemit_per_sec 60 60\nparticle_life 1 1\n");
    s->Start(false);
    Frames(*s, 30);
    const std::uint32_t alive = s->GetParticleCount();
    ASSERT_GT(alive, 0u);
    s->SetEnabled(false);
    Frames(*s, 10); // none is old enough to die yet, and none is born
    EXPECT_EQ(s->GetParticleCount(), alive);
    Frames(*s, 60);
    EXPECT_EQ(s->GetParticleCount(), 0u);
}

TEST(ParticleSimulation, TableSineFollowsTheLibraryWithinItsStep)
{
    for (float a : {0.0f, 0.5f, 1.5707964f, 3.0f, -2.0f, 10.0f}) {
        EXPECT_NEAR(aParticleSystem::TableSin(a), std::sin(a), 2e-3f) << a;
        EXPECT_NEAR(aParticleSystem::TableCos(a), std::cos(a), 2e-3f) << a;
    }
    EXPECT_EQ(aParticleSystem::TableSin(1e30f), aParticleSystem::TableSin(1e30f)); // no overflow
}

// Ranges as wide as the floats go (a particle's life and wind from -3e38 to 3e38): each draw lies between
// the ends and is finite (the float formula made (b - a) infinite, and a draw of 0 times it NaN).
TEST(ParticleSimulation, RangesAsWideAsTheFloatsGoDrawFiniteValues)
{
    auto s = FromText("fps 60\nemitter_life 0.5 0.5\nemitter_rtime -1 -1\nemit_per_sec 200 200\n"
                      "particle_life -3e38 3e38\nwind -3e38 3e38\n");
    s->Start(false);
    Frames(*s, 5);
    ASSERT_GT(s->GetParticleCount(), 0u);
    for (const auto* p = s->GetFirstParticle(); p; p = p->next) {
        EXPECT_TRUE(std::isfinite(p->life));
        EXPECT_TRUE(std::isfinite(p->wind));
    }
}
