/*
 * Runs the application object headless through start-up, the frame loop, window messages, message
 * boxes, crashes and shutdown. Tests that need the log or the user folders call Init first; those
 * that need a window then set up a display and create the servers. Input, update and render
 * callbacks script the frame loop, where an update result of -1 ends Run. Whatever would end or
 * alter the test process, such as a crash, a second copy or dropped rights, happens in a forked
 * child, whose result comes back as a wait status, pipe text or log lines. Engine paths are turned
 * into real ones while the file system still lives, since the log is often read after shutdown.
 */
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "support/capture_log.h"

#include "platform/display/cursor.h"
#include "platform/display/input.h"
#include "platform/testing/display_hooks.h"
#include "platform/system/instance_lock.h"
#include "platform/system/native_path.h"
#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using QorvTest::ScriptedApp;

// A log sink that crashes while it holds its lock when it is asked to log "crash".
class LockingSink : public Qorv::Log::aLogInterface {
public:
    // Passes through Error, so both kinds of message take the same lock.
    void Message(const std::wstring& text) override { Error(text); }
    void Error(const std::wstring& text) override
    {
        // Still held when the signal is raised below. The signal handler runs on this same thread,
        // so a handler that logged through this sink would wait for a lock that can never be
        // released.
        std::lock_guard lock(mMutex);
        if (text == L"crash") raise(SIGSEGV);
    }

private:
    std::mutex mMutex;
};

// Runs the action in a child process whose standard error (and that of any process it starts) is
// collected; returns it once every writer has ended, with the child's wait status.
template <class Action>
std::string CrashedChildErrors(Action action, int& status)
{
    int pipeEnds[2];
    // Without a pipe the action is not run and status keeps the caller's value.
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Standard error becomes the pipe's write end. Processes started by the child inherit it,
        // so their output is collected too.
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[1]);
        action();
        // Ends the child without running exit handlers or static destructors, which belong to the
        // test process it was copied from.
        _exit(0);
    }
    // The parent's own copy of the write end has to go before the loop below: while it is open,
    // read never reports the end and the loop would wait forever.
    close(pipeEnds[1]);
    std::string errors;
    char buffer[4096];
    // A result of 0 means that every write end is closed. A read interrupted by a signal is tried
    // again; another error ends the loop with what has been collected so far.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) errors.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(pipeEnds[0]);
    // Comes after the reading: a child that fills the pipe blocks until somebody reads, so waiting
    // for it first could hang both processes.
    waitpid(child, &status, 0);
    return errors;
}

class Application : public QorvTest::HeadlessEngine {
protected:
    // Name unique per test run, so parallel test processes do not share a lock.
    static std::wstring UniqueName()
    {
        // The process id changes across a fork. A test whose child must use the same name
        // therefore takes it before forking and hands it over.
        return L"QorvEngineTest" + std::to_wstring(getpid());
    }

    int InitApp()
    {
        // The child copies in the tests below pass the same company, so with the same name they
        // meet this application in one user folder.
        return app->Init(UniqueName(), nullptr, L"game.exe", L"Test Co", true);
    }

    // The real folder of an engine path, while the file system lives.
    static std::filesystem::path Real(const std::wstring& enginePath)
    {
        const auto* core = Qorv::aFileSystem::aFSCore::GetInstance();
        return Qorv::Platform::ToNativePath(core->ResolveAssigns(Qorv::aFileSystem::aPath(enginePath), false));
    }
};

} // namespace

TEST_F(Application, InitWritesTheBannerAndSystemReportAndShutdownClosesTheLog)
{
    ASSERT_EQ(InitApp(), 0);
    // Resolved now because the file system is needed for it; the plain path stays usable after
    // Shutdown.
    const std::filesystem::path folder = Real(app->GetUserDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_directory(Real(app->GetAllUsersFolder())));
    EXPECT_TRUE(std::filesystem::is_directory(Real(app->GetSavedGamesFolder())));
    EXPECT_EQ(app->GetUserDataFolder(), L"userappdata:Test Co\\" + UniqueName() + L"\\");
    app->Shutdown();

    // Read after Shutdown, since the last two expected lines are written only while the engine
    // stops.
    const std::string log = ReadFile(folder / "qorv.log");
    const char* expected[] = {
        "\tqorv Engine v2.1 unicode started\r\n",
        "\t-----------------------------------------------------------------\r\n",
        "\tApplication: QorvEngineTest",
        "\tLaunched on: ",
        "\t----------------- System configuration --------------------------\r\n",
        "\t    Operating System: Linux ",
        "\t       Computer Name: ",
        "\t           User Name: ",
        "\t         Memory Load: ",
        "\tFree Physical Memory: ",
        "\t Free Virtual Memory: ",
        "\t       Pagefile Used: ",
        "\t    Application Path: ",
        "\t             Drive Z : ",
        "\tqorv Engine stopped\r\n",
        "\t<<<END_LOG>>>\r\n",
    };
    size_t at = 0;
    for (const char* line : expected) {
        const size_t found = log.find(line, at);
        // Each search starts where the previous text was found. That checks the order but allows
        // other lines in between, and texts that vary by machine are given only up to their
        // variable part.
        ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << log;
        at = found;
    }
}

