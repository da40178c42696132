// Where a block runs x how it ends x what it shows, generated: the keeper's room's "Entry" on entry by the
// quay's door, the chest close-up's "Entry", the letter's click, a question asked about the letter, the
// questions closed without a choice, the investigation's "End", and the letter's block showing what it shows
// before its question is asked or closed; each ending with nothing, GoBack, a jump, a zoom or GoMap; each
// showing a screen (the key items, the film, the comics or the survey, turning with the place, the way and the
// show), the screen-wide message, or both in either order. At every frame at most the running screen shows;
// what shows is pressed away as a player does; the player then stands idle in the room the block leads to,
// drawn whole, the panel unblocked, the message played last, a clean log; its map button leads onto the map,
// or, on the map, the cove into the cove.
//
// The same places with blocks that end the case or the game after saying something (the message, a second
// message, a speech line, a screen between): everything started shows before the end, the last message
// started last; generated and drawn at random.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace block_ways_out {
namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

const std::string kCase = "_Investigations/01/";

// The places a block runs in; in the last two the letter's block shows what it shows and opens the questions,
// and the question asked, or the questions closed, end it.
enum class Place { DoorEntry, CloseUpEntry, ItemClick, Question, QuestionsClosed, End, ShownBeforeQuestion, ShownBeforeClose };
enum class Way { Nothing, GoBack, Jump, Zoom, Map };
enum class Shows { Screen, Message, ScreenThenMessage, MessageThenScreen };

constexpr Place kPlaces[] = {Place::DoorEntry, Place::CloseUpEntry, Place::ItemClick, Place::Question,
                             Place::QuestionsClosed, Place::End, Place::ShownBeforeQuestion, Place::ShownBeforeClose};
constexpr Way kWays[] = {Way::Nothing, Way::GoBack, Way::Jump, Way::Zoom, Way::Map};
constexpr Shows kShows[] = {Shows::Screen, Shows::Message, Shows::ScreenThenMessage, Shows::MessageThenScreen};

const char* Name(Place place)
{
    static const char* const names[] = {"DoorEntry", "CloseUpEntry", "ItemClick", "Question", "QuestionsClosed", "End",
                                        "ShownBeforeQuestion", "ShownBeforeClose"};
    return names[static_cast<int>(place)];
}

const char* Name(Way way)
{
    static const char* const names[] = {"Nothing", "GoBack", "Jump", "Zoom", "Map"};
    return names[static_cast<int>(way)];
}

const char* Name(Shows shows)
{
    static const char* const names[] = {"Screen", "Message", "ScreenMessage", "MessageScreen"};
    return names[static_cast<int>(shows)];
}

struct Screen {
    const char* line;
    int state; // -1: a screen that passes within its frame (the survey)
};

constexpr Screen kScreens[] = {
    {"ShowKeyItems()", CInvestigation::STATE_KEY_ITEMS},
    {"PlayVideo(01_intro.ogv, 1)", CInvestigation::STATE_VIDEO},
    {"PlayComics(01_keeper)", CInvestigation::STATE_COMICS},
    {"ShowSurveyDialog()", -1},
};
// Short: every play waits for it.
constexpr const char* kMessage = "GlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)";
// A second message over the first, and the detective's line (both from the strings the plays add).
constexpr const char* kSecondMessage = "GlobalMessageShow(said_message, 0.1, 0.4, 0.1)";
constexpr const char* kSpeech = "Speech(said_Detective)";

// The room a block run in a place's room leads to, by its way out. GoBack and GoMap lead one level back from
// a close-up and onto the map from a room with nothing on its stack; in the investigation's "End" they act on
// the quay, where the player is.
std::string Destination(Place place, Way way)
{
    const bool inTheChest = place != Place::DoorEntry && place != Place::End;
    const std::string here = place == Place::DoorEntry ? "KeepersRoom" : place == Place::End ? "Quay" : "KeepersChest";
    switch (way) {
    case Way::Nothing:
        return here;
    case Way::GoBack:
    case Way::Map:
        return inTheChest ? "KeepersRoom" : "GlobalMap";
    case Way::Jump:
        return place == Place::End ? "KeepersRoom" : "LampRoom";
    case Way::Zoom:
        return inTheChest ? "LampRoom" : "KeepersChest";
    }
    return here;
}

