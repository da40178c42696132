// The conversation window on a layout of its widgets: a room script's lines stepped one by one and
// waiting for the player, questions offered one a frame and chosen by a real click, skip, close and wheel.
#include "dialogs_fixture.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gui/a_guislider.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The log shows 40 pixels; a one-line row of the mono font is 10 + 5 high.
const char* const kLayout = R"(fontlist
{
  Mono mono
}
window PersDialogWindow
{
  AreaRect 100 400 800 300
  staticimage persImage
  {
    AreaRect 10 0 0 0
  }
  staticimage dialogImage
  {
    AreaRect 0 0 0 0
  }
  widget messages_list
  {
    AreaRect 20 20 600 40
    widget dialog_back
    {
      AreaRect 0 0 560 40
      statictext msgName
      {
        AreaRect 0 0 100 10
        Font Mono
      }
      statictext msgText
      {
        AreaRect 100 0 460 10
        Font Mono
        WordWrap 1
      }
    }
    slider messages_slider
    {
      AreaRect 580 0 20 40
      Vertical 1
      widget messages_slider_auto_thumb
      {
        AreaRect 0 0 20 10
      }
    }
  }
  imagebutton BtnNext
  {
    AreaRect 650 20 100 30
  }
  imagebutton BtnSkip
  {
    AreaRect 650 60 100 30
  }
  imagebutton BtnClose
  {
    AreaRect 650 100 100 30
  }
  imagebutton NextExt
  {
    AreaRect 650 200 100 30
  }
}
)";

class Conversation : public QorvTest::DialogsEngine {
protected:
    void SetUp() override
    {
        DialogsEngine::SetUp();
        QorvTest::AddMonoFont(*files, false);
        for (const auto& [key, text] : std::vector<std::pair<std::wstring, std::wstring>>{
                 {L"npc.Holmes", L"Holmes"}, {L"npc.Watson", L"Watson"}, {L"npc.Def_Question", L"You"}})
            files->resources.AddResource(key, L"", std::make_shared<Qorv::aStringResource>(text));
        files->resources.AddResource(L"hi_Holmes", L"Hall", std::make_shared<Qorv::aStringResource>(L"Good evening."));
        files->resources.AddResource(L"yes_Watson", L"Case", std::make_shared<Qorv::aStringResource>(L"Indeed."));
        for (const wchar_t* subject : {L"ask_Watson", L"ask_lamp", L"leave", L"a", L"b", L"c", L"d"})
            files->resources.AddResource(subject, L"Case", std::make_shared<Qorv::aStringResource>(L"A question?"));
        Use(kLayout);
        const std::string colours = "[ColorsMap]\nQuestion_def=ff000001\nQuestion_grayed=ff000002\n"
                                    "Question_sel=ff000003\nQuestion_graysel=ff000004\n";
        QE_Settings::GetIni().LoadFromBytes(reinterpret_cast<const std::uint8_t*>(colours.data()), colours.size());
        window = std::make_unique<CDialogEventsAndSpeakPers>();
        window->Init(nullptr);
    }
    void TearDown() override
    {
        window.reset();
        QE_Settings::GetIni().Clear();
        DialogsEngine::TearDown();
    }
    // One frame as the dialog set runs it: input, the GUI, then the window.
    void Step()
    {
        Frame();
        window->Update(0.02f);
    }
    // Presses the left button over (x, y) in one frame and releases it in the next.
    void PressAt(int x, int y)
    {
        Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{x, y});
        Step();
        Qorv::Platform::Test::InjectButton(0, true);
        Step();
        Qorv::Platform::Test::InjectButton(0, false);
        Step();
    }
    // The screen y of the middle of a row of the log (the row template starts at 420).
    int RowMiddle(std::size_t row) const { return 420 + window->GetMessages()[row].y + 7; }
    std::vector<int> QuestionIndices() const
    {
        std::vector<int> indices;
        for (const DialogMessage& row : window->GetMessages())
            indices.push_back(row.questionIndex);
        return indices;
    }
    bool Shown(const wchar_t* name) const { return files->Find(name)->IsVisible(false); }

    std::unique_ptr<CDialogEventsAndSpeakPers> window;
};

