// A comics that cannot be opened, started in the lamp room's porthole block: its folder missing, a folder
// without a playlist, a playlist without any page file, or page files that begin past the first number;
// started with nothing over the room, over a film or a comics playing, or while the key items run with a
// film or a comics waiting under them. It changes nothing: the film or comics started before it shows in
// its turn, the key items are answered, one log line names the comics, and the room ends idle and takes
// clicks again.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"

#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace unopenable_comics {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPlaylist = "[General]\r\n[sea]\r\nTime=0\r\nFadeTime=0.5\r\n";
constexpr const char* kPage = "sea 0 0\r\n";

// What keeps the comics from opening, and the game data that makes it so.
struct Fault {
    const char* name;
    const char* comics;
    Files files;
};

const Fault kFaults[] = {
    {"Missing", "no_such_comics", {}},
    {"NoPlaylist", "04_unlisted", {{"Comics/04_unlisted/04_01.pos", kPage}}},
    {"NoPages", "02_empty", {{"Comics/02_empty/playlist.ini", kPlaylist}}},
    {"FirstPageMissing", "03_torn", {{"Comics/03_torn/playlist.ini", kPlaylist}, {"Comics/03_torn/03_02.pos", kPage}}},
};

// What runs or waits when the comics is started, and the turns of the screens that then come.
struct Situation {
    const char* name;
    std::vector<std::string> before;
    std::vector<int> turns;
};

const Situation kSituations[] = {
    {"OverTheRoom", {}, {}},
    {"OverAFilm", {"PlayVideo(01_intro.ogv, 1)"}, {CInvestigation::STATE_VIDEO}},
    {"OverAComics", {"PlayComics(01_keeper)"}, {CInvestigation::STATE_COMICS}},
    {"UnderKeyItemsWithAFilmWaiting",
     {"ShowKeyItems()", "PlayVideo(01_intro.ogv, 1)"},
     {CInvestigation::STATE_KEY_ITEMS, CInvestigation::STATE_VIDEO}},
    {"UnderKeyItemsWithAComicsWaiting",
     {"ShowKeyItems()", "PlayComics(01_keeper)"},
     {CInvestigation::STATE_KEY_ITEMS, CInvestigation::STATE_COMICS}},
};

struct Row {
    std::string name;
    const Fault* fault;
    const Situation* situation;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::vector<Row> EveryFaultInEverySituation()
{
    std::vector<Row> rows;
    for (const Fault& fault : kFaults)
        for (const Situation& situation : kSituations)
            rows.push_back({std::string(fault.name) + situation.name, &fault, &situation});
    return rows;
}

// Each turn of the film, the comics and the key items, with the frames in which its window showed (the
// film's and the comics' holding their picture).
struct Turn {
    int state;
    int shownFrames;
};

bool Shows(int state, GameDialogSet& dialogs)
{
    switch (state) {
    case CInvestigation::STATE_VIDEO:
        return dialogs.GetScenePlayer().IsVisible() && dialogs.GetScenePlayer().GetContent();
    case CInvestigation::STATE_COMICS:
        return dialogs.GetComicsPlayer().IsVisible() && dialogs.GetComicsPlayer().IsPlaying();
    case CInvestigation::STATE_KEY_ITEMS:
        return dialogs.GetPickItems().IsVisible();
    default:
        return false;
    }
}

struct Watch {
    std::string broken; // the first frame with a screen out of its turn
    std::vector<Turn> turns;
};

void WatchFrame(const QorvTest::PlayView& view, Watch& watch)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    if (!investigation || !dialogs) return;
    const int state = investigation->GetState();
    if (state == CInvestigation::STATE_VIDEO || state == CInvestigation::STATE_COMICS ||
        state == CInvestigation::STATE_KEY_ITEMS) {
        if (watch.turns.empty() || watch.turns.back().state != state) watch.turns.push_back({state, 0});
        if (Shows(state, *dialogs)) ++watch.turns.back().shownFrames;
    }
    if (!watch.broken.empty()) return;
    if (const std::string seen = (*QorvTest::FindPlayCheck("alone"))({}, view); !seen.empty())
        watch.broken = "frame " + std::to_string(view.frame) + ": " + seen;
}

