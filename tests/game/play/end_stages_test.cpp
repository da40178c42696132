// "End" in stages, generated, with the rule of an "End" run at every check of the idle point as the oracle:
// each stage shows its screen (a film, the key items, the message or a speech line) once and the last stage
// ends the case. The stages move on by what "End" reads: its own run count, a parameter it sets, items it
// hides, a parameter set in an item block it runs, the player's clicks on the shed, or a random draw. Each
// "End" is played with the player clicking the shed whenever nothing shows and with the player clicking the
// sky: the case ends in both, but for the stages that wait for the player's clicks, which then never end it.
// "End" is written in the quay's own script; a way out it asks for acts on the room the player is in.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace end_stages {
namespace {

using QorvTest::DemoFileWith;
using QorvTest::With;

const std::string kCase = "_Investigations/01/";

enum class Mechanism { Count, OwnParameter, OwnItems, ItemBlock, PlayerClicks, RandomDraw };
constexpr Mechanism kMechanisms[] = {Mechanism::Count,     Mechanism::OwnParameter, Mechanism::OwnItems,
                                     Mechanism::ItemBlock, Mechanism::PlayerClicks, Mechanism::RandomDraw};

const char* Name(Mechanism mechanism)
{
    static const char* const names[] = {"Count", "OwnParameter", "OwnItems", "ItemBlock", "PlayerClicks", "RandomDraw"};
    return names[static_cast<int>(mechanism)];
}

constexpr const char* kShows[] = {"PlayVideo(01_intro.ogv, 1)", "ShowKeyItems()",
                                  "GlobalMessageShow(lamp_message, 0.1, 0.4, 0.1)", "Speech(said_Detective)"};
// The items the quay's "End" hides one a stage.
constexpr const char* kItems[] = {"HOOK", "FLOAT", "BUCKET"};

struct StagedEnd {
    std::string name;
    Mechanism mechanism;
    bool playerClicks; // the player clicks the shed whenever nothing shows, else the sky
    std::vector<const char*> shows; // one a stage; the stage after the last ends the case
};

void PrintTo(const StagedEnd& c, std::ostream* out)
{
    *out << Name(c.mechanism) << ":";
    for (const char* show : c.shows) *out << " " << show;
}

std::vector<StagedEnd> EveryMechanismWithAndWithoutClicks()
{
    std::vector<StagedEnd> cases;
    for (std::size_t m = 0; m < std::size(kMechanisms); ++m)
        for (const bool clicks : {true, false}) {
            std::mt19937 random(std::uint32_t(m * 2 + clicks));
            StagedEnd c{std::string(Name(kMechanisms[m])) + (clicks ? "PlayerClicks" : "SkyClicks"), kMechanisms[m], clicks, {}};
            const int stages = 2 + int(random() % 2);
            for (int i = 0; i < stages; ++i) c.shows.push_back(kShows[random() % std::size(kShows)]);
            cases.push_back(std::move(c));
        }
    return cases;
}

// Stage i's condition; `last` is the stage that ends the case.
std::string Condition(Mechanism mechanism, int i, bool last)
{
    const std::string n = std::to_string(i);
    switch (mechanism) {
    case Mechanism::Count:
        return "count == " + n;
    case Mechanism::OwnParameter:
    case Mechanism::ItemBlock:
        return "stage == " + n;
    case Mechanism::OwnItems: {
        const std::string before = i > 0 ? std::string("!IsVisible(") + kItems[i - 1] + ", Quay)" : "";
        if (last) return before;
        return (before.empty() ? "" : before + " & ") + "IsVisible(" + kItems[i] + ", Quay)";
    }
    case Mechanism::PlayerClicks:
        return "clicks >= " + n + " & stage == " + n;
    case Mechanism::RandomDraw:
        return "rand(3) == 0 & stage == " + n;
    }
    return "";
}

// The stages, the last first, so that one run takes one stage (as many as the Part's check at every idle
// point would take, one a check).
std::string Stages(const StagedEnd& c, const std::string& end)
{
    const int stages = int(c.shows.size());
    std::string text;
    for (int i = stages; i >= 0; --i) {
        text += "\tif " + Condition(c.mechanism, i, i == stages) + "\n\t{\n";
        if (i == stages) {
            text += "\t\t" + end + "\n\t}\n";
            continue;
        }
        text += "\t\tLog(stage" + std::to_string(i) + " shown)\n\t\t" + c.shows[std::size_t(i)] + "\n";
        if (c.mechanism == Mechanism::OwnItems)
            text += std::string("\t\tHideItem(") + kItems[i] + ")\n";
        else if (c.mechanism != Mechanism::Count)
            text += "\t\tstage = " + std::to_string(i + 1) + "\n";
        text += "\t}\n";
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> DataFiles(const StagedEnd& c)
{
    std::string entry = "Inv Entry\n{\n";
    for (const char* room : {"Quay", "Boathouse", "KeepersRoom", "KeepersChest", "Cove", "LampRoom"})
        entry += std::string("\t") + room + ".locationComplete = 1\n";
    entry += "}\n";
    const std::string quayPath = kCase + "Quay/events.ini";
    std::string quay = DemoFileWith(quayPath, "\tint visits = 0\n", "\tint visits = 0\n\tint stage = 0\n\tint clicks = 0\n");
    quay = With(quay, "Item SHED\n{\n\tJumpRoom(Boathouse)\n}", "Item SHED\n{\n\t++clicks\n}");
    if (c.mechanism == Mechanism::ItemBlock)
        quay += "Item NET\n{\n" + Stages(c, "InvEnd()") + "}\nInv End\n{\n\tExecItemClick(NET, Quay)\n}\n";
    else
        quay += "Inv End\n{\n" + Stages(c, "InvEnd()") + "}\n";
    const std::string said = "\xEF\xBB\xBF" "said_Detective = \"Once more.\"\n";
    return {{kCase + "events.ini", entry},
            {quayPath, quay},
            {"_Locations/Lighthouse/Quay/Locale/said.strings", said}};
}

bool EndsTheCase(const StagedEnd& c) { return c.playerClicks || c.mechanism != Mechanism::PlayerClicks; }

std::string Recording(const StagedEnd& c)
{
    const std::string point = c.playerClicks ? "200 410" : "100 300"; // the shed, or the sky
    std::string text = std::string(QorvTest::kPlayFromAFreshAccount) + "expect room Quay\n";
    if (!EndsTheCase(c)) {
        // The first stage needs no click; the second waits for one for good.
        return text + "until log stage0 shown\n"
                      "clickalong interruption " + point + " until idle\n"
                      "frames 300\n"
                      "expect investigation 7\n"
                      "expect logcount 1 stage0 shown\n"
                      "expect logcount 0 stage1 shown\n"
                      "close\n"
                      "expect exit 0\n";
    }
    text += "clickalong interruption " + point + " until investigation 14\n";
    for (std::size_t i = 0; i < c.shows.size(); ++i)
        text += "expect logcount 1 stage" + std::to_string(i) + " shown\n";
    return text + "close\nexpect exit 0\n";
}

void PlayTheStages(const std::vector<StagedEnd>& cases, QorvTest::DataForm form)
{
    std::vector<QorvTest::CheckedCase> checked;
    for (const StagedEnd& c : cases) checked.push_back(QorvTest::CleanAloneCase(c.name, Recording(c), DataFiles(c)));
    QorvTest::PlayOptions options;
    options.form = form;
    options.rasterizeEvery = 4096;
    QorvTest::PlayAndCheck(checked, options);
}

class PlayEndStages : public testing::TestWithParam<std::vector<StagedEnd>> {};

TEST_P(PlayEndStages, EachStageShowsOnceAndTheLastEndsTheCase) { PlayTheStages(GetParam(), QorvTest::DataForm::Folder); }

// Stages on a parameter "End" sets itself and on its run count, from the data container.
TEST(PlayEndStagesFromTheContainer, EachStageShowsOnceAndTheLastEndsTheCase)
{
    const std::vector<StagedEnd> cases = EveryMechanismWithAndWithoutClicks();
    std::vector<StagedEnd> played;
    for (const char* name : {"OwnParameterSkyClicks", "CountSkyClicks"}) {
        const auto c = std::find_if(cases.begin(), cases.end(), [name](const StagedEnd& each) { return each.name == name; });
        ASSERT_NE(c, cases.end()) << name;
        played.push_back(*c);
    }
    PlayTheStages(played, QorvTest::DataForm::Pak);
}

INSTANTIATE_TEST_SUITE_P(Quay, PlayEndStages, testing::ValuesIn(QorvTest::Chunks(EveryMechanismWithAndWithoutClicks(), 6)),
                         [](const testing::TestParamInfo<std::vector<StagedEnd>>& info) {
                             return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
                         });

} // namespace
} // namespace end_stages
