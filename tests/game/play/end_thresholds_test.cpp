// "End" on a threshold of a value it moves itself (its run count, a parameter it raises or lowers) or the player
// moves (the clicks on the shed), generated over each comparison, with and without "else", and what each stage
// shows (a film, the key items, the message, a speech line or nothing), with the rule of an "End" run at every
// check of the idle point as the oracle: the case ends after the runs that rule takes, and each stage shows as
// often as there. "End" is written in the quay's own script; what shows is pressed away as a player does.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace end_thresholds {
namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

const std::string kCase = "_Investigations/01/";

enum class Moved { Count, Raised, Lowered, PlayerClicks };

const char* Name(Moved moved)
{
    static const char* const names[] = {"Count", "Raised", "Lowered", "PlayerClicks"};
    return names[static_cast<int>(moved)];
}

constexpr const char* kOps[] = {"==", "<>", "<", "<=", ">", ">="};
constexpr const char* kOpNames[] = {"Equal", "Unequal", "Less", "LessOrEqual", "Greater", "GreaterOrEqual"};
// What a stage shows, turning over the cases; the player's clicks move the value between the runs, so what
// "End" shows there would show at every check under the oracle: those stages only log.
constexpr const char* kShows[] = {"PlayVideo(01_intro.ogv, 1)", "ShowKeyItems()", "GlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)",
                                  "Speech(said_Detective)", ""};

struct Threshold {
    std::string name;
    Moved moved;
    int op;
    int value;
    bool otherwise; // "if v op t { stage } else { end }", else "stage; if v op t { end }"
    const char* show;
};

void PrintTo(const Threshold& t, std::ostream* out)
{
    *out << Name(t.moved) << " " << kOps[t.op] << " " << t.value << (t.otherwise ? " else" : "") << ": " << t.show;
}

bool Compare(int a, int op, int b)
{
    switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a < b;
    case 3: return a <= b;
    case 4: return a > b;
    default: return a >= b;
    }
}

// The value the condition reads in the k-th run (from 0): the run count; a parameter raised from 0 or lowered from
// 5 by the run's first line; the shed's clicks, one before each run but the first.
int ValueInRun(Moved moved, int k)
{
    switch (moved) {
    case Moved::Count: return k;
    case Moved::Raised: return k + 1;
    case Moved::Lowered: return 5 - (k + 1);
    case Moved::PlayerClicks: return k;
    }
    return 0;
}

// The oracle, an "End" run at every check: the runs until the case ends (0: never within 20).
int Runs(const Threshold& t)
{
    for (int k = 0; k < 20; ++k)
        if (Compare(ValueInRun(t.moved, k), t.op, t.value) != t.otherwise) return k + 1;
    return 0;
}

// The stages shown: every run but the last with "else", every run without.
int Stages(const Threshold& t) { return t.otherwise ? Runs(t) - 1 : Runs(t); }

// Each value under each comparison with and without "else", at the threshold farthest from the first run that
// the case reaches within four runs (at least two: the first run alone never ends it); a value moving one way
// never passes a threshold it starts behind, so some pairs have none.
std::vector<Threshold> EveryComparisonOfAMovedValue()
{
    std::vector<Threshold> cases;
    std::size_t turn = 0;
    for (const Moved moved : {Moved::Count, Moved::Raised, Moved::Lowered, Moved::PlayerClicks})
        for (int op = 0; op < 6; ++op)
            for (const bool otherwise : {false, true}) {
                std::optional<Threshold> best;
                for (int value = -10; value <= 10; ++value) {
                    const Threshold t{"", moved, op, value, otherwise, ""};
                    if (Runs(t) >= 2 && Runs(t) <= 4 && (!best || Runs(t) > Runs(*best))) best = t;
                }
                if (!best) continue;
                best->show = moved == Moved::PlayerClicks ? "" : kShows[turn++ % std::size(kShows)];
                best->name = std::string(Name(moved)) + kOpNames[op] + (otherwise ? "Else" : "");
                cases.push_back(*best);
            }
    return cases;
}

