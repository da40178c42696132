// The tips: "tips.ini" read into records, the balloon's fades and close rules driven by real clicks, the
// counters, and their saved form.
#include "dialogs_fixture.h"

#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const char* const kTipLayout = R"(window ToolTip
{
  AreaRect 100 100 400 200
  Visible 0
  staticimage balloon
  {
    AreaRect 0 0 400 200
  }
  imagebutton close
  {
    AreaRect 300 150 80 40
  }
  checkbox dont_show
  {
    AreaRect 10 150 30 30
    widget dont_show_auto_check
    {
      AreaRect 0 0 10 10
    }
  }
}
)";

class Tips : public QorvTest::DialogsEngine {
protected:
    void SetUp() override
    {
        DialogsEngine::SetUp();
        Use(kTipLayout);
    }
    void TearDown() override
    {
        tips.reset();
        DialogsEngine::TearDown();
    }
    void Load(const std::string& ini)
    {
        files->temp.Write("tips.ini", ini);
        tips = std::make_unique<CTipManager>();
        tips->Load(L"gui:tips.ini");
    }
    void Run(float seconds)
    {
        for (int frames = static_cast<int>(seconds / 0.02f + 0.5f); frames > 0; --frames)
            tips->Update(0.02f);
    }
    bool BalloonShown() const { return files->Find(L"ToolTip")->IsVisible(true); }

    std::unique_ptr<CTipManager> tips;
};

// Loading hides nothing: the balloon is as the layout (or anything before) left it.
TEST_F(Tips, LoadLeavesTheBalloonAsItIs)
{
    files->Find(L"ToolTip")->SetVisible(true);
    Load("[General]\nFadeTime=1\n");
    EXPECT_TRUE(BalloonShown());
}

