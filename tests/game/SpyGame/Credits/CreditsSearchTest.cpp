// The credits word search: word-file grouping, the typed heading, the shuffled column and the placing of
// a group's words, the flight to the result lines, the hold and the cycle through the groups, and the
// element's behaviour on damaged material.
#include "game/SpyGame/Credits/ElementSearchMod.h"
#include "game/SpyGame/Credits/ElementText.h"
#include "game/SpyGame/Credits/UCServer.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_random.h"
#include "support/capture_log.h"
#include "support/float_texts.h"
#include "support/engine/headless_engine.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 64.0f;

// A 10-pixel-high font as "Text" and "TextGlow", texts w0..w11 and t0..t3, files under "temp:s/".
class CreditsSearch : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers(width);
        resources = std::make_unique<Qorv::aResManager>();
        auto glyphs = std::make_shared<Qorv::aImage>(6u, 10u);
        resources->AddResource(L"glyphs", L"", glyphs);
        Write("s/test.font", "[General]\r\nTexture=glyphs.png\r\nCharSpacing=0\r\nLineSpacing=0\r\n[Charlist]\r\n"
                             "20=0 0 6 10 0 0\r\n61=0 0 6 10 0 0\r\n");
        font = std::make_shared<Qorv::aFont>();
        ASSERT_TRUE(font->LoadFromFile(Qorv::aFileSystem::aPath(L"temp:s/test.font"), L"", nullptr, nullptr));
        UC::FontTable() = {{L"Text", font.get()}, {L"TextGlow", font.get()}};
        for (int i = 0; i < 12; ++i)
            resources->AddResource(L"w" + std::to_wstring(i), UC::kGroup,
                                   std::make_shared<Qorv::aStringResource>(L"word" + std::to_wstring(i)));
        for (int i = 0; i < 4; ++i)
            resources->AddResource(L"t" + std::to_wstring(i), UC::kGroup,
                                   std::make_shared<Qorv::aStringResource>(L"title" + std::to_wstring(i)));
        UC::ScriptFolder() = L"temp:s/";
        Qorv::SRand(1);
    }
    void TearDown() override
    {
        UC::FontTable().clear();
        resources.reset();
        HeadlessEngine::TearDown();
    }

    static void Write(const std::string& name, const std::string& text)
    {
        Qorv::aFileSystem::aFileSys::CreateDir(L"temp:s");
        const std::wstring path = L"temp:" + std::wstring(name.begin(), name.end());
        Qorv::aFileSystem::aFileSys::WriteWholeFile(path, text.data(), static_cast<std::uint32_t>(text.size()));
    }

    // An element over the word file, with the settings lines before "StringsFile = words.txt".
    std::unique_ptr<UC::ElementSearchMod> Make(const std::string& words, const std::string& settings = "")
    {
        Write("s/words.txt", words);
        Write("s/search.ini", "[Search]\n" + settings + "StringsFile = words.txt\n");
        auto element = std::make_unique<UC::ElementSearchMod>();
        element->Load(L"search.ini", {});
        element->Activate();
        return element;
    }

    // Updates until the state changes (at most the frame limit); the number of updates.
    static int RunUntilState(UC::ElementSearchMod& element, int state, int limit = 20000)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            element.Update(kDt);
            if (element.GetState() == state)
                return frame;
        }
        return -1;
    }

    // A typewriter with the settings file's text, typing the text.
    static UC::SearchTypewriter Typewriter(const std::string& settings, const std::wstring& text)
    {
        Write("s/t.ini", settings);
        Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"temp:s/t.ini"));
        file.FirstSection();
        UC::SearchTypewriter typewriter;
        typewriter.Load(file, 0.0f);
        typewriter.SetText(text);
        return typewriter;
    }

    uint16_t width = 1024;
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    std::unique_ptr<Qorv::aResManager> resources;
    std::shared_ptr<Qorv::aFont> font;
};

class CreditsSearchWide : public CreditsSearch {
protected:
    void SetUp() override
    {
        width = 1280;
        CreditsSearch::SetUp();
    }
};

std::vector<std::vector<int>> Groups(const UC::ElementSearchMod& element)
{
    std::vector<std::vector<int>> groups;
    for (const auto& group : element.GetGroups())
        groups.push_back(*group);
    return groups;
}

} // namespace