namespace {

// HOME set to a test folder with no XDG data folder nor redirection, as on a fresh account; the variables
// come back as they were on Restore (or at the end of the scope).
class AccountHome {
public:
    explicit AccountHome(const std::filesystem::path& home)
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "QORV_FOLDER_ROOT"}) {
            const char* value = getenv(name);
            // The value is copied because the pointer from getenv may become invalid once the
            // variable is changed. An empty optional marks a variable that was not set, which is
            // different from one set to an empty string.
            mSaved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("QORV_FOLDER_ROOT");
    }
    ~AccountHome() { Restore(); }
    // A copy would put the variables back a second time, perhaps over later changes.
    AccountHome(const AccountHome&) = delete;
    AccountHome& operator=(const AccountHome&) = delete;
    void Restore()
    {
        for (const Saved& variable : mSaved) {
            if (variable.value) setenv(variable.name, variable.value->c_str(), 1);
            else unsetenv(variable.name);
        }
        // Makes a second call do nothing, so a test may restore early and the destructor still
        // runs harmlessly.
        mSaved.clear();
    }

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> mSaved;
};

} // namespace

// A fresh account: no "~/.local/share" yet. The user folders are made with their parents, the log
// opens and start-up goes on without the fatal-error box.
TEST_F(Application, FreshAccountWithoutDataFolderStarts)
{
    const std::filesystem::path home = temp.Path() / "fresh";
    // Only the home folder itself is made. The ".local/share" below it is left out on purpose, as
    // creating it is what start-up has to do.
    std::filesystem::create_directories(home);
    AccountHome account(home);

    const int result = InitApp();
    const std::filesystem::path userData = home / ".local/share/Test Co" / Qorv::Platform::ToUtf8(UniqueName());
    const bool made = std::filesystem::is_regular_file(userData / "qorv.log") &&
                      std::filesystem::is_directory(home / ".local/share/all-users/Test Co") &&
                      std::filesystem::is_directory(home / ".local/share/Saved Games/Test Co");
    // Results are gathered while the application and the test home are still in place, and
    // compared after both are gone.
    const auto boxes = Qorv::Platform::RecordedBoxes();
    app->Shutdown();
    // Follows Shutdown, so the application ends with the same home folder that it started with.
    account.Restore();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(made);
    EXPECT_TRUE(boxes.empty());
}

// On a test home (no XDG folders, no redirection) the log and the crash box show paths as the system
// writes them: the application path and the user folder "<home>/.local/share/Test Co/<name>/", never the
// engine's drive form.
TEST_F(Application, PathsInTheLogAndTheCrashBoxAreTheSystemsOwn)
{
    const std::filesystem::path home = temp.Path() / "user home";
    std::filesystem::create_directories(home);
    AccountHome account(home);

    const int result = InitApp();
    // Built as text with a closing slash, because the log and the box print the folder in that
    // form.
    const std::string userData = (home / ".local/share/Test Co").string() + "/" + Qorv::Platform::ToUtf8(UniqueName()) + "/";
    int status = 0;
    // The child inherits the crash handling and the open log from this process. Its report lines
    // therefore land in the log that is read next.
    const std::string errors = CrashedChildErrors([] { raise(SIGSEGV); }, status);
    const std::string log = ReadFile(userData + "qorv.log");
    app->Shutdown();
    account.Restore();
    ASSERT_EQ(result, 0);
    EXPECT_NE(log.find("\t    Application Path: " + (temp.Path() / "home").string() + "/\r\n"), std::string::npos) << log;
    // The break inside the message is a bare line feed in both places. Only the line's end
    // differs: CR LF in the log, a line feed on standard error.
    EXPECT_NE(log.find("\" has been saved to\n" + userData + "\r\n"), std::string::npos) << log;
    // The system report's own drive line has a blank before the colon ("Drive Z :"), so it does
    // not match this search.
    EXPECT_EQ(log.find("Z:"), std::string::npos) << log;
    EXPECT_NE(errors.find("\" has been saved to\n" + userData + "\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Z:"), std::string::npos) << errors;
}