TEST_F(Conversation, QuestionsAppearOneAFrameAndAClickAfterTheDelayChoosesOne)
{
    window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
    window->Start({{L"ask_Watson", false}, {L"ask_lamp", true}, {L"leave", false}}, L"Keeper", L"Hall");
    for (const std::vector<int>& expected : {std::vector<int>{-1, 0}, {-1, 0, 1}, {-1, 0, 1, 2}, {-1, 0, 1, 2}}) {
        Step();
        EXPECT_EQ(QuestionIndices(), expected);
    }
    const std::vector<DialogMessage>& rows = window->GetMessages();
    EXPECT_EQ(rows[1].name, L"Watson");
    EXPECT_EQ(rows[2].name, L""); // "lamp" has no "npc." name
    EXPECT_EQ(rows[3].name, L"You"); // no "_": the default speaker
    EXPECT_EQ(rows[0].text, L"Good evening.");
    EXPECT_TRUE(Shown(L"messages_slider")); // 4 rows of 15 are taller than 40
    EXPECT_FLOAT_EQ(dynamic_cast<Qorv::GUI::Slider*>(files->Find(L"messages_slider"))->GetPosition(), 1.0f);

    PressAt(300, RowMiddle(2)); // 0.1 s after Start: too soon
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->GetCurrentQuestion(), L"");
    for (int frame = 0; frame < 10; ++frame)
        Step();
    PressAt(300, RowMiddle(2));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_EQ(window->GetCurrentQuestion(), L"ask_lamp");
    EXPECT_EQ(window->GetQuestionContext(), L"Keeper");
    EXPECT_EQ(QuestionIndices(), (std::vector<int>{-1, 1}));
}

TEST_F(Conversation, HoverColoursTheQuestionUnderThePointerAndAnAskedOneGreyed)
{
    window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
    window->Start({{L"ask_Watson", false}, {L"ask_lamp", true}}, L"Keeper", L"Hall");
    Step();
    Step();
    Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{300, RowMiddle(1)});
    Step();
    EXPECT_EQ(window->GetMessages()[1].colour, 0xff000003u);
    EXPECT_EQ(window->GetMessages()[2].colour, 0xff000002u);
    Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{300, RowMiddle(2)});
    Step();
    EXPECT_EQ(window->GetMessages()[1].colour, 0xff000001u);
    EXPECT_EQ(window->GetMessages()[2].colour, 0xff000004u);
}

// Rows that fit without the slider are stacked from the last row, a question row too: its top at the
// area's top, the spoken line above it.
// Whatever the text's font size, a row's height stays a 16-bit pixel count and the log still scrolls.
TEST_F(Conversation, AnyFontSizeGivesARowWithinSixteenBits)
{
    const float sizes[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e10f,
                           -1e10f, 1e-39f, 3.0f};
    for (float size : sizes) {
        SCOPED_TRACE(size);
        files->Find(L"msgText")->SetFontSize(size);
        window->ClearMessages();
        window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
        window->AddMessage(L"Case", L"Hall", L"Watson", L"yes_Watson", -1);
        Step();
        for (const DialogMessage& row : window->GetMessages()) {
            EXPECT_GE(row.height, 0);
            EXPECT_LE(row.height, 32767 + 5);
        }
        auto* slider = dynamic_cast<Qorv::GUI::Slider*>(files->Find(L"messages_slider"));
        ASSERT_NE(slider, nullptr);
        slider->SetPosition(0.5f);
        Step();
    }
}

TEST_F(Conversation, WithoutTheSliderTheLastRowSitsAtTheTop)
{
    window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
    window->Start({{L"ask_Watson", false}}, L"Keeper", L"Hall");
    Step();
    ASSERT_EQ(QuestionIndices(), (std::vector<int>{-1, 0}));
    EXPECT_FALSE(Shown(L"messages_slider")); // 2 rows of 15 fit in 40
    EXPECT_EQ(window->GetMessages()[1].y, 0);
    EXPECT_EQ(window->GetMessages()[0].y, -15);
}

