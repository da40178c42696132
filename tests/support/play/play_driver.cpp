#include "support/play/play_driver.h"
#include "support/run_program.h"
#include "support/play/play_random.h"
#include "support/play/play_screen.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/Main.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_event_connection.h"
#include "qorv/util/a_random.h"

#include "platform/display/input.h"
#include "platform/display/message_box.h"
#include "platform/testing/display_hooks.h"
#include "platform/display/window.h"
#include "platform/testing/system_hooks.h"
#include "platform/system/system_info.h"
#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by tests/CMakeLists.txt)"
#endif

namespace QorvTest {

namespace fs = std::filesystem;
using namespace Qorv::Platform;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the program may read a game data file (a path below GameData) at its start and not again: its
// settings, the resources every case uses, the list of cases, the global map. The files of a case
// ("_Investigations/<case>/") and of a place ("_Locations/<place>/", the global map's aside) are read as they play.
bool ReadAtStart(const std::string& relative)
{
    const fs::path path(relative);
    auto part = path.begin();
    if (part == path.end()) return false;
    const std::string top = Lower(part->string());
    if (top != "_investigations" && top != "_locations") return true;
    if (++part == path.end()) return true;
    const std::string folder = Lower(part->string());
    if (++part == path.end()) return true; // beside the cases' or the places' folders: the list of cases
    return top == "_locations" && folder == "global";
}

// The case's files that the program reads at its start, in order of their paths.
std::vector<std::pair<std::string, std::string>> StartFiles(const PlayCase& c)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& file : c.dataFiles)
        if (ReadAtStart(file.first)) files.push_back(file);
    std::sort(files.begin(), files.end());
    return files;
}

// Sets environment variables for a run and puts the previous values back afterwards.
class Environment {
public:
    void Set(const char* name, const std::string& value, bool overwrite = true)
    {
        const char* old = std::getenv(name);
        if (old && !overwrite) return;
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment()
    {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

int MouseButton(const std::vector<std::string>& words, std::size_t& next)
{
    if (next < words.size()) {
        if (words[next] == "left") return ++next, 0;
        if (words[next] == "right") return ++next, 1;
        if (words[next] == "middle") return ++next, 2;
    }
    return 0;
}

bool IsAfterExitCheck(const PlayStep& step)
{
    if (step.words.size() < 2 || step.words[0] != "expect") return false;
    const std::string& check = step.words[1];
    return check == "exit" || check == "log" || check == "nolog" || check == "cleanlog" || check == "box" ||
           check == "url" || check == "nourl" || check == "userfile";
}

// The game's states and room, for a trace of a case and the report of a way back to the menu that failed.
std::string GameStates(const PlayView& view)
{
    if (!view.game) return "no game";
    CSpyMain* controller = view.game->GetSpyMain();
    std::string text = "game " + std::to_string(view.game->GetState()) + " controller " +
                       std::to_string(controller->GetState());
    if (const CInvestigation* investigation = controller->GetInvestigation()) {
        text += " investigation " + std::to_string(investigation->GetState()) + " transition " +
                std::to_string(investigation->GetRunningTransition());
        if (const CRoomBase* room = investigation->GetCurrentRoom()) text += " room " + ToUtf8(room->GetRoomName());
    }
    return text;
}

// The state of this thread's random generator (the Windows C runtime's: state = state * 214013 + 2531011, a
// draw is bits 16 to 30), read without changing what it draws next: three draws give the state after them,
// which is stepped back and set again. Bit 31 never reaches a draw, so either value of it draws the same.
uint32_t TakeRandState()
{
    constexpr uint32_t kMultiplier = 214013u;
    constexpr uint32_t kIncrement = 2531011u;
    uint32_t inverse = kMultiplier; // Newton's iteration for the inverse modulo 2^32 of an odd number
    for (int i = 0; i < 5; ++i) inverse *= 2u - kMultiplier * inverse;
    const uint32_t drawn[] = {uint32_t(Qorv::Rand()), uint32_t(Qorv::Rand()), uint32_t(Qorv::Rand())};
    for (uint32_t low = 0; low < 0x10000u; ++low) {
        uint32_t state = drawn[0] << 16 | low;
        bool fits = true;
        for (int i = 1; i < 3 && fits; ++i) {
            state = state * kMultiplier + kIncrement;
            fits = (state >> 16 & 0x7FFFu) == drawn[i];
        }
        if (!fits) continue;
        const uint32_t before = ((drawn[0] << 16 | low) - kIncrement) * inverse;
        Qorv::SRand(before);
        return before;
    }
    ADD_FAILURE() << "the random generator's state could not be read";
    return 1;
}

} // namespace

std::string PlayView::LogText() const
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(userFolders, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() == "qorv.log") {
            const std::string text = ReadFile(it->path());
            return logFrom < text.size() ? text.substr(logFrom) : std::string();
        }
    return {};
}

PlayScript PlayScript::FromText(const std::string& text, const std::string& name)
{
    PlayScript script;
    script.name = name;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A comment starts at a '#' that begins a word and is followed by a space or the line's end, so that
        // item names such as "#M_GRIP" stay words.
        for (std::size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
            const bool wordStart = hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]));
            const bool wordEnd = hash + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[hash + 1]));
            if (wordStart && wordEnd) {
                line.erase(hash);
                break;
            }
        }
        PlayStep step{number, line, {}};
        std::istringstream split(line);
        for (std::string word; split >> word;) step.words.push_back(word);
        if (!step.words.empty()) script.steps.push_back(std::move(step));
    }
    return script;
}

PlayScript PlayScript::FromFile(const std::string& path)
{
    fs::path file(path);
    if (const char* data = std::getenv("QORV_TEST_DATA"); data && file.is_relative() && !fs::exists(file))
        file = fs::path(data) / file;
    return FromText(ReadFile(file), file.filename().string());
}

std::string PlayResult::Report() const
{
    std::ostringstream out;
    out << "exit code " << exitCode << " after " << frames << " frames (" << seconds << " s)\n";
    for (const std::string& f : failures) out << "  " << f << "\n";
    for (const std::wstring& box : boxes) out << "  message box: " << ToUtf8(box) << "\n";
    if (!failures.empty()) out << "---- qorv.log ----\n" << log;
    return out.str();
}

// One run of the program (and its restarts): the frame hook, the fake clock and the recording's cursor. A table's
// cases (RunCases) play one after another in it, the next from the main menu where the previous one left it.
class PlayDriver::Run_ : public Qorv::Utils::aEventReceiver {
public:
    Run_(PlayDriver& driver, const PlayScript& script)
        : mDriver(driver), mOptions(driver.mOptions), mScripts{script}, mCases{nullptr}
    {
        mView.userFolders = driver.mTemp.Path() / "folders";
    }

    Run_(PlayDriver& driver, const std::vector<const PlayCase*>& cases, bool shared)
        : mDriver(driver), mOptions(driver.mOptions), mCases(cases), mShared(shared)
    {
        for (const PlayCase* c : cases) mScripts.push_back(PlayScript::FromText(c->recording, c->name));
        mView.userFolders = driver.mTemp.Path() / "folders";
    }