TEST_F(CreditsSearch, WordFileLinesMakeGroupsSeparatedByEmptyLines)
{
    struct Case {
        const char* file;
        std::vector<std::wstring> titles;
        std::vector<std::vector<int>> groups;
        std::size_t words;
    };
    const Case cases[] = {
        {"t0\nw0\nw1\n\nt1\nw2\n", {L"title0", L"title1"}, {{0, 1}, {2}}, 3},
        {"\n\nt0\nw0\n\n\n\nt1\nw1\nw2\n\n", {L"title0", L"title1"}, {{0}, {1, 2}}, 3},
        {"t0\r\nw0\r\n\r\nt2\r\n\r\nt1\r\nw1\r\n", {L"title0", L"title2", L"title1"}, {{0}, {}, {1}}, 2},
    };
    for (const Case& c : cases) {
        auto element = Make(c.file);
        EXPECT_EQ(element->GetTitles(), c.titles) << c.file;
        EXPECT_EQ(Groups(*element), c.groups) << c.file;
        EXPECT_EQ(element->GetWords().size(), c.words) << c.file;
    }
    EXPECT_EQ(Make("t0\nw0\nw1\n")->GetWords(), (std::vector<std::wstring>{L"word0", L"word1"}));
}

// No word file, no group or no word: logged, and the element neither moves nor draws.
TEST_F(CreditsSearch, MaterialWithoutGroupOrWordLeavesTheElementEmpty)
{
    for (const char* words : {"", "\n\n", "t0\n\nt1\n"}) {
        log.Clear();
        auto element = Make(words);
        EXPECT_TRUE(log.HasError(L"no group or no word")) << words;
        for (int i = 0; i < 100; ++i)
            element->Update(kDt);
        element->Draw({0.0f, 0.0f});
        EXPECT_EQ(element->GetState(), UC::ElementSearchMod::Typing) << words;
        EXPECT_TRUE(element->GetList().GetItems().empty()) << words;
    }
    Write("s/nokey.ini", "[Search]\nRTextPos = 1 2\n");
    UC::ElementSearchMod element;
    element.Load(L"nokey.ini", {});
    element.Activate();
    element.Update(kDt);
    EXPECT_TRUE(element.GetTitles().empty());
}

TEST_F(CreditsSearch, SettingsTakeTheirDefaultsWhenAbsent)
{
    auto plain = Make("t0\nw0\nw1\n");
    EXPECT_EQ(plain->GetTypewriter().GetPosition(), Qorv::aVector2(500.0f, 20.0f));
    EXPECT_EQ(plain->GetSettings().resultPosition, Qorv::aVector2(500.0f, 75.0f));
    EXPECT_EQ(plain->GetList().GetRect().x, 100);
    EXPECT_EQ(plain->GetList().GetRect().height, 768);
    EXPECT_FLOAT_EQ(plain->GetSettings().resultStep, 10.0f);
    auto set = Make("t0\nw0\nw1\n", "RTextPos = 10 30\nSListRect = -5 40 0 500\nFListPos = 300 90\n"
                                    "FListInterval = 2\nFListFontSize = 1.5\n");
    EXPECT_EQ(set->GetTypewriter().GetPosition(), Qorv::aVector2(10.0f, 30.0f));
    EXPECT_EQ(set->GetList().GetRect().x, -5);
    EXPECT_EQ(set->GetList().GetRect().y, 40);
    EXPECT_EQ(set->GetSettings().resultPosition, Qorv::aVector2(300.0f, 90.0f));
    EXPECT_FLOAT_EQ(set->GetSettings().resultStep, 30.0f);
    // The settings are shared: the last loaded element's apply to every search element.
    EXPECT_EQ(plain->GetSettings().resultPosition, Qorv::aVector2(300.0f, 90.0f));
    EXPECT_FLOAT_EQ(plain->GetSettings().resultStep, 30.0f);
    // A load without the keys sets the defaults again for all.
    auto again = Make("t0\nw0\nw1\n");
    EXPECT_EQ(set->GetSettings().resultPosition, Qorv::aVector2(500.0f, 75.0f));
}

