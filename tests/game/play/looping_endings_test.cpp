// Waits on what loops, played: the lamp room's porthole waiting for its turning lamp (a looping animation)
// before its film, and the puzzle rooms whose ending waits for an animation or a video to stop, played in
// one game on a copy of the demo's data in which each of those animations and videos loops (its loop count
// 0, or "VideoLoop=1"): the film and each ending come at the end of the run the wait began in.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LoopingEnding {
    const char* room;
    const char* file;  // below GameData
    const char* plays; // the text in the file that says the animation or video plays once...
    const char* loops; // ... and what it becomes
    const char* play;  // from the hall to the ending, and back to the hall
};

// Each room from the hall it opens from: the chest (both of its animations in one visit) from the first hall,
// the others from the second.
const LoopingEnding kEndings[] = {
    {"the chest's colour key", "_Locations/Puzzles/Chest/AdvAnims/ck1.anim", "NLoops = 1", "NLoops = 0", ""},
    {"the chest's lock piece", "_Locations/Puzzles/Chest/AdvAnims/p1.anim", "NLoops = 1", "NLoops = 0",
     "point item DOOR_CHEST\nframes 2\nclick\nuntil room Chest\nuntil investigation 7\nwait 1.0\n"
     "until inventory NIPPERS WOODKEY\n"
     "move 600 764\nuntil panel strip shown\nmove 383 720\nframes 2\nclick\nframes 2\nexpect held WOODKEY\n"
     "point item T1\nframes 4\nclick\nframes 2\nexpect chest top T1 placed\n"
     "click\nframes 2\nuntil chest top T1 still\n"
     "until chest front 0 unlocked within 5\n" // the colour key's flash has run
     "point item T1\nframes 2\npress\nframes 2\nmove 512 260\nframes 2\nrelease\nframes 2\n"
     "expect held WOODKEYT_CUR\npoint item F1\nframes 4\nclick\nframes 2\nexpect chest front 0 placed\n"
     "click\nuntil chest open within 5\n" // the piece's slide has run
     "until param Chest opened 1\n"
     "point item BACK\nframes 2\nclick\nuntil room PuzzleHub\nuntil investigation 7\nwait 1.0\n"
     "point item DOOR_HUB2\nframes 2\nclick\nuntil room PuzzleHub2\nuntil investigation 7\nwait 1.0\n"
     "until inventory NIPPERS MANOMETER VALVE_WHEEL CLOTH OTVERTKA MATCHES\n"},
    {"the fountain's drain", "_Locations/Puzzles/Fountain/AdvAnims/drain.anim", "NLoops = 1", "NLoops = 0",
     "point item DOOR_FOUNTAIN\nframes 2\nclick\nuntil room Fountain\nuntil investigation 7\nwait 1.0\n"
     "point item TAP\nframes 2\nclick\nuntil item WATER_DRAIN shown\n"
     "until param Fountain drained 1 within 5\nexpect item WATER_DRAIN hidden\n"
     "point item BACK\nframes 2\nclick\nuntil room PuzzleHub2\nuntil investigation 7\nwait 1.0\n"},
    {"the gum machine's lever", "_Locations/Puzzles/Gum/AdvAnims/lever.anim", "NLoops = 1", "NLoops = 0",
     "point item DOOR_GUM\nframes 2\nclick\nuntil room Gum\nuntil investigation 7\nwait 1.0\n"
     "point item LEVER\nframes 2\nclick\nframes 2\nexpect gum pulling\nuntil gum idle within 5\n"
     "point item BACK\nframes 2\nclick\nuntil room PuzzleHub2\nuntil investigation 7\nwait 1.0\n"},
    {"the chamber lamp's bulb", "_Locations/Puzzles/ChamberLamp/AdvAnims/lightbulb.anim", "NLoops = 1",
     "NLoops = 0",
     "point item DOOR_CHAMBERLAMP\nframes 2\nclick\nuntil room ChamberLamp\nuntil investigation 7\nwait 1.0\n"
     "expect lamp dark\npoint item LIGHTBULB_C\nturn 50 -400\nuntil lamp lit within 5\n"
     "until param ChamberLamp won 1\n"
     "point item BACK\nframes 2\nclick\nuntil room PuzzleHub2\nuntil investigation 7\nwait 1.0\n"},
    {"the car jack's video", "_Locations/Puzzles/CarJack/layouts.list", "Width=96, Height=96}",
     "Width=96, Height=96, VideoLoop=1}",
     "point item DOOR_CARJACK\nframes 2\nclick\nuntil room CarJack\nuntil investigation 7\nwait 1.0\n"
     "point item KRUTILKA\nframes 2\nturn 25 -1080\nuntil param CarJack won 1 within 5\nexpect jack ended\n"
     "point item BACK\nframes 2\nclick\nuntil room PuzzleHub2\nuntil investigation 7\nwait 1.0\n"},
    {"the manhole's shadow video", "_Locations/Puzzles/Manhole/layouts.list", "Width=304, Height=304}",
     "Width=304, Height=304, VideoLoop=1}",
     "point item DOOR_MANHOLE\nframes 2\nclick\nuntil room Manhole\nuntil investigation 7\nwait 1.0\n"
     "until inventory NIPPERS MANOMETER VALVE_WHEEL CLOTH OTVERTKA MATCHES SILICON_SPRAY SEWER_KEY\n"
     "move 600 764\nuntil panel strip shown\npoint inventory SILICON_SPRAY\nframes 2\nclick\nframes 2\n"
     "point item MANHOLE\npress\nframes 2\nturn 180 360 5\nexpect manhole sprayed\nclick right\nframes 2\n"
     "move 600 764\nuntil panel strip shown\npoint inventory SEWER_KEY\nframes 2\nclick\nframes 2\n"
     "point item MANHOLE\nframes 2\nclick\nframes 2\nexpect manhole sliding\n"
     "until param Manhole won 1 within 15\nexpect manhole still\n"},
};

} // namespace

