// The program object and the game state machine as the program runs: Game.ini's switches, the
// language mounts, the window title, the frame clamp, the quit state, a close signal, the exit address
// and the full-screen flag of the options.
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/Main.h"
#include "game/SpyGame/Shell/Profile.h"
#include "platform/testing/display_hooks.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_zip_builder.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using QorvTest::Play;
using QorvTest::PlayDriver;
using QorvTest::PlayOptions;
using QorvTest::PlayResult;
using QorvTest::PlayScript;

// A fresh account opens the creation of the first player; Escape takes the default name.
constexpr const char* kFirstPlayer = "until state 9\nkey Escape\n";

std::string GameIni(const std::string& game)
{
    return "[Game]\n" + game + "\n";
}

#ifdef QORV_GAME_PROGRAM
// The game program in a process of its own on a fresh account in `temp`, on the demo data, headless, with
// both close signals at their default actions (as started from a terminal); its output goes to
// output.txt there. The process id, or 0.
pid_t StartGameProgram(const QorvTest::TempDir& temp)
{
    namespace fs = std::filesystem;
    const fs::path demo(QORV_DEMO_HOME);
    const fs::path home = temp.Path() / "home";
    fs::create_directories(home);
    fs::create_directories(temp.Path() / "folders" / "temp");
    fs::copy_file(demo / "Game.ini", home / "Game.ini");
    fs::create_directory_symlink(demo / "GameData", home / "GameData");
    std::vector<std::string> variables = {
        "QORV_HOME=" + home.string(), "QORV_FOLDER_ROOT=" + (temp.Path() / "folders").string(),
        "XDG_RUNTIME_DIR=" + temp.Path().string(), "QORV_HEADLESS=1", "SDL_VIDEODRIVER=offscreen",
        "SDL_AUDIODRIVER=dummy"};
    const size_t ours = variables.size();
    for (char** v = environ; *v; ++v) {
        const std::string_view name(*v, std::strcspn(*v, "="));
        bool replaced = false;
        for (size_t i = 0; i < ours && !replaced; ++i) replaced = variables[i].starts_with(std::string(name) + "=");
        if (!replaced) variables.emplace_back(*v);
    }
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = QORV_GAME_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = (temp.Path() / "output.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv, envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// The process has handlers for both SIGTERM and SIGINT (its caught-signals mask).
bool CatchesCloseSignals(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("SigCgt:")) continue;
        const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
        return (caught >> (SIGTERM - 1) & 1) && (caught >> (SIGINT - 1) & 1);
    }
    return false;
}

// The first file of that name below the folder, empty when there is none.
std::filesystem::path FindFile(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() == name) return it->path();
    return {};
}
#endif