TEST_F(Application, SecondCopyAsksTheFirstToComeForwardAndEnds)
{
    ASSERT_EQ(InitApp(), 0);
    // Uses up requests that are already waiting, so that one seen further down must come from the
    // child.
    while (Qorv::Platform::InstanceLock::TakeRaiseRequest()) {
    }
    // Taken before the fork: in the child the process id, and with it the name, would be
    // different, and the two copies would not meet.
    const std::wstring name = UniqueName();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScriptedApp second;
        const int result = second.Init(name, nullptr, L"", L"Test Co", true);
        // The result of Init travels as the exit status; 1 is the answer expected from a copy that
        // found another one running.
        _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    bool raised = false;
    // The request may arrive a little after the child has ended, so it is polled up to 100 times
    // with 10 ms between, about one second in total.
    for (int i = 0; i < 100 && !raised; ++i) {
        raised = Qorv::Platform::InstanceLock::TakeRaiseRequest();
        if (!raised) usleep(10000);
    }
    EXPECT_TRUE(raised);
    app->Shutdown();
}

// The runtime-folder lock is per environment; the lock file in the user folder is not: a second copy with
// another or no XDG_RUNTIME_DIR on the same user folder still asks the first to come forward and ends.
TEST_F(Application, CopiesWithDifferentRuntimeFoldersShareTheUserFolderLock)
{
    const std::filesystem::path first = temp.Path() / "runtime-first";
    const std::filesystem::path second = temp.Path() / "runtime-second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    const char* saved = getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::optional<std::string> savedRuntime = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", first.c_str(), 1);
    ASSERT_EQ(InitApp(), 0);
    EXPECT_TRUE(std::filesystem::exists(Real(app->GetUserDataFolder() + L"qorv.lock")));
    while (Qorv::Platform::InstanceLock::TakeRaiseRequest()) {
    }
    const std::wstring name = UniqueName();
    // First round: a different runtime folder. Second round, with the empty optional: none at all.
    // In both only the lock file in the user folder is shared with the first copy.
    for (const std::optional<std::filesystem::path>& runtime :
         {std::optional<std::filesystem::path>(second), std::optional<std::filesystem::path>()}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Changed in the child alone; this process keeps the runtime folder under which it
            // took its lock.
            if (runtime) setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
            else unsetenv("XDG_RUNTIME_DIR");
            ScriptedApp other;
            _exit(other.Init(name, nullptr, L"", L"Test Co", true));
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << (runtime ? runtime->string() : "no runtime folder");
        bool raised = false;
        for (int i = 0; i < 100 && !raised; ++i) {
            // Taking a request also clears it, so the second round cannot succeed on the request
            // of the first.
            raised = Qorv::Platform::InstanceLock::TakeRaiseRequest();
            if (!raised) usleep(10000);
        }
        EXPECT_TRUE(raised) << (runtime ? runtime->string() : "no runtime folder");
    }
    app->Shutdown();
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
}

