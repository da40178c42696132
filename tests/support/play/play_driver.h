#pragma once
// The play-test driver: runs the real game program (WinMain of the game library) headless in this
// process on the demo game data, with a fixed frame time, and plays a recording: input fed frame by
// frame through the platform's input hooks, and checks of the game between frames.
//
//     QorvTest::PlayOptions options;                     // the demo data from its folder
//     options.form = QorvTest::DataForm::Pak;            // ... or from GameData.pak
//     QorvTest::PlayResult r = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromFile("start.play"));
//     EXPECT_TRUE(r.failures.empty()) << r.Report();
//
// A recording is a text file, one command a line ("#" starts a comment):
//   wait <seconds> | frames <count>     let the game run without input
//   move <x> <y>                        the pointer to a client point
//   press|release|click [left|right|middle] [<x> <y>]   (click: pressed this frame, released the next)
//   key <name>, keydown <name>, keyup <name>            (Escape, Return, Space, F1, Up, A, 1, or a code)
//   text <characters>                   typed text
//   close                               the player closes the window
//   switchaway                          the player switches to another program and back (focus lost, regained)
//   stall <seconds>                     the next frame comes that much later (a dragged window)
//   input events | direct               from here on the pointer, the buttons and the keys go as the window's
//                                       system events (motion, press, release, key), which the message pump
//                                       takes before the frame polls, as at a desktop; "direct" (the start)
//                                       writes them into the platform's input state
//   save                                the running game saves itself as its in-game menu does
//   start <investigation>               the main menu starts that investigation by its name
//   free <room>                         the game lets go of the room's media (as on leaving a finished
//                                       location); entering the room again loads them anew
//   point <target> <arguments>          the pointer to a point the game names (see FindPlayTarget)
//   clickuntil <check> <arguments>      clicks where the pointer is, every fourth frame, until the check
//                                       holds (at most 40 clicks)
//   clickalong <target> <arguments> until <check> <arguments>
//                                       points at the target and clicks, again and again, until the check
//                                       holds (at most 40 clicks)
//   randomplay <seed> <presses> [every <n>]   seeded random presses of what a player can press now (the
//                                       room, its items, the panel's and the dialogs' buttons; play_random.h); after
//                                       every n-th (10) and the last: within a few presses of what ends the
//                                       screen on top an idle room, and a clean log
//   restart                             the player closes the window; when the program has ended (exit
//                                       code 0) it starts again on the same account and the recording goes on
//   reload                              as restart, the save file put back as the last "save" left it
//                                       first (what the close saved is dropped): a save made half-way restored
//   expect <check> <arguments>          the check must hold now
//   until <check> <arguments> [within <seconds>]        run frames until it holds (30 s of game time)
//   expect exit <code>                  the program ends by itself (within 5 s) with that exit code
// Checks (see play_checks.cpp; later parts of the game add theirs there): state <n>, log <text>,
// nolog <text>, cleanlog (no "not found", "not find", "cannot find" or "error" line but the sound device's), box <text>, ini <key> <value>, widget <name> visible|hidden|missing, text <widget or window/widget> <text>, loadbar above|below
// <pixels>, pixel <x> <y> <AARRGGBB>, ink <x> <y> <width> <height> <AARRGGBB> (words drawn in that colour),
// backdrop <x> <y> <width> <height> <luma> (no 8 x 8 block of the box paler than the luma all over: pale words
// there stand off their ground), shot <file> (the frame written as a PNG file; always holds),
// rowink line <AARRGGBB> | question <n> <AARRGGBB> (a conversation row's words drawn),
// picture keep|same <key> item|inventory <NAME> (a text item's words drawn, remembered; the same pixels again), frametime <seconds>, title <text>, url <text>, nourl,
// profile <current player's name>, profiles <count>, userfile <file name> exists|missing,
// volume <channel group> <value>, option music|sound|ambient <value> | vsync|effects 1|0, soundpause on|off,
// controller <gameplay controller state>, investigation <investigation state>, room <current room name or none>, inventory <item names in
// strip order> | first <index>, transition none | <index> [centre <x> <y> | level <value> | text <alpha>],
// hint none | open | <item> | cycle <count>, map <location> shown | hidden | hovered | idle | target <room
// or none>, map new <locations>, angles <radians> (every item of the room at a finite place with a finite
// angle of at most that size), idle (in a room or on the map with nothing over it: no transition, no move
// recorded, no screen-wide message waiting, the room's script idle, the conversation closed), roomdrawn (the
// current room whole: no transition, full opacity, no zoom).
// Targets (play_checks.cpp) include interruption <x> <y> (the button that ends what shows over the room,
// the topmost first: film, comics, key items, find-all message, conversation; else the point given).
// A target names only what a player can press (play_screen.h): a button that shows but is covered or not
// drawn fails the command with what covers it, and so does a click where a target put the pointer when the
// button there cannot be pressed by then.
// Commands left when the program has ended may only be checks of what it left: exit, log, nolog, box,
// url, nourl, userfile.
//
// The run: QORV_HEADLESS, SDL's offscreen video and dummy audio, QORV_HOME on a temporary home whose
// Game.ini and GameData (or GameData.pak) come from the demo, QORV_FOLDER_ROOT (user folders) and
// XDG_RUNTIME_DIR (the single-copy lock) in the same temporary folder; as on a fresh account, only the
// temporary folder exists there and the game makes the user folders. The
// platform clock is faked: each frame advances it by the frame time, each resource the resource manager
// creates by `loadSecondsPerResource`, so batch loads span frames as on a real machine; each start of
// the program (a restart too) begins at a clock fixed by its index in the recording, so the random numbers
// the game seeds from it do not depend on what ran before. Main thread.
#include "support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CGame;
class CMain;