std::string WayOutLine(Place place, Way way)
{
    switch (way) {
    case Way::Nothing:
        return "";
    case Way::GoBack:
        return "GoBack()";
    case Way::Jump:
        return "JumpRoom(" + Destination(place, way) + ")";
    case Way::Zoom:
        return "ZoomRoom(" + Destination(place, way) + ")";
    case Way::Map:
        return "GoMap()";
    }
    return "";
}

struct Case {
    std::string name;
    Place place;
    Way way;
    Shows shows;
    Screen screen;
    std::vector<std::string> lines;    // the block's
    std::vector<std::string> endLines; // the question's or the close's, after a letter that showed the lines
};

void PrintTo(const Case& c, std::ostream* out)
{
    for (const std::string& line : c.lines) *out << line << "; ";
    if (!c.endLines.empty()) *out << "then ";
    for (const std::string& line : c.endLines) *out << line << "; ";
}

bool IsShownBefore(Place place) { return place == Place::ShownBeforeQuestion || place == Place::ShownBeforeClose; }

bool IsQuestion(Place place) { return place == Place::Question || place == Place::ShownBeforeQuestion; }

bool IsClose(Place place) { return place == Place::QuestionsClosed || place == Place::ShownBeforeClose; }

// Each place sees every screen across its ways out: the screen turns with the place, the way and the show.
std::vector<Case> EveryPlaceWayAndShow()
{
    std::vector<Case> cases;
    for (std::size_t p = 0; p < std::size(kPlaces); ++p)
        for (std::size_t w = 0; w < std::size(kWays); ++w)
            for (std::size_t h = 0; h < std::size(kShows); ++h) {
                const Place place = kPlaces[p];
                const Way way = kWays[w];
                const Shows shows = kShows[h];
                std::size_t turn = p + w + h;
                // The key items gather a room's items: not a command of the investigation's own script.
                if (place == Place::End && kScreens[turn % std::size(kScreens)].state == CInvestigation::STATE_KEY_ITEMS)
                    ++turn;
                Case c{std::string(Name(place)) + Name(way) + Name(shows), place, way, shows,
                       kScreens[turn % std::size(kScreens)], {}, {}};
                if (shows == Shows::Message || shows == Shows::MessageThenScreen) c.lines.push_back(kMessage);
                if (shows != Shows::Message) c.lines.push_back(c.screen.line);
                if (shows == Shows::ScreenThenMessage) c.lines.push_back(kMessage);
                const std::string out = WayOutLine(place, way);
                std::vector<std::string>& ending = IsShownBefore(place) ? c.endLines : c.lines;
                if (!out.empty()) ending.push_back(out);
                cases.push_back(std::move(c));
            }
    return cases;
}

// The lines under a guard, so a block that runs again (an entry after the way back, "End" after a change)
// runs them once.
std::string Guarded(const std::string& guard, const std::vector<std::string>& lines)
{
    std::string text = "\tif " + guard + " == 0\n\t{\n\t\t" + guard + " = 1\n";
    for (const std::string& line : lines) text += "\t\t" + line + "\n";
    return text + "\t}\n";
}

// The chest close-up's script: its arrow goes back out; the block in its place.
std::string ChestEvents(const Case& c)
{
    const Place place = c.place;
    std::string text = "Room Reset\n{\n\tint runs = 0\n}\n";
    if (place == Place::CloseUpEntry) text += "Room Entry\n{\n" + Guarded("runs", c.lines) + "}\n";
    text += "Item LETTER\n{\n";
    if (place == Place::ItemClick || IsShownBefore(place)) text += Guarded("runs", c.lines);
    if (IsQuestion(place) || IsClose(place)) text += "\tletter_read_Fisherman\n\tEnableSubject(AskLetter, LETTER)\n";
    text += "}\n";
    const std::string ending = IsShownBefore(place) ? Guarded("ends", c.endLines) : Guarded("runs", c.lines);
    // A subject belongs to the item block above it.
    if (IsQuestion(place)) text += "Subj AskLetter\n{\n" + ending + "}\n";
    text += "Item BACK\n{\n\tGoBack()\n}\n";
    if (IsClose(place)) text += "Room CloseSubjects\n{\n" + ending + "}\n";
    return With(text, "int runs = 0", "int runs = 0\n\tint ends = 0");
}

std::vector<std::pair<std::string, std::string>> PlaceFiles(const Case& c);

