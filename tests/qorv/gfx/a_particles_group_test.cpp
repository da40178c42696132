/*
 * Builds particle groups from option text in memory and checks how sections turn into members, how
 * those members are placed, run, copied and hidden by quality limits, and where their textures are
 * looked up. Most tests load a group through one helper, start it, step it by a fixed frame time
 * and then compare particle counts or flags. The limits tests read a record from settings and
 * either apply it to a whole group or compare it with single systems. Tests that touch files or
 * textures create a file system core or a resource manager first, since the calls under test find
 * these without being passed them.
 */
#include "qorv/gfx/a_particles_group.h"
#include "qorv/gfx/a_particles_limits.h"
#include "qorv/gfx/a_image.h"

#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include "platform/system/native_path.h"
#include "support/mem_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Qorv::aParticlesGroup;
using Qorv::aVector2;
using QE_Settings::PARTICLES::Limits;

// Loads under the group name "g", which matters to the texture test at the end. A failed load is
// recorded by EXPECT_TRUE but doesn't stop the caller, which still gets the group and goes on.
std::unique_ptr<aParticlesGroup> GroupFrom(const std::string& text)
{
    auto group = std::make_unique<aParticlesGroup>();
    auto file = QorvTest::MemFileOf(text);
    EXPECT_TRUE(group->Load(file, L"g", nullptr, nullptr));
    return group;
}

// Steps are a fixed 1/60 s, so 30 frames are half a second and 60 frames use up a particle_life of
// 1. The counts expected below depend on that.
void Frames(aParticlesGroup& group, int frames)
{
    for (int i = 0; i < frames; ++i) group.Update(1.0f / 60.0f);
}

// Two emitting members: a small one and a large one (40 x 30).
const char* const kTwoMembers = "[ps_Sparks]\n"
                                "pos=10 20\n"
                                "fps=60\nemitter_life=-1 -1\nemit_per_sec=60 60\nparticle_life=1 1\n"
                                "size_min=8 8\nsize_mid=10 10\nsize_max=4 4\n"
                                "[ps_Smoke]\n"
                                "name=Big Smoke\n"
                                "fps=60\nemitter_life=-1 -1\nemit_per_sec=60 60\nparticle_life=1 1\n"
                                "size_min=40 10\nsize_mid=20 30\nsize_max=5 5\nmaxp_calc=50\n";

} // namespace

TEST(ParticlesGroup, SectionsBecomeMembersWithOffsetsAndNames)
{
    // Two more sections follow the shared text: [abc] has no "ps_" prefix, and neither new section
    // has a pos or name key.
    auto group = GroupFrom(kTwoMembers + std::string("[abc]\nfps=30\n[ps_Fire]\nfps=10\n"));
    ASSERT_EQ(group->GetMemberCount(), 4u);
    EXPECT_EQ(group->GetMember(0)->offset, aVector2(10, 20));
    EXPECT_EQ(group->GetMember(1)->offset, aVector2(0, 0));
    EXPECT_TRUE(group->GetMember(0)->visible);
    EXPECT_EQ(group->GetMember(0)->system->GetParams().name, L"sparks");
    EXPECT_EQ(group->GetMember(1)->system->GetParams().name, L"big smoke");
    // A section without the "ps_" prefix still becomes a member, but its name stays empty. With
    // the prefix, the rest of the section name is used in lower case, unless a name key replaces
    // it as in "big smoke".
    EXPECT_EQ(group->GetMember(2)->system->GetParams().name, L"");
    EXPECT_EQ(group->GetMember(3)->system->GetParams().name, L"fire");
    EXPECT_EQ(group->GetMember(2)->system->GetParams().fps, 30u);
    // An index equal to the count is answered with null.
    EXPECT_EQ(group->GetMember(4), nullptr);

    // Members are placed at the group position plus their offset.
    group->StartAt(aVector2(100, 100), false);
    // 100 + 10 and 100 + 20: the offset from pos=10 20 is added to the start position.
    EXPECT_EQ(group->GetMember(0)->system->GetEmitterPosition(), aVector2(110, 120));
    group->SetEmitterPosition(aVector2(0, 0));
    EXPECT_EQ(group->GetMember(1)->system->GetEmitterPosition(), aVector2(0, 0));
    Frames(*group, 30);
    EXPECT_TRUE(group->IsEmitting());
    EXPECT_EQ(group->GetParticleCount(),
              group->GetMember(0)->system->GetParticleCount() + group->GetMember(1)->system->GetParticleCount() +
                  group->GetMember(2)->system->GetParticleCount() + group->GetMember(3)->system->GetParticleCount());
    group->StopEmission();
    EXPECT_FALSE(group->IsEmitting());
}

