#pragma once
// The engine's application object: one running copy, the crash filter, the per-user folders, the game
// log with its banner and system report, the window procedure, and the message pump and frame loop.
// The game derives from it, overrides Update and Render and some hooks, and creates its servers after
// Init; the graphics and input servers register themselves here when they are built. The frame loop
// polls the input server, updates the sound engine and pauses it with the application. From Init until
// the process exits (the application's end does not release them), SIGTERM and SIGINT are close requests
// (platform's CatchCloseSignals): a close request is taken at the next frame, and once one is marked no
// further part of a frame runs (no wait, update or draw).
#include "qorv/filesystem/a_log_file.h"
#include "qorv/kernel/a_app_servers.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/util/a_timer.h"

#include "platform/display/window.h"
#include "platform/system/instance_lock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {

namespace aFileSystem {
class aFSCore;
}

class aGraphServer;
class aInputServer;

class aApplication {
public:
    aApplication();
    virtual ~aApplication();
    aApplication(const aApplication&) = delete;
    aApplication& operator=(const aApplication&) = delete;

    // Start-up; 0 = go on, 1 = another copy runs (it was asked to come forward).
    virtual int Init(const std::wstring& name, void* instance, const wchar_t* commandLine,
                     const std::wstring& companyFolder, bool singleInstance);
    virtual int Shutdown();
    // Message pump and frame loop until WM_QUIT; returns its exit code.
    virtual int Run();
    virtual void Pause(bool paused);
    virtual intptr_t WndProc(Platform::Window& window, const Platform::Msg& msg);
    // Process and thread priority: nice values of the platform (class, then thread).
    virtual bool SetPriority(int priorityClass, int threadPriority);
    // System-modal box titled "Error!" or "Warning!".
    virtual void MessageBox(const std::wstring& text, bool isError);
    virtual void FatalError(uint32_t resultCode);
    virtual void DeleteInputServer();
    virtual bool CanToggleFullscreen() { return true; }
    virtual void OnBeforeDeviceReset() {}
    virtual void OnAfterDeviceReset() {}
    // Per frame: negative ends the program, 0 lets the frame be drawn, other values skip the drawing.
    virtual int Update() { return 0; }
    virtual int Render() { return 0; }
    virtual void OnDeactivate() { Pause(true); }
    virtual void OnActivate() { Pause(false); }
    virtual void OnVideoModeChanged() {}

    // The current application (the one constructed last), or null.
    static aApplication* GetApplication();

    Platform::Window* GetWindow() const { return mWindow; }
    void SetWindow(Platform::Window* window) { mWindow = window; }
    aGraphServer* GetGraphServer() const { return mGraphServer; }
    aInputServer* GetInputServer() const { return mInputServer; }
    // Called by the servers as they are built (and with nulls as they go): the server, and the side of
    // it the frame loop and the window procedure drive (the same object).
    void SetGraphServer(aGraphServer* server, aAppGraphics* loopSide)
    {
        mGraphServer = server;
        mGraphics = loopSide;
    }
    void SetInputServer(aInputServer* server, aAppInput* loopSide)
    {
        mInputServer = server;
        mInput = loopSide;
    }

    const std::wstring& GetName() const { return mName; }
    const wchar_t* GetCommandLine() const { return mCommandLine; }
    void* GetInstance() const { return mInstance; }
    bool IsActive() const { return mActive; }
    bool IsPaused() const { return mPaused; }
    bool IsRunning() const { return mRunning; }
    const std::wstring& GetAppPath() const { return mAppPath; }
    const std::wstring& GetUserDataFolder() const { return mUserDataFolder; }
    const std::wstring& GetRealUserDataFolder() const { return mRealUserDataFolder; }
    const std::wstring& GetSavedGamesFolder() const { return mSavedGamesFolder; }
    const std::wstring& GetAllUsersFolder() const { return mAllUsersFolder; }
    const aFileSystem::aPath& GetScreenshotFolder() const { return mScreenshotFolder; }
    aFileSystem::aGameLog& GetGameLog() { return mGameLog; }

    // Pure parts of the loop and of start-up.
    // Milliseconds the frame limiter sleeps after a frame that took `elapsed` seconds so far.
    static uint32_t FrameLimiterSleepMs(float elapsed, uint32_t refreshRate, bool windowed, bool vsync);
    // "<company>\<name>\" ("<name>\" with an empty company folder).
    static std::wstring FolderSuffix(const std::wstring& companyFolder, const std::wstring& name);
    // The text FatalError shows for a result code.
    static std::wstring FatalErrorText(uint32_t resultCode);
    // Alt (56 or 184) down and Enter (28) pressed this frame.
    static bool IsFullscreenToggle(const aAppInput& input);

protected:
    void WriteSystemReport();

    Platform::Window* mWindow = nullptr;
    void* mInstance = nullptr;
    Platform::InstanceLock mInstanceLock;
    // A lock file in the user-data folder: copies sharing the folder exclude each other whatever
    // their runtime folders.
    Platform::InstanceLock mFolderLock;
    std::wstring mName = L"Unnamed";
    const wchar_t* mCommandLine = nullptr;
    bool mActive = true;
    bool mPaused = false;
    bool mRunning = false;
    bool mNonClientPress = false;
    std::unique_ptr<aFileSystem::aFSCore> mOwnedFileSystem;
    aFileSystem::aGameLog mGameLog;
    aTimer mFrameTimer;
    aGraphServer* mGraphServer = nullptr;
    aAppGraphics* mGraphics = nullptr;
    aInputServer* mInputServer = nullptr;
    aAppInput* mInput = nullptr;
    std::wstring mAppPath;
    std::wstring mUserDataFolder;
    std::wstring mRealUserDataFolder; // resolved, with a closing backslash (for the crash filter)
    std::wstring mSavedGamesFolder;
    std::wstring mAllUsersFolder;
    aFileSystem::aPath mScreenshotFolder;
};

} // namespace Qorv