// The lamp room without its first visit's show; the block in its place.
std::vector<std::pair<std::string, std::string>> DataFiles(const Case& c)
{
    std::vector<std::pair<std::string, std::string>> files = {{kCase + "LampRoom/events.ini", QorvTest::LampRoomEvents({})}};
    for (auto& file : PlaceFiles(c)) files.push_back(std::move(file));
    // The second message's text, and the detective's line in each place's string group.
    const std::string said = "\xEF\xBB\xBF" "said_message = \"Said last.\"\nsaid_Detective = \"I read it twice.\"\n";
    files.push_back({kCase + "Locale/said.strings", said});
    for (const char* room : {"KeepersRoom", "KeepersChest", "Quay"})
        files.push_back({std::string("_Locations/Lighthouse/") + room + "/Locale/said.strings", said});
    return files;
}

std::vector<std::pair<std::string, std::string>> PlaceFiles(const Case& c)
{
    if (c.place == Place::DoorEntry) {
        const std::string path = kCase + "KeepersRoom/events.ini";
        std::string text = DemoFileWith(path, "int visits = 0", "int visits = 0\n\tint runs = 0");
        text = With(text, "Room Entry\n{\n\t++visits\n}", "Room Entry\n{\n\t++visits\n" + Guarded("runs", c.lines) + "}");
        return {{path, text}};
    }
    if (c.place == Place::End) {
        const std::string quay = kCase + "Quay/events.ini";
        std::string end = "Inv Entry\n{\n";
        for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
            end += std::string("\t") + room + ".locationComplete = 1\n";
        end += "}\nInv End\n{\n" + Guarded("Quay.runs", c.lines) + "}\n";
        return {{quay, DemoFileWith(quay, "int visits = 0", "int visits = 0\n\tint runs = 0")},
                {kCase + "events.ini", end}};
    }
    return {{kCase + "KeepersChest/events.ini", ChestEvents(c)},
            {kCase + "Locale/letter.strings",
             "\xEF\xBB\xBF" "letter_read_Fisherman = \"A letter, unsigned.\"\nAskLetter = \"Who wrote the letter?\"\n"}};
}

// From Play to the block's start.
std::string ToTheBlock(Place place)
{
    const std::string onTheQuay = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";
    const std::string intoTheChest = onTheQuay + "move 768 380\n" // the quay's door
                                                 "frames 5\n"
                                                 "click\n"
                                                 "until room KeepersRoom\n"
                                                 "until idle\n"
                                                 "move 500 528\n" // the keeper's chest
                                     "frames 2\n"
                                     "click\n"
                                     "until room KeepersChest\n";
    // The letter's line, then its question; what the letter's block showed is pressed away on the way.
    const std::string toTheQuestions = intoTheChest + "until idle\n"
                                                      "point item LETTER\n"
                                                      "frames 2\n"
                                                      "click\n"
                                                      "clickalong interruption 650 600 until investigation 11\n"
                                                      "until question 1 300 694\n"
                                                      "wait 0.5\n";
    switch (place) {
    case Place::DoorEntry:
        return onTheQuay + "move 768 380\n" // the quay's door
                           "frames 5\n"
                           "click\n"
                           "until room KeepersRoom\n";
    case Place::CloseUpEntry:
        return intoTheChest;
    case Place::ItemClick:
        return intoTheChest + "until idle\n"
                              "point item LETTER\n"
                              "frames 2\n"
                              "click\n";
    case Place::Question:
    case Place::ShownBeforeQuestion:
        return toTheQuestions + "move 300 694\n" // "Who wrote the letter?"
                                "frames 2\n"
                                "click\n";
    case Place::QuestionsClosed:
    case Place::ShownBeforeClose:
        return toTheQuestions + "move 843 725\n" // "Close"
                                "frames 2\n"
                                "click\n";
    case Place::End:
        // "End" runs at the first idle point on the quay.
        return "until state 9\n"
               "key Escape\n"
               "until state 8\n"
               "move 512 314\n"
               "frames 2\n"
               "click\n"
               "until room Quay\n";
    }
    return onTheQuay;
}