    std::vector<PlayResult> Go()
    {
        Test::ResetInput();
        Test::SetFocus(true);
        Test::SetCursorPos(Point{0, 0});
        // The plays of one program decode each picture file of the same bytes once (the demo's, mostly).
        Test::RememberDecodedPictures(true);
        SetHeadless(true);
        [[maybe_unused]] const auto loads = Qorv::aResManager::ConnectStatic(this, &Run_::OnResourceEvent);
        Test::SetBeforePollHook([this] { OnFrame(); });
        if (mOptions.failDeviceCreate) Test::FailNextDeviceCreate(*mOptions.failDeviceCreate);

        mResults.resize(mScripts.size());
        BeginCase(0);
        for (;;) {
            const std::size_t first = mIndex;
            int exitCode = RunProgram();
            while (mRestart && exitCode == 0 && (mFailures.empty() || mOptions.keepGoing)) {
                // The player starts the program again; the recording goes on ("reload": from the save the
                // last "save" wrote, as it was then).
                mRestart = false;
                PutBackTheSave();
                mClosing = false;
                mReleases.clear();
                mKeyReleases.clear();
                Test::ResetInput();
                Test::SetFocus(true);
                mPointer = {0, 0};
                PlacePointer();
                ++mView.run;
                exitCode = RunProgram();
            }
            if (mRestart && exitCode != 0) Fail(nullptr, "the program ended with a failure before its restart");
            mView.main = nullptr;
            mView.game = nullptr;
            FinishCase(exitCode);
            EndProgram(first, exitCode);
            if (mIndex + 1 >= mScripts.size()) break;
            // The program ended in a case that others follow (it failed, the game ended by itself, or the next case
            // writes other files read at the start): the next case starts the program anew, on a fresh account.
            mDriver.FreshAccount();
            ++mView.run;
            BeginCase(mIndex + 1);
            Test::ResetInput();
            Test::SetFocus(true);
            PlacePointer();
        }

        Test::SetBeforePollHook(nullptr);
        Test::SkipScreenRaster(false);
        Test::ClipScreenRaster(false);
        DisconnectAll();
        Test::ClearFakeClock();
        Test::ResetInput();
        Test::SetCursorPos(std::nullopt);
        return std::move(mResults);
    }

private:
    bool CaseMode() const { return mCases.front() != nullptr; }

    // The case's own state, fresh. A later case of a shared start begins at the main menu where the previous one
    // left the game, its opening skipped.
    void BeginCase(std::size_t index, bool fromMenu = false)
    {
        const PlayCase* previous = index > 0 ? mCases[index - 1] : nullptr;
        mIndex = index;
        mScript = &mScripts[index];
        mStep = 0;
        mWaitFrames = 0;
        mClicks = 0;
        mAlongPointed = false;
        mTargetPlaced = false;
        mDeadline.reset();
        mClosing = false;
        mLeaving = false;
        mRestart = false;
        mReload = false;
        mKeptSave = {};
        mCloseDeadline = 0.0f;
        mPointer = {0, 0};
        mEvents = false;
        mTurn.reset();
        mRandom.reset();
        mRandomPresses.clear();
        mReleases.clear();
        mKeyReleases.clear();
        mFailures.clear();
        mRequiredFailures.clear();
        mTrace.clear();
        mTraced.clear();
        mMenuFrames = 0;
        mCaseStarted = false;
        mRandPlaced = false;
        mView.frame = 0;
        mView.seconds = 0.0f;
        mView.exitCode.reset();
        mView.logFrom = 0;
        mOnFrame = CaseMode() ? mCases[index]->onFrame : mOptions.onFrame;
        ClearRecordedBoxes();
        Test::ClearOpenedUrls();
        if (!CaseMode()) return;
        mDriver.SwapCaseFiles(previous, *mCases[index]);
        if (!fromMenu) {
            mProfile.reset(); // a new start of the program: a fresh account
            mFirstInProgram = index;
            return;
        }
        // The case starts at its next frame's steps, as the first one starts where its opening ends.
        mStep = OpeningSteps();
        mView.logFrom = mView.LogText().size();
        Test::ResetInput();
        Test::SetFocus(true);
        PlacePointer();
    }

    static std::size_t OpeningSteps()
    {
        static const std::size_t steps = PlayScript::FromText(kFreshAccountToTheMenu).steps.size();
        return steps;
    }

    // Where a case's own play begins, its opening done. A later case of the program finds what the first one
    // found there: the player's profile, and no saved game.
    void StartCase()
    {
        mCaseStarted = true;
        mStartFrame = mView.frame;
        Profile& profile = Profile::GetCurrent();
        if (!mProfile) {
            mProfile = profile;
            return;
        }
        profile.DeleteSaves();
        profile = *mProfile;
    }

    // At the first frame after the case left the main menu, a later case of the program finds the random
    // generator as the first one found it there. (The menu's title draws on while it shows, as long as the
    // menu has shown: that is the one thing the cases before leave different.)
    void PlaceRandState()
    {
        if (!CaseMode() || !mCaseStarted || mRandPlaced || !mView.game) return;
        if (mView.game->GetState() == CGame::STATE_MAIN_MENU) return;
        mRandPlaced = true;
        if (mIndex == mFirstInProgram)
            mRandState = TakeRandState();
        else
            Qorv::SRand(mRandState);
    }

    // Whether "close" takes the game back to the main menu for the next case rather than closing the window: not
    // after a failure, nor when the next case writes other files than this start read (StartFiles).
    bool NextCaseFollowsInThisStart() const
    {
        return mShared && mIndex + 1 < mScripts.size() && mFailures.empty() &&
               StartFiles(*mCases[mIndex]) == StartFiles(*mCases[mIndex + 1]);
    }

    // A frame of the way back to the main menu between two cases: the investigation is left as the in-game
    // menu's "Exit" leaves it (without its save: the next case deletes the saves), the end picture and the
    // credits are clicked away; then the menu shows a while, as it does under a fresh account's first player.
    void LeaveFrame()
    {
        if (mView.seconds > mLeaveDeadline) {
            Fail(nullptr, "the game did not come back to the main menu: " + GameStates(mView));
            mLeaving = false;
            mCloseDeadline = mView.seconds + 5.0f;
            if (Window* window = MainWindow()) PostMsg(window, WM_CLOSE);
            return;
        }
        CGame* game = mView.game;
        CSpyMain* controller = game ? game->GetSpyMain() : nullptr;
        if (!controller) return;
        const int32_t state = game->GetState();
        if (state != CGame::STATE_MAIN_MENU) mMenuFrames = 0;
        switch (state) {
        case CGame::STATE_MAIN_MENU:
            // A game that ended waits at the menu as one never started does.
            if (controller->GetState() == CSpyMain::STATE_GAME_OVER) controller->EnterMenuIdle();
            if (CInvestigation* investigation = controller->GetInvestigation();
                investigation && investigation->GetState() != CInvestigation::STATE_INITIALISED)
                investigation->Unload();
            if (controller->GetState() != CSpyMain::STATE_MENU_IDLE) return;
            if (++mMenuFrames >= kMenuFrames) NextCase();
            return;
        case CGame::STATE_PLAYING:
            if (controller->GetState() == CSpyMain::STATE_PLAYING || controller->GetState() == CSpyMain::STATE_MENU) {
                // Unloaded now rather than by the next start's load: the menu then stands as at a fresh start.
                if (CInvestigation* investigation = controller->GetInvestigation()) {
                    investigation->Leave();
                    investigation->Unload();
                }
                controller->EnterMenuIdle();
            }
            return; // otherwise the game goes on by itself (a load, the game's end)
        case CGame::STATE_END_PICTURE:
        case CGame::STATE_CREDITS:
            // Pressed one frame, released the next, and up for a frame before the next press: a press in the
            // frame of the release would leave the button down for the game.
            if (mReleases[0] == 0 && !mLeaveReleased) {
                SetButton(0, true);
                mReleases[0] = 1;
                mLeaveReleased = true;
            } else if (mReleases[0] == 0) {
                mLeaveReleased = false;
            }
            return;
        default:
            return;
        }
    }