// A user folder that cannot be written: the box names it (the child drops root's right to write anywhere,
// so the folder's own permissions count). Also when its log and lock files are still writable, so the
// log opens: saving needs a new file in the folder. A log that cannot be opened has its own box first.
TEST_F(Application, ReadOnlyUserFolderIsNamedInTheErrorBox)
{
    // The first round has neither file in the folder, so the log cannot be created. The second has
    // both files ready, so only the creation of new files fails.
    for (const bool writableFiles : {false, true}) {
        const std::filesystem::path folder =
            temp.Path() / "folders" / "userappdata" / "Test Co" / Qorv::Platform::ToUtf8(UniqueName());
        std::filesystem::create_directories(folder);
        if (writableFiles)
            for (const char* file : {"qorv.log", "qorv.lock"})
                temp.Write(std::filesystem::relative(folder / file, temp.Path()).string(), "");
        // Read and execute let the folder be entered and its existing files be opened, but nothing
        // can be created in it. The files keep their own write permission.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const std::wstring name = UniqueName();
        int status = 0;
        const std::string boxes = CrashedChildErrors(
            [&] {
                // This version of the capability interface passes each set as two 32-bit words,
                // hence the array of two. The zero in the header stands for the calling thread.
                __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
                __user_cap_data_struct caps[2]{};
                if (syscall(SYS_capget, &header, caps) == 0) {
                    // CAP_DAC_OVERRIDE is capability 1, so this clears bit 1 of word 0. Without
                    // this step a test run as root would ignore the folder's permissions and no
                    // box would appear.
                    caps[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
                    syscall(SYS_capset, &header, caps);
                }
                ScriptedApp other;
                other.Init(name, nullptr, L"", L"Test Co", true);
                // The boxes are recorded in the child's memory, which this process cannot see, so
                // they are sent through the pipe as "caption|text" lines.
                for (const auto& box : Qorv::Platform::RecordedBoxes())
                    fprintf(stderr, "%s|%s\n", Qorv::Platform::ToUtf8(box.caption).c_str(),
                            Qorv::Platform::ToUtf8(box.text).c_str());
                other.Shutdown();
            },
            status);
        // Write permission has to come back before the folder's contents can be removed below.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        // The boxes are compared as one string, so their order and number count too: two boxes
        // when the log cannot be opened, one when it can.
        const std::string logBox = writableFiles ? "" : "Error!|Game error. Please reinstall.\n";
        EXPECT_EQ(boxes, logBox + "Error!|The user folder \"" + folder.string() +
                             "/\" cannot be written.\nPlease make it writable and start the game again.\n")
            << "writable files " << writableFiles;
        // The next round must begin without files left over from this one.
        std::filesystem::remove_all(folder);
    }
}

TEST_F(Application, RunWithoutGraphicsServerLogsAndEnds)
{
    QorvTest::CaptureLog log;
    // Neither Init nor MakeServers was called, so Run finds no graphics server and must return
    // instead of entering its loop.
    EXPECT_EQ(app->Run(), 1);
    EXPECT_TRUE(log.HasError(L"aApplication: Error, aGraphServer object not created!"));
}

TEST_F(Application, FrameLoopCarriesTheUpdateResultAcrossFrames)
{
    ASSERT_EQ(InitApp(), 0);
    UseDisplay({{1024, 768}});
    MakeServers();
    int frames = 0, updates = 0, renders = 0;
    // Runs after the input poll and before the update of the same frame. Ending the pause in frame
    // 5 therefore lets that frame update already.
    input->afterPoll = [&] {
        ++frames;
        if (frames == 5) app->Pause(false);
    };
    // Update 1 is frame 1 and returns 0, so it is drawn. Update 2 is frame 2 and returns 7. Update
    // 3 is frame 5 and returns 0, drawn again. Update 4 is frame 6 and returns -1, which ends the
    // loop: 6 frames, 4 updates, 2 renders.
    app->onUpdate = [&] {
        ++updates;
        if (updates == 2) {
            app->Pause(true); // frames 3 and 4 skip the update and keep the result 7: nothing drawn
            return 7;
        }
        return updates == 4 ? -1 : 0;
    };
    app->onRender = [&] {
        // Renders made while the painting flag is set are left out, so that the count covers the
        // frame loop's own.
        if (!app->painting) ++renders;
        return 0;
    };
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(renders, 2); // frames 1 and 5
    EXPECT_FALSE(app->IsRunning());
}

TEST_F(Application, AltEnterTogglesOnceAndEnterBeforeAltDoesNot)
{
    ASSERT_EQ(InitApp(), 0);
    UseDisplay({{1024, 768}});
    MakeServers();
    ASSERT_FALSE(graph->IsFullscreen());
    using Qorv::Platform::Test::InjectKey;
    int frames = 0;
    // Frames see what was injected in the frame before. Alt, then Enter held for several frames;
    // released; then Enter first and Alt afterwards.
    input->afterPoll = [&] {
        // Enter goes down in frame 2 and stays down until frame 6, yet it may toggle only once. In
        // frame 8 Enter comes first and the other Alt key follows in frame 10, which must not
        // count.
        switch (++frames) {
        case 1: InjectKey(Qorv::Platform::Key::LMenu, true); break;
        case 2: InjectKey(Qorv::Platform::Key::Return, true); break;
        case 6:
            InjectKey(Qorv::Platform::Key::Return, false);
            InjectKey(Qorv::Platform::Key::LMenu, false);
            break;
        case 8: InjectKey(Qorv::Platform::Key::Return, true); break;
        case 10: InjectKey(Qorv::Platform::Key::RMenu, true); break;
        default: break;
        }
    };
    // Goes on for some frames after the last key, so that a wrong late toggle would still be
    // counted.
    app->onUpdate = [&] { return frames >= 13 ? -1 : 0; };
    app->Run();
    EXPECT_EQ(app->videoModeChanges, 1);
    EXPECT_TRUE(graph->IsFullscreen());
}

TEST_F(Application, AltEnterTakesTheDesktopFullScreenAndBackWithoutAModeChange)
{
    ASSERT_EQ(InitApp(), 0);
    UseDisplay({{1920, 1080}}); // no mode of the screen's size
    MakeServers();
    ASSERT_FALSE(graph->IsFullscreen());
    // Requests made while the servers were created must not appear in the list compared at the
    // end.
    Qorv::Platform::Test::ClearFullscreenRequests();
    using Qorv::Platform::Test::InjectKey;
    int frames = 0;
    input->afterPoll = [&] {
        // Alt stays down throughout; only Enter is released and pressed again. The presses of
        // frames 2 and 6 take effect one frame later, giving two switches.
        switch (++frames) {
        case 1: InjectKey(Qorv::Platform::Key::LMenu, true); break;
        case 2: InjectKey(Qorv::Platform::Key::Return, true); break;
        case 4: InjectKey(Qorv::Platform::Key::Return, false); break;
        case 6: InjectKey(Qorv::Platform::Key::Return, true); break;
        case 8: InjectKey(Qorv::Platform::Key::Return, false); break;
        default: break;
        }
    };
    // Optional, so that a frame 5 that is never reached differs from one that finds the window not
    // full screen.
    std::optional<bool> fullscreen;
    uint32_t backWidth = 0;
    app->onUpdate = [&] {
        // Frame 5 lies between the two switches, when the full screen state can be observed. Run
        // ends in the window again, so these values have to be kept.
        if (frames == 5) {
            fullscreen = graph->IsFullscreen();
            backWidth = graph->GetDevice().BackBufferWidth();
        }
        return frames >= 10 ? -1 : 0;
    };
    app->Run();
    EXPECT_EQ(app->videoModeChanges, 2);
    EXPECT_EQ(fullscreen, std::optional<bool>(true));
    // In full screen the back buffer takes the desktop's width; the 1024 checked further down
    // shows that it goes back with the window.
    EXPECT_EQ(backWidth, 1920u);
    EXPECT_FALSE(graph->IsFullscreen());
    EXPECT_EQ(graph->GetDevice().BackBufferWidth(), 1024u);
    using Request = Qorv::Platform::Test::FullscreenRequest;
    EXPECT_EQ(Qorv::Platform::Test::FullscreenRequests(), (std::vector<Request>{Request::Desktop, Request::Off}));
}

TEST_F(Application, MaximisingTheWindowGoesToDesktopFullScreen)
{
    ASSERT_EQ(InitApp(), 0);
    UseDisplay({{1920, 1080}});
    MakeServers();
    Qorv::Platform::Test::ClearFullscreenRequests();
    // Sent through the window, not to WndProc directly, so the route from the window to the
    // application is covered as well.
    Qorv::Platform::SendMsg(&graph->GetWindow(), Qorv::Platform::WM_SIZE, Qorv::Platform::SIZE_MAXIMIZED);
    EXPECT_TRUE(graph->IsFullscreen());
    EXPECT_EQ(graph->GetWindowWidth(), 1920);
    EXPECT_EQ(graph->GetDevice().BackBufferHeight(), 1080u);
    EXPECT_EQ(app->videoModeChanges, 1);
    // A size message can also pause the application, as minimising does; maximising must not.
    EXPECT_FALSE(app->IsPaused());
    using Request = Qorv::Platform::Test::FullscreenRequest;
    EXPECT_EQ(Qorv::Platform::Test::FullscreenRequests(), (std::vector<Request>{Request::Desktop}));
}

TEST_F(Application, InFullScreenTheGameCursorShowsOverTheScreenAndNotOverItsBars)
{
    ASSERT_EQ(InitApp(), 0);
    UseDisplay({{1920, 1080}});
    MakeServers(1024, 768, true);
    ASSERT_TRUE(graph->IsFullscreen());
    const Qorv::Platform::Cursor* game = Qorv::Platform::SystemCursor(Qorv::Platform::IDC_WAIT);
    const Qorv::Platform::Cursor* arrow = Qorv::Platform::SystemCursor(Qorv::Platform::IDC_ARROW);
    // The deleter does nothing because the cursor belongs to the system table; the shared pointer
    // must not free it.
    graph->SetCursorHandles({std::shared_ptr<const Qorv::Platform::Cursor>(game, [](const auto*) {}), nullptr});
    // The screen spans x 240 to 1679 of the 1920 x 1080 desktop.
    struct Case {
        int32_t x, y;
        const Qorv::Platform::Cursor* shown;
    };
    // 768 rows stretched to 1080 give a factor of 1.40625, so 1024 columns become 1440 and each
    // bar is (1920 - 1440) / 2 = 240 wide. 241 is just inside the picture, 100 lies in the left
    // bar and 1700 in the right one.
    for (const Case c : {Case{960, 540, game}, Case{241, 5, game}, Case{100, 540, arrow}, Case{1700, 540, arrow}}) {
        // The message carries no position, so the pointer has to be placed before it is sent.
        Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{c.x, c.y});
        Qorv::Platform::SendMsg(&graph->GetWindow(), Qorv::Platform::WM_SETCURSOR);
        EXPECT_EQ(Qorv::Platform::AppliedCursor(), c.shown) << c.x;
    }
}