TEST(ParticlesGroup, AFileWithoutSectionsIsAGroupWithoutMembers)
{
    auto group = GroupFrom("; nothing here\n");
    EXPECT_EQ(group->GetMemberCount(), 0u);
    group->StartAt(aVector2(1, 1), true);
    Frames(*group, 5);
    group->Render();
    group->ApplyLimits(nullptr);
    EXPECT_FALSE(group->IsEmitting());
    EXPECT_EQ(group->GetParticleCount(), 0u);
}

TEST(ParticlesGroup, CopiesOwnTheirSystems)
{
    auto group = GroupFrom(kTwoMembers);
    group->StartAt(aVector2(), false);
    Frames(*group, 20);
    // The source must have living particles here, or the copy's count of 0 below would prove
    // nothing.
    ASSERT_GT(group->GetParticleCount(), 0u);
    aParticlesGroup copy(*group);
    ASSERT_EQ(copy.GetMemberCount(), 2u);
    EXPECT_NE(copy.GetMember(0)->system.get(), group->GetMember(0)->system.get());
    EXPECT_EQ(copy.GetMember(0)->offset, aVector2(10, 20));
    // A copy takes over offsets and parameters but starts without the source's living particles.
    EXPECT_EQ(copy.GetParticleCount(), 0u);
    EXPECT_EQ(copy.GetMember(1)->system->GetParams().name, L"big smoke");
}

TEST(ParticlesGroup, LimitsHideTheMemberThatExceedsThemAndKeepTheOther)
{
    // The game settings file with the quality limits.
    Qorv::aFileSystem::aOptionsFile settings;
    // The list is split at the comma, the space after it is dropped and the names become lower
    // case, which lets them match the lower-case member names.
    const std::string ini = "[Other]\nx=1\n[HQ_Particle_Limits]\nMaxParticles=100\nSquare=1000\nNames=Rain, Snow\n";
    ASSERT_TRUE(settings.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));
    Limits limits;
    ASSERT_TRUE(QE_Settings::PARTICLES::GetLimits(settings, limits));
    EXPECT_EQ(limits.MaxParticles, 100u);
    EXPECT_EQ(limits.Square, 1000.0f);
    EXPECT_EQ(limits.Names, (std::vector<std::wstring>{L"rain", L"snow"}));

    auto group = GroupFrom(kTwoMembers);
    group->StartAt(aVector2(), false);
    Frames(*group, 30);
    // After 30 frames the oldest particle is about half a second old, so none has reached its life
    // of 1 yet. Ten more frames bring it to about 0.67 s, which is why the count must then be
    // exactly the same.
    const std::uint32_t smokeAlive = group->GetMember(1)->system->GetParticleCount();
    ASSERT_GT(smokeAlive, 0u);

    group->ApplyLimits(&limits); // smoke: 40 x 30 = 1200 is not below 1000
    EXPECT_TRUE(group->GetMember(0)->visible);
    EXPECT_TRUE(group->GetMember(0)->system->IsEnabled());
    EXPECT_FALSE(group->GetMember(1)->visible);
    EXPECT_FALSE(group->GetMember(1)->system->IsEnabled());
    Frames(*group, 10); // hidden members make no particles; the living ones still age and die
    EXPECT_EQ(group->GetMember(1)->system->GetParticleCount(), smokeAlive);
    // Now 70 frames have passed since the limits were applied, longer than one particle life, so
    // the hidden member has run empty while the visible one keeps emitting.
    Frames(*group, 60);
    EXPECT_EQ(group->GetMember(1)->system->GetParticleCount(), 0u);
    EXPECT_GT(group->GetMember(0)->system->GetParticleCount(), 0u);

    // Null limits mean no limits: the hidden member becomes visible and enabled again.
    group->ApplyLimits(nullptr);
    EXPECT_TRUE(group->GetMember(1)->visible);
    EXPECT_TRUE(group->GetMember(1)->system->IsEnabled());
}

