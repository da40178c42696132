// Turning puzzles of the puzzle case played with one number of their settings at 0, not a number, tiny,
// ordinary and near the float's largest: the demo's room with that key changed ends (by play, or by the skip
// where such a value leaves nothing to play), its items keep finite places and angles within a turn's reach,
// and a save made after the play restores the room as it was.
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
void ExpectPlayWith(const Key& key, const std::string& value, const std::string& script)
{
    SCOPED_TRACE(std::string(key.key) + " = " + value);
    PlayOptions options{};
    const std::string file = key.file;
    options.dataTransform = [&](const std::string& relative, const std::string& bytes) {
        return relative == file ? WithKey(bytes, key.section, key.key, value) : bytes;
    };
    const PlayResult result = PlayDriver(std::move(options)).Run(PlayScript::FromText(script, key.key + ("=" + value)));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

const std::string kIntoTheCase = "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\n"
                                 "expect room PuzzleHub\nuntil inventory NIPPERS\n";

std::string Through(const std::string& door, const std::string& room)
{
    return "point item " + door + "\nframes 2\nclick\nuntil room " + room + "\nuntil investigation 7\nwait 1.0\n";
}

const std::string kIntoTheSecondHall = kIntoTheCase + Through("DOOR_HUB2", "PuzzleHub2");

// The game saved where it stands, quit and started again: the case goes on in the room.
std::string SavedAndRestoredIn(const std::string& room)
{
    return "save\nrestart\nuntil state 8\nstart 02\nuntil investigation 7\nexpect room " + room + "\n";
}

// The skip offered by the room, taken.
const std::string kSkip = "until skip ready within 40\nmove 864 618\nframes 2\nclick\n"
                          "until widget DialogYesNo visible\nmove 412 424\nframes 2\nclick\n";

const std::string kEnd = "close\nexpect exit 0\n";

// Every item within a thousand turns (the angles the puzzles turn come back within one turn past that).
const std::string kAnglesInReach = "expect angles within 6434\n";

} // namespace

// The dial lock's "SpeedRotate": at 0 (also a word, read as 0) the turn never overshot its target, so the
// example never reached input; at 1e-39 the step was lost in the angle and at 3e38 a step of many turns lost
// the target. Every turn now ends, the example hands over to input, and the lock is won by play.
TEST(PlayPuzzleNumbers, TheDialLockIsWonAtAnyTurnSpeed)
{
    const Key key{"_Investigations/02/DialLock/room_ext.ini", "MAIN", "SpeedRotate"};
    const std::string script = kIntoTheCase + Through("DOOR_DIALLOCK", "DialLock") +
                               "until param DialLock examples 1\nexpect dial mode 1\n"
                               "point item A_SYM\nframes 2\nclick\nframes 2\nuntil dial rest\nexpect dial angle 315\n"
                               "point item B_SYM\nframes 2\nclick\nframes 2\nexpect dial index 1\n"
                               "until param DialLock examples 2\n"
                               "point item C_SYM\nframes 2\nclick\nframes 2\nuntil dial rest\nexpect dial angle 180\n"
                               "click\nframes 2\nuntil dial mode -1\nuntil param DialLock won 1\n"
                               "expect angles within 6.2832\n" +
                               SavedAndRestoredIn("DialLock") +
                               "expect dial mode -1\nexpect param DialLock won 1\nexpect angles within 6.2832\n" + kEnd;
    for (const char* value : {"0", "nan", "1e-39", "180", "3e38"})
        ExpectPlayWith(key, value, script);
}

namespace {

// The circles board: both pieces put in, then the first circle's right half clicked.
const std::string kBoardStarted =
    kIntoTheCase + Through("DOOR_BOARD", "CircleBoard") + "until inventory NIPPERS C1_PIECE C2_PIECE\n"
    "move 600 764\nuntil panel strip shown\nmove 391 720\nframes 2\nclick\nframes 2\nexpect held C1_PIECE\n"
    "move 300 320\nframes 2\nclick\nframes 2\nexpect board placed 1\n"
    "move 600 764\nuntil panel strip shown\nmove 391 720\nframes 2\nclick\nframes 2\nexpect held C2_PIECE\n"
    "move 700 320\nframes 2\nclick\nframes 2\nexpect board started\n"
    "move 360 380\nframes 2\nclick\nframes 2\n";

// The right half's turn ended, then the left half twice: both indicators home.
const std::string kBoardWonByPlay = "until board rest\nexpect board angles 270 270\n"
                                    "move 240 260\nframes 2\nclick\nframes 2\nuntil board rest\n"
                                    "click\nframes 2\nuntil board rest\n"
                                    "until board solved\nuntil param CircleBoard won 1\n";

const std::string kBoardSolvedAfterTheRestore = SavedAndRestoredIn("CircleBoard") +
                                                "expect board solved\nexpect param CircleBoard won 1\n" +
                                                kAnglesInReach + kEnd;

} // namespace