std::string EndBlock(const Threshold& t)
{
    const std::string value = t.moved == Moved::Count ? "count" : t.moved == Moved::PlayerClicks ? "clicks" : "v";
    std::string end = "Inv End\n{\n\tLog(end ran)\n";
    if (t.moved == Moved::Raised) end += "\t++v\n";
    if (t.moved == Moved::Lowered) end += "\t--v\n";
    std::string stage = "\tLog(stage shown)\n";
    if (*t.show) stage += std::string("\t") + t.show + "\n";
    const std::string condition = "\tif " + value + " " + kOps[t.op] + " " + std::to_string(t.value) + "\n";
    if (t.otherwise) return end + condition + "\t{\n\t" + stage + "\t}\n\telse\n\t{\n\t\tInvEnd()\n\t}\n}\n";
    return end + stage + condition + "\t{\n\t\tInvEnd()\n\t}\n}\n";
}

std::vector<std::pair<std::string, std::string>> DataFiles(const Threshold& t)
{
    std::string entry = "Inv Entry\n{\n";
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        entry += std::string("\t") + room + ".locationComplete = 1\n";
    entry += "}\n";
    const std::string quayPath = kCase + "Quay/events.ini";
    std::string quay = DemoFileWith(quayPath, "\tint visits = 0\n",
                                    "\tint visits = 0\n\tint clicks = 0\n\tint v = " +
                                        std::string(t.moved == Moved::Lowered ? "5" : "0") + "\n");
    quay = With(quay, "Item SHED\n{\n\tJumpRoom(Boathouse)\n}", "Item SHED\n{\n\t++clicks\n}");
    const std::string said = "\xEF\xBB\xBF" "said_Detective = \"Once more.\"\n";
    return {{kCase + "events.ini", entry},
            {quayPath, quay + EndBlock(t)},
            {"_Locations/Lighthouse/Quay/Locale/said.strings", said}};
}

std::string Recording(const Threshold& t)
{
    // The player clicks the shed whenever nothing shows where the clicks move the value, else the sky.
    const std::string point = t.moved == Moved::PlayerClicks ? "200 410" : "100 300";
    return std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n"
           "clickalong interruption " + point + " until investigation 14\n"
           "expect logcount " + std::to_string(Runs(t)) + " end ran\n"
           "expect logcount " + std::to_string(Stages(t)) + " stage shown\n"
           "close\n"
           "expect exit 0\n";
}

class PlayEndThresholds : public testing::TestWithParam<std::vector<Threshold>> {};

void PlayTheThresholds(const std::vector<Threshold>& cases, QorvTest::DataForm form)
{
    std::vector<QorvTest::CheckedCase> checked;
    for (const Threshold& t : cases) checked.push_back(QorvTest::CleanAloneCase(t.name, Recording(t), DataFiles(t)));
    QorvTest::PlayOptions options;
    options.form = form;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(checked, options);
}

TEST_P(PlayEndThresholds, EndsAfterTheRunsOfAnEndAtEveryCheckEachStageShownAsOften)
{
    PlayTheThresholds(GetParam(), QorvTest::DataForm::Folder);
}

// The thresholds from the data container: "++ticks" then "if ticks >= 3", the run count with "else", a
// parameter lowered to "== 1".
TEST(PlayEndThresholdsFromTheContainer, EndsAfterTheRunsOfAnEndAtEveryCheckEachStageShownAsOften)
{
    const std::vector<Threshold> cases = EveryComparisonOfAMovedValue();
    std::vector<Threshold> played;
    for (const char* name : {"RaisedGreaterOrEqual", "CountLessElse", "LoweredEqual"}) {
        const auto t = std::find_if(cases.begin(), cases.end(), [name](const Threshold& each) { return each.name == name; });
        ASSERT_NE(t, cases.end()) << name;
        played.push_back(*t);
    }
    PlayTheThresholds(played, QorvTest::DataForm::Pak);
}

INSTANTIATE_TEST_SUITE_P(Quay, PlayEndThresholds, testing::ValuesIn(QorvTest::Chunks(EveryComparisonOfAMovedValue(), 8)),
                         [](const testing::TestParamInfo<std::vector<Threshold>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
} // namespace end_thresholds