TEST(ParticlesGroup, LimitsCompareSquareNameAndParticleCount)
{
    auto group = GroupFrom(kTwoMembers);
    // The area uses the largest width and the largest height over size_min, size_mid and size_max,
    // taken separately. Smoke gets 40 from size_min=40 10 and 30 from size_mid=20 30, though no
    // single size is 40 x 30.
    const auto& sparks = *group->GetMember(0)->system; // 10 x 10, maxp_calc 0, "sparks"
    const auto& smoke = *group->GetMember(1)->system;  // 40 x 30, maxp_calc 50, "big smoke"
    // The braces in the rows fill MaxParticles, Square and Names in that order.
    struct Case {
        Limits limits;
        bool sparksExceed, smokeExceed;
    } cases[] = {
        {{1000, 100000.0f, {}}, false, false},
        {{1000, 100.0f, {}}, true, true},        // 100 is not greater than 10 x 10
        {{1000, 101.0f, {}}, false, true},
        {{50, 100000.0f, {}}, false, true},      // maxp_calc 50 is not below 50
        {{1000, 100000.0f, {L"sparks"}}, true, false},
        {{1000, 100000.0f, {L"Sparks"}}, false, false}, // exact comparison
        {{0, 100000.0f, {}}, true, true},
    };
    // One failed comparison is enough to exceed. In the last row even sparks exceeds, because its
    // maxp_calc of 0 is not below 0.
    for (const Case& c : cases) {
        // The message leaves out the names, so the first row and the two name rows print the same
        // numbers when they fail.
        EXPECT_EQ(sparks.ExceedsLimits(c.limits), c.sparksExceed) << c.limits.Square << " " << c.limits.MaxParticles;
        EXPECT_EQ(smoke.ExceedsLimits(c.limits), c.smokeExceed) << c.limits.Square << " " << c.limits.MaxParticles;
    }
}

TEST(ParticlesLimits, ASettingsFileWithoutTheSectionLeavesTheRecordUntouched)
{
    Qorv::aFileSystem::aOptionsFile settings;
    // The section name only begins like the wanted one, so this also shows that a prefix is no
    // match.
    const std::string ini = "[HQ_Particle_Limits_Old]\nMaxParticles=5\n";
    ASSERT_TRUE(settings.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));
    // Values unlike the defaults, so that an untouched record can be told from one reset to 1000,
    // 100 and no names.
    Limits limits{7, 8.0f, {L"x"}};
    EXPECT_FALSE(QE_Settings::PARTICLES::GetLimits(settings, limits));
    EXPECT_EQ(limits.MaxParticles, 7u);
    EXPECT_EQ(limits.Square, 8.0f);
    EXPECT_EQ(limits.Names.size(), 1u);

    // Keys left out take their defaults.
    const std::string empty = "[HQ_Particle_Limits]\n";
    // The same settings object is loaded again, and the record still holds 7, 8 and "x". An empty
    // section therefore has to overwrite all three, clearing the old name too.
    ASSERT_TRUE(settings.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(empty.data()), empty.size()));
    ASSERT_TRUE(QE_Settings::PARTICLES::GetLimits(settings, limits));
    EXPECT_EQ(limits.MaxParticles, 1000u);
    EXPECT_EQ(limits.Square, 100.0f);
    EXPECT_TRUE(limits.Names.empty());
}