TEST_F(Application, PrintScreenSavesTheLastFrameAsBmp)
{
    ASSERT_EQ(InitApp(), 0);
    UseDisplay({{1024, 768}});
    MakeServers();
    // Opaque, with red 0x33, green 0x66 and blue 0x99. Three different values make a swapped
    // channel order in the saved picture show up.
    graph->mClearColor = 0xFF336699;
    // The window's destruction shuts the file system down: paths are resolved before.
    const std::filesystem::path shots = Real(app->GetScreenshotFolder().GetText(false));
    const std::filesystem::path userData = Real(app->GetUserDataFolder());
    int frames = 0;
    input->afterPoll = [&] {
        // Pressed in frame 1, the key is seen in frame 2; the update of frame 3 then ends the
        // loop.
        if (++frames == 1) Qorv::Platform::Test::InjectKey(Qorv::Platform::Key::SysRq, true);
    };
    app->onUpdate = [&] { return frames >= 3 ? -1 : 0; };
    app->onRender = [&] {
        // The scene is empty, so the clear colour is the whole picture and can be looked for at
        // its centre.
        if (graph->beginScene()) graph->endScene();
        return 0;
    };
    app->Run();

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) files.push_back(entry.path());
    // Exactly one file: the key is never released here, and holding it must not save a second
    // picture.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("Shot ", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".bmp");

    // 24-bit bottom-up BMP: the centre pixel in B, G, R order.
    const std::string bmp = ReadFile(files[0]);
    // 54 bytes are the 14-byte file header and the 40-byte info header; the reads below stay
    // within them.
    ASSERT_GT(bmp.size(), 54u);
    int32_t width = 0, height = 0;
    uint32_t offset = 0;
    // The pixel data's offset is at byte 10, the width at 18 and the height at 22. They are copied
    // out because such addresses need not be aligned for a 32-bit read.
    std::memcpy(&offset, bmp.data() + 10, 4);
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
    ASSERT_EQ(width, 1024);
    // A BMP height may be negative, which marks rows stored from the top. The sign does not matter
    // here, as the picture has one colour.
    ASSERT_EQ(std::abs(height), 768);
    // BMP rows are padded to a multiple of 4 bytes. 1024 * 3 = 3072 already is one, so nothing is
    // added at this width.
    const size_t pitch = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // Row 384 and column 512: 384 * 3072 + 512 * 3 bytes after the start of the pixel data.
    const size_t at = offset + pitch * 384 + 512 * 3;
    ASSERT_LT(at + 2, bmp.size());
    // The casts to an unsigned byte matter: where char is signed, 0x99 would become negative and
    // its sign bits would overwrite the other channels.
    const uint32_t pixel = 0xFF000000u | (static_cast<uint8_t>(bmp[at + 2]) << 16) |
                           (static_cast<uint8_t>(bmp[at + 1]) << 8) | static_cast<uint8_t>(bmp[at]);
    EXPECT_TRUE(QorvTest::ColorNear(pixel, 0xFF336699));

    const std::string log = ReadFile(userData / "qorv.log");
    EXPECT_NE(log.find("\tScreenshot saved: " + files[0].string() + "\r\n"), std::string::npos) << log;
}

