/*
 * Loads the game's settings file from a temporary home folder and compares the resulting fields
 * with a table of cases. Each case supplies the file's text, or no file, and a function with its
 * expectations. Together they separate a missing key, which keeps its default, from a present but
 * unreadable one, which does not.
 */
#include "game/SpyGame/Shell/GameIni.h"

#include "shell_files.h"

#include <vector>

namespace {

using QorvTest::ShellFiles;
using GameIniTest = ShellFiles;

struct Case {
    const char* name;
    const char* text; // nullptr: no file
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*expect)(const CGameIni&);
};

TEST_F(GameIniTest, MissingFileSectionsAndKeysKeepTheDefaults)
{
    const std::vector<Case> cases = {
        {"no file", nullptr,
         [](const CGameIni& ini) {
             EXPECT_TRUE(ini.HiColor);
             EXPECT_FALSE(ini.ShowFPS);
             EXPECT_EQ(ini.ScrWidth, 1024);
             EXPECT_EQ(ini.ScrHeight, 768);
             EXPECT_EQ(ini.Language, L"INT");
             EXPECT_TRUE(ini.SplashScrEnabled);
             EXPECT_FALSE(ini.FastStart);
             EXPECT_FALSE(ini.EnableCheatKeys);
             EXPECT_FALSE(ini.DisableSaves);
             EXPECT_TRUE(ini.Ambient);
             EXPECT_TRUE(ini.Music);
         }},
        {"keys missing from present sections", "[Graphics]\nScrHeight=600\n[Game]\n[Sound]\nMusic=0\n",
         [](const CGameIni& ini) {
             EXPECT_FALSE(ini.ShowFPS);
             EXPECT_EQ(ini.ScrWidth, 1024);
             EXPECT_EQ(ini.ScrHeight, 600);
             EXPECT_EQ(ini.Language, L"INT");
             EXPECT_TRUE(ini.Ambient);
             EXPECT_FALSE(ini.Music);
         }},
        {"every key, names in other case",
         "[graphics]\nhicolor=0\nSHOWFPS=1\nScrWidth=1280\nScrHeight=720\n[GAME]\nLanguage=rus\n"
         "SplashScrEnabled=0\nFastStart=2\nEnableCheatKeys=1\nDisableSaves=1\n[Sound]\nAmbient=0\n",
         [](const CGameIni& ini) {
             EXPECT_FALSE(ini.HiColor);
             EXPECT_TRUE(ini.ShowFPS);
             EXPECT_EQ(ini.ScrWidth, 1280);
             EXPECT_EQ(ini.ScrHeight, 720);
             // Names match in any case, but the value keeps its own: "rus" is not turned into
             // capitals.
             EXPECT_EQ(ini.Language, L"rus");
             EXPECT_FALSE(ini.SplashScrEnabled);
             // Any number other than 0 would do for a switch; the file says 2 here.
             EXPECT_TRUE(ini.FastStart);
             EXPECT_TRUE(ini.EnableCheatKeys);
             EXPECT_TRUE(ini.DisableSaves);
             EXPECT_FALSE(ini.Ambient);
         }},
        {"unparsable numbers read as 0", "[Graphics]\nScrWidth=wide\nHiColor=yes\n[Game]\nSplashScrEnabled=on\n",
         [](const CGameIni& ini) {
             // The key is present, so the default 1024 gives way to 0 instead of being kept.
             EXPECT_EQ(ini.ScrWidth, 0);
             EXPECT_FALSE(ini.HiColor);
             EXPECT_FALSE(ini.SplashScrEnabled);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by an earlier case would be loaded by a case without one; removing a file
        // that is not there is no error.
        std::filesystem::remove(mTemp.Path() / "home" / "Game.ini");
        if (c.text) PutHome("Game.ini", c.text);
        CGameIni ini;
        ini.Load(L"home:Game.ini");
        c.expect(ini);
    }
}

} // namespace
