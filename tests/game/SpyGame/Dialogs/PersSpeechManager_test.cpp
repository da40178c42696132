// The speech panels on the demo data: the queue by conversation, the fades and the click, the strips of
// a long text, the heights, the refusals, and what a panel draws over the game panel.
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game_panel_env.h"

#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

namespace {

using Qorv::aFileSystem::aPath;

const char* const kSpeechStrings =
    "quay1_Detective = \"The door is locked.\"\n"
    "quay2_Detective = \"I need a key.\"\n"
    "boat1_Detective = \"A boat with no oars.\"\n"
    "long1_Detective = \"The keeper kept his logbook in the chest, and the chest key on a nail "
    "by the door; neither is there now, and the lamp is cold.\"\n"
    "nospeaker = \"Nobody says this.\"\n"
    "quay1_Stranger = \"Who are you?\"\n";

class Speech : public GamePanelTest::Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        temp.Write("home/speech.strings", kSpeechStrings);
        resources->AddOneFileToTask(aPath(L"home:speech.strings"), Qorv::ResKind::String, L"Quay");
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
    }
    CPersSpeechManager& speech() { return dialogs->GetSpeechManager(); }
    void Step(float dt)
    {
        input->Update();
        speech().Update(dt);
    }
    void Click()
    {
        Qorv::Platform::Test::InjectButton(0, true);
        Step(0.02f);
        Qorv::Platform::Test::InjectButton(0, false);
        Step(0.02f);
    }
};

} // namespace

TEST_F(Speech, OneConversationQueuesEachLineOnceAndBadSpeechesAreRefused)
{
    speech().AddSpeech(L"quay1_Detective", L"Quay", CPersSpeechManager::kDefaultY);
    speech().AddSpeech(L"quay2_Detective", L"Quay", CPersSpeechManager::kDefaultY);
    speech().AddSpeech(L"quay2_Detective", L"Quay", CPersSpeechManager::kDefaultY); // queued once
    EXPECT_EQ(speech().GetQueue().size(), 2u);
    EXPECT_EQ(speech().GetSpeechGroup(), L"quayQuay");

    // Refused: no "_", no icon for the speaker, no string.
    for (const wchar_t* key : {L"nospeaker", L"quay1_Stranger", L"boat9_Detective"}) {
        speech().AddSpeech(key, L"Quay", CPersSpeechManager::kDefaultY);
        EXPECT_TRUE(log.HasError(L"CPersSpeechManager::AddSpeech(). Bad speech \"" + std::wstring(key) + L"\"."))
            << Qorv::Platform::ToUtf8(key);
    }
}

// Lines of two conversations said while lines wait (keys of another prefix, or another string group) queue in
// the order said, a line already queued once; each shows in turn, with its own text, until a click.
TEST_F(Speech, AnotherConversationsLineWaitsItsTurn)
{
    resources->AddResource(L"quay1_Detective", L"Boat", std::make_shared<Qorv::aStringResource>(L"Wet planks."));
    struct Line {
        const wchar_t* key;
        const wchar_t* group;
        const wchar_t* text; // empty: said again while queued
    };
    const Line said[] = {
        {L"quay1_Detective", L"Quay", L"The door is locked."}, {L"boat1_Detective", L"Quay", L"A boat with no oars."},
        {L"quay2_Detective", L"Quay", L"I need a key."},       {L"boat1_Detective", L"Quay", L""},
        {L"quay1_Detective", L"Boat", L"Wet planks."},
    };
    for (const Line& line : said)
        speech().AddSpeech(line.key, line.group, CPersSpeechManager::kDefaultY);
    EXPECT_EQ(speech().GetSpeechGroup(), L"quayBoat");

    const auto showing = [this]() -> const CPersSpeechManager::SpeechPanel* {
        for (const CPersSpeechManager::SpeechPanel& panel : speech().GetQueue())
            if (panel.state != CPersSpeechManager::PANEL_DONE)
                return &panel;
        return nullptr;
    };
    for (const Line& line : said) {
        if (!*line.text)
            continue;
        SCOPED_TRACE(Qorv::Platform::ToUtf8(std::wstring(line.key) + L" / " + line.group));
        EXPECT_EQ(speech().GetQueue().size(), std::size(said) - 1);
        for (int i = 0; i < 20; ++i)
            Step(0.02f);
        const CPersSpeechManager::SpeechPanel* shown = showing();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->state, CPersSpeechManager::PANEL_SHOWN);
        EXPECT_EQ(shown->key, line.key);
        EXPECT_EQ(shown->group, line.group);
        EXPECT_EQ(shown->text.GetText(), line.text);
        for (int i = 0; i < 20; ++i)
            Step(0.02f);
        EXPECT_EQ(showing(), shown); // waits for its click
        Click();
        for (int i = 0; i < 17; ++i)
            Step(0.02f);
        EXPECT_NE(showing(), shown); // faded out (the last one empties the queue)
    }
    EXPECT_TRUE(speech().IsIdle());
    EXPECT_EQ(speech().GetSpeechGroup(), L"");
}