    void NextCase()
    {
        FinishCase(std::nullopt);
        BeginCase(mIndex + 1, true);
    }

    // The case's result: its checks after the end (those of the exit code wait for the program's end when it
    // goes on), its failures, presses and part of the log.
    void FinishCase(std::optional<int> exitCode)
    {
        CMain* main = mView.main;
        CGame* game = mView.game;
        mView.main = nullptr;
        mView.game = nullptr;
        mView.exitCode = exitCode;
        FinishAfterExit();
        mView.main = main;
        mView.game = game;
        PlayResult& result = mResults[mIndex];
        result.ran = true;
        result.exitCode = exitCode.value_or(-1);
        result.frames = mView.frame;
        result.seconds = mView.seconds;
        result.failures = mFailures;
        result.requiredFailures = mRequiredFailures;
        result.randomPresses = mRandomPresses;
        result.log = mView.LogText();
        for (const RecordedBox& box : RecordedBoxes()) result.boxes.push_back(box.text);
        WriteTrace(result);
    }

    // The program ended: its exit code is every case's that played in it, and their checks of it run now.
    void EndProgram(std::size_t first, int exitCode)
    {
        PlayView view;
        view.exitCode = exitCode;
        for (std::size_t i = first; i <= mIndex; ++i) mResults[i].exitCode = exitCode;
        for (const auto& [index, step] : mDeferredExits) {
            const std::vector<std::string> arguments(step->words.begin() + 2, step->words.end());
            if (const std::string seen = (*FindPlayCheck("exit"))(arguments, view); !seen.empty())
                mResults[index].failures.push_back(mScripts[index].name + ":" + std::to_string(step->line) + ": " +
                                                   step->text + ": " + seen);
        }
        mDeferredExits.clear();
    }

    // QORV_PLAY_TRACE: the case's states frame by frame (without repeats), its presses and failures.
    void TraceFrame()
    {
        if (!CaseMode() || !mCaseStarted || !std::getenv("QORV_PLAY_TRACE")) return;
        std::string states = GameStates(mView);
        if (states == mTraced) return;
        mTrace.push_back("frame " + std::to_string(mView.frame - mStartFrame) + ": " + states);
        mTraced = std::move(states);
    }

    void WriteTrace(const PlayResult& result) const
    {
        const char* folder = std::getenv("QORV_PLAY_TRACE");
        if (!CaseMode() || !folder) return;
        std::ofstream out(fs::path(folder) / (mScript->name + ".trace"), std::ios::trunc);
        for (const std::string& line : mTrace) out << line << "\n";
        for (const std::string& press : result.randomPresses) out << "press " << press.substr(press.find(' ') + 1) << "\n";
        for (const std::string& failure : result.failures) out << "failure " << failure << "\n";
    }

    void OnResourceEvent(Qorv::aResManager*, int event, void*)
    {
        if (event == Qorv::aResManager::NotifyResourceCreated) Advance(mOptions.loadSecondsPerResource);
    }

    // One start of the program. The game seeds the random numbers from the clock at its start, so each
    // start's clock is fixed by its index in the recording alone: a start draws the same numbers
    // whatever ran before it in this test program (resources already cached, longer recordings).
    int RunProgram()
    {
        if (!mOptions.realClock) {
            std::lock_guard lock(mClockMutex);
            mNow = std::max(mNow, kClockStart + int64_t{mView.run - 1} * kClockPerStart);
            Test::SetFakeClockNs(mNow);
        }
        const int exitCode = WinMain(nullptr, nullptr, L"", 1);
        // The program keeps the close signals caught until its process ends; this test program goes on, and
        // takes their former actions back (a Ctrl+C between plays stops it).
        Qorv::Platform::ReleaseCloseSignals();
        return exitCode;
    }