// The board's "Time": one of 1e-39 made the speed infinite and the angles NaN at the first click; 0 (or a
// word) turns at once as before; the longest is an hour, which the skip cuts short; a turn saved half-way
// goes on after the restore.
TEST(PlayPuzzleNumbers, TheCirclesBoardIsWonAtAnyTurnTime)
{
    const Key key{"_Investigations/02/CircleBoard/room_ext.ini", "SETUP", "Time"};
    const std::string won = kBoardStarted + kBoardWonByPlay + kAnglesInReach + kBoardSolvedAfterTheRestore;
    for (const char* value : {"0", "nan", "1e-39", "0.5"})
        ExpectPlayWith(key, value, won);
    ExpectPlayWith(key, "3e38",
                   kBoardStarted + "expect board turning\nframes 25\nexpect board turning\n" + kAnglesInReach +
                       SavedAndRestoredIn("CircleBoard") + "expect board turning\n" + kAnglesInReach + kSkip +
                       "until board solved\nuntil param CircleBoard won 1\n" + kAnglesInReach + kEnd);
}

// The board's "Segment": near 3e38 degrees a click turned the circles by 5e36 radians, their pictures' angles
// growing click by click towards infinity (and every save with them); they now come back within a turn. A
// segment of 0 (or a word) turns nothing and 1e-39 next to nothing: the skip wins those.
TEST(PlayPuzzleNumbers, TheCirclesBoardKeepsItsAnglesAtAnySegment)
{
    const Key key{"_Investigations/02/CircleBoard/room_ext.ini", "SETUP", "Segment"};
    ExpectPlayWith(key, "90", kBoardStarted + kBoardWonByPlay + kAnglesInReach + kBoardSolvedAfterTheRestore);
    for (const char* value : {"0", "nan", "1e-39", "3e38"})
        ExpectPlayWith(key, value,
                       kBoardStarted + "until board rest\n"
                                       "move 240 260\nframes 2\nclick\nframes 2\nuntil board rest\n"
                                       "click\nframes 2\nuntil board rest\n" +
                           kAnglesInReach + kSkip + "until board solved\nuntil param CircleBoard won 1\n" +
                           kAnglesInReach + kBoardSolvedAfterTheRestore);
}

namespace {

// The stop-cock completed by the skip, which runs its train for a second.
const std::string kStopCockRun = kIntoTheCase + Through("DOOR_STOPCOCK", "StopCock") + kSkip +
                                 "until param StopCock stopped 1\nexpect cock count 5\n" + kAnglesInReach +
                                 SavedAndRestoredIn("StopCock") + "expect cock count 5\nexpect param StopCock keyed 1\n" +
                                 kAnglesInReach + kEnd;

} // namespace

// The stop-cock's "Velocity" and a slot's "Factor": near 3e38 the cogs' angles grew by up to 5e36 radians a
// frame, without a wrap, until they were infinite; they now come back within a turn.
TEST(PlayPuzzleNumbers, TheStopCocksTrainRunsAtAnyVelocityAndFactor)
{
    for (const char* value : {"0", "nan", "1e-39", "45", "3e38"})
        ExpectPlayWith({"_Investigations/02/StopCock/room_ext.ini", "SETUP", "Velocity"}, value, kStopCockRun);
    for (const char* value : {"0", "nan", "1e-39", "-1.5", "3e38"})
        ExpectPlayWith({"_Investigations/02/StopCock/room_ext.ini", "#M_COG2", "Factor"}, value, kStopCockRun);
}

// The car jack's "mulSpeed" (and "mulSpeedD"): a divisor of 1e-39 made an infinite crank speed, which the
// room saves (every save was refused) and which times a still frame gave the animation a NaN time; the speed
// is now the fastest finite one. The jack is cranked up to its end and the save restores it.
TEST(PlayPuzzleNumbers, TheCarJackIsRaisedAtAnyCrankSpeed)
{
    const std::string script = kIntoTheSecondHall + Through("DOOR_CARJACK", "CarJack") +
                               "expect jack progress 0 0\npoint item KRUTILKA\nframes 2\nturn 25 -1080\n"
                               "until param CarJack won 1\nexpect jack ended\nexpect jack progress 1 1\n" +
                               kAnglesInReach + SavedAndRestoredIn("CarJack") +
                               "expect jack ended\nexpect jack progress 1 1\nexpect param CarJack won 1\n" +
                               kAnglesInReach + kEnd;
    for (const char* value : {"0", "nan", "1e-39", "2", "3e38"})
        ExpectPlayWith({"_Investigations/02/CarJack/room_ext.ini", "SETUP", "mulSpeed"}, value, script);
    ExpectPlayWith({"_Investigations/02/CarJack/room_ext.ini", "SETUP", "mulSpeedD"}, "1e-39", script);
}