TEST_F(Application, DeactivationPausesAndActivationResumes)
{
    UseDisplay({{1024, 768}});
    MakeServers();
    Qorv::Platform::Window& window = graph->GetWindow();
    // The word parameter of WM_ACTIVATEAPP is 0 when the application loses activation and nonzero
    // when it gains it.
    app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_ACTIVATEAPP, 0, 0});
    EXPECT_FALSE(app->IsActive());
    EXPECT_TRUE(app->IsPaused());
    app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_ACTIVATEAPP, 1, 0});
    EXPECT_TRUE(app->IsActive());
    EXPECT_FALSE(app->IsPaused());
    // Minimising pauses by a route of its own, without any change of activation; restoring ends
    // that pause.
    app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_SIZE, Qorv::Platform::SIZE_MINIMIZED, 0});
    EXPECT_TRUE(app->IsPaused());
    app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_SIZE, Qorv::Platform::SIZE_RESTORED, 0});
    EXPECT_FALSE(app->IsPaused());
    // A result of 0 marks the command as handled, so a press of Alt does not open the window's
    // menu.
    EXPECT_EQ(app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_SYSCOMMAND,
                                                       Qorv::Platform::SC_KEYMENU, 0}),
              0);
}

TEST_F(Application, LosingTheFocusPausesTheSoundAndRegainingItResumes)
{
    namespace Sounds = QorvTest::AudioFixtures;
    // No sound device is used. The test draws the output itself with PullEngine, so the loudness
    // does not depend on timing.
    Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
    UseDisplay({{1024, 768}});
    MakeServers();
    // A constant level has no quiet stretches, so silence can come only from the pause. 4800
    // samples at 48000 Hz last 0.1 s, longer than three pulls of 1024 at that rate.
    const auto sound = QorvTest::LoadSound(Sounds::MakeWav(Sounds::Constant(4800, 0.5f), 1, 48000));
    sound->Play(true, false);
    auto loudness = [] { return Sounds::Rms(QorvTest::PullEngine(1024), 0, 0, 1024); };
    EXPECT_GT(loudness(), 0.1);

    Qorv::Platform::Window& window = graph->GetWindow();
    app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_ACTIVATEAPP, 0, 0});
    // Exactly zero: losing the focus must stop the sound, not just lower it.
    EXPECT_EQ(loudness(), 0.0);
    app->WndProc(window, Qorv::Platform::Msg{&window, Qorv::Platform::WM_ACTIVATEAPP, 1, 0});
    EXPECT_GT(loudness(), 0.1);
    // Takes back the forced output, which would otherwise stay in force for later tests in this
    // process.
    Qorv::Platform::Audio::Test::Reset();
}