    // On the system's clock: the seconds since the run began, which the checks' limits count too (frames run
    // much faster than the fixed frame time while they are not rasterized).
    float RealSeconds() const
    {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - mRealStart).count();
    }

    // The fake clock is written from the main thread and the loading threads.
    void Advance(float seconds)
    {
        if (mOptions.realClock) return;
        std::lock_guard lock(mClockMutex);
        mNow += static_cast<int64_t>(std::llround(double(seconds) * 1e9));
        Test::SetFakeClockNs(mNow);
    }

    void OnFrame()
    {
        OnFrameSteps();
        // What the frame sent as window events reaches the input state now, as the message pump takes a
        // desktop session's events before the frame polls.
        if (mEvents) Test::PumpEvents();
    }

    void OnFrameSteps()
    {
        ++mView.frame;
        mView.seconds = mOptions.realClock ? RealSeconds() : mView.seconds + mOptions.frameTime;
        Advance(mOptions.frameTime);
        mView.main = CMain::GetMain();
        mView.game = mView.main ? mView.main->GetGame() : nullptr;
        // The sound device plays on the clock, while these frames run as fast as the processor allows: a frame
        // in which the room's script waits for a sound takes its time on the clock too, as in a game drawn in
        // real time, so the sound has played before the frames have run the time a step allows for it.
        if (Busy(mView) == GameBusy::Sound && mOptions.frameTime > 0.0f)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(mOptions.frameTime, 1.0f)));
        if (!mLeaving) PlaceRandState();
        if (mOnFrame && !mLeaving) mOnFrame(mView);
        if (!mLeaving) TraceFrame();
        for (auto& [button, frames] : mReleases)
            if (frames > 0 && --frames == 0) SetButton(button, false);
        for (auto& [key, frames] : mKeyReleases)
            if (frames > 0 && --frames == 0) SetKey(key, false);

        if (mLeaving) {
            LeaveFrame();
            return;
        }
        if (mClosing) {
            // The window was asked to close; a program that goes on anyway is stopped hard.
            if (mView.seconds > mCloseDeadline) {
                Fail(nullptr, "the program did not end after its window was closed");
                PostQuit(1);
            }
            return;
        }
        if (mView.seconds > mOptions.maxSeconds) {
            Fail(nullptr, "the run took longer than " + std::to_string(mOptions.maxSeconds) + " s of game time");
            Close();
            return;
        }
        RunSteps();
        const bool readsFrame = (mOptions.readsNextFrame && mOptions.readsNextFrame(mView)) || NextChecksReadFrame();
        Test::SkipScreenRaster(!readsFrame && mView.frame % std::max(mOptions.rasterizeEvery, 1) != 0);
        Test::ClipScreenRaster(!readsFrame);
    }

    // Whether the steps that may run at the next frame's start read the pixels of the frame about to be
    // drawn: the steps from the current one up to the first that surely lets frames pass (a check waited
    // for may hold at any frame, and the steps after it run in that frame).
    bool NextChecksReadFrame() const
    {
        if (mWaitFrames > 0 || mTurn) return false;
        static const std::set<std::string> kSameFrame = {"input", "move", "press", "release", "keydown", "keyup", "text",
                                                         "switchaway", "stall", "save", "point", "expect",
                                                         "until", "clickuntil", "clickalong"};
        for (std::size_t i = mStep; i < mScript->steps.size(); ++i) {
            const std::vector<std::string>& w = mScript->steps[i].words;
            std::size_t check = 1;
            if (w[0] == "clickalong")
                check = std::find(w.begin(), w.end(), "until") - w.begin() + 1;
            else if (w[0] != "expect" && w[0] != "until" && w[0] != "clickuntil")
                check = w.size();
            if (check < w.size() && PlayCheckReadsFrame(w[check], {w.begin() + check + 1, w.end()})) return true;
            if (!kSameFrame.count(w[0])) return false;
        }
        return false;
    }

    void RunSteps()
    {
        while (!mClosing) {
            if (mWaitFrames > 0) {
                --mWaitFrames;
                return;
            }
            if (mTurn && TurnFrame()) return;
            if (mStep >= mScript->steps.size()) {
                Close(); // the recording ended: the player closes the window
                return;
            }
            if (CaseMode() && !mCaseStarted && mStep == OpeningSteps()) StartCase();
            if (!RunStep(mScript->steps[mStep])) return;
        }
    }

    // Runs the step; true when the next step may run in this same frame.
    bool RunStep(const PlayStep& step)
    {
        const std::vector<std::string>& w = step.words;
        const std::string& verb = w[0];
        if (verb == "wait" || verb == "frames") {
            const double amount = w.size() > 1 ? std::atof(w[1].c_str()) : 0.0;
            mWaitFrames = verb == "frames" ? int(amount) : int(std::lround(amount / mOptions.frameTime));
            ++mStep;
            return true;
        }
        if (verb == "move" && w.size() >= 3) {
            Move(std::atoi(w[1].c_str()), std::atoi(w[2].c_str()));
            mTargetPlaced = false;
            return Next();
        }
        if (verb == "press" || verb == "release" || verb == "click") {
            std::size_t next = 1;
            const int button = MouseButton(w, next);
            if (next + 1 < w.size()) {
                Move(std::atoi(w[next].c_str()), std::atoi(w[next + 1].c_str()));
                mTargetPlaced = false;
            }
            if (verb != "release" && button == 0 && mTargetPlaced)
                if (const std::string why = WhyNotPressableAt(mView, mPointer.x, mPointer.y); !why.empty())
                    return Stop(step, why + "; the screen: " + DescribeScreen(mView));
            SetButton(button, verb != "release");
            if (verb == "click") {
                mReleases[button] = 1;
                mWaitFrames = 1; // the release frame passes before the next command
            }
            return Next();
        }
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            const int code = w.size() > 1 ? PlayKeyCode(w[1]) : 0;
            if (code == 0)
                return Stop(step, "unknown key");
            SetKey(code, verb != "keyup");
            if (verb == "key") {
                mKeyReleases[code] = 1;
                mWaitFrames = 1;
            }
            return Next();
        }
        if (verb == "input" && w.size() == 2 && (w[1] == "events" || w[1] == "direct")) {
            mEvents = w[1] == "events";
            PlacePointer();
            return Next();
        }
        if (verb == "text" && w.size() > 1) {
            const std::size_t at = step.text.find("text") + 5;
            Test::InjectText(FromUtf8(step.text.substr(at)));
            return Next();
        }
        if (verb == "switchaway") {
            // Another program takes the focus and gives it back: both changes reach the game's next frame.
            Test::SetFocus(false);
            Test::SetFocus(true);
            return Next();
        }
        if (verb == "stall" && w.size() > 1) {
            Advance(float(std::atof(w[1].c_str())));
            return Next();
        }
        if ((verb == "restart" || verb == "reload") && CaseMode())
            return Stop(step, "a case of a table cannot start the program again");
        if (verb == "reload" && mKeptSave.first.empty())
            return Stop(step, "no save to reload: \"save\" keeps one");
        if (verb == "close" || verb == "restart" || verb == "reload") {
            ++mStep;
            mRestart = verb != "close";
            mReload = verb == "reload";
            Close();
            return false;
        }
        if (verb == "save") {
            CSpyMain* controller = mView.game ? mView.game->GetSpyMain() : nullptr;
            if (!controller || !controller->SaveGameIfAllowed())
                return Stop(step, "the game was not saved");
            KeepTheSave(*controller);
            if (mOptions.onSave) mOptions.onSave(mView);
            return Next();
        }
        if (verb == "start" && w.size() > 1) {
            // The main menu starts the named investigation as its named starts do.
            if (!mView.game || !mView.game->StartGame(FromUtf8(w[1])))
                return Stop(step, "the investigation did not start");
            return Next();
        }
        if (verb == "free" && w.size() > 1) {
            // The game lets go of the room's media, as it does when a finished location is left.
            CSpyMain* controller = mView.game ? mView.game->GetSpyMain() : nullptr;
            CRoomsManager* rooms = controller ? controller->GetRoomsManager() : nullptr;
            CRoomBase* room = rooms && rooms->IsRoomExist(FromUtf8(w[1])) ? rooms->GetRoom(FromUtf8(w[1])) : nullptr;
            if (!room)
                return Stop(step, "no such room");
            room->FreeResources();
            return Next();
        }
        if (verb == "turn" && w.size() >= 3) return StartTurn(step);
        if (verb == "point" && w.size() > 1) return RunPoint(step);
        if (verb == "clickuntil" && w.size() > 1) return RunClickUntil(step);
        if (verb == "clickalong" && w.size() > 3) return RunClickAlong(step);
        if (verb == "randomplay" && w.size() >= 3) return RunRandomPlay(step);
        if ((verb == "expect" || verb == "until") && w.size() >= 2)
            return RunCheck(step, verb == "until" || w[1] == "exit");
        return Stop(step, "unknown command");
    }

    // The file the save just wrote, as it is now, for "reload".
    void KeepTheSave(const CSpyMain& controller)
    {
        // The save's path names its folder by an assign ("userdata:…"): its file name follows the last ':' or '/'.
        const std::string path = Qorv::Platform::ToUtf8(controller.GetSavePath());
        const std::string name = path.substr(path.find_last_of(":/\\") + 1);
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(mDriver.Folder(), error), end; !error && it != end;
             it.increment(error))
            if (it->path().filename() == name) {
                std::ifstream in(it->path(), std::ios::binary);
                mKeptSave = {it->path(), std::string(std::istreambuf_iterator<char>(in), {})};
                return;
            }
    }

    // Before "reload" starts the program again: the kept save back in its place.
    void PutBackTheSave()
    {
        if (!std::exchange(mReload, false) || mKeptSave.first.empty()) return;
        std::ofstream(mKeptSave.first, std::ios::binary | std::ios::trunc) << mKeptSave.second;
    }

    // "turn <radius> <degrees> [<step>]": a circular drag about the pointer's point, as a player turns a
    // wheel: the pointer goes to the radius at the right of that point, the left button goes down, and each
    // frame the pointer moves on by the step (20 degrees unless given) round the circle until it has turned
    // by the degrees (positive counter-clockwise on the screen); then the button comes up.
    bool StartTurn(const PlayStep& step)
    {
        Turn turn;
        turn.centreX = mPointer.x;
        turn.centreY = mPointer.y;
        turn.radius = std::atof(step.words[1].c_str());
        turn.remaining = std::atof(step.words[2].c_str());
        turn.step = step.words.size() > 3 ? std::fabs(std::atof(step.words[3].c_str())) : 20.0;
        if (turn.radius <= 0.0 || turn.step <= 0.0)
            return Stop(step, "turn needs a radius and a step above 0");
        mTurn = turn;
        MoveOnCircle();
        SetButton(0, true);
        ++mStep;
        return false;
    }

    // One frame of a turn; false once it has ended (the button comes up, the next step runs).
    bool TurnFrame()
    {
        if (mTurn->remaining == 0.0) {
            SetButton(0, false);
            Move(mTurn->centreX, mTurn->centreY);
            mTurn.reset();
            mWaitFrames = 1; // the release frame passes before the next command
            return true;
        }
        const double by = std::min(mTurn->step, std::fabs(mTurn->remaining));
        const double sign = mTurn->remaining < 0.0 ? -1.0 : 1.0;
        mTurn->angle += sign * by;
        mTurn->remaining -= sign * by;
        if (std::fabs(mTurn->remaining) < 1e-9) mTurn->remaining = 0.0;
        MoveOnCircle();
        return true;
    }

    void MoveOnCircle()
    {
        const double a = mTurn->angle * 3.14159265358979 / 180.0;
        Move(mTurn->centreX + int(std::lround(mTurn->radius * std::cos(a))),
             mTurn->centreY - int(std::lround(mTurn->radius * std::sin(a))));
    }

    // "point <target> <arguments>": the pointer to a point that the game names (an item's centre).
    bool RunPoint(const PlayStep& step)
    {
        const PlayTarget* target = FindPlayTarget(step.words[1]);
        int x = 0;
        int y = 0;
        const std::string missing =
            target ? (*target)({step.words.begin() + 2, step.words.end()}, mView, x, y) : "unknown target";
        if (!missing.empty())
            return Stop(step, missing);
        Move(x, y);
        mTargetPlaced = true;
        return Next();
    }

    // "clickuntil <check> <arguments>": clicks where the pointer is, every fourth frame, until the check
    // holds (at most 40 clicks), as a player clicks a counter round to the digit wanted.
    bool RunClickUntil(const PlayStep& step)
    {
        const PlayCheck* check = FindPlayCheck(step.words[1]);
        if (!check)
            return Stop(step, "unknown check");
        const std::string seen = (*check)({step.words.begin() + 2, step.words.end()}, mView);
        if (seen.empty()) {
            mClicks = 0;
            return Next();
        }
        if (++mClicks > 40)
            return Stop(step, "not after 40 clicks: " + seen);
        SetButton(0, true);
        mReleases[0] = 1;
        mWaitFrames = 3;
        return false;
    }

    // "clickalong <target> <arguments> until <check> <arguments>": until the check holds (at most 40 clicks),
    // the pointer goes to the point the target names now and clicks there two frames later, as a player works
    // a puzzle move by move.
    bool RunClickAlong(const PlayStep& step)
    {
        const auto until = std::find(step.words.begin() + 1, step.words.end(), "until");
        const PlayTarget* target = FindPlayTarget(step.words[1]);
        const PlayCheck* check = until == step.words.end() || until + 1 == step.words.end() ? nullptr : FindPlayCheck(*(until + 1));
        if (!target || !check)
            return Stop(step, "clickalong needs a target, \"until\" and a check");
        if (mAlongPointed) {
            mAlongPointed = false;
            // A player presses only what shows on top: the target's button is checked again as it is pressed.
            if (const std::string why = WhyNotPressableAt(mView, mPointer.x, mPointer.y); !why.empty())
                return Stop(step, why + "; the screen: " + DescribeScreen(mView));
            SetButton(0, true);
            mReleases[0] = 1;
            mWaitFrames = 3;
            return false;
        }
        const std::string seen = (*check)({until + 2, step.words.end()}, mView);
        if (seen.empty()) {
            mClicks = 0;
            return Next();
        }
        int x = 0;
        int y = 0;
        const std::string missing =
            ++mClicks > 40 ? "not after 40 clicks: " + seen : (*target)({step.words.begin() + 2, until}, mView, x, y);
        if (!missing.empty())
            return Stop(step, missing);
        Move(x, y);
        mTargetPlaced = true;
        mAlongPointed = true;
        mWaitFrames = 2;
        return false;
    }

    // "randomplay <seed> <presses> [every <n>]": presses chosen at random among what a player can press now
    // (the room, its items, the panel's and the dialogs' buttons), a few frames apart; after every n-th and
    // after the last, the game is checked: pressing only what ends the screen on top (or the main menu's
    // "Play") brings back an idle room within a few presses, and the log stays clean. Loads span frames as
    // the loading threads run: the random player counts only the frames in which the game loads nothing, so
    // a seed presses the same things at the same moments of the game.
    bool RunRandomPlay(const PlayStep& step)
    {
        if (!mRandom) {
            const auto every = std::find(step.words.begin(), step.words.end(), "every");
            mRandom.emplace(uint32_t(std::strtoul(step.words[1].c_str(), nullptr, 10)));
            mRandom->total = std::atoi(step.words[2].c_str());
            mRandom->every = every != step.words.end() && every + 1 != step.words.end() ? std::max(std::atoi((every + 1)->c_str()), 1) : 10;
        }
        RandomRun& run = *mRandom;
        if (const GameBusy busy = run.aimed ? GameBusy::No : Busy(mView); busy != GameBusy::No) {
            ++run.unsettled;
            if (busy != GameBusy::Script && run.unsettled > int(kRandomHold / mOptions.frameTime))
                return Stop(step, run.Report(mView, std::string(busy == GameBusy::Loading ? "the game loads" : "the room's script waits for a sound") +
                                                        " for " + std::to_string(int(kRandomHold)) + " s"));
            // A scene that plays on: the player clicks over it now and then (a line that waits for a click).
            if (busy == GameBusy::Script && run.unsettled % int(kRandomScene / mOptions.frameTime) == 0)
                if (const std::optional<RandomPress> press = run.player.ScreenPoint(mView)) Aim(*press);
            return false;
        }
        run.unsettled = 0;
        ++run.since;
        if (run.wait > 0) {
            --run.wait;
            return false;
        }
        if (run.aimed) return PressAimed();
        if (!run.recovering && run.presses > run.checkedAt && (run.presses % run.every == 0 || run.presses >= run.total)) {
            run.recovering = true;
            run.recoveries = 0;
            run.since = 0;
        }
        if (run.recovering) return RecoverRandomPlay(step);
        if (run.presses >= run.total) {
            mRandom.reset();
            return Next();
        }
        const std::optional<RandomPress> press = run.player.Pick(mView);
        if (!press) {
            if (run.since > int(kRandomHold / mOptions.frameTime))
                return Stop(step, run.Report(mView, "nothing a player can press for " + std::to_string(int(kRandomHold)) + " s"));
            return false;
        }
        ++run.presses;
        Aim(*press);
        return false;
    }

    // The aimed press two frames later, if it can still be pressed.
    bool PressAimed()
    {
        RandomRun& run = *mRandom;
        const RandomPress press = *run.aimed;
        run.aimed.reset();
        if (StillPressable(mView, press)) {
            SetButton(0, true);
            mReleases[0] = 1;
            run.Trace(mView, press, "");
            mRandomPresses.push_back(std::to_string(mView.frame) + " " + std::to_string(press.x) + " " +
                                     std::to_string(press.y) + " " + press.what);
        } else {
            run.Trace(mView, press, " (changed before the press: not pressed)");
        }
        run.wait = run.recovering ? 1 : run.player.Pause();
        run.since = 0;
        return false;
    }

    // The check of the random play: an idle room, else the next press that ends the screen on top.
    bool RecoverRandomPlay(const PlayStep& step)
    {
        RandomRun& run = *mRandom;
        const std::string busy = (*FindPlayCheck("idle"))({}, mView);
        if (busy.empty()) {
            for (const std::vector<std::string>& check : {std::vector<std::string>{"cleanlog"},
                                                           std::vector<std::string>{"nolog", "Error", "-", "unknown", "state"}})
                if (const std::string seen = (*FindPlayCheck(check[0]))({check.begin() + 1, check.end()}, mView); !seen.empty())
                    return Stop(step, run.Report(mView, check[0] + ": " + seen));
            run.recovering = false;
            run.checkedAt = run.presses;
            run.since = 0;
            return false;
        }
        const float waited = float(run.since) * mOptions.frameTime;
        const std::optional<RandomPress> press =
            waited >= kRandomLook ? run.player.Recover(mView, waited >= kRandomAnywhere) : std::nullopt;
        if (press && run.recoveries < kRandomRecoveries) {
            ++run.recoveries;
            Aim(*press);
            return false;
        }
        if (waited > kRandomHold)
            return Stop(step, run.Report(mView, "no idle room " + std::to_string(int(kRandomHold)) + " s after " +
                                                    std::to_string(run.recoveries) + " presses that end the screen on top: " + busy));
        return false;
    }

    // The pointer to the press; it is pressed two frames later if it can still be pressed then.
    void Aim(const RandomPress& press)
    {
        Move(press.x, press.y);
        mRandom->aimed = press;
        mRandom->wait = 1; // this frame and the next pass
    }

    bool RunCheck(const PlayStep& step, bool waits)
    {
        std::vector<std::string> arguments(step.words.begin() + 2, step.words.end());
        float within = step.words[1] == "exit" ? 5.0f : 30.0f;
        if (arguments.size() >= 2 && arguments[arguments.size() - 2] == "within") {
            within = float(std::atof(arguments.back().c_str()));
            arguments.resize(arguments.size() - 2);
        }
        const PlayCheck* check = FindPlayCheck(step.words[1]);
        if (!check)
            return Stop(step, "unknown check");
        const std::string seen = (*check)(arguments, mView);
        if (seen.empty()) {
            mDeadline.reset();
            return Next();
        }
        if (!waits) return Stop(step, seen);
        if (mOptions.keepGoing && !IsRequired(step)) within = std::min(within, kKeepGoingWithin);
        if (!mDeadline) mDeadline = mView.seconds + within;
        if (mView.seconds <= *mDeadline) return false; // the next frame may bring it
        return Stop(step, "not within " + std::to_string(within) + " s: " + seen);
    }

    bool IsRequired(const PlayStep& step) const
    {
        const bool check = step.words.size() >= 2 && (step.words[0] == "expect" || step.words[0] == "until");
        return check && std::find(mOptions.requiredChecks.begin(), mOptions.requiredChecks.end(), step.words[1]) !=
                            mOptions.requiredChecks.end();
    }

    // A failed command: the run ends, or with keepGoing the recording goes on with its next command.
    bool Stop(const PlayStep& step, const std::string& what)
    {
        Fail(&step, what);
        if (IsRequired(step)) mRequiredFailures.push_back(mFailures.back());
        if (!mOptions.keepGoing) {
            Close();
            return false;
        }
        mDeadline.reset();
        mClicks = 0;
        mAlongPointed = false;
        mRandom.reset();
        return Next();
    }

    // After the program ended: only checks of what it left; a required check it never reached fails.
    void FinishAfterExit()
    {
        for (std::size_t i = mStep; i < mScript->steps.size(); ++i)
            if (IsRequired(mScript->steps[i])) {
                Fail(&mScript->steps[i], "the program ended before this check");
                mRequiredFailures.push_back(mFailures.back());
            }
        for (; mStep < mScript->steps.size() && mFailures.empty(); ++mStep) {
            const PlayStep& step = mScript->steps[mStep];
            if (!IsAfterExitCheck(step)) {
                Fail(&step, "the program ended before this command");
                return;
            }
            if (!mView.exitCode && step.words[1] == "exit") {
                mDeferredExits.push_back({mIndex, &step}); // the program goes on with the next case
                continue;
            }
            const std::vector<std::string> arguments(step.words.begin() + 2, step.words.end());
            if (const std::string seen = (*FindPlayCheck(step.words[1]))(arguments, mView); !seen.empty())
                Fail(&step, seen);
        }
    }

    bool Next()
    {
        ++mStep;
        return mWaitFrames == 0;
    }

    // The mouse moves by the difference to the point. While the pointer slow-down holds the pointer, its
    // hook puts the pointer where the scaled motion takes it; otherwise the pointer is at the point.
    // As window events ("input events"), the pointer moves by a motion event to the point and the pump
    // hands the movement to the slow-down as a desktop's would.
    void Move(int x, int y)
    {
        if (mEvents) {
            mPointer = {x, y};
            Test::SendMotionEvent(mPointer);
            return;
        }
        Test::InjectMotion(x - mPointer.x, y - mPointer.y);
        mPointer = {x, y};
        if (!MouseSlowdown::IsInstalled()) Test::SetCursorPos(mPointer);
    }

    // The pointer at the driver's point for the input's way: the platform's own pointer, or the window's
    // events that put it there.
    void PlacePointer()
    {
        if (mEvents) {
            Test::SetCursorPos(std::nullopt);
            Test::SendMotionEvent(mPointer);
        } else {
            Test::SetCursorPos(mPointer);
        }
    }

    void SetButton(int button, bool down)
    {
        if (mEvents) Test::SendButtonEvent(button, down);
        else Test::InjectButton(button, down);
    }

    void SetKey(int code, bool down)
    {
        if (mEvents) Test::SendKeyEvent(static_cast<uint8_t>(code), down);
        else Test::InjectKey(static_cast<uint8_t>(code), down);
    }

    void Close()
    {
        if (mClosing) return;
        mClosing = true;
        mCloseDeadline = mView.seconds + 5.0f;
        if (NextCaseFollowsInThisStart()) {
            mLeaving = true;
            mLeaveDeadline = mView.seconds + kLeaveSeconds;
            return;
        }
        if (Window* window = MainWindow()) PostMsg(window, WM_CLOSE);
    }

    void Fail(const PlayStep* step, const std::string& what)
    {
        std::string text = mScript->name;
        if (step) text += ":" + std::to_string(step->line) + ": " + step->text;
        mFailures.push_back(text + ": " + what);
    }

    PlayDriver& mDriver;
    const PlayOptions& mOptions;
    std::vector<PlayScript> mScripts;
    std::vector<const PlayCase*> mCases; // null for a recording of PlayDriver::Run
    bool mShared = false;
    std::size_t mIndex = 0;
    const PlayScript* mScript = nullptr;
    std::function<void(const PlayView&)> mOnFrame;
    std::vector<PlayResult> mResults;
    // The player's profile as the program's first case found it.
    std::optional<Profile> mProfile;
    uint32_t mRandState = 1;
    bool mRandPlaced = false;
    std::size_t mFirstInProgram = 0; // the case the program started for
    bool mCaseStarted = false;
    bool mLeaving = false; // back to the main menu for the next case
    float mLeaveDeadline = 0.0f;
    // The way back's press on the end picture or the credits was released this frame.
    bool mLeaveReleased = false;
    int mMenuFrames = 0;
    // The exit code checks of cases that ended at the main menu, run when the program ends.
    std::vector<std::pair<std::size_t, const PlayStep*>> mDeferredExits;
    std::vector<std::string> mTrace;
    std::string mTraced; // the last states traced
    int mStartFrame = 0; // the frame the case's own play began in
    static constexpr int kMenuFrames = 25;
    static constexpr float kLeaveSeconds = 30.0f;
    PlayView mView;
    std::size_t mStep = 0;
    int mWaitFrames = 0;
    int mClicks = 0;
    bool mAlongPointed = false; // clickalong moved the pointer and clicks next
    bool mTargetPlaced = false; // the pointer is where a target put it: a click there must reach what a player sees
    std::optional<float> mDeadline;
    bool mClosing = false;
    bool mRestart = false;
    bool mReload = false;
    std::pair<std::filesystem::path, std::string> mKeptSave; // see KeepTheSave
    float mCloseDeadline = 0.0f;
    Point mPointer{0, 0};
    bool mEvents = false; // "input events": the input goes as the window's system events
    struct Turn {
        int centreX = 0;
        int centreY = 0;
        double radius = 0.0;
        double angle = 0.0;
        double remaining = 0.0;
        double step = 0.0;
    };
    std::optional<Turn> mTurn;
    // A "randomplay" under way.
    struct RandomRun {
        explicit RandomRun(uint32_t s) : player(s), seed(s) {}
        RandomPlayer player;
        uint32_t seed;
        int total = 0;
        int every = 10;
        int presses = 0;
        int checkedAt = 0;   // the press count at the last check that held
        bool recovering = false;
        int recoveries = 0;  // presses of this check
        int since = 0;       // settled frames since the last press or check
        int wait = 0;        // settled frames to let pass
        int unsettled = 0;   // frames the game has been loading
        std::optional<RandomPress> aimed;
        std::deque<std::string> trace; // the last presses as recording lines

        void Trace(const PlayView& view, const RandomPress& press, const std::string& note)
        {
            trace.push_back("move " + std::to_string(press.x) + " " + std::to_string(press.y) + "\nframes 2\nclick  # " +
                            press.what + " at " + std::to_string(view.seconds) + " s, frame " + std::to_string(view.frame) + note);
            if (trace.size() > 24) trace.pop_front();
        }
        std::string Report(const PlayView& view, const std::string& what) const
        {
            std::string text = "seed " + std::to_string(seed) + ", press " + std::to_string(presses) + ": " + what +
                               "\nthe screen: " + DescribeScreen(view) + "\nthe last presses:";
            for (const std::string& line : trace) text += "\n" + line;
            return text;
        }
    };
    std::optional<RandomRun> mRandom;
    std::vector<std::string> mRandomPresses;
    // The random play: how long the game may take to offer a press; how long the player looks at a screen
    // before pressing what ends it; how many such presses bring back the room.
    static constexpr float kRandomHold = 20.0f;
    static constexpr float kRandomLook = 0.3f;
    static constexpr int kRandomRecoveries = 8;
    // With nothing to end it, a screen that shows longer than this is clicked anywhere (a help page).
    static constexpr float kRandomAnywhere = 1.5f;
    // A room's script that runs this long with nothing over the room gets a click over it.
    static constexpr float kRandomScene = 3.0f;
    std::map<int, int> mReleases;
    std::map<int, int> mKeyReleases;
    std::vector<std::string> mFailures;
    std::vector<std::string> mRequiredFailures;
    std::mutex mClockMutex;
    // With keepGoing a check waited for gives up sooner: a run on odd data stalls at many of them.
    static constexpr float kKeepGoingWithin = 5.0f;
    static constexpr int64_t kClockStart = 1'000'000'000'000; // an arbitrary start, far from 0
    static constexpr int64_t kClockPerStart = 86'400'000'000'000; // a day between two starts
    int64_t mNow = kClockStart;
    const std::chrono::steady_clock::time_point mRealStart = std::chrono::steady_clock::now();
};

