// Turning puzzles of the puzzle case played with one number of their settings at 0, a word (read as 0), tiny
// or near the float's largest (the demo's own values are played by the rooms' recordings): the demo's room
// with that key changed plays on and ends where play can end it, its items keep finite places and angles
// within reach of a turn, and a save made after the play restores the room as it was.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using QorvTest::PlayDriver;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;
using QorvTest::PlayScript;

// The key's line in the file's section replaced by "key = value" (added after the section's head when the
// section lacks it). Lines keep the file's own ends.
std::string WithKey(const std::string& text, const std::string& section, const std::string& key, const std::string& value)
{
    std::string out;
    std::string current;
    bool done = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        const std::string eol = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\n";
        const std::size_t open = line.find('[');
        if (open != std::string::npos && line.find_first_not_of("\xEF\xBB\xBF \t") == open) {
            current = line.substr(open + 1, line.find(']') - open - 1);
            out += line;
            if (current == section && !done && text.find("\n" + key + " ", start) == std::string::npos &&
                text.find("\n" + key + "=", start) == std::string::npos) {
                out += key + " = " + value + eol;
                done = true;
            }
            continue;
        }
        if (current == section && !done && line.rfind(key, 0) == 0 &&
            line.find_first_not_of(" \t", key.size()) == line.find('=', key.size())) {
            out += key + " = " + value + eol;
            done = true;
            continue;
        }
        out += line;
    }
    EXPECT_TRUE(done) << "no section [" << section << "] for " << key;
    return out;
}

struct Key {
    const char* file; // below GameData
    const char* section;
    const char* key;
};

// Plays the script on the demo data with the key set to the value; expects it to end cleanly.
void ExpectPlayWith(const Key& key, const std::string& value, const std::string& script,
                    QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    SCOPED_TRACE(std::string(key.key) + " = " + value);
    PlayOptions options{};
    options.form = form;
    const std::string file = key.file;
    options.dataTransform = [&](const std::string& relative, const std::string& bytes) {
        return relative == file ? WithKey(bytes, key.section, key.key, value) : bytes;
    };
    const PlayResult result = PlayDriver(std::move(options)).Run(PlayScript::FromText(script, key.key + ("=" + value)));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

const std::string kNumbersIntoTheCase = "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\n"
                                 "expect room PuzzleHub\nuntil inventory NIPPERS\n";

std::string Through(const std::string& door, const std::string& room)
{
    return "point item " + door + "\nframes 2\nclick\nuntil room " + room + "\nuntil investigation 7\nwait 1.0\n";
}

const std::string kNumbersIntoTheSecondHall = kNumbersIntoTheCase + Through("DOOR_HUB2", "PuzzleHub2");

// The game saved where it stands, quit and started again: the case goes on in the room.
std::string SavedAndRestoredIn(const std::string& room)
{
    return "save\nrestart\nuntil state 8\nstart 02\nuntil investigation 7\nexpect room " + room + "\n";
}

const std::string kNumbersEnd = "close\nexpect exit 0\n";

// A test played once for each value of its key, each a game of its own.
using KeyValue = testing::TestWithParam<const char*>;

// Every item within a thousand turns (the angles the puzzles turn come back within one turn past that).
const std::string kAnglesInReach = "expect angles 6434\n";
// Every item at a finite place and angle.
const std::string kFinite = "expect angles 3.4028235e38\n";

} // namespace

// The dial lock's "SpeedRotate": at 0 (also a word) the turn never overshot its target, so that the example
// never handed over to input, and at 1e-39 the step was lost in the angle; at 3e38 a step of many turns lost
// the target. Every turn now ends on its target, and the lock is won by play.
class DialLockSpeed : public KeyValue {};