TEST(PlayProgram, WithoutSplashTheFirstFrameGoesStraightToTheLoadingScreen)
{
    PlayOptions options;
    options.gameIni = GameIni("SplashScrEnabled=0");
    const PlayResult result = Play("no_splash.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayProgram, FastStartSkipsTheIntroAndASecondInitChangesNothing)
{
    PlayOptions options;
    options.gameIni = GameIni("FastStart=1");
    bool sawIntro = false;
    bool initAgain = false;
    options.onFrame = [&](const QorvTest::PlayView& view) {
        if (!view.game) return;
        sawIntro = sawIntro || view.game->GetState() == CGame::STATE_INTRO_VIDEO;
        if (!initAgain && view.game->GetState() == CGame::STATE_MAIN_MENU) {
            initAgain = true;
            view.game->Init(nullptr);
        }
    };
    // The first menu entry tries the game at once; with no playable investigation the menu stays.
    const PlayResult result = PlayDriver(options).Run(PlayScript::FromText(std::string(kFirstPlayer) + "until state 8\nframes 2\nexpect state 8\nclose\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_TRUE(initAgain);
    EXPECT_FALSE(sawIntro);
}

TEST(PlayProgram, LanguageFoldersAndContainersAreMountedOverTheGameData)
{
    const std::string url = "[SurveyMode]\nURL=https://int.example/\n";
    struct Case {
        const char* recording;
        const char* language;
        std::pair<std::string, std::string> file;
    };
    QorvTest::ZipBuilder german;
    german.Add("quest_engine.ini", "[SurveyMode]\nURL=calc.exe\n");
    const Case cases[] = {
        {"language_lower_case.play", "int", {"int/quest_engine.ini", url}},
        {"language_container.play", "GER", {"GER.pak", german.Build()}},
        {"international.play", "INT", {"INT/quest_engine.ini", url}},
    };
    for (const Case& c : cases) {
        PlayOptions options;
        // Files in a container do not cover those of a data folder: the container case plays from
        // GameData.pak alone, so the language's container is asked first.
        if (c.file.first.ends_with(".pak")) options.form = QorvTest::DataForm::Pak;
        options.gameIni = GameIni(std::string("Language=") + c.language);
        options.homeFiles = {c.file};
        const PlayResult result = Play(c.recording, options);
        EXPECT_TRUE(result.failures.empty()) << result.Report();
    }
}

TEST(PlayProgram, TheQuitStateClosesTheWindowWithinItsFrame)
{
    PlayOptions options;
    int menuFrame = 0;
    int quitFrame = 0;
    // The frame after the recording saw the menu, while it waits: the game reaches its quit state.
    options.onFrame = [&](const QorvTest::PlayView& view) {
        if (menuFrame == 0 && view.game && view.game->GetState() == CGame::STATE_MAIN_MENU) {
            menuFrame = view.frame;
        } else if (menuFrame != 0 && quitFrame == 0) {
            quitFrame = view.frame;
            view.game->Quit();
        }
    };
    const PlayResult result = PlayDriver(options).Run(PlayScript::FromText(std::string(kFirstPlayer) + "expect exit 0\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(quitFrame, 0);
    EXPECT_EQ(result.frames, quitFrame); // no further frame ran
    EXPECT_NE(result.log.find("qorv Engine stopped"), std::string::npos);
}

TEST(PlayProgram, ACloseSignalEndsTheProgramAtTheNextFrameWithItsProfilesWritten)
{
    struct Case {
        const char* when;
        int32_t state; // the game state in whose first frame the signal comes
        int signal;
    };
    const Case cases[] = {
        {"behind the loading screen, its loading threads at work", CGame::STATE_LOADING, SIGTERM},
        {"at the main menu", CGame::STATE_MAIN_MENU, SIGTERM},
        {"at the main menu, interrupted", CGame::STATE_MAIN_MENU, SIGINT},
    };
    for (const Case& c : cases) {
        PlayOptions options;
        options.loadSecondsPerResource = 0.04f; // the load spans many frames
        int signalFrame = 0;
        // The signal comes while the frame polls its input; the profiles file goes, so only the shut-down
        // can have written the one found after it.
        options.onFrame = [&](const QorvTest::PlayView& view) {
            if (signalFrame != 0 || !view.game || view.game->GetState() != c.state) return;
            signalFrame = view.frame;
            std::error_code error;
            for (std::filesystem::recursive_directory_iterator it(view.userFolders, error), end; !error && it != end;
                 it.increment(error))
                if (it->path().filename() == "profiles.dat") std::filesystem::remove(it->path(), error);
            Qorv::Platform::Test::ClearRecordedDraws();
            Qorv::Platform::Test::RecordDraws(true);
            std::raise(c.signal);
        };
        const std::string opening = c.state == CGame::STATE_MAIN_MENU ? kFirstPlayer : "";
        const PlayResult result = PlayDriver(options).Run(
            PlayScript::FromText(opening + "expect exit 0\nexpect userfile profiles.dat exists\n"));
        Qorv::Platform::Test::RecordDraws(false);
        EXPECT_TRUE(result.failures.empty()) << c.when << "\n" << result.Report();
        EXPECT_EQ(result.exitCode, 0) << c.when;
        ASSERT_NE(signalFrame, 0) << c.when;
        EXPECT_EQ(result.frames, signalFrame) << c.when; // no frame began after it
        EXPECT_TRUE(Qorv::Platform::Test::RecordedDraws().empty()) << c.when << ": the frame went on to draw";
        EXPECT_NE(result.log.find("qorv Engine stopped"), std::string::npos) << c.when;
    }
    Qorv::Platform::Test::ClearRecordedDraws();
}

// Caught once, the close signals stay caught until the process has exited: the same signal again and again
// from the moment the program catches it to its exit (its shut-down: the log closed, the sound and driver
// threads joined, the process's end) changes nothing, and the program exits with 0, its profiles written.
TEST(PlayProgram, CloseSignalsRepeatedUntilTheProcessHasExitedEndItWith0AndItsProfilesWritten)
{
#ifndef QORV_GAME_PROGRAM
    GTEST_SKIP() << "this build has no game program";
#else
    for (const int signal : {SIGTERM, SIGINT}) {
        const QorvTest::TempDir temp;
        const pid_t child = StartGameProgram(temp);
        ASSERT_NE(child, 0) << "the game program did not start";
        int status = 0;
        pid_t ended = 0;
        // Before the program catches them the signals' default action is right: the first waits for that.
        while (!CatchesCloseSignals(child) && (ended = waitpid(child, &status, WNOHANG)) == 0) usleep(1000);
        ASSERT_EQ(ended, 0) << "the program ended before it caught the close signals\n" << temp.Read("output.txt");
        int sent = 0;
        for (; (ended = waitpid(child, &status, WNOHANG)) == 0; ++sent) {
            kill(child, signal);
            usleep(500);
        }
        ASSERT_EQ(ended, child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << strsignal(signal) << ": wait status " << status << " after " << sent << " signals\n"
            << temp.Read("output.txt");
        const std::filesystem::path folders = temp.Path() / "folders";
        EXPECT_FALSE(FindFile(folders, "profiles.dat").empty()) << strsignal(signal);
        const std::filesystem::path log = FindFile(folders, "qorv.log");
        ASSERT_FALSE(log.empty()) << strsignal(signal);
        std::ifstream in(log, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(text.find("qorv Engine stopped"), std::string::npos) << strsignal(signal) << "\n" << text;
    }
#endif
}

TEST(PlayProgram, AWindowThatDoesNotFitTheDesktopMakesTheOptionsFullScreen)
{
    using Qorv::Platform::DisplayMode;
    struct Case {
        std::vector<DisplayMode> modes; // the first is the desktop
        bool windowed;
        bool fullscreen;
    };
    const Case cases[] = {
        {{{1920, 1080, 60, 22, 0}, {1920, 1080, 60, 23, 1}}, true, false},
        // Too small a desktop: full screen shows the screen scaled down onto it.
        {{{800, 600, 60, 22, 0}, {800, 600, 60, 23, 1}}, false, true},
        // Without a 16-bit mode the game stays in its window, and the options ask for full screen.
        {{{800, 600, 60, 22, 0}}, true, true},
    };
    for (const Case& c : cases) {
        const DisplayMode desktop = c.modes.front();
        Profile::GetCurrent().SetFullscreen(false);
        Qorv::Platform::Test::SetModes(c.modes);
        Qorv::Platform::Test::SetDesktop(desktop);
        Qorv::Platform::Test::SetWorkArea(
            Qorv::Platform::Rect{0, 0, int32_t(desktop.width), int32_t(desktop.height)});
        PlayOptions options;
        std::optional<bool> windowed, flag;
        options.onFrame = [&](const QorvTest::PlayView& view) {
            if (flag) return;
            windowed = !view.main->GetGraphServer()->IsFullscreen();
            flag = Profile::GetCurrent().IsFullscreen();
        };
        const PlayResult result = PlayDriver(options).Run(PlayScript::FromText("frames 1\nclose\n"));
        Qorv::Platform::Test::SetModes(std::nullopt);
        Qorv::Platform::Test::SetDesktop(std::nullopt);
        Qorv::Platform::Test::SetWorkArea(std::nullopt);
        Profile::GetCurrent().SetFullscreen(true);
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(windowed, std::optional<bool>(c.windowed)) << desktop.width << " " << c.modes.size();
        EXPECT_EQ(flag, std::optional<bool>(c.fullscreen)) << desktop.width << " " << c.modes.size();
    }
}

TEST(PlayProgram, CreditsEndPictureAndARefusedStartComeBackToTheMainMenu)
{
    PlayOptions options;
    // The list names only an investigation without a folder: the start is refused.
    options.dataFiles = {{"_Investigations/_investigations.list", "Missing\r\n"}};
    int menuEntries = 0;
    int menuFrames = 0;
    // At the first main menu the credits start; in the second frame of the second one the end picture
    // shows (the recording has seen the menu by then).
    options.onFrame = [&](const QorvTest::PlayView& view) {
        const bool menu = view.game && view.game->GetState() == CGame::STATE_MAIN_MENU;
        menuFrames = menu ? menuFrames + 1 : 0;
        if (menuFrames == 1) ++menuEntries;
        if (menuEntries == 1 && menuFrames == 1) view.game->StartCredits();
        if (menuEntries == 2 && menuFrames == 2) view.game->ShowEndPicture();
        if (menuEntries == 3 && menuFrames == 1) view.game->StartGame(L"");
        if (view.game && view.game->GetState() != CGame::STATE_MAIN_MENU) menuFrames = 0; // left it just now
    };
    const PlayResult result = Play("credits_and_end_picture.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlayProgram, MenuMusicIsStartedAgainInEveryFrameOfTheLoad)
{
    PlayOptions options;
    options.loadSecondsPerResource = 0.04f; // one resource a frame: the load lasts many frames
    std::vector<float> volumes;              // the menu music's level at each frame of the load
    options.onFrame = [&](const QorvTest::PlayView& view) {
        // Created one after the other on the main thread, so each takes its own frame.
        if (view.frame == 1) Qorv::aResManager::GetSingletonPtr()->SetProcessorCount(1);
        const Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr();
        if (view.game && view.game->GetState() == CGame::STATE_LOADING && music && music->GetCurrentSound())
            volumes.push_back(music->GetCurrentSound()->GetVolume());
    };
    const PlayResult result = PlayDriver(options).Run(PlayScript::FromText(std::string(kFirstPlayer) + "until state 8\nclose\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    ASSERT_GE(volumes.size(), 3u);
    // Started from the beginning of its fade in every frame, it stays at the level of one frame's fade.
    EXPECT_LT(volumes.back(), volumes.front() + 0.05f);
}

} // namespace