// What shows is pressed away until the room is idle; then the room the block leads to stands drawn and takes
// input: its map button leads onto the map; on the map itself, the cove leads into the cove.
std::string ThroughTheWayOut(const std::string& destination)
{
    const bool map = destination == "GlobalMap";
    std::string text = "clickalong interruption 650 600 until idle\n"
                       "expect room " + destination + "\n"
                       "expect investigation " + std::string(map ? "17" : "7") + "\n"
                       "expect roomdrawn\n"
                       "expect panel mode 0\n"
                       "expect widget ScenePlayer hidden\n"
                       "expect widget ComicsPlayer hidden\n"
                       "expect widget PickItems hidden\n"
                       "expect widget PersDialogWindow hidden\n"
                       "expect cleanlog\n";
    if (map)
        text += "move 688 428\n" // the cove on the map
                "frames 2\n"
                "click\n"
                "until room Cove within 5\n";
    else
        text += "expect panel map enabled\n"
                "move 180 728\n" // the map button
                "frames 2\n"
                "click\n"
                "until room GlobalMap within 5\n";
    return text + "until idle within 5\n"
                  "expect cleanlog\n"
                  "close\n"
                  "expect exit 0\n";
}

// What the frames showed: the first that broke the screens' rule, the screen's turn and the message's.
struct Watch {
    std::string broken;
    bool screenSeen = false;
    bool messageSeen = false;
    int lastTurn = -1; // the screen's state or the message's transition, whichever ran last
};

QorvTest::PlayOptions Watched(const Case& c, Watch& watch, QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    QorvTest::PlayOptions options;
    options.form = form;
    options.dataFiles = DataFiles(c);
    // No check reads the frame's pixels in a frame hook: the frames go on to GL rarely (a check that reads
    // them gets its frame filled).
    options.rasterizeEvery = 4096;
    options.onFrame = [&watch, state = c.screen.state](const QorvTest::PlayView& view) {
        CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
        const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
        if (!investigation) return;
        if (investigation->GetState() == state) {
            watch.screenSeen = true;
            watch.lastTurn = state;
        }
        if (investigation->GetRunningTransition() == CInvestigation::TRANSITION_MESSAGE_SHOW) {
            watch.messageSeen = true;
            watch.lastTurn = CInvestigation::TRANSITION_MESSAGE_SHOW;
        }
        if (!watch.broken.empty()) return;
        if (const std::string seen = (*QorvTest::FindPlayCheck("alone"))({}, view); !seen.empty())
            watch.broken = "frame " + std::to_string(view.frame) + ": " + seen;
    };
    return options;
}

// The options of a table's chunk: those of Watched but for each case's data files and watch.
QorvTest::PlayOptions ChunkOptions()
{
    QorvTest::PlayOptions options;
    options.rasterizeEvery = 4096;
    return options;
}

QorvTest::PlayCase WatchedCase(const Case& c, const std::string& recording, Watch& watch)
{
    QorvTest::PlayOptions options = Watched(c, watch);
    return {c.name, recording, std::move(options.dataFiles), std::move(options.onFrame)};
}

class PlayBlockWaysOut : public testing::TestWithParam<std::vector<Case>> {};

TEST_P(PlayBlockWaysOut, EndIdleInTheRoomItLeadsToWithEverythingShown)
{
    const std::vector<Case>& cases = GetParam();
    std::vector<Watch> watches(cases.size());
    std::vector<QorvTest::PlayCase> plays;
    for (std::size_t i = 0; i < cases.size(); ++i)
        plays.push_back(WatchedCase(cases[i], ToTheBlock(cases[i].place) + ThroughTheWayOut(Destination(cases[i].place, cases[i].way)),
                                    watches[i]));
    const std::vector<QorvTest::PlayResult> results = QorvTest::PlayCases(plays, ChunkOptions());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Watch& watch = watches[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(results[i].failures.empty()) << results[i].Report();
        EXPECT_EQ(results[i].exitCode, 0);
        EXPECT_EQ(watch.broken, "");
        const bool message = c.shows != Shows::Screen;
        EXPECT_EQ(watch.messageSeen, message);
        if (c.shows != Shows::Message && c.screen.state >= 0) {
            EXPECT_TRUE(watch.screenSeen);
        }
        // The message waits for every screen: it plays last.
        if (message) {
            EXPECT_EQ(watch.lastTurn, CInvestigation::TRANSITION_MESSAGE_SHOW);
        }
    }
}