namespace QorvTest {

enum class DataForm { Folder, Pak, None };

struct PlayView;

struct PlayOptions {
    DataForm form = DataForm::Folder;
    // Replaces the demo's Game.ini when set.
    std::optional<std::string> gameIni;
    // Files written into the game data of the temporary home (relative path, bytes): the folder form's
    // GameData is then a copy of the demo's (links to what no written file lies in, see LinkDemoData); the
    // container form's GameData.pak is that copy packed.
    std::vector<std::pair<std::string, std::string>> dataFiles;
    // Files written into the temporary home itself (a language folder "GER/...", "branding/...").
    std::vector<std::pair<std::string, std::string>> homeFiles;
    float frameTime = 0.02f;
    float loadSecondsPerResource = 0.005f;
    // Game time after which a run still going is a failure (and the window is closed).
    float maxSeconds = 120.0f;
    // Makes the graphics device fail at creation with this result (the start-up failure test).
    std::optional<int32_t> failDeviceCreate;
    // The system's clock instead of the fixed frame time (benchmarks: time as the player has it); the checks'
    // "within" and maxSeconds then count its seconds, not frames.
    bool realClock = false;
    // Called at every frame before the recording's command (benchmarks, measurements).
    std::function<void(const PlayView&)> onFrame;
    // The game draws every frame as always, but only every `rasterizeEvery`th frame goes on to GL (the
    // rasterizer filling just a corner of it), and the frame before each check that reads its pixels
    // (filled whole); render textures always draw. A test that reads a frame's pixels itself (in onFrame)
    // answers true here for the frame about to be drawn, asked after onFrame: that frame is filled whole.
    std::function<bool(const PlayView&)> readsNextFrame;
    // A recording of long waits (an hour of game time) fills the frame more rarely.
    int rasterizeEvery = 16;
    // Called right after a "save" command wrote the game.
    std::function<void(const PlayView&)> onSave;
    // Rewrites each file of a copy of the demo's game data (packed again for the container form): gets the file's
    // path below GameData ("GUI/index.agui") and its bytes, answers the bytes to write.
    std::function<std::string(const std::string& relative, const std::string& bytes)> dataTransform;
    // A failed command or check is reported and the recording goes on with its next command (and waits
    // for a check at most 5 s); otherwise the first failure closes the window.
    bool keepGoing = false;
    // With keepGoing, the checks of these words ("room") still wait as long as without it, and their
    // failures are also listed in PlayResult::requiredFailures.
    std::vector<std::string> requiredChecks;
};

// A fresh account's first player made under the default name, until the main menu shows.
inline constexpr const char* kFreshAccountToTheMenu = "until state 9\n"
                                                     "key Escape\n"
                                                     "until state 8\n";
// The opening of many recordings: kFreshAccountToTheMenu, then "Play" from the main menu until the first room
// takes input.
inline constexpr const char* kPlayFromAFreshAccount = "until state 9\n"
                                                     "key Escape\n"
                                                     "until state 8\n"
                                                     "move 512 314\n" // "Play"
                                                     "frames 2\n"
                                                     "click\n"
                                                     "until investigation 7\n";
static_assert(std::string_view(kPlayFromAFreshAccount).starts_with(kFreshAccountToTheMenu));

// The charged skip button pressed, then "Yes" to its question.
#define QORV_PLAY_SKIP_AND_YES                                                                                 \
    "move 864 618\n" /* the skip button */                                                                     \
    "frames 2\n"                                                                                               \
    "click\n"                                                                                                  \
    "until widget DialogYesNo visible\n"                                                                       \
    "move 412 424\n" /* "Yes" */                                                                               \
    "frames 2\n"                                                                                               \
    "click\n"
inline constexpr const char* kSkipAndYes = QORV_PLAY_SKIP_AND_YES;
// In a room offering the skip: the skip button pressed once it has charged, then "Yes" to its question.
inline constexpr const char* kSkipTheRoom = "until skip ready within 40\n" QORV_PLAY_SKIP_AND_YES;
#undef QORV_PLAY_SKIP_AND_YES

// Case "01" on the demo data, from a room taking input: the quay's door into the keeper's room, which then
// takes input.
inline constexpr const char* kQuayToTheKeepersRoom = "move 768 380\n" // the quay's door
                                                    "frames 5\n"
                                                    "click\n"
                                                    "until room KeepersRoom\n"
                                                    "until investigation 7\n"
                                                    "wait 2.0\n";
// Case "01" from the quay taking input: the map button, then the cove on the map, until the cove is current.
inline constexpr const char* kQuayToTheCoveByTheMap = "move 180 728\n" // the map button
                                                     "frames 2\n"
                                                     "click\n"
                                                     "until room GlobalMap\n"
                                                     "until transition none\n"
                                                     "expect investigation 17\n"
                                                     "move 688 428\n" // the cove
                                                     "frames 2\n"
                                                     "click\n"
                                                     "until room Cove\n";
// The rope, in the inventory strip, taken out of it onto the cursor.
inline constexpr const char* kTheRopeFromTheStrip = "move 600 764\n" // onto the strip
                                                   "until panel strip shown\n"
                                                   "point inventory ROPE\n"
                                                   "frames 2\n"
                                                   "click\n"
                                                   "frames 2\n"
                                                   "expect held ROPE\n";
// In the idle cove: the fisherman clicked, his greeting shown, and on to his questions (state 11).
inline constexpr const char* kTheFishermansQuestions = "move 830 470\n" // the fisherman: his greeting
                                                       "frames 2\n"
                                                       "click\n"
                                                       "until investigation 10\n"
                                                       "wait 0.5\n"
                                                       "move 400 705\n" // on to the questions
                                                       "frames 2\n"
                                                       "click\n"
                                                       "until investigation 11\n";
// The keeper's room's stairs up into the lamp room, which then takes input.
inline constexpr const char* kKeepersRoomToTheLampRoom = "move 960 340\n" // the stairs up
                                                        "frames 5\n"
                                                        "click\n"
                                                        "until room LampRoom\n"
                                                        "until investigation 7\n"
                                                        "wait 1.0\n";
// The lamp room's stairs down into the keeper's room, which then takes input.
inline constexpr const char* kLampRoomToTheKeepersRoom = "move 920 530\n" // the stairs down
                                                        "frames 5\n"
                                                        "click\n"
                                                        "until room KeepersRoom within 5\n"
                                                        "until investigation 7\n";
// The keeper's room's chest, then the keeper's letter in it, which ends the case (its caption shows).
inline constexpr const char* kKeepersRoomToTheLetter = "move 500 528\n" // the keeper's chest
                                                      "frames 5\n"
                                                      "click\n"
                                                      "until room KeepersChest\n"
                                                      "until investigation 7\n"
                                                      "wait 2.0\n"
                                                      "move 512 368\n" // the letter
                                                      "frames 5\n"
                                                      "click\n"
                                                      "until investigation 14\n";

struct PlayStep {
    int line = 0;
    std::string text;
    std::vector<std::string> words;
};

class PlayScript {
public:
    static PlayScript FromText(const std::string& text, const std::string& name = "recording");
    // A file beside the play tests (QORV_TEST_DATA) or at the given path.
    static PlayScript FromFile(const std::string& path);