TEST_F(Application, FatalErrorShowsTheMappedTextInAnErrorBox)
{
    app->FatalError(0x8A760002u);
    const auto boxes = Qorv::Platform::RecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Game error. Please reinstall.");
    EXPECT_EQ(boxes[0].caption, L"Error!");
    // The second argument chooses the caption: true gives "Error!", false gives "Warning!".
    app->MessageBox(L"careful", false);
    EXPECT_EQ(Qorv::Platform::RecordedBoxes().back().caption, L"Warning!");
}

// Headless a box is not shown: its caption and text are a line of the log, its line breaks blanks.
TEST_F(Application, HeadlessBoxesAreWrittenToTheLogOnOneLine)
{
    QorvTest::CaptureLog log;
    // The line break in the middle becomes one blank, while the CR LF at the end leaves nothing
    // behind, not even a trailing blank.
    app->MessageBox(L"The user folder \"/x\" cannot be written.\nPlease make it writable.\r\n", true);
    app->FatalError(0x8A760001u);
    app->MessageBox(L"careful", false);
    EXPECT_EQ(log.messages,
              (std::vector<std::wstring>{
                  L"MessageBox (error) Error!: The user folder \"/x\" cannot be written. Please make it writable.",
                  L"MessageBox (error) Error!: Could not initialize Direct3D. To solve this problem you may want to "
                  L"check that the latest version of DirectX and latest version of drivers for your video card are "
                  L"correctly installed.",
                  L"MessageBox (warning) Warning!: careful",
              }));
    // Writing a box to the log does not replace recording it; tests can rely on both.
    EXPECT_EQ(Qorv::Platform::RecordedBoxes().size(), 3u);
}

// Containers refused before the log opens (4 GiB or more, not a container, missing) leave no line in it.
TEST_F(Application, RefusedContainersAreNotLogged)
{
    // Grows the two-byte file to 4294968320 bytes, just over the 4 GiB limit, without writing that
    // much data. The leading "PK" makes it start like a real container.
    std::filesystem::resize_file(temp.Write("home/Big.pak", "PK"), (std::uint64_t{4} << 30) + 1024);
    temp.Write("home/Broken.pak", "not a container");
    // Brought up before the application, because the containers have to be refused while no log is
    // open yet.
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    using Qorv::aFileSystem::aFileSys;
    EXPECT_FALSE(aFileSys::AddContainer(L"gamedata:", Qorv::aFileSystem::aPath(L"home:Big.pak")));
    EXPECT_FALSE(aFileSys::AddContainer(L"gamedata:", Qorv::aFileSystem::aPath(L"home:Broken.pak")));
    EXPECT_FALSE(aFileSys::AddContainer(L"gamedata:", Qorv::aFileSystem::aPath(L"home:Missing.pak")));
    ASSERT_EQ(InitApp(), 0);
    const std::filesystem::path folder = Real(app->GetUserDataFolder());
    app->Shutdown();
    // Comes after the application's own shutdown, which still needs the file system.
    core.Shutdown();

    const std::string log = ReadFile(folder / "qorv.log");
    // Makes sure that a complete log was read; in an empty one the searches below would find
    // nothing and pass.
    ASSERT_NE(log.find("\tqorv Engine stopped\r\n"), std::string::npos) << log;
    for (const char* name : {"Big.pak", "Broken.pak", "Missing.pak", "not mounted"})
        EXPECT_EQ(log.find(name), std::string::npos) << name << "\n" << log;
}