TEST_F(Tips, TheFileGivesTheRecordsAndMissingTimesTakeTheirDefaults)
{
    Load("[Map]\nX=10\nY=20\nTimesPerLevel=2\nLevelsCount=3\n[general]\nFadeTime=9\n[Zoom]\nWidth=150\n");
    EXPECT_FLOAT_EQ(tips->GetFadeTime(), CTipManager::kDefaultFadeTime);
    EXPECT_FLOAT_EQ(tips->GetCloseAnywhereTime(), CTipManager::kDefaultCloseAnywhereTime);
    ASSERT_NE(tips->FindTip(L"general"), nullptr); // "General" only with that exact case
    const CTipManager::TipRecord* map = tips->FindTip(L"Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->x, 10);
    EXPECT_EQ(map->timesPerLevel, 2u);
    EXPECT_EQ(map->levelsCount, 3u);
    EXPECT_EQ(map->width, 400); // the balloon's width
    EXPECT_EQ(tips->FindTip(L"Zoom")->width, 150);
    EXPECT_EQ(tips->FindTip(L"Zoom")->timesPerLevel, 0xFFFFFFFFu);
    EXPECT_FALSE(BalloonShown());
    EXPECT_ANY_THROW(CTipManager second);
}

// Fade 0.5 s, close anywhere after 2 s more: a click on the balloon counts only from 2.5 s, the close
// button from the start; either fades out from the alpha the balloon has.
TEST_F(Tips, TheBalloonClosesByItsButtonAtOnceAndAnywhereOnlyAfterItsTime)
{
    Load("[General]\nFadeTime=0.5\nCloseAnywhereTime=2\n[Map]\n");
    ASSERT_TRUE(tips->SetCurrentTip(L"Map"));
    Qorv::GUI::Widget* balloon = files->Find(L"balloon");
    Run(0.24f);
    EXPECT_NEAR(balloon->GetAlpha(true), 0.44f, 0.05f);
    Run(0.76f); // 1 s
    ClickAt(120, 120);
    EXPECT_GE(tips->GetTimer(), 0.0f);
    Run(1.52f); // the timer stops once past 2.5 s
    ClickAt(120, 120);
    EXPECT_NEAR(tips->GetTimer(), -0.5f, 0.03f);
    Run(0.46f);
    EXPECT_TRUE(tips->IsTipShown());
    EXPECT_NEAR(balloon->GetAlpha(true), 0.08f, 0.03f); // 0.04 s of 0.5 left
    Run(0.06f);
    EXPECT_FALSE(tips->IsTipShown());
    EXPECT_FALSE(BalloonShown());

    ASSERT_TRUE(tips->SetCurrentTip(L"Map"));
    Run(0.2f);
    ClickOn(L"close");
    EXPECT_NEAR(tips->GetTimer(), -0.2f, 0.03f);
    Run(0.22f);
    EXPECT_FALSE(tips->IsTipShown());
}

// A tip whose balloon the layouts lack, or another screen hid, cannot be closed: the next update puts it
// away, with one line naming the window.
TEST_F(Tips, ATipThatCannotBeClosedEndsAtTheNextUpdate)
{
    const std::wstring line = L"Window \"ToolTip\" is missing, hidden or without its answer button";
    Load("[Map]\n");
    ASSERT_TRUE(tips->SetCurrentTip(L"Map"));
    EXPECT_TRUE(tips->CanTipBeClosed());
    Run(0.1f);
    EXPECT_TRUE(tips->IsTipShown());
    files->Find(L"ToolTip")->SetVisible(false); // another screen hid it
    EXPECT_FALSE(tips->CanTipBeClosed());
    Run(0.02f);
    EXPECT_FALSE(tips->IsTipShown());
    Run(0.1f);
    EXPECT_EQ(files->log.CountErrors(line), 1u);

    tips.reset();
    files->server->GetRoot()->DestroyChildren();
    files->log.Clear();
    Load("[Map]\n");
    ASSERT_TRUE(tips->SetCurrentTip(L"Map"));
    EXPECT_TRUE(tips->IsTipShown());
    EXPECT_FALSE(tips->CanTipBeClosed());
    EXPECT_TRUE(tips->EndUnclosableTip());
    EXPECT_FALSE(tips->IsTipShown());
    EXPECT_FALSE(tips->EndUnclosableTip());
    Run(0.1f);
    EXPECT_EQ(files->log.CountErrors(line), 1u);
}

TEST_F(Tips, DontShowTogglesTheProfilesTipsAndItsTick)
{
    Load("[Map]\n");
    Profile::GetCurrent().SetTipsEnabled(true);
    tips->SetCurrentTip(L"Map");
    ClickOn(L"dont_show"); // the timer has not started: ignored
    EXPECT_TRUE(Profile::GetCurrent().IsTipsEnabled());
    Run(0.1f);
    ClickOn(L"dont_show");
    EXPECT_FALSE(Profile::GetCurrent().IsTipsEnabled());
    EXPECT_TRUE(files->Find(L"dont_show_auto_check")->IsVisible(false));
    ClickOn(L"dont_show");
    EXPECT_TRUE(Profile::GetCurrent().IsTipsEnabled());
    EXPECT_FALSE(files->Find(L"dont_show_auto_check")->IsVisible(false));
}

TEST_F(Tips, ResetLowersTheLevelsOnlyOfTipsUsedInTheInvestigation)
{
    Load("[A]\nTimesPerLevel=2\nLevelsCount=3\n[B]\nTimesPerLevel=1\nLevelsCount=1\n");
    tips->ResetTips(true);
    CTipManager::TipRecord* a = tips->FindTip(L"A");
    CTipManager::TipRecord* b = tips->FindTip(L"B");
    EXPECT_EQ(a->timesLeft, 2);
    EXPECT_EQ(a->levelsLeft, 3);
    a->timesLeft = 1;
    a->enabled = false;
    tips->Reset();
    EXPECT_EQ(a->timesLeft, 2);
    EXPECT_EQ(a->levelsLeft, 2);
    EXPECT_EQ(b->levelsLeft, 1);
    tips->ResetTips(false);
    EXPECT_FALSE(a->enabled);
    tips->ResetTips(true);
    EXPECT_TRUE(a->enabled);
    EXPECT_EQ(a->levelsLeft, 3);
}

// Saved with tips A and B, read where only B exists: B gets its counters, A's are read past, and what
// follows the tips is read in its place.
TEST_F(Tips, ASavedTipThatNoLongerExistsIsSkippedAndTheStreamStaysAligned)
{
    Load("[A]\n[B]\n");
    tips->FindTip(L"A")->timesLeft = 7;
    tips->FindTip(L"B")->timesLeft = 5;
    tips->FindTip(L"B")->levelsLeft = 4;
    tips->FindTip(L"B")->enabled = false;
    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    tips->Serialize(unit, 0);
    int32_t after = 1234;
    unit.SerializeInt(after);
    unit.Finish();

    tips.reset();
    Load("[B]\n[C]\n");
    unit.StartRead();
    tips->Serialize(unit, 0);
    int32_t read = 0;
    unit.SerializeInt(read);
    unit.Finish();
    EXPECT_EQ(read, 1234);
    const CTipManager::TipRecord* b = tips->FindTip(L"B");
    EXPECT_EQ(b->timesLeft, 5);
    EXPECT_EQ(b->levelsLeft, 4);
    EXPECT_FALSE(b->enabled);
    EXPECT_EQ(tips->FindTip(L"C")->timesLeft, 0);
    EXPECT_EQ(tips->FindTip(L"A"), nullptr);
}

} // namespace
