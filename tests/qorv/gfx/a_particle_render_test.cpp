// Particle systems with textures, on the headless renderer: groups, masks and images loaded through the
// resource manager, the one indexed draw per system and its blending.
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_mask.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/gfx/a_particles_group.h"

#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/engine/headless_engine.h"
#include "qorv/gfx/png_writer.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"

#include "platform/testing/display_hooks.h"
#include "platform/system/native_path.h"
#include "platform/system/rand.h"
#include "support/mem_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Qorv::aParticleSystem;
using Qorv::aVector2;
namespace Hooks = Qorv::Platform::Test;

using QorvTest::PngBytes;

// Opaque white RGBA picture.
std::string WhitePng(int w, int h)
{
    // Four bytes per pixel, all 255, so a drawn particle shows its own vertex colour unchanged.
    return PngBytes(w, h, PNG_COLOR_TYPE_RGBA, 8, [w](std::vector<png_byte>& row, int) { row.assign(w * 4, 255); });
}

// One-bit grey mask whose left `setColumns` columns are set.
std::string MaskPng(int w, int h, int setColumns)
{
    // setColumns must not be greater than w, because the loop writes into a row sized for w
    // pixels.
    return PngBytes(w, h, PNG_COLOR_TYPE_GRAY, 1, [w, setColumns](std::vector<png_byte>& row, int) {
        row.assign((w + 7) / 8, 0);
        for (int x = 0; x < setColumns; ++x) row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
    });
}

// Dark grey instead of black, so that adding to the background and covering it give different
// results.
constexpr uint32_t kClear = 0xFF202020;

// Fixture with a temporary data folder, reachable as "res:", and a resource manager that loads
// from it. Tests write files, queue and load them, then build particle systems whose texture names
// are looked up among the loaded images.
class ParticleRender : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        graph->mClearColor = kClear;
        // The file system core and its "res" name are set up before the manager, since the tasks
        // given to the manager use "res:" paths.
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        std::filesystem::create_directories(temp.Path() / "data");
        core->SetAssign(L"res",
                        Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath((temp.Path() / "data").string())));
        manager = std::make_unique<Qorv::aResManager>();
    }

    void TearDown() override
    {
        // Draw recording lives outside the fixture, so it is switched off and emptied here;
        // otherwise the next test would start with these draws.
        Hooks::RecordDraws(false);
        Hooks::ClearRecordedDraws();
        // Released in the reverse order of SetUp: manager, file system, engine.
        manager.reset();
        core.reset();
        HeadlessEngine::TearDown();
    }

    void Write(const std::string& relative, const std::string& bytes) { temp.Write("data/" + relative, bytes); }

    // A system from "*.psys" lines whose texture is looked up in the group "room".
    std::unique_ptr<aParticleSystem> System(const std::string& text)
    {
        auto system = std::make_unique<aParticleSystem>();
        auto file = QorvTest::MemFileOf(text);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(system->Load(file, L"room", nullptr, nullptr));
        return system;
    }

    // Puts an image named "spark" into the group "room". Call it before System when the text says
    // "texture spark", or there is no image for the system to find.
    void LoadWhiteTexture()
    {
        Write("fx/spark.png", WhitePng(8, 8));
        ASSERT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:fx\\spark.png"), Qorv::ResKind::Image,
                                              L"room"));
        manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
        ASSERT_NE(manager->GetResource(L"spark", L"room", Qorv::ResKind::Image), nullptr);
    }

    void DrawFrame(aParticleSystem& system)
    {
        ASSERT_TRUE(graph->beginScene());
        system.Render();
        graph->endScene();
    }

    // Declared before manager, so that automatic destruction also removes the manager first.
    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> manager;
};

// Two still particles of colour 40 40 40 on the same spot.
const char* const kStillPair = "fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 2 2\n"
                               "particle_life 100 100\nvelocity 0 0\nsize_min 16 16\nsize_mid 16 16\n"
                               "size_max 16 16\ncolor FF404040 FF404040 FF404040 0 0\ntexture spark\n";

} // namespace