// The blocks from the data container: the letter's message and the questions closed into GoBack, the
// close-up's entry showing a screen and the message, a question leading away by a jump.
TEST(PlayBlockWaysOutFromTheContainer, EndIdleInTheRoomItLeadsTo)
{
    const std::vector<Case> cases = EveryPlaceWayAndShow();
    for (const char* name : {"ShownBeforeCloseGoBackMessage", "CloseUpEntryNothingScreenMessage", "QuestionJumpMessage"}) {
        const auto c = std::find_if(cases.begin(), cases.end(), [name](const Case& each) { return each.name == name; });
        ASSERT_NE(c, cases.end()) << name;
        SCOPED_TRACE(name);
        Watch watch;
        const std::string recording = ToTheBlock(c->place) + ThroughTheWayOut(Destination(c->place, c->way));
        const QorvTest::PlayResult result = QorvTest::PlayDriver(Watched(*c, watch, QorvTest::DataForm::Pak))
                                                .Run(QorvTest::PlayScript::FromText(recording, c->name));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(watch.broken, "");
        EXPECT_TRUE(watch.messageSeen);
    }
}

INSTANTIATE_TEST_SUITE_P(KeepersRoomAndChest, PlayBlockWaysOut, testing::ValuesIn(QorvTest::Chunks(EveryPlaceWayAndShow(), 10)),
                         [](const testing::TestParamInfo<std::vector<Case>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

// A film and then the key items in the chest close-up's "Entry": the zoom that ran under the film ends with
// the film, before the key items have their turn, so the panel stays blocked under them.
TEST(PlayCloseUpEntryScreens, TheZoomUnderAFilmEndsBeforeTheKeyItemsBlockThePanel)
{
    Case c{"CloseUpEntryFilmKeyItems", Place::CloseUpEntry, Way::Nothing, Shows::Screen, kScreens[0],
           {"PlayVideo(01_intro.ogv, 1)", "ShowKeyItems()"}, {}};
    Watch watch;
    const std::string recording = ToTheBlock(c.place) +
                                  "until investigation 12\n"
                                  "clickalong interruption 650 600 until investigation 21\n"
                                  "expect transition none\n"
                                  "expect panel mode 1\n" +
                                  ThroughTheWayOut("KeepersChest");
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(Watched(c, watch)).Run(QorvTest::PlayScript::FromText(recording, c.name));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(watch.broken, "");
}

// Random blocks of screens, the message, waits and ways out, written into the chest close-up's "Entry", the
// letter's block before its questions are closed (no way out there), or the questions' close, a block and its place a seed,
// played by the random player until the room is idle: at every frame at most the running screen shows, and
// the player ends idle with a clean log.
Case RandomCase(std::uint32_t seed)
{
    static const char* const extra[] = {"WaitTime(1)", kSpeech, kSecondMessage, "WaitComicsShowEnd()", "WaitComicsEnd()",
                                        "GoBack()", "GoMap()", "JumpRoom(Quay)", "ZoomRoom(LampRoom)"};
    static const Place places[] = {Place::CloseUpEntry, Place::ShownBeforeClose, Place::QuestionsClosed};
    std::mt19937 random(seed);
    Case c{"Seed" + std::to_string(seed), places[random() % std::size(places)], Way::Nothing, Shows::Screen,
           kScreens[0], {}, {}};
    // The letter's block leads nowhere: its questions are to be closed.
    const auto randomBlock = [&random](std::size_t extras) {
        std::vector<std::string> lines;
        const int count = 2 + int(random() % 4);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t pick = random() % (std::size(kScreens) + 1 + extras);
            if (pick < std::size(kScreens))
                lines.push_back(kScreens[pick].line);
            else if (pick == std::size(kScreens))
                lines.push_back(kMessage);
            else
                lines.push_back(extra[pick - std::size(kScreens) - 1]);
        }
        return lines;
    };
    constexpr std::size_t kWaits = 5;
    c.lines = randomBlock(IsShownBefore(c.place) ? kWaits : std::size(extra));
    if (IsShownBefore(c.place)) c.endLines = randomBlock(std::size(extra));
    return c;
}

class PlayRandomBlocksInTheChest : public testing::TestWithParam<std::vector<std::uint32_t>> {};

TEST_P(PlayRandomBlocksInTheChest, TakeTurnsAloneAndEndInAnIdleRoom)
{
    const std::vector<std::uint32_t>& seeds = GetParam();
    std::vector<Case> cases;
    std::vector<Watch> watches(seeds.size());
    std::vector<QorvTest::PlayCase> plays;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        cases.push_back(RandomCase(seeds[i]));
        plays.push_back(WatchedCase(cases[i], ToTheBlock(cases[i].place) + QorvTest::RandomPressesToIdle(seeds[i]), watches[i]));
    }
    const std::vector<QorvTest::PlayResult> results = QorvTest::PlayCases(plays, ChunkOptions());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name + ": " + testing::PrintToString(cases[i]) + "in " + Name(cases[i].place));
        EXPECT_TRUE(results[i].failures.empty()) << results[i].Report();
        EXPECT_EQ(results[i].exitCode, 0);
        EXPECT_EQ(watches[i].broken, "");
    }
}

