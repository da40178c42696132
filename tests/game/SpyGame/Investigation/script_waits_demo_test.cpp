// The scripts' waits on an animation, a video, particles and a sound, run by the investigation in the demo's
// lamp room (a copy of the demo's data whose lamp room script holds one function a wait): a wait on
// something that plays again by itself ends at the end of the run it is in, one on something that cannot
// come to an end (hidden, held, in a room not being played, an endless emitter) ends at once, and an
// ordinary one-shot still waits its whole length. Frames of 1/50 s; the sound mixer is pulled for each.
#include "demo_investigation_env.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "support/engine/audio_engine.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kLimit = 300;             // 6 s: a wait still going then never ends
constexpr std::size_t kMixFrames = 960; // 1/50 s of the mixer

// The lamp room's functions; each counts "done" once its wait is over and puts the room back as it was.
const char* const kLampRoomScript = "Room Reset\n{\n\tint done = 0\n}\n"
                                    "void Nothing\n{\n\t++done\n}\n"
                                    "void LoopingAnimation\n{\n\tWaitAnimEnd(BEAM)\n\t++done\n}\n"
                                    "void HiddenItem\n{\n\tHideItem(BEAM)\n\tWaitAnimEnd(BEAM)\n\t++done\n\tShowItem(BEAM)\n}\n"
                                    "void EndlessEmitter\n{\n\tWaitAnimEnd(SPARKS)\n\t++done\n}\n"
                                    "void LoopingVideo\n{\n\tWaitAnimEnd(SEA)\n\t++done\n}\n"
                                    "void PausedVideo\n{\n\tSetAnimPause(1, 0, SEA)\n\tWaitAnimEnd(SEA)\n\t++done\n"
                                    "\tSetAnimPause(0, 0, SEA)\n}\n"
                                    "void LoopingSound\n{\n\tWaitSoundEnd(found_clue)\n\t++done\n}\n"
                                    "void PausedSharedSound\n{\n\tHideItem(LOGBOOK_PAGE)\n\tWaitSoundEnd(found_clue)\n"
                                    "\t++done\n\tShowItem(LOGBOOK_PAGE)\n}\n"
                                    "void OneShotAnimation\n{\n\tRestartAnimation(BEAM_ONCE)\n\tWaitAnimEnd(BEAM_ONCE)\n"
                                    "\t++done\n}\n"
                                    "void OneShotSound\n{\n\tPlaySound(key_tap)\n\tWaitSoundEnd(key_tap)\n\t++done\n}\n"
                                    "Item STAIRS\n{\n\tJumpRoom(KeepersRoom)\n}\n";

// The lamp room's items, and a page whose sound loops while it is shown.
const char* const kLampRoomItems = "[BEAM]\nObject=beam\n[BEAM_ONCE]\nObject=beam_once\n[SEA]\nObject=sea\n"
                                   "[PORTHOLE]\nObject=porthole\n[SPARKS]\nObject=sparks\n[GULL]\nObject=gull\n"
                                   "[LOGBOOK_PAGE]\nObject=logbook_page\nSoundOnVisible=found_clue\n"
                                   "LoopSoundOnVisible=1\n[LOGBOOK]\nObject=logbook\n[LENS]\nObject=lens\n"
                                   "[STAIRS]\nObject=stairs\n";

// The turning lamp's strip played once: three frames at 4 a second, 0.75 s.
const char* const kBeamOnce = "[_General_]\nWidth = 192\nHeight = 128\nAutoStart = 0\nNLoops = 1\n"
                              "[Turn]\nTexture = beam_strip\nFrame = (Rect=0 0 192 128)\nFrame = (Rect=192 0 192 128)\n"
                              "Frame = (Rect=384 0 192 128)\n[_Play_]\nTurn = (Fps=4)\n";