// Follows one frame from the recorded draw call to the blended pixels. Two particles on the same
// spot make the number of additions visible.
TEST_F(ParticleRender, OneIndexedDrawOfTwoTrianglesPerParticleBlendsAdditively)
{
    LoadWhiteTexture();
    auto system = System(std::string(kStillPair) + "blend_mode 1\n");
    ASSERT_NE(system->GetTexture(), nullptr);
    system->StartAt(aVector2(100, 100), false);
    ASSERT_EQ(system->GetParticleCount(), 2u);

    Hooks::RecordDraws(true);
    DrawFrame(*system);
    const auto draws = Hooks::RecordedDraws();
    // Both particles share one call: 2 × 2 triangles, recorded as 4 × 3 = 12 vertices.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, Hooks::DrawCall::Kind::Indexed);
    EXPECT_EQ(draws[0].primitiveCount, 4u);
    ASSERT_EQ(draws[0].vertices.size(), 12u);
    // Quad of 16 about its middle: triangles (top left, bottom left, top right), (top right, bottom left,
    // bottom right).
    EXPECT_EQ(draws[0].vertices[0].x, 92.0f);
    EXPECT_EQ(draws[0].vertices[0].y, 92.0f);
    EXPECT_EQ(draws[0].vertices[1].y, 108.0f);
    EXPECT_EQ(draws[0].vertices[2].x, 108.0f);
    EXPECT_EQ(draws[0].vertices[0].color, 0xFF404040u);
    EXPECT_EQ(graph->GetRenderMode(), 0u); // restored after the draw

    // Additive: 20 + 40 + 40 inside the quads, the clear colour outside.
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(100, 100), 0xFFA0A0A0));
    // Just inside the bottom-left corner of the quad; (110, 100) is just past its right edge.
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(93, 107), 0xFFA0A0A0));
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(110, 100), kClear));

    // The alpha factor scales the vertex alpha: half as much is added.
    system->SetAlpha(0.5f);
    DrawFrame(*system);
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(100, 100), 0xFF606060));
}

// The same pair without the blend_mode line. Both particles are opaque, so the second hides the
// first and the result is 40, where additive blending gave A0.
TEST_F(ParticleRender, AlphaBlendingCoversInsteadOfAdding)
{
    LoadWhiteTexture();
    auto system = System(kStillPair);
    system->StartAt(aVector2(100, 100), false);
    DrawFrame(*system);
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(100, 100), 0xFF404040));
}

TEST_F(ParticleRender, NoLiveParticlesOrNoTextureDrawsNothing)
{
    LoadWhiteTexture();
    // Recording starts before either system is drawn, so the empty list at the end covers both
    // frames.
    Hooks::RecordDraws(true);
    auto idle = System(kStillPair);
    DrawFrame(*idle); // not started: no particles
    auto bare = System("fps 60\nemitter_life 0 0\nemit_per_sec 3 3\n");
    // This system does have three live particles; it is the missing texture that must keep it from
    // drawing.
    bare->Start(false);
    ASSERT_EQ(bare->GetParticleCount(), 3u);
    DrawFrame(*bare);
    EXPECT_TRUE(Hooks::RecordedDraws().empty());
}

TEST_F(ParticleRender, FlipBitsPickTheMirroredTextureCoordinates)
{
    LoadWhiteTexture();
    // One particle only, so the draw has exactly six vertices and their order is known.
    auto system = System("fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 1 1\nvelocity 0 0\n"
                         "texture spark\ndef_flip 12\n");
    system->StartAt(aVector2(50, 50), false);
    Hooks::RecordDraws(true);
    DrawFrame(*system);
    const auto draws = Hooks::RecordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertices.size(), 6u);
    // Both mirrors: the top-left corner shows the texture's bottom-right corner.
    EXPECT_EQ(draws[0].vertices[0].u, 1.0f);
    EXPECT_EQ(draws[0].vertices[0].v, 1.0f);
    EXPECT_EQ(draws[0].vertices[5].u, 0.0f); // bottom right shows the top left
    EXPECT_EQ(draws[0].vertices[5].v, 0.0f);
}

TEST_F(ParticleRender, CopiesShareThePrototypeTexture)
{
    LoadWhiteTexture();
    auto proto = System(kStillPair);
    aParticleSystem copy(*proto);
    ASSERT_NE(copy.GetTexture(), nullptr);
    // The copy has its own image object, yet both images point to the same holder, so the texture
    // itself is not duplicated.
    EXPECT_NE(copy.GetTexture(), proto->GetTexture());
    EXPECT_EQ(copy.GetTexture()->GetHolder(), proto->GetTexture()->GetHolder());
}