// A setting whose number is not finite takes its default, as one that is not a number does; a pair
// takes both defaults unless both numbers are read.
TEST_F(CreditsSearch, SettingsNotFiniteTakeTheirDefaults)
{
    Make("t0\nw0\nw1\n");
    const std::vector<std::wstring> baseline = log.errors;
    log.Clear();
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::string text(c.text, c.text + std::wcslen(c.text));
        SCOPED_TRACE(text);
        auto element = Make("t0\nw0\nw1\n", "RTextPos = 10 " + text + "\nFListInterval = " + text + "\n");
        EXPECT_EQ(element->GetTypewriter().GetPosition(),
                  c.number ? Qorv::aVector2(10.0f, c.value) : Qorv::aVector2(500.0f, 20.0f));
        EXPECT_FLOAT_EQ(element->GetSettings().resultStep, QorvTest::ReadOr(c, 1.0f) * 10.0f);
        EXPECT_EQ(log.errors, baseline); // the settings add no line of their own
        log.Clear();
    }
}

TEST_F(CreditsSearchWide, HeadingAndResultsMoveByTheCentringOffsetButNotTheList)
{
    auto element = Make("t0\nw0\nw1\n");
    EXPECT_EQ(element->GetTypewriter().GetPosition(), Qorv::aVector2(628.0f, 20.0f));
    EXPECT_EQ(element->GetSettings().resultPosition, Qorv::aVector2(628.0f, 75.0f));
    EXPECT_EQ(element->GetList().GetRect().x, 100);
}

// Fixed char delays: one character every second update; complete on the update after the last one,
// then the cursor blinks every four updates.
TEST_F(CreditsSearch, TypewriterShowsOneCharacterPerDelayAndBlinksWhenComplete)
{
    UC::SearchTypewriter typewriter = Typewriter("[Search]\nRCharDelay = 0.03125 0.03125\nRCursorDelay = 0.0625\n", L"abc");
    const std::vector<int> shown = {-1, 0, 0, 1, 1, 2, 2, 3, 3};
    const std::vector<bool> finished = {false, false, false, false, false, false, false, false, true};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(typewriter.Update(kDt), finished[i]) << i;
        EXPECT_EQ(typewriter.GetShown(), shown[i]) << i;
        if (i < 8) {
            EXPECT_TRUE(typewriter.IsCursorVisible()) << i;
        }
    }
    std::vector<bool> blinks;
    for (int i = 0; i < 8; ++i) {
        typewriter.Update(kDt);
        blinks.push_back(typewriter.IsCursorVisible());
    }
    EXPECT_EQ(blinks, (std::vector<bool>{true, true, false, false, false, false, true, true}));
}

TEST_F(CreditsSearch, TypewriterDrawsRandomDelaysWithinItsRange)
{
    UC::SearchTypewriter typewriter = Typewriter("[Search]\nRCharDelay = 0.5 0.1\n", L"abcdef");
    EXPECT_FLOAT_EQ(typewriter.GetCharTimer(), 0.5f);
    for (int i = 0; i < 200; ++i) {
        const int before = typewriter.GetShown();
        typewriter.Update(kDt);
        if (typewriter.GetShown() != before) {
            EXPECT_GE(typewriter.GetCharTimer(), 0.1f);
            EXPECT_LE(typewriter.GetCharTimer(), 0.5f);
        }
    }
    EXPECT_EQ(typewriter.GetShown(), 6);
}

// The last entry never moves; with three words only 0 1 2 and 1 0 2 come out.
TEST_F(CreditsSearch, ShuffleNeverMovesTheLastEntry)
{
    auto element = Make("t0\nw0\nw1\nw2\n");
    std::vector<std::vector<int>> seen;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Qorv::SRand(seed);
        element->Activate();
        const auto& order = element->GetList().GetOrder();
        if (std::find(seen.begin(), seen.end(), order) == seen.end())
            seen.push_back(order);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 1, 2}, {1, 0, 2}}));
}