PlayDriver::PlayDriver(PlayOptions options) : mOptions(std::move(options)) {}

PlayDriver::~PlayDriver() = default;

void PlayDriver::PrepareHome()
{
    const fs::path demo(QORV_DEMO_HOME);
    const fs::path home = mTemp.Path() / "home";
    fs::create_directories(home);
    // A fresh account: the temporary folder exists, the user folders (~/.local/share) may not; the game
    // makes its own folders and the bases above them.
    fs::create_directories(mTemp.Path() / "folders" / "temp");
    mTemp.Write("home/Game.ini", mOptions.gameIni ? *mOptions.gameIni : ReadFile(demo / "Game.ini"));
    switch (mOptions.form) {
    case DataForm::Folder:
        if (fs::exists(home / "GameData")) {
            // A second run of this driver: the same account plays again.
        } else if (!ChangesData()) {
            fs::create_directory_symlink(demo / "GameData", home / "GameData");
        } else {
            CopyChangedData(home / "GameData");
        }
        break;
    case DataForm::Pak:
        if (fs::exists(home / "GameData.pak")) {
            // A second run of this driver: the same account plays again.
        } else if (!ChangesData()) {
            fs::create_symlink(fs::path(QORV_DEMO_PAK_HOME) / "GameData.pak", home / "GameData.pak");
        } else {
            // The changed copy packed as the demo's container is, with the system's zip.
            const fs::path data = mTemp.Path() / "pak-data";
            if (!fs::exists(data)) CopyChangedData(data);
            const bool packed = RunQuietly({QORV_ZIP, "-q", "-r", "-X", (home / "GameData.pak").string(), "."}, data.string());
            EXPECT_TRUE(packed) << "zip could not pack the changed game data";
        }
        break;
    case DataForm::None:
        break;
    }
    for (const auto& [relative, bytes] : mOptions.homeFiles) mTemp.Write("home/" + relative, bytes);
}

