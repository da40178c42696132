// An ambient set loaded through the resource manager from real files: its sounds are queued first,
// into "AmbientsGroup" and the main channel group "~Ambients~".
#include "platform/system/native_path.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "support/engine/audio_engine.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qorv;
using namespace QorvTest;
using namespace QorvTest::AudioFixtures;

namespace {

// The initializer registers the environment before the tests start, and googletest then owns and
// deletes it. The pointer itself is not read again.
[[maybe_unused]] auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new NoSoundOutputEnvironment);

TEST(AmbientLoading, SetQueuesItsSoundsIntoTheAmbientsGroup)
{
    // Declared outside the inner block so that the files outlast the core and the manager working
    // on them.
    TempDir temp;
    std::filesystem::create_directories(temp.Path() / "home");
    std::filesystem::create_directories(temp.Path() / "sys");
    ::setenv("QORV_HOME", (temp.Path() / "home").c_str(), 1);
    ::setenv("QORV_FOLDER_ROOT", (temp.Path() / "sys").c_str(), 1);
    {
        // Created once both variables point into the temporary folder, and destroyed at the end of
        // the block, before they are unset.
        aFileSystem::aFSCore core;
        core.Init();
        temp.Write("data/forest.ambient", "[birds]\nvolume=0.5\n[wind]\nloop=1\n");
        temp.Write("data/birds.wav", MakeWav(Constant(4800, 0.5f), 1, 48000));
        temp.Write("data/wind.ogg", MakeOgg(MakeWav(Constant(4800, 0.25f), 1, 48000)));
        CaptureLog log;
        aResManager manager;
        const aFileSystem::aPath file = Platform::FromNativePath((temp.Path() / "data/forest.ambient").string());
        ASSERT_TRUE(manager.AddOneFileToTask(file, ResKind::Ambient, L"Room"));
        manager.LoadTasks(aResManager::LoadAtOnce);

        // The cast gives null both for a resource that was not found and for one of another type,
        // so a single check covers the two.
        auto* set = dynamic_cast<aAmbientSoundSystem*>(manager.GetResource(L"forest", L"Room", ResKind::Ambient));
        ASSERT_NE(set, nullptr) << (log.errors.empty() ? "" : std::string(log.errors[0].begin(), log.errors[0].end()));
        ASSERT_EQ(set->GetSounds().size(), 2u);
        auto* wind = dynamic_cast<aSound*>(manager.GetResource(L"wind", L"AmbientsGroup", ResKind::Sound));
        ASSERT_NE(wind, nullptr);
        EXPECT_EQ(wind->GetMainGroupName(), L"~Ambients~");
        // The element's sound group joins the resource group and the set's name, Room and forest.
        EXPECT_EQ(set->GetSounds().front().sound.GetSoundGroup(), L"Room:forest");
        set->Play();
        // Neither section has a delay, so one short step starts both sounds.
        set->Update(0.01f);
        EXPECT_EQ(ChannelsPlaying(), 2);
        aSound::GetMainChannelsGroup(L"~Ambients~")->SetVolume(0.5f);
        const auto out = PullEngine(480);
        // Birds give 0.5 * 0.5 = 0.25 and wind 0.25; the group's volume halves the sum to 0.25 and
        // the centre pan scales it to about 0.177. The index is the first channel of frame 100.
        EXPECT_NEAR(out[100 * 2], (0.5f * 0.5f + 0.25f) * 0.5f * std::sqrt(0.5f), 2e-2);
        // The group is found by name and can outlive this test, so its volume goes back to full.
        aSound::GetMainChannelsGroup(L"~Ambients~")->SetVolume(1.0f);
    }
    ::unsetenv("QORV_HOME");
    ::unsetenv("QORV_FOLDER_ROOT");
    Platform::ClearPathCaseCache();
}

} // namespace