// Ten words and a group of two: the group's words come, in group order, among the next nine to enter.
TEST_F(CreditsSearch, GroupWordsArePlacedEarlyInGroupOrder)
{
    auto element = Make("t0\nw0\nw1\nw2\nw3\nw4\nw5\nw6\nw7\n\nt1\nw8\nw9\n");
    for (uint32_t seed = 1; seed < 30; ++seed) {
        Qorv::SRand(seed);
        element->Activate();
        UC::SearchWordList list = element->GetList();
        list.StartGroup(element->GetGroups()[1].get());
        const auto& order = list.GetOrder();
        const auto first = std::find(order.begin(), order.end(), 8) - order.begin();
        const auto second = std::find(order.begin(), order.end(), 9) - order.begin();
        EXPECT_LT(first, second) << seed;
        EXPECT_LT(second, 9) << seed;
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << seed;
    }
}

// Defaults and a 768-pixel column: a word enters at 768, the next one a step (10 px) lower once it has
// risen a step, and words leave once a line height above 0.
TEST_F(CreditsSearch, ColumnWordsEnterAtTheBottomOneStepApartAndLeaveAboveTheTop)
{
    auto element = Make("t0\nw0\nw1\nw2\nw3\n");
    const auto& items = element->GetList().GetItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items.front().y, 768.0f);
    UC::SearchWordList list = element->GetList();
    float lowest = 1.0e9f;
    for (int i = 0; i < 200; ++i) {
        list.Update(kDt);
        for (auto it = list.GetItems().begin(); std::next(it) != list.GetItems().end(); ++it)
            EXPECT_NEAR(std::next(it)->y - it->y, 10.0f, 1e-3f);
        lowest = std::min(lowest, list.GetItems().front().y);
    }
    EXPECT_GT(lowest, -10.0f);
    EXPECT_LE(lowest, -10.0f + 1200.0f * kDt);
}

// Flights start at 1000 * sin(430/400 * pi/2) ~ 993 px/s over 400 px, the hold starts on the update after
// the last landing, lasts per word within its bounds, and the cycle wraps to the first group.
TEST_F(CreditsSearch, FoundWordsFlyToTheirLinesThenTheResultIsHeldAndTheNextGroupTyped)
{
    auto element = Make("t0\nw0\nw1\nw2\n\nt1\nw3\n\nt2\n\nt3\nw4\nw5\nw6\nw7\nw8\nw9\nw10\nw11\n");
    ASSERT_GT(RunUntilState(*element, UC::ElementSearchMod::Searching), 0);
    while (element->GetFlyingWords().empty())
        element->Update(kDt);
    const UC::SearchFlyingWord& first = element->GetFlyingWords().front();
    EXPECT_NEAR(first.position.x, 100.0f + kDt * 993.1f, 0.05f);
    EXPECT_FLOAT_EQ(first.distance, 400.0f);
    EXPECT_FLOAT_EQ(first.target.y, 75.0f);

    struct Step {
        int group;
        float hold;
    };
    const Step steps[] = {{0, 2.0f}, {1, 2.0f}, {2, 2.0f}, {3, 4.0f}, {0, 2.0f}};
    for (const Step& step : steps) {
        ASSERT_EQ(element->GetGroupIndex(), step.group);
        int frames = 0;
        bool landedBefore = false;
        while (element->GetState() != UC::ElementSearchMod::Holding && frames++ < 20000) {
            const auto& flying = element->GetFlyingWords();
            landedBefore = !flying.empty() &&
                           std::all_of(flying.begin(), flying.end(),
                                       [](const UC::SearchFlyingWord& w) { return w.position.x == w.target.x; });
            element->Update(kDt);
        }
        ASSERT_EQ(element->GetState(), UC::ElementSearchMod::Holding) << step.group;
        EXPECT_FLOAT_EQ(element->GetHoldTimer(), step.hold) << step.group;
        EXPECT_EQ(element->GetFlyingWords().size(), element->GetGroups()[step.group]->size());
        if (!element->GetFlyingWords().empty()) {
            EXPECT_TRUE(landedBefore) << "the hold starts the update after the last landing";
        }
        for (const UC::SearchFlyingWord& word : element->GetFlyingWords())
            EXPECT_EQ(word.position, word.target);
        const int holdFrames = RunUntilState(*element, UC::ElementSearchMod::Typing);
        EXPECT_NEAR(holdFrames * kDt, step.hold, kDt) << step.group;
        EXPECT_TRUE(element->GetFlyingWords().empty());
        element->Draw({0.0f, 0.0f});
    }
}