TEST_F(Application, CrashWritesAReportAndTheCriticalErrorLines)
{
    ASSERT_EQ(InitApp(), 0);
    const std::filesystem::path userData = Real(app->GetUserDataFolder());
    int status = 0;
    const std::string errors = CrashedChildErrors([] { raise(SIGSEGV); }, status);
    // After writing its report the crash handling must let the signal end the process, not turn
    // the crash into a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status));
    // The child wrote at this process's write position: read before writing more.
    const std::string log = ReadFile(userData / "qorv.log");
    app->Shutdown();

    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(userData))
        if (entry.path().filename().string().rfind("crash_", 0) == 0) reports.push_back(entry.path().filename().string());
    ASSERT_EQ(reports.size(), 1u);
    // The name contains the date, so only its length is compared: 6 characters for "crash_", 10
    // for the date and 4 for ".dmp", 20 in all.
    EXPECT_EQ(reports[0].size(), std::string("crash_2012.03.03.dmp").size());

    const std::string separator = "\t== !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! ==\r\n";
    const size_t first = log.find(separator);
    ASSERT_NE(first, std::string::npos) << log;
    // The search starts at the first separator, and the next one starts at the message, so the
    // message must stand between two separators. Appending an empty name to the path gives it the
    // closing slash.
    const size_t message = log.find("\tCritical error! File \"" + reports[0] + "\" has been saved to\n" +
                                    (userData / "").string() + "\r\n",
                                first);
    ASSERT_NE(message, std::string::npos) << log;
    EXPECT_NE(log.find(separator, message), std::string::npos);
    // The box, from a process of its own (headless: written to standard error).
    EXPECT_NE(errors.find("MessageBox (error) Error!: Critical error! File \"" + reports[0] + "\" has been saved to\n"),
              std::string::npos)
        << errors;

    // A second crash on the same day keeps the first report and names its own.
    CrashedChildErrors([] { raise(SIGSEGV); }, status);
    std::vector<std::string> both;
    for (const auto& entry : std::filesystem::directory_iterator(userData))
        if (entry.path().filename().string().rfind("crash_", 0) == 0) both.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorted, the first report comes first, because
    // "." is before "_" in the character set.
    std::sort(both.begin(), both.end());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], reports[0]);
    // The number goes before the extension: "crash_2012.03.03.dmp" would be followed by
    // "crash_2012.03.03_2.dmp".
    EXPECT_EQ(both[1], reports[0].substr(0, reports[0].size() - 4) + "_2.dmp");
}

// A crash inside code that holds a lock (here a log sink's) still writes its report and lines and ends:
// the crash filter calls nothing that could wait for that lock.
TEST_F(Application, CrashWhileHoldingALockStillEnds)
{
    ASSERT_EQ(InitApp(), 0);
    const std::filesystem::path userData = Real(app->GetUserDataFolder());
    int status = 0;
    CrashedChildErrors(
        [] {
            // A hang ends by the alarm instead of the crash's own signal.
            alarm(20);
            // Static, so that the sink and its locked mutex stay valid until the process ends.
            static LockingSink sink;
            // Replaces the application's sink in the child only. The report lines must still reach
            // the application's log, so the crash handling has to write there without going
            // through this sink.
            Qorv::Log::SetLogInterface(&sink);
            Qorv::Log::LogError(L"crash");
        },
        status);
    const std::string log = ReadFile(userData / "qorv.log");
    app->Shutdown();
    ASSERT_TRUE(WIFSIGNALED(status));
    // Tells the two endings apart: SIGALRM here would mean that the child hung until the alarm.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_NE(log.find("\tCritical error! File \"crash_"), std::string::npos) << log;
}

TEST_F(Application, DestroyedWithoutShutdownLeavesNoDanglingLogSink)
{
    ASSERT_EQ(InitApp(), 0);
    app.reset();
    // The destructor must have withdrawn the application's log sink. If it had not, this call
    // would reach a destroyed object.
    Qorv::Log::LogError(L"after the application");
    EXPECT_EQ(Qorv::aApplication::GetApplication(), nullptr);
}

// The application's end leaves SIGTERM and SIGINT caught: one that comes after it (the program's last
// threads still being joined) is only a close request, as the one before it was.
TEST_F(Application, CloseSignalsAfterTheApplicationIsGoneAreStillOnlyCloseRequests)
{
    // Each signal gets a child of its own, so one round cannot leave handlers or a close request
    // for the next.
    for (const int signal : {SIGTERM, SIGINT}) {
        int status = 0;
        const std::string errors = CrashedChildErrors(
            [&] {
                // As in a fresh process: nothing caught, both signals at their default actions.
                Qorv::Platform::ReleaseCloseSignals();
                // The child inherits whatever handlers earlier tests left in this process. Without
                // the reset they could catch the signals in place of the ones that Init has to
                // install.
                std::signal(SIGTERM, SIG_DFL);
                std::signal(SIGINT, SIG_DFL);
                // The exit status tells the failures apart: 2 for a failed start, 3 for a missing
                // close request. A signal that is not caught shows as a death by that signal, and
                // success is 0.
                if (InitApp() != 0) _exit(2);
                std::raise(signal);
                app->Shutdown();
                // Destroys only the child's copy; the fixture's application in the test process is
                // untouched.
                app.reset();
                // With the default action back in place this would kill the child, so reaching the
                // next line already shows that the signal is still caught.
                std::raise(signal);
                if (!Qorv::Platform::IsCloseRequested()) _exit(3);
            },
            status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << strsignal(signal) << ": wait status " << status << "\n" << errors;
    }
}
