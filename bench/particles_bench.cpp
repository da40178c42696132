// Particle systems with 2,000 live textured particles: one simulation step, and a whole frame (step, the
// one indexed draw, a one-pixel read so the renderer has finished) on a 1024×768 target.
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/resources_manager/a_res_manager.h"

#include "platform/display/message_box.h"
#include "platform/system/rand.h"
#include "../tests/support/mem_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

class BenchApp : public Qorv::aApplication {};

// An application, graphics server and resource manager with a 16×16 texture "spark" in "~Particles~".
struct Engine {
    // The application, graphics server and resource manager are built in that order, and the
    // texture goes in last because AddResource needs the manager. FullSystem is static and takes
    // nothing from the engine, so a caller must have an Engine alive before its "texture spark"
    // line can find the image.
    Engine()
    {
        // Done before the graphics server exists, because SDL reads the variable when its video
        // starts. The final 0 keeps a driver that the caller has already set.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Qorv::Platform::SetHeadless(true);
        app = std::make_unique<BenchApp>();
        graph = std::make_unique<Qorv::aGraphServer>(1024, 768, false, true, L"bench", 0, false, true);
        manager = std::make_unique<Qorv::aResManager>();
        auto image = std::make_shared<Qorv::aImage>(16, 16);
        Qorv::aImage::LockInfo lock;
        if (image->lock(lock)) {
            // All 256 texels get the same value, so the sampled colour doesn't depend on how a
            // particle is turned or scaled.
            for (uint32_t y = 0; y < 16; ++y)
                for (uint32_t x = 0; x < 16; ++x) lock.SetColorAt(x, y, 0x80FFFFFF);
            image->unlock();
        }
        manager->AddResource(L"spark", Qorv::aParticleSystem::kParticlesGroup, image);
    }
    ~Engine()
    {
        // The manager holds the image and goes before the graphics server, with the application
        // last: the reverse of construction.
        manager.reset();
        graph.reset();
        app.reset();
    }

    // A running system holding 2,000 spinning, growing particles that live far longer than the run.
    static std::unique_ptr<Qorv::aParticleSystem> FullSystem()
    {
        // At 200,000 per second, a step of 1/60 s asks for about 3,333 particles, more than
        // max_particles, so the single Update below fills the system.
        const std::string text = "fps 60\nemitter_life -1 -1\nemit_per_sec 200000 200000\nmax_particles 2000\n"
                                 "particle_life 1000 1000\nvelocity 0 5\nspin 0.1 1 0.5\nemitter_size 0 300\n"
                                 "size_min 8 8\nsize_mid 24 24\nsize_max 4 4\ncolor FFFF8040 80FFFFFF 00000000 0 0\n"
                                 "blend_mode 1\ntexture spark\n";
        auto file = QorvTest::MemFileOf(text);
        auto system = std::make_unique<Qorv::aParticleSystem>();
        system->Load(file, L"bench", nullptr, nullptr);
        // A fixed seed, set before the first emission, makes the numbers drawn from this generator
        // repeat from run to run.
        Qorv::Platform::SRand(1);
        system->StartAt(Qorv::aVector2(512, 384), false);
        system->Update(1.0f / 60.0f);
        return system;
    }

    std::unique_ptr<BenchApp> app;
    std::unique_ptr<Qorv::aGraphServer> graph;
    std::unique_ptr<Qorv::aResManager> manager;
};

void ParticleStep2000(benchmark::State& state)
{
    // Declared before the system, so the system is destroyed first, while the manager and its
    // texture are still there.
    Engine engine;
    auto system = Engine::FullSystem();
    for (auto _ : state) {
        system->Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(system->GetFirstParticle());
    }
    // Reported so that a run that didn't hold 2,000 particles shows up in the results.
    state.counters["particles"] = system->GetParticleCount();
}
BENCHMARK(ParticleStep2000)->Unit(benchmark::kMicrosecond);

void ParticleFrame2000(benchmark::State& state)
{
    Engine engine;
    auto system = Engine::FullSystem();
    for (auto _ : state) {
        system->Update(1.0f / 60.0f);
        engine.graph->beginScene();
        system->Render();
        engine.graph->endScene();
        // Reads the point where the emitter was started. The result can't be returned until the
        // drawing before it is done, so the renderer's work falls inside the iteration.
        benchmark::DoNotOptimize(engine.graph->GetDevice().ReadPixels(512, 384, 1, 1));
    }
    state.counters["particles"] = system->GetParticleCount();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ParticleFrame2000)->Unit(benchmark::kMillisecond);

} // namespace