TEST_F(Speech, FadesInWaitsForAClickAndFadesOut)
{
    speech().AddSpeech(L"quay1_Detective", L"Quay", CPersSpeechManager::kDefaultY);
    speech().AddSpeech(L"quay2_Detective", L"Quay", CPersSpeechManager::kDefaultY);
    const CPersSpeechManager::SpeechPanel& first = speech().GetQueue().front();
    EXPECT_EQ(first.state, CPersSpeechManager::PANEL_FADING_IN);
    for (int i = 0; i < 17; ++i) // a third of a second
        Step(0.02f);
    EXPECT_EQ(first.state, CPersSpeechManager::PANEL_SHOWN);
    for (int i = 0; i < 50; ++i)
        Step(0.02f);
    EXPECT_EQ(first.state, CPersSpeechManager::PANEL_SHOWN); // waits for the click
    Click();
    EXPECT_EQ(first.state, CPersSpeechManager::PANEL_FADING_OUT);
    EXPECT_TRUE(speech().IsBusy()); // the second still waits
    for (int i = 0; i < 17; ++i)
        Step(0.02f);
    EXPECT_EQ(first.state, CPersSpeechManager::PANEL_DONE);
    EXPECT_EQ(speech().GetQueue().back().state, CPersSpeechManager::PANEL_FADING_IN);

    // A single panel that fades out is neither busy nor idle.
    speech().Clear();
    speech().AddSpeech(L"boat1_Detective", L"Quay", CPersSpeechManager::kDefaultY);
    ASSERT_EQ(speech().GetQueue().size(), 1u);
    for (int i = 0; i < 17; ++i)
        Step(0.02f);
    Click();
    EXPECT_EQ(speech().GetQueue().front().state, CPersSpeechManager::PANEL_FADING_OUT);
    EXPECT_FALSE(speech().IsBusy());
    EXPECT_FALSE(speech().IsIdle());
    for (int i = 0; i < 18; ++i)
        Step(0.02f);
    EXPECT_TRUE(speech().IsIdle());
}

TEST_F(Speech, LongTextGetsOneStripPerLineAndTheHeightModes)
{
    speech().AddSpeech(L"long1_Detective", L"Quay", 300);
    ASSERT_EQ(speech().GetQueue().size(), 1u);
    const CPersSpeechManager::SpeechPanel& panel = speech().GetQueue().front();
    EXPECT_GE(panel.strips.size(), 3u);
    EXPECT_EQ(panel.strips.size(), panel.text.GetLines().size());
    for (const Qorv::aShortRect& strip : panel.strips) {
        EXPECT_LE(strip.width, 420); // never wider than the panel picture
        EXPECT_EQ(strip.x + strip.width, 420); // the right-hand part of the picture
    }
    EXPECT_EQ(panel.y, 300.0f);

    struct Case {
        int yMode;
        float y;
    };
    const Case cases[] = {{CPersSpeechManager::kDefaultY, 40.0f}, {CPersSpeechManager::kCloseUpY, 20.0f}, {-7, 0.0f}};
    for (const Case& c : cases) {
        speech().Clear();
        speech().AddSpeech(L"quay1_Detective", L"Quay", c.yMode);
        ASSERT_EQ(speech().GetQueue().size(), 1u);
        EXPECT_EQ(speech().GetQueue().front().y, c.y) << c.yMode;
    }
}