namespace {

const Key kDialLockSpeed{"_Investigations/02/DialLock/room_ext.ini", "MAIN", "SpeedRotate"};

// The lock's two examples shown, then its code put in by play, and a save after the win restored.
std::string DialLockWonAndRestored()
{
    return kNumbersIntoTheCase + Through("DOOR_DIALLOCK", "DialLock") +
           "until param DialLock examples 1\nexpect dial mode 1\n"
           "point item A_SYM\nframes 2\nclick\nframes 2\nuntil dial rest\nexpect dial angle 315\n"
           "point item B_SYM\nframes 2\nclick\nframes 2\nexpect dial index 1\n"
           "until param DialLock examples 2\n"
           "point item C_SYM\nframes 2\nclick\nframes 2\nuntil dial rest\nexpect dial angle 180\n"
           "click\nframes 2\nuntil dial mode -1\nuntil param DialLock won 1\n"
           "expect angles 6.2832\n" +
           SavedAndRestoredIn("DialLock") +
           "expect dial mode -1\nexpect param DialLock won 1\nexpect angles 6.2832\n" + kNumbersEnd;
}

} // namespace

TEST_P(DialLockSpeed, TheLockIsWon)
{
    ExpectPlayWith(kDialLockSpeed, GetParam(), DialLockWonAndRestored());
}

TEST(PlayPuzzleNumbersPak, TheDialLockIsWonAtATurnSpeedOf0FromTheDataContainer)
{
    ExpectPlayWith(kDialLockSpeed, "0", DialLockWonAndRestored(), QorvTest::DataForm::Pak);
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, DialLockSpeed, testing::Values("0", "nan", "1e-39", "3e38"));

namespace {

// The circles board: both pieces put in, then the first circle's right half clicked.
const std::string kBoardStarted =
    kNumbersIntoTheCase + Through("DOOR_BOARD", "CircleBoard") + "until inventory NIPPERS C1_PIECE C2_PIECE\n"
    "move 600 764\nuntil panel strip shown\nmove 391 720\nframes 2\nclick\nframes 2\nexpect held C1_PIECE\n"
    "move 300 320\nframes 2\nclick\nframes 2\nexpect board placed 1\n"
    "move 600 764\nuntil panel strip shown\nmove 391 720\nframes 2\nclick\nframes 2\nexpect held C2_PIECE\n"
    "move 700 320\nframes 2\nclick\nframes 2\nexpect board started\n"
    "move 360 380\nframes 2\nclick\nframes 2\n";

// After the right half's turn, the left half twice.
const std::string kBoardLeftTwice = "move 240 260\nframes 2\nclick\nframes 2\nuntil board rest\n"
                                    "click\nframes 2\nuntil board rest\n";

} // namespace

// The board's "Time": one of 1e-39 made the turn's speed infinite and the angles NaN at the first click; 0 (or a
// word) turns at once; the longest turn is an hour, and a turn saved half-way goes on after the restore.
class CirclesBoardTime : public KeyValue {};

TEST_P(CirclesBoardTime, TheBoardTurnsAndIsWon)
{
    const Key key{"_Investigations/02/CircleBoard/room_ext.ini", "SETUP", "Time"};
    const std::string won = kBoardStarted + "until board rest\nexpect board angles 270 270\n" + kBoardLeftTwice +
                            "until board solved\nuntil param CircleBoard won 1\n" + kAnglesInReach +
                            SavedAndRestoredIn("CircleBoard") + "expect board solved\nexpect param CircleBoard won 1\n" +
                            kAnglesInReach + kNumbersEnd;
    if (std::string(GetParam()) != "3e38") {
        ExpectPlayWith(key, GetParam(), won);
        return;
    }
    ExpectPlayWith(key, GetParam(),
                   kBoardStarted + "expect board turning\nframes 25\nexpect board turning\n" + kAnglesInReach +
                       SavedAndRestoredIn("CircleBoard") + "expect board turning\nframes 25\nexpect board turning\n" +
                       kAnglesInReach + kNumbersEnd);
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, CirclesBoardTime, testing::Values("0", "nan", "1e-39", "3e38"));

