/*
 * These tests check how the settings reader turns ini text into typed values, defaults and error
 * lines. Use writes the text to a file under the home folder and loads it, after which the static
 * getters of QE_Settings answer from that text. The loaded settings belong to the whole process,
 * so a later Use replaces an earlier one and TearDown replaces the last. Many tests fill a struct
 * with odd values before a getter call, to tell a value that was written from one that was left
 * alone.
 */
#include "game/SpyGame/Shell/QE_Settings.h"

#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "shell_files.h"

#include <memory>
#include <string>

namespace {

using QorvTest::ShellFiles;

class QESettingsTest : public ShellFiles {
protected:
    void Use(const std::string& text)
    {
        PutHome("GameData/quest_engine.ini", text);
        QE_Settings::Load(L"gamedata:quest_engine.ini");
    }
    void TearDown() override
    {
        // No test here writes none.ini, so this load replaces the test's text with settings that
        // have no sections. It comes before the base TearDown because Load still has to resolve a
        // gamedata: path.
        QE_Settings::Load(L"gamedata:none.ini");
        ShellFiles::TearDown();
    }
};

// A missing section and an empty one are different cases. The solve lock time is 0 without
// [GameButtons] but 30 when the section is there without its key; the default hint count is 1
// without [HintButton] and 0 with it empty.
TEST_F(QESettingsTest, MissingSectionsGiveTheirOwnResultsAndPresentSectionsTheKeyDefaults)
{
    Use("[Unrelated]\nx=1\n");
    EXPECT_EQ(QE_Settings::GAME_BUTTONS::GetSolveLockTime(), 0.0f);
    EXPECT_TRUE(QE_Settings::ROOM::GetAutoParticles());
    QE_Settings::HINT_BUTTON::Settings hint{7, 7.0f};
    QE_Settings::HINT_BUTTON::GetSettings(hint);
    EXPECT_EQ(hint.CountDefault, 1);
    EXPECT_EQ(hint.HintTime, 1.0f);
    QE_Settings::SPEECH::Settings speech;
    speech.Font = L"x";
    QE_Settings::SPEECH::GetSettings(speech);
    EXPECT_EQ(speech.LineHeight, 0.0f);
    EXPECT_EQ(speech.Font, L"");
    // Unlike the room cover below, which is set to zero, the panel keeps the caller's value when
    // its section is missing: MoveVelocity is still 9. Callers must therefore initialise this
    // struct themselves.
    QE_Settings::DYNAMIC_PANEL::Settings panel{7.0f, 8.0f, 9.0f};
    QE_Settings::DYNAMIC_PANEL::GetSettings(panel);
    EXPECT_EQ(panel.MoveVelocity, 9.0f);
    QE_Settings::ROOM_COVER::Settings cover{3.0f, 4.0f};
    QE_Settings::ROOM_COVER::GetSettings(cover);
    EXPECT_EQ(cover.Border, 0.0f);
    EXPECT_EQ(cover.BackFade, 0.0f);
    EXPECT_EQ(QE_Settings::SURVEY_MODE::GetURL(), L"");

    Use("[GameButtons]\n[Room]\n[HintButton]\n[Speech]\n[DynamicPanel]\n[SPY_Phone]\n[Move_Arrows]\n");
    EXPECT_EQ(QE_Settings::GAME_BUTTONS::GetSolveLockTime(), 30.0f);
    EXPECT_TRUE(QE_Settings::ROOM::GetAutoParticles());
    // The struct still holds the count of 1 from the missing section, so reading 0 proves that the
    // key default was written over it.
    QE_Settings::HINT_BUTTON::GetSettings(hint);
    EXPECT_EQ(hint.CountDefault, 0);
    QE_Settings::SPEECH::GetSettings(speech);
    EXPECT_EQ(speech.LineHeight, 10.0f);
    QE_Settings::DYNAMIC_PANEL::GetSettings(panel);
    EXPECT_EQ(panel.WaitCloseTime, 5.0f);
    EXPECT_EQ(panel.MoveVelocity, 5.0f);
    // Starts from values that differ from the defaults: a zoom of 2 must become 1, and a colour of
    // 0 must become opaque white.
    QE_Settings::SPY_PHONE::Settings phone{{2.0f, 2.0f}, 0};
    QE_Settings::SPY_PHONE::GetSettings(phone);
    EXPECT_EQ(phone.DefaultZoom, Qorv::aVector2(1.0f, 1.0f));
    EXPECT_EQ(phone.Color, 0xffffffffu);
    QE_Settings::MOVE_ARROWS::Settings arrows{5.0f, 5.0f};
    QE_Settings::MOVE_ARROWS::GetSettings(arrows);
    EXPECT_EQ(arrows.fadetime, 1.0f);
    EXPECT_EQ(arrows.showtime, 0.0f);
}

// Vectors are two numbers with a space between them, colours are hex digits without a prefix in
// alpha-first order, and a flag of 0 is false.
TEST_F(QESettingsTest, ValuesAreReadInTheirForms)
{
    Use("[GameButtons]\nsolveLockTime=12.5\n[Room]\nAutoParticles=0\n[Speech]\nCoordY=600\nCoordY_CloseUp=x\n"
        "PanelTextOffsetLR=4 6\nTextOffsetXY=1.5 -2\nFont=speech_font\n[SPY_Phone]\nColor=ff808080\n"
        "DefaultZoom=0.5 0.25\n[SurveyMode]\nURL=https://example.org/survey\nImage=images:end\n"
        "[Music]\nMenu=menu_theme\nCredits=credits_theme\n[MagicStars_gold]\nFlareTime=0.5\nGroup=1\n"
        "DynamicSize=0\n");
    EXPECT_EQ(QE_Settings::GAME_BUTTONS::GetSolveLockTime(), 12.5f);
    EXPECT_FALSE(QE_Settings::ROOM::GetAutoParticles());
    QE_Settings::SPEECH::Settings speech;
    QE_Settings::SPEECH::GetSettings(speech);
    EXPECT_EQ(speech.CoordY, 600);
    // The text is "x": a word that is not a number reads as 0 and does not fail.
    EXPECT_EQ(speech.CoordY_CloseUp, 0);
    EXPECT_EQ(speech.PanelTextOffsetLR, Qorv::aVector2(4.0f, 6.0f));
    EXPECT_EQ(speech.TextOffsetXY, Qorv::aVector2(1.5f, -2.0f));
    EXPECT_EQ(speech.Font, L"speech_font");
    QE_Settings::SPY_PHONE::Settings phone;
    QE_Settings::SPY_PHONE::GetSettings(phone);
    EXPECT_EQ(phone.Color, 0xff808080u);
    EXPECT_EQ(phone.DefaultZoom, Qorv::aVector2(0.5f, 0.25f));
    EXPECT_EQ(QE_Settings::SURVEY_MODE::GetURL(), L"https://example.org/survey");
    EXPECT_EQ(QE_Settings::SURVEY_MODE::GetImage(), L"images:end");
    EXPECT_EQ(QE_Settings::MUSIC::GetMenuMusic(), L"menu_theme");
    EXPECT_EQ(QE_Settings::MUSIC::GetCreditsMusic(), L"credits_theme");

    // There is no silver section, so that call leaves the struct alone and WaitTime stays 9. The
    // gold section exists without a WaitTime key, so the second call sets it to 0.
    QE_Settings::MAGIC_STARS::MagicStarsSettings stars{9.0f, 9.0f, true, false};
    QE_Settings::MAGIC_STARS::GetGroupSettings(L"MagicStars_silver", stars);
    EXPECT_EQ(stars.WaitTime, 9.0f);
    QE_Settings::MAGIC_STARS::GetGroupSettings(L"MagicStars_gold", stars);
    EXPECT_EQ(stars.FlareTime, 0.5f);
    EXPECT_EQ(stars.WaitTime, 0.0f);
    EXPECT_FALSE(stars.DynamicSize);
    EXPECT_TRUE(stars.Group);
}

// " Red = " loses its spaces and becomes "Red", which is a separate entry from "red". For the
// repeated "Blue" the later line wins, giving ff000001.
TEST_F(QESettingsTest, ColourNamesAreTrimmedAndCaseSensitive)
{
    Use("[ColorsMap]\n Red = ff0000ff\nred=ff00ff00\nBlue=ff0000ff\nBlue=ff000001\n");
    // The stale entry must be gone afterwards: the getter replaces the map and does not add to it.
    QE_Settings::COLORS_MAP::ColorsMap colors{{L"stale", 1u}};
    QE_Settings::COLORS_MAP::GetColorsMap(colors);
    const QE_Settings::COLORS_MAP::ColorsMap expected{{L"Red", 0xff0000ffu}, {L"red", 0xff00ff00u}, {L"Blue", 0xff000001u}};
    EXPECT_EQ(colors, expected);
}

TEST_F(QESettingsTest, TaskPanelChecksWidthsAndCollectsDeleteImagesUpToTheFirstGap)
{
    // GetSettings is not handed a resource manager, so this one has to exist, with its images
    // added, before the settings are read.
    Qorv::aResManager resources;
    // With del_2 absent, the search from 0 finds del_0 and del_1 and stops, so del_3 is not
    // collected. "%s_0" is a real image name, so a count of 0 for the template "%s_%d" shows that
    // the pattern was refused and not that the image was missing.
    for (const wchar_t* name : {L"del_0", L"del_1", L"del_3", L"%s_0", L"p00", L"p01", L"5%_0", L"5%_1"})
        resources.AddResource(name, L"Tasks", std::make_shared<Qorv::aImage>());

    struct Case {
        const char* text;
        std::size_t images;
        const wchar_t* error; // an error line that must be logged, or nullptr for none
    };
    // A minimum of 300 over a maximum of 200 is logged, yet the images are still collected; a
    // maximum of 0 is not compared with the minimum. "p%02d" gives p00 and p01, and "5%%_%ld"
    // gives "5%_0" and "5%_1". Leaving the template out altogether gives no images and no error.
    const Case cases[] = {
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=del_%d\nTaskMinWidth=300\nTaskMaxWidth=200\n", 2,
         L"Error in task panel settings, TaskMinWidth > TaskMaxWidth!"},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=del_%d\nTaskMinWidth=300\nTaskMaxWidth=0\n", 2, nullptr},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=gone_%d\n", 0,
         L"QE_Settings::TASK_PANEL::CreateTaskDelImagesList(). Not Found images for task delete!"},
        // The template is a printf pattern of one integer: other conversions of an integer count as "%d".
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=del_%i\n", 2, nullptr},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=p%02d\n", 2, nullptr},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=5%%_%ld\n", 2, nullptr},
        // A pattern that would read no argument, another one or one of another kind is refused instead
        // of being formatted.
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=%s_%d\n", 0, L"it must hold one integer conversion"},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=del_%d_%d\n", 0, L"it must hold one integer conversion"},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=del_%*d\n", 0, L"it must hold one integer conversion"},
        {"ImagesResGroup=Tasks\nTaskDelImageTemplate=del_1\n", 0, L"it must hold one integer conversion"},
        {"ImagesResGroup=Tasks\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log must hold this case's lines alone, as the cases without an error expect it to be
        // empty.
        mLog.Clear();
        Use(std::string("[TaskPanel]\n") + c.text);
        QE_Settings::TASK_PANEL::Settings panel;
        QE_Settings::TASK_PANEL::GetSettings(panel);
        EXPECT_EQ(panel.TaskDelImages.size(), c.images);
        if (c.error)
            EXPECT_TRUE(mLog.HasError(c.error));
        else
            EXPECT_TRUE(mLog.errors.empty());
        // The other templates that find two images use different names, so del_1 is compared just
        // for the "del_" ones. The spacings and the speed are not in the text, so their key
        // defaults appear.
        if (c.images == 2 && std::string(c.text).find("del_") != std::string::npos) {
            EXPECT_EQ(panel.TaskDelImages[1], resources.GetResource(L"del_1", L"Tasks", Qorv::ResKind::Image));
            EXPECT_EQ(panel.TaskLineSpacing, 4);
            EXPECT_EQ(panel.TaskRowSpacing, 10);
            EXPECT_EQ(panel.TaskDelSpeed, 5.0f);
            // A second call on a filled list logs an error and leaves the two images as they are,
            // without adding them again.
            QE_Settings::TASK_PANEL::CreateTaskDelImagesList(panel);
            EXPECT_TRUE(mLog.HasError(L"(). Images list already created!"));
            EXPECT_EQ(panel.TaskDelImages.size(), 2u);
        }
    }
}

} // namespace