TEST_F(ParticleRender, PreRunOfAnEffectThatNeverSettlesStopsAtItsBound)
{
    LoadWhiteTexture();
    // Renewed particles keep their speed and drift away for ever, so the bounds keep growing.
    auto system = System("fps 60\nemitter_life -1 -1\nemit_per_sec 30 30\nparticle_life 0.5 0.5\n"
                         "velocity 200 200\nloop_ps 1\nmax_particles 40\ntexture spark\n");
    // The second argument asks for the run in advance that the test is about.
    system->StartAt(aVector2(500, 400), true);
    // The run advances in steps of 1/60 second, so the simulated time shows how many were taken.
    // The tolerance of 0.05 s is three steps.
    EXPECT_NEAR(system->GetSimulatedTime(), aParticleSystem::kMaxPreRunSteps / 60.0f, 0.05f);
    // Held at max_particles, however long the run emits.
    EXPECT_EQ(system->GetParticleCount(), 40u);
}

TEST_F(ParticleRender, EmitterImageAreaTakesThePixelsWithAlpha)
{
    // 4 x 2 picture: only its right half is opaque.
    Write("fx/area.png", PngBytes(4, 2, PNG_COLOR_TYPE_RGBA, 8, [](std::vector<png_byte>& row, int) {
              // Four pixels of four bytes, cleared first; then only the alpha of columns 2 and 3
              // is set. Their colour stays black, so alpha alone can make them count.
              row.assign(16, 0);
              for (int x = 2; x < 4; ++x) row[x * 4 + 3] = 255;
          }));
    ASSERT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:fx\\area.png"), Qorv::ResKind::Image, L"room"));
    manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    auto* image = static_cast<Qorv::aImage*>(manager->GetResource(L"area", L"room", Qorv::ResKind::Image));
    ASSERT_NE(image, nullptr);
    // Screen position of the picture's corner: a particle at (11, 11) falls on pixel (1, 1) and
    // one at (13, 11) on pixel (3, 1).
    const aVector2 topLeft(10, 10);
    auto system = System("fps 60\nemitter_life 0 0\nemitter_rtime -1 -1\nemit_per_sec 1 1\nvelocity 0 0\n");
    system->SetEmitterImage(image, &topLeft);
    ASSERT_TRUE(system->HasEmissionArea());
    system->StartAt(aVector2(11, 11), false); // column 1: transparent
    EXPECT_EQ(system->GetParticleCount(), 0u);
    // Returns the system to its unstarted state, so the second count comes from the second start
    // alone.
    system->Reset();
    system->StartAt(aVector2(13, 11), false); // column 3: opaque
    EXPECT_EQ(system->GetParticleCount(), 1u);
}