// The board's "Segment": near 3e38 degrees a click turned the circles by 5e36 radians, their pictures' angles
// growing click by click towards infinity (and every save with them); they now come back within a turn.
// 1e-39 turns next to nothing.
class CirclesBoardSegment : public KeyValue {};

TEST_P(CirclesBoardSegment, TheBoardKeepsItsAngles)
{
    const Key key{"_Investigations/02/CircleBoard/room_ext.ini", "SETUP", "Segment"};
    ExpectPlayWith(key, GetParam(),
                       kBoardStarted + "until board rest\n" + kBoardLeftTwice + kAnglesInReach + SavedAndRestoredIn("CircleBoard") +
                           "expect board started\nexpect board rest\n" + kAnglesInReach + kNumbersEnd);
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, CirclesBoardSegment, testing::Values("1e-39", "3e38"));

namespace {

// One cog from the strip's first cell onto the slot at x.
std::string CogOnto(int x)
{
    return "move 600 764\nuntil panel strip shown\nmove 391 720\nframes 2\nclick\nframes 2\nmove " + std::to_string(x) +
           " 305\nframes 2\nclick\nframes 2\n";
}

// The stop-cock's four cogs put on their slots; the water key runs the train for a second.
const std::string kStopCockRun = kNumbersIntoTheCase + Through("DOOR_STOPCOCK", "StopCock") +
                                 "until inventory NIPPERS COG1 COG2 COG3 COG4\n" + CogOnto(205) + CogOnto(325) +
                                 CogOnto(445) + CogOnto(565) +
                                 "expect cock count 5\nuntil param StopCock full 1\n"
                                 "point item WATER_KEY\nframes 2\nclick\nframes 2\nexpect cock rotating\n"
                                 "until param StopCock stopped 1\n" + kAnglesInReach +
                                 SavedAndRestoredIn("StopCock") + "expect cock count 5\nexpect param StopCock keyed 1\n" +
                                 kAnglesInReach + kNumbersEnd;

} // namespace

// The stop-cock's "Velocity" and a slot's "Factor": near 3e38 the cogs' angles grew by up to 5e36 radians a
// frame, without a wrap, until they were infinite; they now come back within a turn. A word or 1e-39 turns
// nothing or next to nothing.
class StopCockVelocity : public KeyValue {};

TEST_P(StopCockVelocity, TheTrainRuns)
{
    ExpectPlayWith({"_Investigations/02/StopCock/room_ext.ini", "SETUP", "Velocity"}, GetParam(), kStopCockRun);
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, StopCockVelocity, testing::Values("nan", "1e-39", "3e38"));

TEST(PlayPuzzleNumbers, TheStopCocksTrainRunsAtASlotFactorOf3e38)
{
    ExpectPlayWith({"_Investigations/02/StopCock/room_ext.ini", "#M_COG2", "Factor"}, "3e38", kStopCockRun);
}

namespace {

// The car jack cranked clockwise to its end, saved and restored.
std::string CarJackRaised()
{
    return kNumbersIntoTheSecondHall + Through("DOOR_CARJACK", "CarJack") +
           "expect jack progress 0 0\npoint item KRUTILKA\nframes 2\nturn 25 -1080\n"
           "until param CarJack won 1\nexpect jack ended\nexpect jack progress 1 1\n" +
           kAnglesInReach + SavedAndRestoredIn("CarJack") +
           "expect jack ended\nexpect jack progress 1 1\nexpect param CarJack won 1\n" + kAnglesInReach + kNumbersEnd;
}

} // namespace

// The car jack's "mulSpeed" (and "mulSpeedD"): a divisor of 1e-39 made an infinite speed, which the room saves
// (every save was refused) and which, times a frame without turning, gave the crank's animation a NaN time; the
// speed is now the fastest finite one. A word is refused (1 is taken) and 3e38 all but stops the crank's
// animation; the jack is cranked to its end and the save restores it.
class CarJackCrankSpeed : public KeyValue {};

