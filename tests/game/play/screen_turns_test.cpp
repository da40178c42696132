// Screens a room's script starts in one block take turns: every ordered pair of the screens a script can start
// (a film, a comics, the key items, the survey, a conversation line, the screen-wide message) and every
// sequence of three of film, comics and key items, repeats included, written into the lamp room's porthole
// block; then random blocks of screen-starting and waiting commands played by the random player. At every
// frame at most the running state's screen shows and only the running film or comics holds its picture and
// sound; the screens come in the order started, a screen started again while it runs or waits comes once, a
// film or comics started while another one runs or waits takes its place; what a player can press ends each;
// the room takes clicks at the end with a clean log.
#include "support/play/play_driver.h"
#include "game/play/lamp_room_block.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace screen_turns {
namespace {

enum class Screen { Film, Comics, KeyItems, Survey, Line, Message };

struct Command {
    Screen screen;
    const char* name;
    const char* line;
};

constexpr Command kCommands[] = {
    {Screen::Film, "Film", "PlayVideo(01_intro.ogv, 1)"},
    {Screen::Comics, "Comics", "PlayComics(01_keeper)"},
    {Screen::KeyItems, "KeyItems", "ShowKeyItems()"},
    {Screen::Survey, "Survey", "ShowSurveyDialog()"},
    {Screen::Line, "Line", "fisher_hello_Fisherman"}, // the fisherman's line in the conversation window
    {Screen::Message, "Message", "GlobalMessageShow(lamp_message, 0.25, 1.5, 0.25)"},
};

bool IsMedia(Screen screen) { return screen == Screen::Film || screen == Screen::Comics; }

int StateOf(Screen screen)
{
    switch (screen) {
    case Screen::Film:
        return CInvestigation::STATE_VIDEO;
    case Screen::Comics:
        return CInvestigation::STATE_COMICS;
    case Screen::KeyItems:
        return CInvestigation::STATE_KEY_ITEMS;
    default:
        return -1;
    }
}

// The turns of the film, the comics and the key items started in this order in one block: each comes once,
// in the order started; a film or comics takes the place of the one already running or waiting.
std::vector<int> ExpectedTurns(const std::vector<Screen>& started)
{
    std::vector<Screen> turns;
    for (const Screen screen : started) {
        if (StateOf(screen) < 0) continue;
        const auto media = std::find_if(turns.begin(), turns.end(), IsMedia);
        if (IsMedia(screen) && media != turns.end())
            *media = screen;
        else if (std::find(turns.begin(), turns.end(), screen) == turns.end())
            turns.push_back(screen);
    }
    std::vector<int> states;
    for (const Screen screen : turns) states.push_back(StateOf(screen));
    // The screen-wide message plays over the room once every screen has ended.
    if (std::find(started.begin(), started.end(), Screen::Message) != started.end())
        states.push_back(CInvestigation::TRANSITION_MESSAGE_SHOW);
    return states;
}

struct Block {
    std::string name;
    std::vector<Screen> screens;
    std::vector<std::string> lines;
};

void PrintTo(const Block& block, std::ostream* out)
{
    for (const std::string& line : block.lines) *out << line << "; ";
}

Block MakeBlock(const std::vector<const Command*>& commands)
{
    Block block;
    for (const Command* command : commands) {
        block.name += command->name;
        block.screens.push_back(command->screen);
        block.lines.push_back(command->line);
    }
    return block;
}

std::vector<Block> EveryPairAndTripleOfFilmComicsKeyItems()
{
    std::vector<Block> blocks;
    for (const Command& first : kCommands)
        for (const Command& second : kCommands) blocks.push_back(MakeBlock({&first, &second}));
    for (const Command& first : kCommands)
        for (const Command& second : kCommands)
            for (const Command& third : kCommands)
                if (StateOf(first.screen) > 0 && StateOf(second.screen) > 0 && StateOf(third.screen) > 0)
                    blocks.push_back(MakeBlock({&first, &second, &third}));
    return blocks;
}

// What every frame showed: the first frame that broke the screens' rule and the turns of the film, the
// comics and the key items, in the order they ran.
struct Watch {
    std::string broken;
    std::vector<int> turns;
};

QorvTest::PlayOptions WatchedLampRoom(const std::vector<std::string>& lines, Watch& watch,
                                      QorvTest::DataForm form = QorvTest::DataForm::Folder)
{
    QorvTest::PlayOptions options;
    options.form = form;
    // No check reads the frame's pixels in a frame hook: the frames go on to GL rarely (a check that reads
    // them gets its frame filled).
    options.rasterizeEvery = 4096;
    EXPECT_FALSE(QorvTest::StartInTheLampRoom().empty()) << "the demo's investigation file changed";
    options.dataFiles = QorvTest::LampRoomBlockFiles(lines);
    options.onFrame = [&watch](const QorvTest::PlayView& view) {
        CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
        const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
        if (!investigation) return;
        const int state = investigation->GetState();
        if ((state == CInvestigation::STATE_VIDEO || state == CInvestigation::STATE_COMICS ||
             state == CInvestigation::STATE_KEY_ITEMS) &&
            (watch.turns.empty() || watch.turns.back() != state))
            watch.turns.push_back(state);
        // The screen-wide message, drawn over the room.
        if (investigation->GetRunningTransition() == CInvestigation::TRANSITION_MESSAGE_SHOW &&
            (state == CInvestigation::STATE_IN_ROOM || state == CInvestigation::STATE_ROOM_EVENTS) &&
            (watch.turns.empty() || watch.turns.back() != CInvestigation::TRANSITION_MESSAGE_SHOW))
            watch.turns.push_back(CInvestigation::TRANSITION_MESSAGE_SHOW);
        if (!watch.broken.empty()) return;
        if (const std::string seen = (*QorvTest::FindPlayCheck("alone"))({}, view); !seen.empty())
            watch.broken = "frame " + std::to_string(view.frame) + ": " + seen;
    };
    return options;
}

std::string TurnsText(const std::vector<int>& turns)
{
    std::string text;
    for (const int state : turns) text += (text.empty() ? "" : " ") + std::to_string(state);
    return "[" + text + "]";
}

// Whatever shows is pressed away until the room is idle; nothing is left over the room, the log is clean and the
// stairs lead down.
const std::string kThroughToTheStairs =
    QorvTest::ThroughToTheStairs("expect widget PersDialogWindow hidden\nexpect cleanlog\n");

// The options of a table's chunk: those of WatchedLampRoom but for each case's data files and watch.
QorvTest::PlayOptions ChunkOptions()
{
    QorvTest::PlayOptions options;
    options.rasterizeEvery = 4096;
    return options;
}

class PlayScreenTurns : public testing::TestWithParam<std::vector<Block>> {};

TEST_P(PlayScreenTurns, EachComesOnceInTurnAloneAndTheRoomTakesClicksAgain)
{
    const std::vector<Block>& blocks = GetParam();
    std::vector<Watch> watches(blocks.size());
    std::vector<QorvTest::PlayCase> plays;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        plays.push_back(QorvTest::CaseFrom(blocks[i].name, QorvTest::ToThePorthole() + kThroughToTheStairs,
                                           WatchedLampRoom(blocks[i].lines, watches[i])));
    const std::vector<QorvTest::PlayResult> results = QorvTest::PlayCases(plays, ChunkOptions());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(blocks[i].name);
        EXPECT_TRUE(results[i].failures.empty()) << results[i].Report();
        EXPECT_EQ(results[i].exitCode, 0);
        EXPECT_EQ(watches[i].broken, "");
        EXPECT_EQ(TurnsText(watches[i].turns), TurnsText(ExpectedTurns(blocks[i].screens)));
    }
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayScreenTurns, testing::ValuesIn(QorvTest::Chunks(EveryPairAndTripleOfFilmComicsKeyItems(), 10)),
                         [](const testing::TestParamInfo<std::vector<Block>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

// The blocks from the data container: a screen started again while it waits, a film and a comics
// started while the key items run.
TEST(PlayScreenTurnsFromTheContainer, EachComesOnceInTurnAlone)
{
    const std::vector<Block> blocks = EveryPairAndTripleOfFilmComicsKeyItems();
    for (const char* name : {"KeyItemsFilmFilm", "FilmKeyItemsKeyItems", "KeyItemsFilmComics", "KeyItemsComicsFilm"}) {
        const auto block = std::find_if(blocks.begin(), blocks.end(), [name](const Block& b) { return b.name == name; });
        ASSERT_NE(block, blocks.end()) << name;
        SCOPED_TRACE(name);
        Watch watch;
        const QorvTest::PlayResult result =
            QorvTest::PlayDriver(WatchedLampRoom(block->lines, watch, QorvTest::DataForm::Pak))
                .Run(QorvTest::PlayScript::FromText(QorvTest::ToThePorthole() + kThroughToTheStairs, block->name));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(watch.broken, "");
        EXPECT_EQ(TurnsText(watch.turns), TurnsText(ExpectedTurns(block->screens)));
    }
}

// Random blocks of two to five commands that start screens or wait (the screens above, a wait of time, the
// waits for the film's and the comics' end) or lead away (a jump down the stairs, GoBack and GoMap onto the
// map, a zoom into the keeper's chest), a block a seed, played by the random player from the porthole's click
// until the room is idle again.
std::vector<std::string> RandomBlock(std::uint32_t seed)
{
    static const char* const extra[] = {"WaitTime(1)", "WaitComicsShowEnd()", "WaitComicsEnd()",
                                        "JumpRoom(KeepersRoom)", "GoBack()", "GoMap()", "ZoomRoom(KeepersChest)"};
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    const int count = 2 + int(random() % 4);
    for (int i = 0; i < count; ++i) {
        // Two in three start a screen.
        if (random() % 3 != 0)
            lines.push_back(kCommands[random() % std::size(kCommands)].line);
        else
            lines.push_back(extra[random() % std::size(extra)]);
    }
    return lines;
}

class PlayRandomScreenBlocks : public testing::TestWithParam<std::vector<std::uint32_t>> {};

TEST_P(PlayRandomScreenBlocks, TakeTurnsAloneAndEndInAnIdleRoom)
{
    const std::vector<std::uint32_t>& seeds = GetParam();
    std::vector<Watch> watches(seeds.size());
    std::vector<QorvTest::PlayCase> plays;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        plays.push_back(QorvTest::CaseFrom("seed" + std::to_string(seeds[i]),
                                           QorvTest::ToThePorthole() + QorvTest::RandomPressesToIdle(seeds[i]),
                                           WatchedLampRoom(RandomBlock(seeds[i]), watches[i])));
    const std::vector<QorvTest::PlayResult> results = QorvTest::PlayCases(plays, ChunkOptions());
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::string written;
        for (const std::string& line : RandomBlock(seeds[i])) written += line + "; ";
        SCOPED_TRACE(plays[i].name + ": " + written);
        EXPECT_TRUE(results[i].failures.empty()) << results[i].Report();
        EXPECT_EQ(results[i].exitCode, 0);
        EXPECT_EQ(watches[i].broken, "");
    }
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayRandomScreenBlocks,
                         testing::ValuesIn(QorvTest::Chunks(std::vector<std::uint32_t>{1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}, 4)),
                         [](const testing::TestParamInfo<std::vector<std::uint32_t>>& info) {
                             return QorvTest::ChunkName("Seed" + std::to_string(info.param.front()),
                                                        "Seed" + std::to_string(info.param.back()));
                         });

// A long message, then what the porthole's block does between (a comics waited for, a film, the key items, a
// wait, nothing), then a short second message: the second, started last, is the one shown last, and the first,
// set aside by a screen, never comes back over it.
struct TwoMessages {
    const char* name;
    std::vector<std::string> between;
};

void PrintTo(const TwoMessages& c, std::ostream* out) { *out << c.name; }

const TwoMessages kTwoMessages[] = {
    {"ComicsWaitedFor", {"PlayComics(01_keeper)", "WaitComicsEnd()"}},
    {"Comics", {"PlayComics(01_keeper)"}},
    {"FilmWaitedFor", {"PlayVideo(01_intro.ogv, 1)", "WaitComicsShowEnd()", "WaitTime(1)"}},
    {"KeyItems", {"ShowKeyItems()"}},
    {"AWait", {"WaitTime(1)"}},
    {"Nothing", {}},
};

// What the frames showed of the two messages: the messages past their fade-in, in order, each once a showing.
struct MessagesWatch {
    Watch turns;
    std::vector<std::wstring> shown;
};

QorvTest::CheckedCase TwoMessagesCase(const TwoMessages& c, QorvTest::DataForm form)
{
    std::vector<std::string> lines = {"GlobalMessageShow(lamp_message, 0.1, 6, 0.1)"};
    lines.insert(lines.end(), c.between.begin(), c.between.end());
    lines.push_back("GlobalMessageShow(said_message, 0.1, 0.4, 0.1)");
    auto watch = std::make_shared<MessagesWatch>();
    QorvTest::PlayOptions options = WatchedLampRoom(lines, watch->turns, form);
    options.dataFiles.push_back({"_Investigations/01/Locale/said.strings", "\xEF\xBB\xBF" "said_message = \"Said last.\"\n"});
    const auto watchTurns = options.onFrame;
    options.onFrame = [watch, watchTurns](const QorvTest::PlayView& view) {
        watchTurns(view);
        CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
        const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
        if (!investigation || investigation->GetRunningTransition() != CInvestigation::TRANSITION_MESSAGE_SHOW) return;
        const auto* message = dynamic_cast<const CRoomShowAnimations::CRoomGlobalMessageShow*>(
            investigation->GetRoomTransitions()->GetCurrent());
        std::vector<std::wstring>& shown = watch->shown;
        if (message && message->GetElapsed() > 0.1f && (shown.empty() || shown.back() != message->GetText()))
            shown.push_back(message->GetText());
    };
    return {QorvTest::CaseFrom(c.name, QorvTest::ToThePorthole() + kThroughToTheStairs, std::move(options)),
            [watch](const QorvTest::PlayResult& result) {
                EXPECT_TRUE(result.failures.empty()) << result.Report();
                EXPECT_EQ(result.exitCode, 0);
                EXPECT_EQ(watch->turns.broken, "");
                const std::vector<std::wstring>& shown = watch->shown;
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(shown.back(), L"Said last.");
                EXPECT_EQ(std::count(shown.begin(), shown.end(), L"Said last."), 1);
            }};
}

void PlayTwoMessages(const std::vector<TwoMessages>& cases, QorvTest::DataForm form)
{
    std::vector<QorvTest::CheckedCase> checked;
    for (const TwoMessages& c : cases) checked.push_back(TwoMessagesCase(c, form));
    QorvTest::PlayOptions options = ChunkOptions();
    options.form = form;
    QorvTest::PlayAndCheck(checked, options);
}

class PlayMessageOverMessage : public testing::TestWithParam<std::vector<TwoMessages>> {};

TEST_P(PlayMessageOverMessage, TheLastStartedIsShownLast) { PlayTwoMessages(GetParam(), QorvTest::DataForm::Folder); }

// The block from the data container: the long message, a comics waited for, the short message.
TEST(PlayMessageOverMessageFromTheContainer, TheLastStartedIsShownLast)
{
    PlayTwoMessages({kTwoMessages[0]}, QorvTest::DataForm::Pak);
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayMessageOverMessage,
                         testing::ValuesIn(QorvTest::Chunks(std::vector<TwoMessages>(std::begin(kTwoMessages), std::end(kTwoMessages)), 6)),
                         [](const testing::TestParamInfo<std::vector<TwoMessages>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
} // namespace screen_turns
