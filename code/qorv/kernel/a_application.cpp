#include "qorv/kernel/a_application.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/kernel/a_system_report.h"
#include "qorv/log/a_log.h"
#include "qorv_base/math/a_float_convert.h"

#include "platform/display/input.h"
#include "platform/display/message_box.h"
#include "platform/system/clock.h"
#include "platform/system/crash_handler.h"
#include "platform/system/native_path.h"
#include "platform/system/system_info.h"
#include "platform/system/text.h"

namespace Qorv {

namespace {

aApplication* lpSingleton = nullptr;

const std::wstring kDashes(65, L'-');
const std::wstring kCrashSeparator = L"== !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! ==";

// Keys of the frame loop and their states.
constexpr int32_t kStatePressed = 2;
constexpr int32_t kStateHeld = 3;
constexpr int kKeyEnter = 28;
constexpr int kKeyLeftAlt = 56;
constexpr int kKeyRightAlt = 184;
constexpr int kKeyPrintScreen = 183;

// Takes the lock unless another copy holds it; that copy is then asked to come forward and the result is
// false. A lock that cannot be made for another reason is gone without.
bool TakeOrRaise(Platform::InstanceLock& lock, const std::string& path)
{
    if (!Platform::InstanceLock::IsPathHeldElsewhere(path) && lock.AcquirePath(path)) return true;
    if (!Platform::InstanceLock::IsPathHeldElsewhere(path)) return true;
    Platform::InstanceLock::RaisePathHolder(path);
    return false;
}

// What a crash writes into the log and shows: "Critical error!", with the report's name and folder when
// the report was written, between two separator lines; the box comes from a process of its own.
Platform::CrashNotice MakeCrashNotice(const std::wstring& realUserDataFolder, const std::string& logPath,
                                  int64_t logStartNs)
{
    Platform::CrashNotice notice;
    notice.logPath = logPath;
    notice.logStartNs = logStartNs;
    notice.separator = Platform::ToUtf8(kCrashSeparator);
    notice.message = "Critical error!";
    notice.reportBefore = " File \"";
    notice.reportAfter = "\" has been saved to\n" + Platform::ToUtf8(Platform::ShownPath(realUserDataFolder));
    notice.boxCaption = "Error!";
    return notice;
}

// What saving needs of the folder: a new file in it that can be renamed (saves and profiles are written
// to a temporary file and renamed over the old one). A folder made read-only may still let its existing
// log be written.
bool FolderTakesNewFiles(const std::wstring& folder)
{
    const aFileSystem::aPath probe(folder + L"qorv-write-check.tmp");
    const aFileSystem::aPath renamed(folder + L"qorv-write-check.renamed.tmp");
    aFileSystem::aFileSys::DeleteFile(renamed);
    aFileSystem::FileHandlePtr handle;
    if (!aFileSystem::aFileSys::OpenWrite(probe, handle, aFileSystem::kCreateAlways, aFileSystem::kAttrNormal))
        return false;
    aFileSystem::aFileSys::Close(handle);
    const bool moved = aFileSystem::aFileSys::MoveAside(probe, renamed);
    aFileSystem::aFileSys::DeleteFile(moved ? renamed : probe);
    return moved;
}

} // namespace

aApplication::aApplication()
{
    QORV_ASSERT(lpSingleton == NULL);
    lpSingleton = this;
}

aApplication::~aApplication()
{
    // Without Shutdown the game log would stay the sink after it is gone.
    if (Log::GetLogInterface() == &mGameLog) Log::SetLogInterface(nullptr);
    if (lpSingleton == this) {
        if (Platform::CrashHandler::IsInstalled()) Platform::CrashHandler::Uninstall();
        // The close signals stay caught: a repeated one may still come while the program's last threads
        // are joined after this.
        lpSingleton = nullptr;
    }
}

aApplication* aApplication::GetApplication()
{
    return lpSingleton;
}

uint32_t aApplication::FrameLimiterSleepMs(float elapsed, uint32_t refreshRate, bool windowed, bool vsync)
{
    if (!windowed || !vsync) return 0;
    const uint32_t rate = refreshRate == 0 || refreshRate > 1000 ? 100 : refreshRate;
    const float frame = 1.0f / static_cast<float>(rate);
    // Never longer than one frame: an elapsed time below 0 (or not a number) sleeps at most the frame.
    const float left = elapsed >= 0.0f ? frame - elapsed : frame;
    if (!(left > 0.0f)) return 0;
    return Math::SaturatingCast<uint32_t>(left * 1000.0f);
}

std::wstring aApplication::FolderSuffix(const std::wstring& companyFolder, const std::wstring& name)
{
    std::wstring suffix;
    if (!companyFolder.empty()) suffix = companyFolder + L"\\";
    return suffix + name + L"\\";
}

std::wstring aApplication::FatalErrorText(uint32_t resultCode)
{
    switch (resultCode) {
    case 0x80070002u:
    case 0x8A76000Bu:
        return L"Could not load required media.";
    case 0x88760827u:
        return L"A serious problem occurred with the display driver.\nPlease install latest drivers.";
    case 0x8A760001u:
    case 0x8A760003u:
        return L"Could not initialize Direct3D.\nTo solve this problem you may want to check that the\n"
               L"latest version of DirectX and latest version of drivers\nfor your video card are correctly "
               L"installed.";
    case 0x8A760002u:
        return L"Game error. Please reinstall.";
    default:
        return L"Unknown error. Please reinstall or contact user support.";
    }
}

bool aApplication::IsFullscreenToggle(const aAppInput& input)
{
    auto altDown = [&](int code) {
        const int32_t s = input.GetKeyState(code);
        return s == kStatePressed || s == kStateHeld;
    };
    return (altDown(kKeyLeftAlt) || altDown(kKeyRightAlt)) && input.GetKeyState(kKeyEnter) == kStatePressed;
}

int aApplication::Init(const std::wstring& name, void* instance, const wchar_t* commandLine,
                       const std::wstring& companyFolder, bool singleInstance)
{
    mName = name;
    mInstance = instance;
    mCommandLine = commandLine;
    // From here a SIGTERM or SIGINT closes the window at the next frame, as a close request does.
    Platform::CatchCloseSignals();

    if (singleInstance && !TakeOrRaise(mInstanceLock, Platform::InstanceLock::LockPath(name))) return 1;

    if (!aFileSystem::aFSCore::GetInstance()) {
        mOwnedFileSystem = std::make_unique<aFileSystem::aFSCore>();
        mOwnedFileSystem->Init();
    }
    aFileSystem::aFSCore* core = aFileSystem::aFSCore::GetInstance();

    mAppPath = core ? core->ResolveAssigns(aFileSystem::aPath(L"home:"), false) : std::wstring();
    const std::wstring suffix = FolderSuffix(companyFolder, name);
    mUserDataFolder = L"userappdata:" + suffix;
    mAllUsersFolder = L"allappdata:" + suffix;
    mSavedGamesFolder = L"userprof:Saved Games\\" + suffix;
    mScreenshotFolder = aFileSystem::aPath(mUserDataFolder + L"ScreenShots");
    for (const std::wstring* folder : {&mUserDataFolder, &mAllUsersFolder, &mSavedGamesFolder}) {
        const aFileSystem::aPath path(*folder);
        if (!aFileSystem::aFileSys::IsDirExist(path)) aFileSystem::aFileSys::CreateDir(path);
    }

    // The crash filter needs the real user-data folder at hand when it runs.
    if (core) {
        mRealUserDataFolder = core->ResolveAssigns(aFileSystem::aPath(mUserDataFolder), false);
        if (mRealUserDataFolder.empty() || mRealUserDataFolder.back() != L'\\') mRealUserDataFolder += L'\\';
        std::string lockPath = Platform::ToNativePath(mRealUserDataFolder);
        if (lockPath.empty() || lockPath.back() != '/') lockPath += '/';
        if (singleInstance && !TakeOrRaise(mFolderLock, lockPath + "qorv.lock")) return 1;
        Platform::CrashHandler::Install(Platform::ToNativePath(mRealUserDataFolder),
                                        MakeCrashNotice(mRealUserDataFolder, {}, 0));
    }

    const bool logOpen = mGameLog.Open(aFileSystem::aPath(mUserDataFolder + L"qorv.log"), 500);
    if (logOpen) {
        if (core && Platform::CrashHandler::IsInstalled())
            Platform::CrashHandler::SetNotice(
                MakeCrashNotice(mRealUserDataFolder,
                            Platform::ToNativePath(core->ResolveAssigns(mGameLog.GetOpenPath(), false)),
                            Platform::Clock::NowNs()));
        const Platform::LocalDateTime local = Platform::Clock::LocalTime();
        mFrameTimer.Reset();
        Log::SetLogInterface(&mGameLog);
        Log::LogMessage(L"");
        Log::LogMessage(L"qorv Engine v2.1 unicode started");
        Log::LogMessage(kDashes);
        Log::LogMessage(L"Application: " + mName);
        Log::LogMessage(Platform::FormatW(L"Launched on: %.2u.%.2u.%.4u, %.2u:%.2u:%.2u",
                                          static_cast<unsigned>(local.day), static_cast<unsigned>(local.month),
                                          static_cast<unsigned>(local.year), static_cast<unsigned>(local.hour),
                                          static_cast<unsigned>(local.minute),
                                          static_cast<unsigned>(local.second)));
        Log::LogMessage(L"");
        WriteSystemReport();
    }
    if (!logOpen) FatalError(0x8A760002u);
    // Where no file can be made in the user folder, neither can the players' profiles and saves.
    if (!FolderTakesNewFiles(mUserDataFolder)) {
        if (logOpen)
            Log::LogError(L"aApplication. The user folder \"" + Platform::ShownPath(mRealUserDataFolder) +
                          L"\" takes no new files: saved games and profiles cannot be written.");
        MessageBox(L"The user folder \"" + Platform::ShownPath(mRealUserDataFolder) +
                       L"\" cannot be written.\nPlease make it writable and start the game again.",
                   true);
    }
    return 0;
}

void aApplication::WriteSystemReport()
{
    for (const std::wstring& line : SystemReportLines(mAppPath)) Log::LogMessage(line);
}

int aApplication::Shutdown()
{
    Log::LogMessage(kDashes);
    Log::LogMessage(L"qorv Engine stopped");
    Log::LogMessage(L"");
    Log::SetLogInterface(nullptr);
    mGameLog.Close();
    if (mOwnedFileSystem) {
        mOwnedFileSystem->Shutdown();
        mOwnedFileSystem.reset();
    }
    if (mFolderLock.IsHeld()) mFolderLock.Release();
    if (mInstanceLock.IsHeld()) mInstanceLock.Release();
    return 0;
}

int aApplication::Run()
{
    if (!mGraphics) {
        Log::LogError(L"aApplication: Error, aGraphServer object not created!");
        return 1;
    }
    mFrameTimer.Reset();
    mRunning = true;
    if (mGraphics->IsFullscreen() && mWindow && !mWindow->IsForeground())
        Platform::SendMsg(mWindow, Platform::WM_ACTIVATEAPP, 0, 0);

    // A close request marked since the pump looked: the pump at the loop's top hands it out as WM_CLOSE,
    // so nothing more of the frame runs, neither the limiter's wait nor the game's update nor a draw.
    const auto closeWaits = [] { return Platform::IsCloseRequested() && Platform::MainWindow(); };
    int result = 0;
    Platform::Msg msg;
    for (;;) {
        if (Platform::InstanceLock::TakeRaiseRequest() && mWindow) {
            mWindow->Restore();
            mWindow->Show();
            mWindow->Raise();
        }
        if (mActive) {
            if (Platform::PeekMsg(msg)) {
                if (msg.id == Platform::WM_QUIT) break;
                Platform::DispatchMsg(msg);
                continue;
            }
        } else {
            if (!Platform::WaitMsg(msg)) break;
            Platform::DispatchMsg(msg);
            continue;
        }
        if (!mGraphics) break; // the game deleted its servers without closing the window
        if (closeWaits()) continue;

        const float elapsed = static_cast<float>(mFrameTimer.GetElapsedSeconds());
        const uint32_t sleepMs = FrameLimiterSleepMs(elapsed, mGraphics->GetRefreshRate(),
                                                     !mGraphics->IsFullscreen(), mGraphics->IsVSync());
        if (sleepMs > 0) Platform::Clock::SleepMs(sleepMs);
        mFrameTimer.Reset();

        if (mInput) mInput->Update();
        aSound::GetEngine().Update();
        if (closeWaits()) continue;

        if (mInput && IsFullscreenToggle(*mInput) && CanToggleFullscreen()) {
            Pause(true);
            mGraphics->SetFullscreen(!mGraphics->IsFullscreen());
            Pause(false);
            OnVideoModeChanged();
        } else if (!mPaused) {
            result = Update();
        }
        if (result == 0 && !closeWaits()) result = Render();

        if (result < 0) {
            if (mWindow) Platform::SendMsg(mWindow, Platform::WM_CLOSE, 0, 0);
        } else if (mInput && mGraphics && mInput->GetKeyState(kKeyPrintScreen) == kStatePressed) {
            mGraphics->SaveScreenshot(mScreenshotFolder, L"Shot");
        }
    }
    mRunning = false;
    return static_cast<int>(msg.w);
}

void aApplication::Pause(bool paused)
{
    mPaused = paused;
    mNonClientPress = false;
    aSound::GetEngine().SetGlobalPause(paused);
}

intptr_t aApplication::WndProc(Platform::Window& window, const Platform::Msg& msg)
{
    using namespace Platform;
    const bool windowed = mGraphics && !mGraphics->IsFullscreen();
    switch (msg.id) {
    case WM_DESTROY:
        Shutdown();
        PostQuit(0);
        return 0;
    case WM_SIZE:
        if (msg.w == SIZE_RESTORED) {
            OnActivate();
        } else if (msg.w == SIZE_MINIMIZED) {
            OnDeactivate();
        } else if (msg.w == SIZE_MAXIMIZED && windowed) {
            Pause(true);
            mGraphics->SetFullscreen(true);
            OnVideoModeChanged();
            Pause(false);
        }
        return DefaultProc(window, msg);
    case WM_PAINT:
        if (mRunning && windowed) Render();
        return DefaultProc(window, msg);
    case WM_ACTIVATEAPP: {
        const bool activate = msg.w == 1;
        if (mActive == activate) return 0;
        mActive = activate;
        if (!activate) {
            if (windowed) window.Invalidate();
            OnDeactivate();
        } else {
            window.Raise();
            OnActivate();
        }
        return 0;
    }
    case WM_SETCURSOR:
        if (mGraphics && mActive) {
            // Full screen shows the screen scaled between bars: the pointer over a bar is outside it.
            Point p = CursorPos(window);
            mGraphics->ClientToScreen(p.x, p.y);
            const bool inside =
                p.x >= 0 && p.y >= 0 && p.x < mGraphics->GetScreenWidth() && p.y < mGraphics->GetScreenHeight();
            if (inside) {
                mGraphics->ApplyCursor();
                return 1;
            }
        }
        return DefaultProc(window, msg);
    case WM_NCLBUTTONDOWN:
        if (msg.w == HTMINBUTTON || msg.w == HTMAXBUTTON || msg.w == HTCLOSE) {
            OnDeactivate();
            mNonClientPress = true;
        }
        return DefaultProc(window, msg);
    case WM_NCRBUTTONDOWN:
        if (msg.w == HTMINBUTTON) {
            OnDeactivate();
            mNonClientPress = true;
        }
        return DefaultProc(window, msg);
    case WM_NCMOUSELEAVE:
        if (mNonClientPress) OnActivate();
        return DefaultProc(window, msg);
    case WM_SYSCOMMAND:
        if ((msg.w & 0xFFF0) == SC_KEYMENU) return 0;
        if ((msg.w & 0xFFF0) == SC_MONITORPOWER && msg.l == 2 && mActive && mGraphics &&
            mGraphics->IsFullscreen())
            return 0;
        return DefaultProc(window, msg);
    case WM_MOUSEMOVE:
        return 0;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        OnDeactivate();
        return 0;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        OnActivate();
        return 0;
    default:
        return DefaultProc(window, msg);
    }
}

bool aApplication::SetPriority(int priorityClass, int threadPriority)
{
    if (!Platform::SetProcessPriority(static_cast<uint32_t>(priorityClass))) {
        Log::LogError(L"error in SetClassPriority()");
        return false;
    }
    if (!Platform::SetThreadPriority(threadPriority)) {
        Log::LogError(L"error in SetThreadPriority()");
        return false;
    }
    return true;
}

void aApplication::MessageBox(const std::wstring& text, bool isError)
{
    const bool fullscreen = mGraphics && mGraphics->IsFullscreen() && mWindow;
    if (fullscreen) mWindow->Minimize();
    const wchar_t* caption = isError ? L"Error!" : L"Warning!";
    // Headless the box is not shown: the log tells what a player would have seen, on one line.
    if (Platform::IsHeadless()) {
        std::wstring line = std::wstring(L"MessageBox (") + (isError ? L"error" : L"warning") + L") " + caption + L": ";
        bool lineBreak = false; // a run of line breaks between two lines of the text becomes one blank
        for (const wchar_t c : text) {
            if (c == L'\r' || c == L'\n') {
                lineBreak = true;
                continue;
            }
            if (lineBreak && line.back() != L' ') line += L' ';
            lineBreak = false;
            line += c;
        }
        Log::LogMessage(line);
    }
    Platform::ShowMessageBox(mWindow, text, caption,
                             isError ? Platform::BoxIcon::Error : Platform::BoxIcon::Warning);
    if (fullscreen) mWindow->Restore();
}

void aApplication::FatalError(uint32_t resultCode)
{
    MessageBox(FatalErrorText(resultCode), true);
}

void aApplication::DeleteInputServer()
{
    delete mInput; // its destructor clears the pointers
    mInputServer = nullptr;
    mInput = nullptr;
}

} // namespace Qorv