// Runs a group with collisions, forces, wind and a mask twice from one seed, then compares the
// runs with each other and with recorded numbers. Each run also draws one frame to check the calls
// made for the two members.
TEST_F(ParticleRender, AGroupAndAMaskLoadedThroughTheManagerRunTheSameWithTheSameSeed)
{
    // The texture lies in the shared particle folder: the group queues it into "~Particles~", where its
    // members (which read with the group of the empty name) find it.
    Write("particles/spark.png", WhitePng(8, 4));
    // 60 × 40 with only the left 30 columns set.
    Write("fx/area.mask", MaskPng(60, 40, 30));
    Write("fx/effect.psys_group",
          "[ps_Sparks]\n"
          "pos=0 0\n"
          "texture=spark\n"
          "fps=60\nemitter_life=-1 -1\nemit_per_sec=80 120\nparticle_life=0.5 1.5\n"
          "velocity=10 60\nspread=0 6.2831855\ngravity=20 40\nwind=-10 10\nemitter_size=0 40\n"
          "spin=1 2 0.5\nsize_var=0.4\ncolor=FFFFFFFF 80FF8000 00FF0000 0.3 0.2\nrand_flip=7\ndef_flip=28\n"
          "collision_data=-100 30 100 30 0 0.5 0 # 100 -40 -100 -40 3 0 0.3\n"
          "forces_data=-50 -50 100 100 0 3.14 20 60 0.2 0.5 1 # -60 0 120 30 1.57 1.57 15 15 0 0 0\n"
          "[ps_Glow]\n"
          "pos=5 -5\n"
          "texture=spark\n"
          "blend_mode=1\n"
          "fps=30\nemitter_life=1 2\nemitter_rtime=0.2 0.4\nemit_per_sec=20 30\nparticle_life=1 1\n"
          "emitter_type=1\nemitter_size=20 5\nemitter_angle=0.3\nspin_by_dir=1\noldcolornd=1\n");
    // Handed to the task along with the group, as the folder in which its textures are found.
    const Qorv::aFileSystem::aPath particles(L"res:particles\\");
    ASSERT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:fx\\effect.psys_group"),
                                          Qorv::ResKind::ParticlesGroup, L"room", &particles));
    ASSERT_TRUE(manager->AddOneFileToTask(Qorv::aFileSystem::aPath(L"res:fx\\area.mask"), Qorv::ResKind::Mask,
                                          L"room"));
    manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    ASSERT_NE(manager->GetResource(L"spark", Qorv::aParticleSystem::kParticlesGroup, Qorv::ResKind::Image),
              nullptr); // queued by the group
    auto* proto = static_cast<Qorv::aParticlesGroup*>(
        manager->GetResource(L"effect", L"room", Qorv::ResKind::ParticlesGroup));
    auto* mask = static_cast<Qorv::aMask*>(manager->GetResource(L"area", L"room", Qorv::ResKind::Mask));
    ASSERT_NE(proto, nullptr);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(proto->GetMemberCount(), 2u);
    // Each list in the text has two entries, separated by '#'.
    EXPECT_EQ(proto->GetMember(0)->system->GetCollisions().size(), 2u);
    EXPECT_EQ(proto->GetMember(0)->system->GetForces().size(), 2u);
    ASSERT_NE(proto->GetMember(1)->system->GetTexture(), nullptr);

    // Corner of the mask on screen. It spans x 370..430 and y 280..320, and its set half ends at x
    // = 400, where the group is started.
    const aVector2 maskAt(370, 280);
    struct Result {
        std::uint32_t count;
        aVector2 first;
    };
    auto run = [&](std::uint32_t seed) {
        // Seeding comes before the copy and the start, so whatever random numbers these draw are
        // the same in each run.
        Qorv::Platform::SRand(seed);
        // A fresh copy for each run: the prototype stays unstarted, and nothing carries over from
        // the run before.
        Qorv::aParticlesGroup group(*proto);
        group.GetMember(0)->system->SetEmitterMask(mask->mMask, mask->mMaskWidth, &maskAt);
        group.StartAt(aVector2(400, 300), false);
        // 120 steps of 1/60 second, two seconds in all. The step is fixed, so the result does not
        // depend on real time.
        for (int i = 0; i < 120; ++i) group.Update(1.0f / 60.0f);
        const aParticleSystem& sparks = *group.GetMember(0)->system;
        EXPECT_GT(sparks.GetParticleCount(), 0u);
        Hooks::RecordDraws(true);
        // Removes the draws of the previous run, so the count below is for this frame only.
        Hooks::ClearRecordedDraws();
        EXPECT_TRUE(graph->beginScene());
        group.Render();
        graph->endScene();
        const auto draws = Hooks::RecordedDraws();
        EXPECT_EQ(draws.size(), 2u);
        // A failed EXPECT does not stop the test, so the size is checked again before indexing.
        if (draws.size() == 2u) { // the last member first
            EXPECT_EQ(draws[0].primitiveCount, group.GetMember(1)->system->GetParticleCount() * 2);
            EXPECT_EQ(draws[1].primitiveCount, sparks.GetParticleCount() * 2);
        }
        return Result{group.GetParticleCount(), sparks.GetFirstParticle()->position};
    };
    const Result first = run(2024);
    const Result again = run(2024);
    EXPECT_EQ(first.count, again.count);
    // Two runs in one process must agree exactly, while the recorded position below is allowed a
    // difference of 0.01.
    EXPECT_EQ(first.first, again.first);
    // The recorded run of this seed.
    EXPECT_EQ(first.count, 62u);
    // These values depend on the sequence of random numbers. Changing how many are drawn, or in
    // what order, can move them even when the effect still looks right.
    EXPECT_NEAR(first.first.x, 391.0195f, 0.01f);
    EXPECT_NEAR(first.first.y, 316.1279f, 0.01f);
}