// A room script's lines wait in the window until "next"; the script ends when its last line is closed.
TEST_F(Conversation, TheScriptsLinesWaitForThePlayerOneByOne)
{
    files->temp.Write("events.ini", "Room Entry\n{\n\thi_Holmes\n\tyes_Watson\n\tLog(done)\n}\n");
    cDialogEvents script;
    script.Init(nullptr, nullptr, L"Hall", Qorv::aFileSystem::aPath(L"gui:events.ini"), nullptr);
    script.Load(nullptr, L"Case", nullptr);
    script.Reload();
    ASSERT_TRUE(script.RunFunction(script.FindStandardFunction(L"Entry")));
    window->AttachScript(&script, L"", L"Hall", L"Case");

    EXPECT_TRUE(window->UpdateConversation(0.02f, false));
    ASSERT_EQ(window->GetMessages().size(), 1u);
    EXPECT_EQ(window->GetMessages()[0].text, L"Good evening.");
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(Shown(L"BtnSkip")); // a further line follows
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_TRUE(window->UpdateConversation(0.02f, false));
    EXPECT_EQ(window->GetMessages().size(), 1u); // waiting

    ClickOn(L"BtnNext");
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(window->UpdateConversation(0.02f, false));
    ASSERT_EQ(window->GetMessages().size(), 2u);
    EXPECT_EQ(window->GetMessages()[1].text, L"Indeed."); // from the text group: the room has none
    EXPECT_EQ(window->GetMessages()[1].y, 0);             // the newest line at the top
    EXPECT_EQ(window->GetMessages()[0].y, -15);
    ClickOn(L"BtnNext");
    int frames = 0;
    while (window->UpdateConversation(0.02f, false) && frames < 10)
        ++frames;
    EXPECT_LT(frames, 10);
    EXPECT_TRUE(files->log.HasError(L"done")); // the script ran on to its end
}

TEST_F(Conversation, SkipMarksPendingCloseEmptiesTheLogAndTheWheelMovesTheSlider)
{
    window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
    window->SetButtons(true, false);
    ClickOn(L"BtnSkip");
    EXPECT_TRUE(window->IsPending());
    EXPECT_FALSE(window->IsOpen());

    window->SetPending(false);
    window->Start({{L"a", false}, {L"b", false}, {L"c", false}, {L"d", false}}, L"Keeper", L"Hall");
    for (int frame = 0; frame < 5; ++frame)
        Step();
    ASSERT_EQ(window->GetMessages().size(), 5u);
    auto* slider = dynamic_cast<Qorv::GUI::Slider*>(files->Find(L"messages_slider"));
    ASSERT_FLOAT_EQ(slider->GetPosition(), 1.0f);
    Qorv::Platform::Test::InjectWheel(1);
    Step();
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.75f);
    // Five rows of 15 in 40: the range is 35, so at 0.75 the first row sits at the integer part of
    // 0.5 - 26.25.
    EXPECT_EQ(window->GetMessages()[0].y, -25);

    ClickOn(L"BtnClose");
    EXPECT_TRUE(window->GetMessages().empty());
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->GetCurrentQuestion(), L"");
    EXPECT_EQ(window->GetQuestionContext(), L"");
}

// A colour name the map lacks gives its rows colour 0, without a line in the log: a speaker's lines, and a
// question state ("Question_sel" here).
TEST_F(Conversation, AColourNameTheMapLacksGivesColourZero)
{
    const std::string colours =
        "[ColorsMap]\nWatson=ff00ff00\nDef_Question=ff0000ff\nQuestion_def=ff000001\nQuestion_grayed=ff000002\n";
    QE_Settings::GetIni().LoadFromBytes(reinterpret_cast<const std::uint8_t*>(colours.data()), colours.size());
    window = std::make_unique<CDialogEventsAndSpeakPers>();
    window->Init(nullptr);
    window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
    window->AddMessage(L"Case", L"Hall", L"Watson", L"yes_Watson", -1);
    window->AddMessage(L"Case", L"Hall", L"Holmes", L"hi_Holmes", -1);
    EXPECT_EQ(window->GetMessages()[0].colour, 0u);
    EXPECT_EQ(window->GetMessages()[1].colour, 0xff00ff00u);

    window->Start({{L"ask_Watson", false}, {L"leave", false}}, L"Keeper", L"Hall");
    for (int frame = 0; frame < 3; ++frame)
        Step();
    Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{300, RowMiddle(3)});
    for (int frame = 0; frame < 3; ++frame)
        Step();
    EXPECT_EQ(window->GetMessages()[3].colour, 0u);
    EXPECT_EQ(window->GetMessages()[4].colour, 0xff000001u);
    EXPECT_TRUE(files->log.errors.empty());
}

TEST(ConversationSpeaker, TheSpeakerOfASubjectFollowsItsLastUnderscore)
{
    EXPECT_EQ(CDialogEventsAndSpeakPers::SpeakerOfSubject(L"ask_Watson"), L"Watson");
    EXPECT_EQ(CDialogEventsAndSpeakPers::SpeakerOfSubject(L"a_b_Guard"), L"Guard");
    EXPECT_EQ(CDialogEventsAndSpeakPers::SpeakerOfSubject(L"leave"), L"Def_Question");
    EXPECT_EQ(CDialogEventsAndSpeakPers::SpeakerOfSubject(L"ask_"), L"");
}

} // namespace