std::string TurnsText(const std::vector<int>& states)
{
    std::string text;
    for (const int state : states) text += (text.empty() ? "" : " ") + std::to_string(state);
    return "[" + text + "]";
}

std::string TurnsText(const std::vector<Turn>& turns)
{
    std::vector<int> states;
    for (const Turn& turn : turns) states.push_back(turn.state);
    return TurnsText(states);
}

// The lines of the log that name the comics, and the other lines that tell of a fault (as the "cleanlog"
// check reads them).
struct LogLines {
    std::vector<std::string> naming;
    std::vector<std::string> otherFaults;
};

LogLines ReadLog(const std::string& log, const std::string& comics)
{
    static const char* const kFaults[] = {"not found", "not find", "cannot find", "error"};
    LogLines read;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"" + comics + "\"") != std::string::npos) {
            read.naming.push_back(line);
            continue;
        }
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (line.find("aFModEngine") != std::string::npos) continue;
        if (std::any_of(std::begin(kFaults), std::end(kFaults),
                        [&](const char* fault) { return lower.find(fault) != std::string::npos; }))
            read.otherFaults.push_back(line);
    }
    return read;
}

// A short look at what the block started, then whatever shows is pressed away until the room is idle: the
// block ran to its end, nothing is left over the room, and the stairs lead down.
const std::string kThroughToTheStairs = "wait 0.5\n" + QorvTest::ThroughToTheStairs("expect param LampRoom done 1\n");

QorvTest::CheckedCase Unopenable(const Row& row)
{
    std::vector<std::string> lines = row.situation->before;
    lines.push_back(std::string("PlayComics(") + row.fault->comics + ")");
    Files files = QorvTest::LampRoomBlockFiles(lines);
    files.insert(files.end(), row.fault->files.begin(), row.fault->files.end());
    auto watch = std::make_shared<Watch>();
    return {{row.name, QorvTest::ToThePorthole() + kThroughToTheStairs, std::move(files),
             [watch](const QorvTest::PlayView& view) { WatchFrame(view, *watch); }},
            [watch, row](const QorvTest::PlayResult& result) {
                EXPECT_TRUE(result.failures.empty()) << result.Report();
                EXPECT_EQ(result.exitCode, 0);
                EXPECT_EQ(watch->broken, "");
                EXPECT_EQ(TurnsText(watch->turns), TurnsText(row.situation->turns));
                for (const Turn& turn : watch->turns) EXPECT_GT(turn.shownFrames, 0) << "state " << turn.state << " never showed";
                const LogLines log = ReadLog(result.log, row.fault->comics);
                EXPECT_EQ(log.naming.size(), 1u) << result.log;
                EXPECT_EQ(log.otherFaults, std::vector<std::string>{});
            }};
}

class PlayUnopenableComics : public testing::TestWithParam<std::vector<Row>> {};

TEST_P(PlayUnopenableComics, ChangesNothingAndIsLoggedOnce)
{
    ASSERT_FALSE(QorvTest::StartInTheLampRoom().empty()) << "the demo's investigation file changed";
    std::vector<QorvTest::CheckedCase> cases;
    for (const Row& row : GetParam()) cases.push_back(Unopenable(row));
    QorvTest::PlayOptions options;
    // No check reads the frame's pixels in a frame hook: the frames go on to GL rarely (a check that reads
    // them gets its frame filled).
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(cases, options);
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayUnopenableComics, testing::ValuesIn(QorvTest::Chunks(EveryFaultInEverySituation(), 10)),
                         [](const testing::TestParamInfo<std::vector<Row>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
} // namespace unopenable_comics