namespace {

// The power panel: the clip off, the gloves on the handle, five swings each way, then the handle held still.
const std::string kPowerWiggled =
    kIntoTheSecondHall + Through("DOOR_POWERPANEL", "PowerPanel") +
    "point item CLIP\nframes 2\nclick\nuntil item CLIP hidden\n"
    "move 600 764\nuntil panel strip shown\npoint inventory GLOVES\nframes 2\nclick\nframes 2\nexpect held GLOVES\n"
    "point item POWER_HANDLE\nframes 2\npress\nframes 1\n"
    "move 552 300\nframes 1\nmove 512 300\nframes 1\nmove 552 300\nframes 1\nmove 512 300\nframes 1\n"
    "move 552 300\nframes 1\nmove 512 300\nframes 1\nmove 552 300\nframes 1\nmove 512 300\nframes 1\n"
    "move 552 300\nframes 1\nmove 512 300\nframes 1\nframes 100\nrelease\nframes 2\n";

// Every item at a finite place and angle.
const std::string kFinite = "expect angles within 3.4e38\n";

} // namespace

// The power panel's "deltaAngle": one near -3e38 degrees shrinks the range, so that the held handle strikes a
// limit every frame and the limits grow apart by 5e36 radians a frame, until they were infinite (and every
// save refused); they now stay on the float's range. Near 3e38 the handle comes loose at the first strike;
// 0, a word and 1e-39 widen nothing, and the skip frees the handle.
TEST(PlayPuzzleNumbers, ThePowerHandleKeepsFiniteLimitsAtAnyWidening)
{
    const Key key{"_Investigations/02/PowerPanel/room_ext.ini", "SETUP", "deltaAngle"};
    const std::string restored =
        SavedAndRestoredIn("PowerPanel") + "expect param PowerPanel won 1\n" + kFinite + kEnd;
    for (const char* value : {"1", "3e38"})
        ExpectPlayWith(key, value, kPowerWiggled + "until param PowerPanel won 1\n" + kFinite + restored);
    for (const char* value : {"0", "nan", "1e-39", "-3e38"})
        ExpectPlayWith(key, value,
                       kPowerWiggled + "expect param PowerPanel won 0\n" + kFinite + "click right\nframes 2\n" + kSkip +
                           "until param PowerPanel won 1\n" + restored);
}

// The leaf room's "koefInert": above 1 every update grew a gliding leaf's velocity, at 3e38 to infinity at
// once, and the glide records are saved; the velocities now stay on the float's range. The leaves are swept
// off the grass at any glide coefficient and the save restores the finished part.
TEST(PlayPuzzleNumbers, TheLeavesAreSweptAtAnyGlideCoefficient)
{
    const std::string sweep = "frames 2\npress\nframes 3\nmove 600 330\nframes 2\nmove 760 330\nframes 2\nmove 900 340\n";
    const std::string script =
        kIntoTheSecondHall + Through("DOOR_LEAFPATCH", "LeafPatch") +
        "until inventory NIPPERS MANOMETER VALVE_WHEEL CLOTH OTVERTKA MATCHES SHETKA\n"
        "until speech 1 shown\nmove 600 560\nframes 2\nclick\nframes 2\nuntil speech 0\n"
        "move 600 764\nuntil panel strip shown\npoint inventory SHETKA\nframes 2\nclick\nframes 2\nexpect held SHETKA\n"
        "point item Q1\n" + sweep + "frames 2\nrelease\nframes 20\n"
        "point item Q2\n" + sweep + "until leaves done\nrelease\nframes 20\nexpect leaves done\n" + kAnglesInReach +
        SavedAndRestoredIn("LeafPatch") + "expect leaves done\n" + kAnglesInReach + kEnd;
    for (const char* value : {"0", "nan", "1e-39", "0.95", "3e38"})
        ExpectPlayWith({"_Locations/Puzzles/LeafPatch/room.ini", "Options", "koefInert"}, value, script);
}