// A flight longer than 30 pixels moves by sin((left + 30) / distance * pi/2) of the fly speed from its
// first step; a shorter one, whose sine starts at 0 or below (it would drift away and never land), takes
// its steps at the full fly speed. Every one lands and the result is held.
TEST_F(CreditsSearch, ShortAndLongFlightsLand)
{
    constexpr float kHalfPi = 1.5707964f;
    struct Case {
        float distance; // from the column at x 100 to the result line, signed
        float firstSpeed;
    };
    const Case cases[] = {
        {400.0f, 1000.0f * std::sin(430.0f / 400.0f * kHalfPi)},
        {31.0f, 1000.0f * std::sin(61.0f / 31.0f * kHalfPi)},
        {30.0f, 1000.0f},
        {20.0f, 1000.0f},
        {-25.0f, 1000.0f},
        {3.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto element = Make("t0\nw0\nw1\nw2\n", "FListPos = " + std::to_string(100.0f + c.distance) + " 75\n");
        ASSERT_GT(RunUntilState(*element, UC::ElementSearchMod::Searching), 0);
        while (element->GetFlyingWords().empty())
            element->Update(kDt);
        const UC::SearchFlyingWord& first = element->GetFlyingWords().front();
        const float step = std::min(kDt * c.firstSpeed, std::fabs(c.distance));
        EXPECT_NEAR(first.position.x, 100.0f + (c.distance > 0.0f ? step : -step), 1e-3f);
        EXPECT_GT(RunUntilState(*element, UC::ElementSearchMod::Holding), 0);
        for (const UC::SearchFlyingWord& word : element->GetFlyingWords())
            EXPECT_EQ(word.position, word.target);
    }
}

TEST_F(CreditsSearch, HoldIsClampedBetweenItsBounds)
{
    const auto hold = [&](const std::string& settings) {
        auto element = Make("t0\nw0\nw1\nw2\n", settings);
        RunUntilState(*element, UC::ElementSearchMod::Holding);
        return element->GetHoldTimer();
    };
    EXPECT_FLOAT_EQ(hold(""), 2.0f);
    EXPECT_FLOAT_EQ(hold("ShowDelayLine = 1\n"), 3.0f);
    EXPECT_FLOAT_EQ(hold("ShowDelayLine = 4\n"), 5.0f);
    EXPECT_FLOAT_EQ(hold("ShowDelayLine = 4\nShowDelayMax = 7\n"), 7.0f);
}

// Without a font the column has no step: one word enters per update and the cycle still runs.
TEST_F(CreditsSearch, ColumnWithoutAFontStillRuns)
{
    UC::FontTable().clear();
    auto element = Make("t0\nw0\nw1\n");
    for (int i = 0; i < 200; ++i)
        element->Update(kDt);
    EXPECT_LE(element->GetList().GetItems().size(), 201u);
}

// A step under a pixel lets as many words enter in an update as fit below the bottom line; a step of 0 lets
// one enter per update, said once in the log with the file and the key; a tiny one is cut at the most
// words an update takes.
TEST_F(CreditsSearch, AStepUnderAPixelLetsWordsEnterAtThatStepAndAStepOf0OnePerUpdate)
{
    struct Case {
        const char* interval;
        std::size_t lowest, highest;
        std::size_t logged;
    };
    // 20 updates of 18.75 pixels each; a step of 0.5 pixels (interval 0.05 of a 10-pixel line) lets about
    // 37 words enter per update.
    const Case cases[] = {{"0.05", 20u * 30u, 20u * 40u + 50u, 0u},
                          {"0.00000001", 20u, 20u * UC::SearchWordList::kMaxEntries + 1u, 0u},
                          {"0", 1u, 21u, 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        QorvTest::CaptureLog log;
        auto element = Make("t0\nw0\nw1\n", std::string("SListInterval = ") + c.interval + "\n");
        const std::size_t before = element->GetList().GetItems().size();
        for (int i = 0; i < 20; ++i)
            element->Update(kDt);
        const std::size_t entered = element->GetList().GetItems().size() - before;
        EXPECT_GE(entered, c.lowest);
        EXPECT_LE(entered, c.highest);
        EXPECT_EQ(log.CountErrors(L"search.ini SListInterval"), c.logged);
    }
}