class ScriptWaitsDemo : public InvestigationTest::DemoInvestigationEnv {
protected:
    std::wstring PrepareGameData() override
    {
        const std::filesystem::path game = data.Path() / "GameData";
        std::filesystem::copy(QORV_DEMO_HOME "/GameData", game, std::filesystem::copy_options::recursive);
        data.Write("GameData/_Investigations/01/LampRoom/events.ini", kLampRoomScript);
        data.Write("GameData/_Investigations/01/LampRoom/items_ext.ini", kLampRoomItems);
        data.Write("GameData/_Locations/Lighthouse/LampRoom/AdvAnims/beam_once.anim", kBeamOnce);
        const std::string layouts = data.Read("GameData/_Locations/Lighthouse/LampRoom/layouts.list");
        data.Write("GameData/_Locations/Lighthouse/LampRoom/layouts.list",
                   layouts + "\n@beam_once {Class=adv_animation, X=416, Y=300}\n");
        // The keeper's room waits on the lamp room's lamp, the lamp room left.
        std::string keepers = data.Read("GameData/_Investigations/01/KeepersRoom/events.ini");
        const std::string visits = "\tint visits = 0\n";
        keepers.insert(keepers.find(visits) + visits.size(), "\tint done = 0\n");
        data.Write("GameData/_Investigations/01/KeepersRoom/events.ini",
                   keepers + "\nvoid Nothing\n{\n\t++done\n}\n"
                             "void LampUpstairs\n{\n\tWaitAnimEnd(BEAM, LampRoom)\n\t++done\n}\n");
        return Qorv::Platform::FromNativePath(game.string());
    }

    // Frames from the start of the room's function until its count goes up (kLimit + 1: not within 6 s).
    int FramesUntilDone(const wchar_t* room, const wchar_t* function)
    {
        cDialogEvents& script = rooms->GetRoom(room)->GetEvents();
        const std::wstring before = Param(room, L"done");
        EXPECT_NE(script.FindUserFunction(function), nullptr) << function;
        script.RunFunction(script.FindUserFunction(function));
        for (int frames = 1; frames <= kLimit; ++frames) {
            Frame();
            QorvTest::PullEngine(kMixFrames);
            if (Param(room, L"done") != before) return frames;
        }
        script.ResetRunState(); // the run is given up, so that the next one is not queued behind it
        return kLimit + 1;
    }

    QorvTest::TempDir data;
};

} // namespace

TEST_F(ScriptWaitsDemo, WaitsOnWhatPlaysAgainOrCannotEndEndAndOneShotsWaitTheirLength)
{
    Start();
    Settle();
    ASSERT_EQ(Room(), L"Quay");
    Click(L"DOOR");
    Click(L"STAIRS_UP");
    ASSERT_EQ(Room(), L"LampRoom");
    const int atOnce = FramesUntilDone(L"LampRoom", L"Nothing");
    ASSERT_LE(atOnce, 3);

    // Frames after those of a function without a wait.
    struct Case {
        const char* what;
        const wchar_t* function;
        int least;
        int most;
    };
    const Case cases[] = {
        {"a looping animation: its run of 0.75 s", L"LoopingAnimation", 1, 38},
        {"a hidden item", L"HiddenItem", 0, 0},
        {"an endless emitter", L"EndlessEmitter", 0, 0},
        {"a looping video item: its run of 2 s", L"LoopingVideo", 1, 101},
        {"a paused video item", L"PausedVideo", 0, 0},
        {"a looping sound: its pass of 0.5 s", L"LoopingSound", 1, 26},
        {"a paused sound an item shares", L"PausedSharedSound", 0, 0},
        {"a one-shot animation: all of its 0.75 s", L"OneShotAnimation", 37, 39},
        {"a one-shot sound: all of its 0.05 s", L"OneShotSound", 3, 4},
        {"the looping animation again, after the others", L"LoopingAnimation", 1, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int waited = FramesUntilDone(L"LampRoom", c.function) - atOnce;
        EXPECT_GE(waited, c.least);
        EXPECT_LE(waited, c.most);
    }
    EXPECT_TRUE(rooms->GetItem(L"LampRoom", L"BEAM")->IsVisible());
    EXPECT_TRUE(rooms->GetItem(L"LampRoom", L"BEAM")->IsAnimPlaying()) << "the lamp turns on";
    EXPECT_TRUE(rooms->GetItem(L"LampRoom", L"SEA")->IsAnimPlaying()) << "the sea plays on";

    // The lamp room left: its lamp is not run, and a wait on it from the keeper's room ends at once.
    Click(L"STAIRS");
    ASSERT_EQ(Room(), L"KeepersRoom");
    const int belowAtOnce = FramesUntilDone(L"KeepersRoom", L"Nothing");
    EXPECT_EQ(FramesUntilDone(L"KeepersRoom", L"LampUpstairs"), belowAtOnce);
}