    std::string name;
    std::vector<PlayStep> steps;
};

// What a check sees between two frames (and, with main == null, after the program ended).
struct PlayView {
    CMain* main = nullptr;
    CGame* game = nullptr;
    int frame = 0;
    float seconds = 0.0f;
    int run = 1; // the program's start in this recording ("restart" starts the next)
    std::optional<int> exitCode;
    std::filesystem::path userFolders;
    // Where this case's part of "qorv.log" begins (a later case of a shared start: where it began).
    std::size_t logFrom = 0;
    // The text of "qorv.log" as written so far in this case (UTF-8).
    std::string LogText() const;
};

// A point to move the pointer to ("point item <name>": an item's centre in the current room): sets the
// client point and answers empty, else what was missing.
using PlayTarget = std::function<std::string(const std::vector<std::string>& arguments, const PlayView& view,
                                             int& x, int& y)>;
const PlayTarget* FindPlayTarget(const std::string& word);

// A check: empty when it holds, else what it saw instead.
using PlayCheck = std::function<std::string(const std::vector<std::string>& arguments, const PlayView& view)>;

// The checks by word; later parts of the game add theirs to the table in play_checks.cpp.
const PlayCheck* FindPlayCheck(const std::string& word);
// Whether the check reads the pixels of the last frame (the driver has that frame rasterized).
bool PlayCheckReadsFrame(const std::string& word, const std::vector<std::string>& arguments);
// DirectInput code of a key name ("Escape", "Return", "F1", "A", "7") or a number; 0 when unknown.
int PlayKeyCode(const std::string& name);

struct PlayResult {
    bool ran = false;                  // WinMain was entered
    int exitCode = -1;
    int frames = 0;
    float seconds = 0.0f;
    std::vector<std::string> failures; // "<recording>:<line>: <command>: <what happened>"
    std::vector<std::string> requiredFailures; // those of the checks of PlayOptions::requiredChecks
    std::string log;                   // "qorv.log" after the run
    std::vector<std::wstring> boxes;   // message box texts
    std::vector<std::string> randomPresses; // each press of "randomplay": "<frame> <x> <y> <what>" ("item DOOR")
    std::string Report() const;
};

// One case of a generated table, as it plays from a program start of its own: the recording opens with
// kFreshAccountToTheMenu (kPlayFromAFreshAccount does) and ends with "close" and "expect exit 0"; the game data
// files it writes (PlayOptions::dataFiles) and its frame watch (PlayOptions::onFrame) are its own.
struct PlayCase {
    std::string name; // the recording's name in its failures
    std::string recording;
    std::vector<std::pair<std::string, std::string>> dataFiles;
    std::function<void(const PlayView&)> onFrame;
};

class PlayDriver {
public:
    explicit PlayDriver(PlayOptions options = {});
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // May run again: the next run plays on the same account (its user folders and home are kept).
    PlayResult Run(const PlayScript& script);
    // Plays the cases in one start of the program (see PlayCases); the options' own dataFiles and onFrame are
    // not used. Once a driver.
    std::vector<PlayResult> RunCases(const std::vector<PlayCase>& cases);
    // The temporary folder holding the run's home and user folders.
    const std::filesystem::path& Folder() const { return mTemp.Path(); }

private:
    class Run_;
    void PrepareHome();
    // Whether the options change the demo's data (files written or transformed).
    bool ChangesData() const;
    // The demo's game data copied to the folder with the options' changes.
    void CopyChangedData(const std::filesystem::path& data);
    // The demo's game data as links, but for the folders on the way to a file the options write: those
    // are made, with links to the rest of their entries. The game only reads its data, so a link reads as
    // a copy would, at the cost of a few folders instead of the whole copy (and its removal) per run.
    void LinkDemoData(const std::filesystem::path& data) const;
    void TransformData(const std::filesystem::path& data) const;
    // Whether the cases' files are written into the home's GameData case by case (the folder form without a
    // transform); otherwise the one case's files are written with the home.
    bool SwapsCaseFiles() const;
    // The case's files written into the home's GameData, the previous case's taken back to the demo's links.
    void SwapCaseFiles(const PlayCase* previous, const PlayCase& next) const;
    // The user folders emptied: the next start of the program is a fresh account's.
    void FreshAccount() const;