TEST(PlayLoopingEndings, EveryPuzzleEndingComesWhenWhatItWaitsForLoops)
{
    QorvTest::PlayOptions options{};
    options.dataTransform = [](const std::string& relative, const std::string& bytes) {
        for (const LoopingEnding& e : kEndings) {
            if (relative != e.file) continue;
            const std::size_t at = bytes.find(e.plays);
            EXPECT_NE(at, std::string::npos) << e.room;
            if (at == std::string::npos) return bytes;
            return std::string(bytes).replace(at, std::string(e.plays).size(), e.loops);
        }
        return bytes;
    };
    std::string script = "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\n"
                         "expect room PuzzleHub\nuntil inventory NIPPERS\n";
    for (const LoopingEnding& e : kEndings) script += e.play;
    script += "close\nexpect exit 0\n";
    const QorvTest::PlayResult result = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(script));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

// The porthole's block waits for the lamp's turn (three frames at 4 a second, looping) before the film: the
// film comes within the turn, and the room plays on afterwards; from the data folder and from the container.
TEST(PlayLoopingEndings, ThePortholesFilmComesAfterTheTurningLampsRun)
{
    for (const QorvTest::DataForm form : {QorvTest::DataForm::Folder, QorvTest::DataForm::Pak}) {
        SCOPED_TRACE(form == QorvTest::DataForm::Pak ? "from the container" : "from the folder");
        QorvTest::PlayOptions options{};
        options.form = form;
        options.dataFiles = {{"_Investigations/01/LampRoom/events.ini",
                              "Item PORTHOLE\n{\n\tWaitAnimEnd(BEAM)\n\tPlayVideo(01_intro.ogv, 1)\n}\n"
                              "Item STAIRS\n{\n\tJumpRoom(KeepersRoom)\n}\n"}};
        const QorvTest::PlayResult result = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
            std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\nframes 5\n" +
            QorvTest::kQuayToTheKeepersRoom + QorvTest::kKeepersRoomToTheLampRoom +
            "move 780 260\nframes 5\nclick\n" // the porthole's glass
            "until investigation 12 within 1\n"
            "until investigation 7 within 10\nwait 1.0\n"
            "move 920 530\nframes 5\nclick\nuntil room KeepersRoom\n" // the stairs down
            "close\nexpect exit 0\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
    }
}