// The seeds' test name ("Seed1_to_Seed4").
std::string SeedsName(const testing::TestParamInfo<std::vector<std::uint32_t>>& info)
{
    return QorvTest::ChunkName("Seed" + std::to_string(info.param.front()), "Seed" + std::to_string(info.param.back()));
}

const std::vector<std::uint32_t> kSeeds = {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u};

INSTANTIATE_TEST_SUITE_P(KeepersChest, PlayRandomBlocksInTheChest, testing::ValuesIn(QorvTest::Chunks(kSeeds, 4)), SeedsName);

// ---- What a block says before it ends the case or the game ----------------------------------------------

// Every place x what the block says first: the message, a speech line, a second message over the first, a
// speech line then the message, the message, a screen and a second message; then the case's or the game's end
// (the end and the screen turning with the place and what is said, so each place and each saying meets both
// ends). Every message and line started shows before the end (a message
// replaced by a later one aside), the last message started is the last shown, and the end comes.
enum class Ending { Case, Game };
enum class Said { Message, Speech, TwoMessages, SpeechMessage, MessageScreenMessage };

constexpr Ending kEndings[] = {Ending::Case, Ending::Game};
constexpr Said kSaids[] = {Said::Message, Said::Speech, Said::TwoMessages, Said::SpeechMessage, Said::MessageScreenMessage};

const std::wstring kFirstText = L"The light guides the boats home.";
const std::wstring kSecondText = L"Said last.";

const char* Name(Said said)
{
    static const char* const names[] = {"Message", "Speech", "TwoMessages", "SpeechMessage", "MessageScreenMessage"};
    return names[static_cast<int>(said)];
}

struct EndCase {
    Case block;
    Ending ending;
    Said said;
};

void PrintTo(const EndCase& c, std::ostream* out) { PrintTo(c.block, out); }

std::vector<std::string> SaidLines(Said said, const Screen& screen)
{
    switch (said) {
    case Said::Message:
        return {kMessage};
    case Said::Speech:
        return {kSpeech};
    case Said::TwoMessages:
        return {kMessage, kSecondMessage};
    case Said::SpeechMessage:
        return {kSpeech, kMessage};
    case Said::MessageScreenMessage:
        return {kMessage, screen.line, kSecondMessage};
    }
    return {};
}

std::vector<EndCase> EveryPlaceEndAndSaying()
{
    std::vector<EndCase> cases;
    for (std::size_t p = 0; p < std::size(kPlaces); ++p)
        for (std::size_t h = 0; h < std::size(kSaids); ++h) {
            const Place place = kPlaces[p];
            const std::size_t e = (p + h) % std::size(kEndings);
            std::size_t turn = p + e + h;
            if (place == Place::End && kScreens[turn % std::size(kScreens)].state == CInvestigation::STATE_KEY_ITEMS)
                ++turn;
            const Screen screen = kScreens[turn % std::size(kScreens)];
            const char* end = kEndings[e] == Ending::Case ? "InvEnd()" : "GameEnd()";
            EndCase c{{std::string(Name(place)) + (kEndings[e] == Ending::Case ? "InvEnd" : "GameEnd") + Name(kSaids[h]),
                       place, Way::Nothing, Shows::Message, screen, SaidLines(kSaids[h], screen), {}},
                      kEndings[e], kSaids[h]};
            (IsShownBefore(place) ? c.block.endLines : c.block.lines).push_back(end);
            cases.push_back(std::move(c));
        }
    return cases;
}

// What the frames showed before the end: the messages in the order they showed (each text once per showing),
// whether the speech line and the screen showed, and the frame the end came in.
struct SaidWatch {
    std::string broken;
    std::vector<std::wstring> messages;
    bool speechSeen = false;
    bool screenSeen = false;
    int endFrame = -1;
    bool shownAfterTheEnd = false;
};

const std::wstring* ShowingMessage(const CInvestigation& investigation)
{
    if (investigation.GetRunningTransition() != CInvestigation::TRANSITION_MESSAGE_SHOW) return nullptr;
    const auto* message = dynamic_cast<const CRoomShowAnimations::CRoomGlobalMessageShow*>(
        investigation.GetRoomTransitions()->GetCurrent());
    // Past its fade-in (0.1 s in these plays): the backdrop is up with the message on it.
    return message && message->GetElapsed() > 0.1f ? &message->GetText() : nullptr;
}