    PlayOptions mOptions;
    TempDir mTemp;
};

// Plays the cases of a table one after another in one start of the program on one account, so that they share
// what costs most: the program's start, the fresh account and the main menu. Each case plays as from a start
// of its own:
//   - a later case begins at the main menu where kFreshAccountToTheMenu leaves the first one (its own opening
//     lines are skipped), with its own game data files in place of the previous case's, the input released and
//     the pointer at 0 0; when it leaves the main menu, the random generator has the state the first case's
//     had there;
//   - "close" ends a case that a later one follows: the game leaves the investigation as the in-game menu's
//     "Exit" does (or the end picture or the credits are clicked away) back to the main menu; the player's
//     profile is put back as the first case found it and the saved games are deleted; "expect exit <code>"
//     after it checks the program's exit code when the last case has closed the window;
//   - the checks of the log read the case's own part of "qorv.log";
//   - after a case that failed, the program is closed and the next case starts it anew on a fresh account;
//   - so is it when the next case writes other files that the program reads at its start than the current one
//     (its settings such as "quest_engine.ini", the resources every case uses, the list of cases: any file
//     outside a case's "_Investigations/<case>/" and a place's "_Locations/<place>/" folders, and the global
//     map's "_Locations/Global/"): a start holds only cases that write the same such files.
// One result a case, in order; a failure names the case (its recording's name). The folder form only: with
// another DataForm or a dataTransform, or with QORV_PLAY_SEPARATE=1 in the environment (to compare), each case
// plays in a start of its own, as above. QORV_PLAY_ONLY=<name>[,<name>...] plays only the cases of those names (the others pass
// unplayed).
// QORV_PLAY_TRACE=<folder> writes, a case a file, what the game went through (its states and room, frame by
// frame without repeats), its random presses and failures: the traces of a shared and a separate run compare.
std::vector<PlayResult> PlayCases(const std::vector<PlayCase>& cases, const PlayOptions& options = {});

// A case from the options a test made for a start of its own: their data files and frame watch (the table's
// other options go to PlayCases).
inline PlayCase CaseFrom(std::string name, std::string recording, PlayOptions&& options)
{
    return {std::move(name), std::move(recording), std::move(options.dataFiles), std::move(options.onFrame)};
}

// A case and the checks of its result; what its watch saw is shared by the watch and the check.
struct CheckedCase {
    PlayCase play;
    std::function<void(const PlayResult&)> check;
};

// A case that must play through cleanly: no failed line, exit code 0, and no data file left empty (DemoFileWith
// answers empty when the demo's text changed).
CheckedCase CleanCase(std::string name, std::string recording,
                      std::vector<std::pair<std::string, std::string>> dataFiles = {});

// A CleanCase whose screens over the room also take turns at every frame (the "alone" check holds throughout).
CheckedCase CleanAloneCase(std::string name, std::string recording,
                           std::vector<std::pair<std::string, std::string>> dataFiles = {});

// Plays the cases (PlayCases) and runs each one's check under its name (a GoogleTest trace).
void PlayAndCheck(const std::vector<CheckedCase>& cases, const PlayOptions& options = {});

// A table's cases in chunks of at most `size` (a chunk a test: CTest spreads the chunks over the processors).
template <class Case>
std::vector<std::vector<Case>> Chunks(const std::vector<Case>& cases, std::size_t size)
{
    std::vector<std::vector<Case>> chunks;
    const std::size_t count = (cases.size() + size - 1) / size;
    // As even as the count allows: the first chunks take one case more.
    for (std::size_t i = 0, from = 0; i < count; ++i) {
        const std::size_t take = cases.size() / count + (i < cases.size() % count ? 1 : 0);
        chunks.emplace_back(cases.begin() + from, cases.begin() + from + take);
        from += take;
    }
    return chunks;
}

// A chunk's test name: its first and last cases' ("DoorEntryNothingScreen_to_DoorEntryGoBackScreen").
inline std::string ChunkName(const std::string& first, const std::string& last)
{
    return first == last ? first : first + "_to_" + last;
}

// Plays a recording file (see PlayScript::FromFile) with these options in a driver of its own.
PlayResult Play(const std::string& recording, PlayOptions options = {});

// Plays a recording from the demo data in this form and expects it to end cleanly: no failed line and
// exit code 0 (GoogleTest failures carry the run's report).
void ExpectCleanPlay(const std::string& recording, DataForm form = DataForm::Folder);

// Seeded random presses of what a player can press (20, checked every 5), then whatever shows pressed away
// until the room is idle, a clean log, and the window closed: the end of a random play's recording.
inline std::string RandomPressesToIdle(unsigned seed)
{
    return "randomplay " + std::to_string(seed) +
           " 20 every 5\n"
           "clickalong interruption 650 600 until idle\n"
           "expect cleanlog\n"
           "close\n"
           "expect exit 0\n";
}

// `text` with the first `from` replaced by `to`; empty when `from` is not there.
std::string With(std::string text, const std::string& from, const std::string& to);
// A file of the demo's game data (a path below "GameData/", found from QORV_TEST_DATA) with the first `from`
// replaced by `to`; empty when the text is not there, so a test sees that the demo changed.
std::string DemoFileWith(const std::string& path, const std::string& from, const std::string& to);

} // namespace QorvTest