bool PlayDriver::ChangesData() const
{
    return !mOptions.dataFiles.empty() || mOptions.dataTransform;
}

void PlayDriver::CopyChangedData(const fs::path& data)
{
    if (mOptions.dataTransform) {
        fs::copy(fs::path(QORV_DEMO_HOME) / "GameData", data, fs::copy_options::recursive);
    } else {
        LinkDemoData(data);
    }
    for (const auto& [relative, bytes] : mOptions.dataFiles) {
        fs::create_directories((data / relative).parent_path());
        // A link into the demo's data goes first: the bytes are written to a file of this copy's own.
        std::error_code error;
        fs::remove(data / relative, error);
        std::ofstream out(data / relative, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    if (mOptions.dataTransform) TransformData(data);
}

void PlayDriver::LinkDemoData(const fs::path& data) const
{
    const fs::path demo = fs::path(QORV_DEMO_HOME) / "GameData";
    std::set<fs::path> folders{fs::path()};
    for (const auto& [relative, bytes] : mOptions.dataFiles) {
        fs::path folder;
        for (const fs::path& part : fs::path(relative).parent_path()) folders.insert(folder /= part);
    }
    for (const fs::path& folder : folders) {
        fs::create_directories(data / folder);
        std::error_code error; // a folder only the written files make has nothing to link
        for (const fs::directory_entry& entry : fs::directory_iterator(demo / folder, error)) {
            const fs::path relative = folder / entry.path().filename();
            if (!folders.count(relative)) fs::create_symlink(entry.path(), data / relative);
        }
    }
}

void PlayDriver::TransformData(const fs::path& data) const
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), data).generic_string();
        const std::string bytes = ReadFile(entry.path());
        std::string changed = mOptions.dataTransform(relative, bytes);
        if (changed == bytes) continue;
        std::ofstream out(entry.path(), std::ios::binary | std::ios::trunc);
        out << changed;
    }
}