TEST_P(CarJackCrankSpeed, TheJackIsRaised)
{
    ExpectPlayWith({"_Investigations/02/CarJack/room_ext.ini", "SETUP", "mulSpeed"}, GetParam(), CarJackRaised());
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, CarJackCrankSpeed, testing::Values("nan", "1e-39", "3e38"));

TEST(PlayPuzzleNumbers, TheCarJackIsRaisedAtOnceByAJackSpeedDivisorOf1e39)
{
    ExpectPlayWith({"_Investigations/02/CarJack/room_ext.ini", "SETUP", "mulSpeedD"}, "1e-39", CarJackRaised());
}

// The power panel's "deltaAngle": near -3e38 degrees the range shrinks, so that the held handle strikes a limit
// every frame and the limits grow apart by 5e36 radians a frame, until they were infinite (and every save
// refused); they now stay on the float's range. Near 3e38 the handle comes loose at the first strike; a word
// and 1e-39 widen nothing.
class PowerPanelWidening : public KeyValue {};

TEST_P(PowerPanelWidening, TheLimitsStayFinite)
{
    const Key key{"_Investigations/02/PowerPanel/room_ext.ini", "SETUP", "deltaAngle"};
    const std::string swing = "move 552 300\nframes 1\nmove 512 300\nframes 1\n";
    const std::string wiggled =
        kNumbersIntoTheSecondHall + Through("DOOR_POWERPANEL", "PowerPanel") +
        "point item CLIP\nframes 2\nclick\nuntil item CLIP hidden\n"
        "move 600 764\nuntil panel strip shown\npoint inventory GLOVES\nframes 2\nclick\nframes 2\nexpect held GLOVES\n"
        "point item POWER_HANDLE\nframes 2\npress\nframes 1\n" +
        swing + swing + swing + "frames 200\nrelease\nframes 2\n" + kFinite;
    const std::string won = std::string(GetParam()) == "3e38" ? "1" : "0";
    ExpectPlayWith(key, GetParam(),
                   wiggled + "expect param PowerPanel won " + won + "\n" + SavedAndRestoredIn("PowerPanel") +
                       "expect param PowerPanel won " + won + "\nexpect power free\n" + kFinite + kNumbersEnd);
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, PowerPanelWidening, testing::Values("3e38", "nan", "1e-39", "-3e38"));

// The leaf room's "koefInert": above 1 every update grew a gliding leaf's velocity, at 3e38 to infinity at once,
// and the glide records are saved; the velocities now stay on the float's range. The leaves are swept off the
// grass at any glide coefficient and the save restores the finished part.
class LeafPatchGlide : public KeyValue {};

TEST_P(LeafPatchGlide, TheLeavesAreSwept)
{
    const std::string sweep = "frames 2\npress\nframes 3\nmove 600 330\nframes 2\nmove 760 330\nframes 2\nmove 900 340\n";
    const std::string script =
        kNumbersIntoTheSecondHall + Through("DOOR_LEAFPATCH", "LeafPatch") +
        "until inventory NIPPERS MANOMETER VALVE_WHEEL CLOTH OTVERTKA MATCHES SHETKA\n"
        "until speech 1 shown\nmove 600 560\nframes 2\nclick\nframes 2\nuntil speech 0\n"
        "move 600 764\nuntil panel strip shown\npoint inventory SHETKA\nframes 2\nclick\nframes 2\nexpect held SHETKA\n"
        "point item Q1\n" + sweep + "frames 2\nrelease\nframes 20\n"
        "point item Q2\n" + sweep + "until leaves done\nrelease\nframes 20\nexpect leaves done\n" + kAnglesInReach +
        SavedAndRestoredIn("LeafPatch") + "expect leaves done\n" + kAnglesInReach + kNumbersEnd;
    ExpectPlayWith({"_Locations/Puzzles/LeafPatch/room.ini", "Options", "koefInert"}, GetParam(), script);
}

INSTANTIATE_TEST_SUITE_P(PlayPuzzleNumbers, LeafPatchGlide, testing::Values("nan", "1e-39", "3e38"));
