// The media words that work on the in-game dialogs, on the demo's layout and speech pictures: a skip
// stopper holds its start for one frame while the conversation window is open, every run alike; Speech
// places its panels at the default height, at a given height, or at the top for another negative one.
#include "game_panel_env.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Qorv::aFileSystem::aPath;

class MediaDialogs : public GamePanelTest::Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        core.SetAssign(L"scripts", aPath(Qorv::Platform::FromNativePath(temp.Path().string())));
        dialogs->GetConversation().Init(dialogs.get());
    }
    void TearDown() override
    {
        script.reset();
        investigation.reset();
        Env::TearDown();
    }
    // The investigation's own script (an investigation that is not loaded: its name is empty).
    void Load(const std::string& text)
    {
        temp.Write("events.ini", text);
        investigation = std::make_unique<CInvestigation>();
        script = std::make_unique<cDialogEvents>();
        script->Init(nullptr, nullptr, L"Case", aPath(L"scripts:events.ini"), dialogs.get());
        script->Load(nullptr, L"Case", investigation.get());
        script->Reload();
    }
    bool Step() { return script->Execute(0.02f, false, nullptr, nullptr, nullptr, nullptr, nullptr); }
    std::wstring After() { return script->FindUserParam(L"after")->mCurrent; }

    QorvTest::TempDir temp;
    std::unique_ptr<CInvestigation> investigation;
    std::unique_ptr<cDialogEvents> script;
};

} // namespace

TEST_F(MediaDialogs, VideoWaitsOneFrameWhileTheConversationIsOpen)
{
    Load("void Video\n{\n\tint after = 0\n\tPlayVideo(intro)\n\t++after\n}\n");
    CDialogEventsAndSpeakPers& conversation = dialogs->GetConversation();
    conversation.Show();
    ASSERT_TRUE(conversation.IsOpen());

    for (int run = 1; run <= 2; ++run) {
        script->RunFunction(script->FindUserFunction(L"Video"));
        EXPECT_TRUE(Step()) << "run " << run << ": held back one frame";
        EXPECT_EQ(After(), std::to_wstring(run - 1));
        if (run == 1) {
            EXPECT_NE(investigation->GetState(), CInvestigation::STATE_VIDEO);
        }
        Step();
        EXPECT_EQ(investigation->GetState(), CInvestigation::STATE_VIDEO);
        EXPECT_EQ(After(), std::to_wstring(run));
        EXPECT_TRUE(script->IsIdle());
    }
}

// [Speech] of the demo: CoordY 40. Outside a close-up -1 is the default height, -5 the top.
TEST_F(MediaDialogs, SpeechPanelsQueueAtTheirHeights)
{
    for (const wchar_t* key : {L"line1_Detective", L"line2_Detective", L"line3_Detective"})
        resources->AddResource(key, L"", std::make_shared<Qorv::aStringResource>(L"A word."));
    Load("void Talk\n{\n\tSpeech(line1_Detective)\n\tSpeech(line2_Detective, 120)\n"
         "\tSpeech(line3_Detective, -5)\n}\n");
    script->RunFunction(script->FindUserFunction(L"Talk"));
    Step();
    const auto& queue = dialogs->GetSpeechManager().GetQueue();
    std::vector<float> heights;
    for (const auto& panel : queue)
        heights.push_back(panel.y);
    EXPECT_EQ(heights, (std::vector<float>{40.0f, 120.0f, 0.0f}));
}