// Whatever numbers "Speech" gives for the line height and the margins, the panel's strips and box stay
// within the panel picture and 16-bit pixels: a non-finite one reads as a word that is not a number does (the
// line height 0, a margin its default 0), a finite extreme bounds.
TEST_F(Speech, AnyLineHeightAndMarginsGiveAPanelWithinItsPicture)
{
    struct Case {
        const wchar_t* lineHeight;
        const wchar_t* margins;
    };
    const Case cases[] = {
        {L"nan", L"nan 0"},   {L"inf", L"-inf inf"}, {L"1e10", L"1e10 1e10"}, {L"-1e10", L"-1e10 0"},
        {L"1e-39", L"1e-39 -1e-39"}, {L"-25", L"-3e38 -3e38"}, {L"3e38", L"3e38 3e38"}, {L"12.7", L"7.9 -0.5"},
    };
    Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
    for (const Case& c : cases) {
        SCOPED_TRACE(Qorv::Platform::ToUtf8(std::wstring(c.lineHeight) + L" / " + c.margins));
        ASSERT_TRUE(ini.SetSectionValue(L"Speech", L"LineHeight", c.lineHeight));
        ASSERT_TRUE(ini.SetSectionValue(L"Speech", L"PanelTextOffsetLR", c.margins));
        speech().Init();
        speech().Clear();
        speech().AddSpeech(L"long1_Detective", L"Quay", CPersSpeechManager::kDefaultY);
        ASSERT_EQ(speech().GetQueue().size(), 1u);
        const CPersSpeechManager::SpeechPanel& panel = speech().GetQueue().front();
        EXPECT_FALSE(panel.strips.empty());
        for (const Qorv::aShortRect& strip : panel.strips) {
            EXPECT_LE(strip.width, 420);
            EXPECT_EQ(strip.x + strip.width, 420);
        }
        EXPECT_TRUE(std::isfinite(panel.x) && std::isfinite(panel.y) && std::isfinite(panel.textTop));
        EXPECT_GE(panel.y, 0.0f);
    }
}

TEST_F(Speech, TheGamePanelDrawsTheSpeechOverItself)
{
    panel().Reset(false);
    panel().Show();
    speech().AddSpeech(L"long1_Detective", L"Quay", 300);
    for (int i = 0; i < 20; ++i)
        Step(0.02f);
    const CPersSpeechManager::SpeechPanel& shown = speech().GetQueue().front();
    ASSERT_EQ(shown.state, CPersSpeechManager::PANEL_SHOWN);
    Render();
    // The icon's gold ring at its left edge, and the strips' gold top rows 25 px apart.
    const int x = static_cast<int>(shown.x);
    const int y = static_cast<int>(shown.y);
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(x + 3, y + 32), 0xFFD8B25Au)) << std::hex << PixelAt(x + 3, y + 32);
    const int stripY = static_cast<int>(shown.y + shown.textTop);
    for (int i = 0; i < 3; ++i) {
        // At each strip's right end, where the right margin keeps the text off.
        const int stripX = static_cast<int>(shown.x + shown.iconHalfWidth) + shown.strips[i].width - 3;
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(stripX, stripY + 25 * i), 0xFFD8B25Au))
            << i << std::hex << " " << PixelAt(stripX, stripY + 25 * i);
    }
}