bool PlayDriver::SwapsCaseFiles() const
{
    return mOptions.form == DataForm::Folder && !mOptions.dataTransform;
}

void PlayDriver::SwapCaseFiles(const PlayCase* previous, const PlayCase& next) const
{
    if (!SwapsCaseFiles()) return; // written with the home (RunCases)
    const fs::path data = mTemp.Path() / "home" / "GameData";
    const fs::path demo = fs::path(QORV_DEMO_HOME) / "GameData";
    if (previous)
        for (const auto& [relative, bytes] : previous->dataFiles) {
            std::error_code error;
            fs::remove(data / relative, error);
            if (fs::exists(demo / relative)) fs::create_symlink(demo / relative, data / relative);
        }
    for (const auto& [relative, bytes] : next.dataFiles) {
        std::error_code error;
        fs::remove(data / relative, error);
        std::ofstream out(data / relative, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
}

void PlayDriver::FreshAccount() const
{
    fs::remove_all(mTemp.Path() / "folders");
    fs::create_directories(mTemp.Path() / "folders" / "temp");
}

namespace {

// The environment of a run of the game program in the temporary folder.
void SetRunEnvironment(Environment& environment, const fs::path& folder)
{
    environment.Set("SDL_VIDEODRIVER", "offscreen", false);
    environment.Set("SDL_AUDIODRIVER", "dummy", false);
    environment.Set("QORV_HEADLESS", "1");
    environment.Set("QORV_HOME", (folder / "home").string());
    environment.Set("QORV_FOLDER_ROOT", (folder / "folders").string());
    environment.Set("XDG_RUNTIME_DIR", folder.string());
}

} // namespace

PlayResult PlayDriver::Run(const PlayScript& script)
{
    PrepareHome();
    Environment environment;
    SetRunEnvironment(environment, mTemp.Path());
    Run_ run(*this, script);
    return run.Go().front();
}

std::vector<PlayResult> PlayDriver::RunCases(const std::vector<PlayCase>& cases)
{
    if (cases.empty()) return {};
    // The home's GameData holds the folders every case's files lie in, linked to the demo's but for those files,
    // which each case writes and takes back.
    mOptions.onFrame = nullptr;
    mOptions.dataFiles.clear();
    if (!SwapsCaseFiles()) {
        EXPECT_EQ(cases.size(), 1u) << "cases share a start in the folder form without a transform only";
        mOptions.dataFiles = cases.front().dataFiles;
        PrepareHome();
    } else {
        for (const PlayCase& c : cases)
            for (const auto& [relative, bytes] : c.dataFiles) mOptions.dataFiles.push_back({relative, {}});
        PrepareHome();
        PlayCase every;
        every.dataFiles = mOptions.dataFiles;
        SwapCaseFiles(&every, PlayCase{});
    }
    std::vector<const PlayCase*> played;
    for (const PlayCase& c : cases) played.push_back(&c);
    Environment environment;
    SetRunEnvironment(environment, mTemp.Path());
    Run_ run(*this, played, true);
    return run.Go();
}

std::vector<PlayResult> PlayCases(const std::vector<PlayCase>& cases, const PlayOptions& options)
{
    std::vector<PlayResult> results(cases.size());
    std::vector<PlayCase> played;
    std::vector<std::size_t> where;
    const char* only = std::getenv("QORV_PLAY_ONLY");
    const std::string chosen = only ? "," + std::string(only) + "," : std::string();
    const std::string opening = kFreshAccountToTheMenu;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (only && chosen.find("," + cases[i].name + ",") == std::string::npos) continue;
        if (cases[i].recording.compare(0, opening.size(), opening) != 0) {
            results[i].failures.push_back(cases[i].name + ": the recording does not open with kFreshAccountToTheMenu");
            continue;
        }
        played.push_back(cases[i]);
        where.push_back(i);
    }
    const char* separate = std::getenv("QORV_PLAY_SEPARATE");
    const bool shared = options.form == DataForm::Folder && !options.dataTransform && !(separate && *separate == '1');
    std::vector<PlayResult> playedResults;
    if (shared) {
        playedResults = PlayDriver(options).RunCases(played);
    } else {
        for (const PlayCase& c : played) playedResults.push_back(PlayDriver(options).RunCases({c}).front());
    }
    for (std::size_t i = 0; i < where.size(); ++i) results[where[i]] = std::move(playedResults[i]);
    return results;
}

CheckedCase CleanCase(std::string name, std::string recording, std::vector<std::pair<std::string, std::string>> dataFiles)
{
    std::vector<std::string> empty;
    for (const auto& [path, bytes] : dataFiles)
        if (bytes.empty()) empty.push_back(path);
    return {{std::move(name), std::move(recording), std::move(dataFiles), nullptr},
            [empty](const PlayResult& result) {
                for (const std::string& path : empty) ADD_FAILURE() << path << ": the demo's text changed";
                EXPECT_TRUE(result.failures.empty()) << result.Report();
                EXPECT_EQ(result.exitCode, 0);
            }};
}

CheckedCase CleanAloneCase(std::string name, std::string recording,
                           std::vector<std::pair<std::string, std::string>> dataFiles)
{
    CheckedCase checked = CleanCase(std::move(name), std::move(recording), std::move(dataFiles));
    auto broken = std::make_shared<std::string>();
    checked.play.onFrame = [broken](const PlayView& view) {
        if (broken->empty())
            if (const std::string seen = (*FindPlayCheck("alone"))({}, view); !seen.empty())
                *broken = "frame " + std::to_string(view.frame) + ": " + seen;
    };
    checked.check = [broken, clean = std::move(checked.check)](const PlayResult& result) {
        clean(result);
        EXPECT_EQ(*broken, "");
    };
    return checked;
}

void PlayAndCheck(const std::vector<CheckedCase>& cases, const PlayOptions& options)
{
    std::vector<PlayCase> plays;
    for (const CheckedCase& c : cases) plays.push_back(c.play);
    const std::vector<PlayResult> results = PlayCases(plays, options);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!results[i].ran && results[i].failures.empty()) continue; // left out by QORV_PLAY_ONLY
        SCOPED_TRACE(cases[i].play.name);
        cases[i].check(results[i]);
    }
}

PlayResult Play(const std::string& recording, PlayOptions options)
{
    return PlayDriver(std::move(options)).Run(PlayScript::FromFile(recording));
}

void ExpectCleanPlay(const std::string& recording, DataForm form)
{
    PlayOptions options{};
    options.form = form;
    const PlayResult result = Play(recording, std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

std::string With(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return {};
    return text.replace(at, from.size(), to);
}

std::string DemoFileWith(const std::string& path, const std::string& from, const std::string& to)
{
    const char* data = std::getenv("QORV_TEST_DATA");
    std::ifstream file(std::filesystem::path(data ? data : ".") / "../../../demo/GameData" / path, std::ios::binary);
    return With(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), from, to);
}

} // namespace QorvTest