// A line that has faded in whole: shown, or fading out after a click (a frame may update the panels twice,
// so a click can take a line from fully faded in to fading out between two looks).
bool SpeechShowing(CSpyMain& controller)
{
    for (const CPersSpeechManager::SpeechPanel& panel : controller.GetGameDialogSet()->GetSpeechManager().GetQueue())
        if (panel.state == CPersSpeechManager::PANEL_SHOWN || panel.state == CPersSpeechManager::PANEL_FADING_OUT)
            return true;
    return false;
}

QorvTest::PlayOptions WatchedToTheEnd(const EndCase& c, SaidWatch& watch,
                                      QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    QorvTest::PlayOptions options;
    options.form = form;
    options.dataFiles = DataFiles(c.block);
    options.rasterizeEvery = 4096;
    options.onFrame = [&watch, state = c.block.screen.state](const QorvTest::PlayView& view) {
        CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
        const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
        const bool ended = (controller && controller->GetState() == CSpyMain::STATE_GAME_OVER) ||
                           (investigation && (investigation->GetState() == CInvestigation::STATE_COMPLETE_MESSAGE ||
                                              investigation->GetState() == CInvestigation::STATE_FINISHED_GAME));
        if (ended && watch.endFrame < 0) watch.endFrame = view.frame;
        if (!investigation) return;
        const std::wstring* text = ShowingMessage(*investigation);
        const bool speech = SpeechShowing(*controller);
        if (watch.endFrame >= 0) {
            watch.shownAfterTheEnd = watch.shownAfterTheEnd || text || speech;
            return;
        }
        if (text && (watch.messages.empty() || watch.messages.back() != *text)) watch.messages.push_back(*text);
        watch.speechSeen = watch.speechSeen || speech;
        watch.screenSeen = watch.screenSeen || investigation->GetState() == state;
        if (!watch.broken.empty()) return;
        if (const std::string seen = (*QorvTest::FindPlayCheck("alone"))({}, view); !seen.empty())
            watch.broken = "frame " + std::to_string(view.frame) + ": " + seen;
    };
    return options;
}

// What shows is pressed away (a speech line by a click anywhere) until the case's caption or the game's end.
std::string ThroughToTheEnd(Ending ending)
{
    if (ending == Ending::Case)
        return "clickalong interruption 650 600 until investigation 14\n"
               "expect cleanlog\n"
               "close\n"
               "expect exit 0\n";
    return "clickalong interruption 650 600 until controller 17\n"
           "expect cleanlog\n"
           "close\n"
           "expect exit 0\n";
}

// Every speech line started shows; the last message started is the last shown, and one replaced by it never
// comes back over it (a message replaced in the frame it started may never show).
void ExpectEverythingSaidBeforeTheEnd(const EndCase& c, const SaidWatch& watch)
{
    EXPECT_EQ(watch.broken, "");
    EXPECT_GE(watch.endFrame, 0) << "the end never came";
    EXPECT_FALSE(watch.shownAfterTheEnd);
    std::vector<std::string> lines = c.block.lines;
    lines.insert(lines.end(), c.block.endLines.begin(), c.block.endLines.end());
    const bool speech = std::find(lines.begin(), lines.end(), kSpeech) != lines.end();
    EXPECT_EQ(watch.speechSeen, speech);
    if (c.said == Said::MessageScreenMessage && c.block.screen.state >= 0) {
        EXPECT_TRUE(watch.screenSeen);
    }
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
        return line == kMessage || line == kSecondMessage;
    });
    if (last == lines.rend()) {
        EXPECT_TRUE(watch.messages.empty());
        return;
    }
    ASSERT_FALSE(watch.messages.empty()) << "no message showed";
    const std::wstring& lastText = *last == kSecondMessage ? kSecondText : kFirstText;
    EXPECT_EQ(watch.messages.back(), lastText);
    if (lastText == kSecondText) {
        EXPECT_EQ(std::count(watch.messages.begin(), watch.messages.end(), kSecondText), 1);
    }
}

class PlaySaidBeforeTheEnd : public testing::TestWithParam<std::vector<EndCase>> {};