TEST(ParticlesLimits, ReadFromQuestEngineIniInGameData)
{
    QorvTest::TempDir dir;
    dir.Write("quest_engine.ini", "[HQ_Particle_Limits]\nMaxParticles=321\nSquare=64.5\nNames=Fire\n");
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    // The assign has to be in place before GetLimits, which is given just the record and reaches
    // quest_engine.ini through "gamedata".
    core.SetAssign(L"gamedata", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.Path().string())));
    Limits limits;
    ASSERT_TRUE(QE_Settings::PARTICLES::GetLimits(limits));
    EXPECT_EQ(limits.MaxParticles, 321u);
    EXPECT_EQ(limits.Square, 64.5f);
    EXPECT_EQ(limits.Names, std::vector<std::wstring>{L"fire"});
}

TEST(ParticlesGroup, TextureDependenciesLookForEverySectionsTextureTheEmptyNameIncluded)
{
    QorvTest::TempDir dir;
    dir.Write("fx/effect.psys_group", "[ps_A]\nfps=30\n[ps_B]\ntexture=spark\n");
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    core.SetAssign(L"res", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(dir.Path().string())));
    Qorv::aResManager manager;
    QorvTest::CaptureLog log;
    // This group is never loaded: the call reads the section textures from the file it is given.
    aParticlesGroup group;
    bool wait = false;
    const Qorv::aFileSystem::aPath file(L"res:fx\\effect.psys_group");
    const Qorv::aFileSystem::aPath base(L"res:fx\\");
    EXPECT_TRUE(group.AddDependenciesToTask(file, base, L"room", wait));
    // The flag is set even though neither texture was found and no task was queued.
    EXPECT_TRUE(wait);
    // The missing key is the options reader's line; the empty name then goes the same way as "spark":
    // each is in no folder, one miss each reported from the base folder (the same folder).
    EXPECT_TRUE(log.HasError(L"Cannot find key \"texture\" in section [ps_A] !"));
    EXPECT_EQ(log.CountErrors(L"can not find matchable file for 'Image' resource: "), 2u);
    EXPECT_TRUE(log.HasError(L"can not find matchable file for 'Image' resource: spark"));
    EXPECT_EQ(manager.GetTaskCount(), 0u);

    bool waitMissing = false;
    EXPECT_FALSE(group.AddDependenciesToTask(Qorv::aFileSystem::aPath(L"res:fx\\none.psys_group"), base, L"room",
                                             waitMissing));
}

// Members read their keys with the group of the empty name, whatever group loads the file: a texture is
// found there or in "~Particles~", never in the loading group alone.
TEST(ParticlesGroup, MembersFindTheirTexturesInTheEmptyNamedGroupThenParticles)
{
    // The manager has to hold the images before the group is loaded, because members look up their
    // textures during Load.
    Qorv::aResManager manager;
    auto roomOnly = std::make_shared<Qorv::aImage>(4, 4);
    auto shared = std::make_shared<Qorv::aImage>(4, 4);
    auto common = std::make_shared<Qorv::aImage>(4, 4);
    // "g" is the very group GroupFrom loads under, and still the first member ends up without a
    // texture.
    ASSERT_TRUE(manager.AddResource(L"room_only", L"g", roomOnly));
    ASSERT_TRUE(manager.AddResource(L"shared", L"", shared));
    ASSERT_TRUE(manager.AddResource(L"common", Qorv::aParticleSystem::kParticlesGroup, common));
    QorvTest::CaptureLog log;
    auto group = GroupFrom("[ps_A]\ntexture=room_only\n[ps_B]\ntexture=shared\n[ps_C]\ntexture=common\n");
    ASSERT_EQ(group->GetMemberCount(), 3u);
    EXPECT_EQ(group->GetMember(0)->system->GetTexture(), nullptr);
    EXPECT_NE(group->GetMember(1)->system->GetTexture(), nullptr);
    EXPECT_NE(group->GetMember(2)->system->GetTexture(), nullptr);
}