// Plays the case from Play to its end and checks what showed on the way.
void PlayToTheEnd(const EndCase& c, QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    SaidWatch watch;
    const std::string recording = ToTheBlock(c.block.place) + ThroughToTheEnd(c.ending);
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(WatchedToTheEnd(c, watch, form)).Run(QorvTest::PlayScript::FromText(recording, c.block.name));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    ExpectEverythingSaidBeforeTheEnd(c, watch);
}

// The same for a chunk of cases in one start of the program.
void PlayToTheEnd(const std::vector<EndCase>& cases)
{
    std::vector<SaidWatch> watches(cases.size());
    std::vector<QorvTest::PlayCase> plays;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QorvTest::PlayOptions options = WatchedToTheEnd(cases[i], watches[i]);
        plays.push_back({cases[i].block.name, ToTheBlock(cases[i].block.place) + ThroughToTheEnd(cases[i].ending),
                         std::move(options.dataFiles), std::move(options.onFrame)});
    }
    const std::vector<QorvTest::PlayResult> results = QorvTest::PlayCases(plays, ChunkOptions());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].block.name + ": " + testing::PrintToString(cases[i]) + "in " + Name(cases[i].block.place));
        EXPECT_TRUE(results[i].failures.empty()) << results[i].Report();
        EXPECT_EQ(results[i].exitCode, 0);
        ExpectEverythingSaidBeforeTheEnd(cases[i], watches[i]);
    }
}

TEST_P(PlaySaidBeforeTheEnd, EverythingStartedShowsThenTheEndComes) { PlayToTheEnd(GetParam()); }

INSTANTIATE_TEST_SUITE_P(KeepersRoomAndChest, PlaySaidBeforeTheEnd, testing::ValuesIn(QorvTest::Chunks(EveryPlaceEndAndSaying(), 10)),
                         [](const testing::TestParamInfo<std::vector<EndCase>>& info) {
                             return QorvTest::ChunkName(info.param.front().block.name, info.param.back().block.name);
                         });

// The blocks from the data container: the door's entry with the message, the close-up's entry with a
// speech line, a question with two messages ending the game.
TEST(PlaySaidBeforeTheEndFromTheContainer, EverythingStartedShowsThenTheEndComes)
{
    const std::vector<EndCase> cases = EveryPlaceEndAndSaying();
    for (const char* name : {"DoorEntryInvEndMessage", "CloseUpEntryInvEndSpeech", "QuestionGameEndTwoMessages"}) {
        const auto c = std::find_if(cases.begin(), cases.end(), [name](const EndCase& each) { return each.block.name == name; });
        ASSERT_NE(c, cases.end()) << name;
        SCOPED_TRACE(name);
        PlayToTheEnd(*c, QorvTest::DataForm::Pak);
    }
}

// Random blocks of the message, the second message, a speech line, the screens and waits, ending the case or
// the game, in a random place, a block a seed: the same rule holds.
EndCase RandomSaidCase(std::uint32_t seed)
{
    std::mt19937 random(seed + 100);
    const Place place = kPlaces[random() % std::size(kPlaces)];
    const Ending ending = kEndings[random() % std::size(kEndings)];
    EndCase c{{"Seed" + std::to_string(seed), place, Way::Nothing, Shows::Message, kScreens[1], {}, {}}, ending,
              Said::Message};
    std::vector<std::string> pool = {kMessage, kSecondMessage, kSpeech, "WaitTime(1)"};
    for (const Screen& screen : kScreens)
        if (place != Place::End || screen.state != CInvestigation::STATE_KEY_ITEMS) pool.push_back(screen.line);
    const int count = 2 + int(random() % 4);
    for (int i = 0; i < count; ++i) c.block.lines.push_back(pool[random() % pool.size()]);
    (IsShownBefore(place) ? c.block.endLines : c.block.lines).push_back(ending == Ending::Case ? "InvEnd()" : "GameEnd()");
    return c;
}

class PlayRandomSaidBeforeTheEnd : public testing::TestWithParam<std::vector<std::uint32_t>> {};

TEST_P(PlayRandomSaidBeforeTheEnd, EverythingStartedShowsThenTheEndComes)
{
    std::vector<EndCase> cases;
    for (const std::uint32_t seed : GetParam()) cases.push_back(RandomSaidCase(seed));
    PlayToTheEnd(cases);
}

INSTANTIATE_TEST_SUITE_P(KeepersRoomAndChest, PlayRandomSaidBeforeTheEnd, testing::ValuesIn(QorvTest::Chunks(kSeeds, 4)),
                         SeedsName);

} // namespace
} // namespace block_ways_out
