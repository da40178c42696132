#pragma once
// The resource manager: owns every loaded resource under a group, a kind and a name; collects files
// into load tasks and loads them at once, in time-boxed batches or on a background thread, with an
// optional data thread and, in "MaxSpeed", a pool of thread slots (as many as processors, emptied at the
// end of each load): the data thread takes the first slot, and each resource is created on a thread of
// its own started in a free slot.
//
// Threads: queuing, LoadTasks, batch stepping, BreakLoading and the destructor run on the main thread.
// A kind's Load may run on a creation thread or the background thread; it must decode into memory only
// (no GPU calls). Notification 1 is sent on the thread that created the resource; notifications are
// never sent from two threads at once.
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_event_connection.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/templates/a_singleton.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace Qorv {

class aFont;

class aResManager : public Templates::aSingleton<aResManager>, public Utils::aEventSender<aResManager> {
public:
    enum LoadMode : int32_t { LoadAtOnce = 0, LoadBatch = 1, LoadThreadBackground = 2 };
    enum AccelerationMode : int32_t { AccelNone = 0, AccelSpeedUp = 1, AccelMaxSpeed = 2 };
    // Notification ids; the argument is null except for NotifyResourceCreated (the stored aResource*).
    enum Notification : int { NotifyLoadStarted = 0, NotifyResourceCreated = 1, NotifyLoadBroken = 2,
                              NotifyLoadFinished = 3 };

    // "AtOnce", "Batch", "Thread_Background"; "None", "SpeedUp", "MaxSpeed"; "Unknown" otherwise.
    static const wchar_t* LoadModeName(int32_t mode);
    static const wchar_t* AccelerationModeName(int32_t mode);

    using ResourcePtr = std::shared_ptr<aResource>;

    // One queued file.
    struct CResLoadTask {
        enum State : int32_t {
            STATE_None = 0,
            STATE_WaitLoad = 1,
            STATE_LoadingData = 2,
            STATE_LoadFailed = 3,
            STATE_WaitCreate = 4,
            STATE_StartCreateOnThread = 5,
            STATE_Creating = 6,
            STATE_Done = 7,
        };

        // Read and set without the manager's lock by the data thread (claiming a file and publishing its
        // bytes); a task moves only while no load runs.
        struct LoadState : std::atomic<int32_t> {
            LoadState() noexcept : std::atomic<int32_t>(STATE_None) {}
            LoadState(LoadState&& other) noexcept : std::atomic<int32_t>(other.load()) {}
            LoadState& operator=(LoadState&& other) noexcept { store(other.load()); return *this; }
            LoadState& operator=(int32_t state) noexcept { store(state); return *this; }
        };

        LoadState mLoadState;
        aFileSystem::aPath mPath;
        std::wstring mGroup;
        const wchar_t* mKind = nullptr;
        // Kept as a copy, so the caller's text need not outlive the task.
        std::optional<std::wstring> mArgument;
        aFileSystem::aMemFile mData;
        ResourcePtr mResource;
        float mFileSize = 0.0f;     // kilobytes
        float mCreationCost = 0.0f; // mFileSize / the kind's creation speed
        bool mWaitForPrevious = false;

        bool IsFinished() const { return mLoadState == STATE_Done || mLoadState == STATE_LoadFailed; }
        // Same path (without regard to case), same group (exact) and same kind constant.
        bool operator==(const CResLoadTask& other) const;
    };

    aResManager();
    ~aResManager();
    aResManager(const aResManager&) = delete;
    aResManager& operator=(const aResManager&) = delete;

    // A new empty object of the kind, by exact name; null for an unknown name.
    static std::unique_ptr<aResource> CreateResourceOfKind(const std::wstring& kindName);

    // ---- Registry. The kind is always a kind constant (ResKind::...); names ignore case, groups do
    // not. Returned pointers are valid while the entry stays registered.
    aResource* GetResource(const std::wstring& name, const std::wstring& group, const wchar_t* kind,
                           bool log = true);
    bool AddResource(const std::wstring& name, const std::wstring& group, ResourcePtr resource,
                     bool skipCheck = false);
    // Each entry as AddResource would add it, in order, under one taking of the lock (a table of
    // many small entries, created on a loading thread beside others). Returns how many were stored.
    using NamedResources = std::vector<std::pair<std::wstring, ResourcePtr>>;
    std::size_t AddResources(const NamedResources& entries, const std::wstring& group, bool skipCheck = false);
    bool DeleteOneResource(const std::wstring& name, const std::wstring& group, const wchar_t* kind,
                           bool log = true);
    bool DeleteResourcesOfType(const std::wstring& group, const wchar_t* kind);
    void DeleteGroup(const std::wstring& group);
    bool GetResourceNames(std::vector<std::wstring>* names, const std::wstring& group, const wchar_t* kind);
    // A "Sound" resource of that name is registered in the group (no log).
    bool IsSoundExist(const std::wstring& name, const std::wstring& group);
    // A copy of the text of a "String" resource, or the empty text.
    std::wstring GetStringText(const std::wstring& name, const std::wstring& group, bool log);
    // The "Font" resource (include the font's header where this is called).
    template <class Font = aFont>
    Font* GetFont(const std::wstring& name, const std::wstring& group, bool log = true)
    {
        return static_cast<Font*>(GetResource(name, group, ResKind::Font, log));
    }

    // ---- Load tasks. Refused (logged, false) while a load runs.
    // baseFolder: where the kind's dependency hook searches (null: the file's folder). argument: passed
    // to the kind's Load. warn: log "already exist!" / "already added to task!".
    bool AddOneFileToTask(const aFileSystem::aPath& file, const wchar_t* kind, const std::wstring& group,
                          const aFileSystem::aPath* baseFolder = nullptr, const std::wstring* argument = nullptr,
                          bool warn = true, bool warnOnSize = true);
    bool AddOneResourceToTask(const aFileSystem::aPath& folder, const std::wstring& name, const wchar_t* kind,
                              const std::wstring& group, const aFileSystem::aPath* baseFolder = nullptr,
                              const std::wstring* argument = nullptr, bool warn = true,
                              bool errorWhenMissing = true);
    bool AddDirToTask(const aFileSystem::aPath& folder, const wchar_t* kind, const std::wstring& group,
                      const aFileSystem::aPath* baseFolder = nullptr, const std::wstring* argument = nullptr,
                      bool warn = true, bool warnWhenMissing = true);
    void ClearTasks();
    std::size_t GetTaskCount() const;

    // ---- Loading.
    void SetLoadAccelarationMode(int32_t mode);
    int32_t GetLoadAccelarationMode() const { return mLoadAccelarationMode; }
    void LoadTasks(int32_t mode);
    // One slice of a "Batch" load of about 1/rate s; true when the load is over (or none runs).
    bool LoadNextResourcesBatch(uint32_t rate);
    void BreakLoading();
    float GetProgress() const;
    bool IsLoading() const { return mIsLoading.load(); }

    // The processor count the loading threads are planned for; the system's by default. Tests set it
    // to check the single-processor behaviour.
    void SetProcessorCount(uint32_t count) { mProcessorCount = count == 0 ? 1 : count; }
    uint32_t GetProcessorCount() const { return mProcessorCount; }
    // Used by the queuing and loading steps; public for the kinds' dependency hooks and for tests.
    const wchar_t* PGetResFileMask(const std::wstring& kindName);
    const aResource::aResPropertyList* PGetResProperties(const aFileSystem::aPath& file);

private:
    using NameMap = std::map<std::wstring, ResourcePtr, Text::map_nocase_compare>;
    using KindMap = std::map<const wchar_t*, NameMap>;
    using GroupMap = std::map<std::wstring, KindMap>;
    using FilePropertiesMap = std::map<std::wstring, aResource::aResPropertyList>;
    // A slot of the thread pool, by index into mExtThreads; kNoSlot for a thread outside the pool.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    // Registry insert under mMutex held by the caller; returns the stored object (the existing one for
    // a kept duplicate) or null when refused.
    ResourcePtr PAddResourceLocked(const std::wstring& name, const std::wstring& group, ResourcePtr resource,
                                   bool skipCheck, const wchar_t* function);
    // Registry look-ups under mMutex held by the caller: a group's resources of one kind, one
    // resource; null when absent.
    NameMap* PFindNamesLocked(const std::wstring& group, const wchar_t* kind);
    aResource* PFindResourceLocked(const std::wstring& name, const std::wstring& group, const wchar_t* kind);
    bool PIsQueuingRefused(const wchar_t* function) const;
    static std::wstring TaskKey(const CResLoadTask& task);
    bool PIsTaskQueued(const std::wstring& key);

    bool PLoadNextResource(bool* tookTask = nullptr);
    void PLoadAllTasks();
    bool PLoadFileData(CResLoadTask& task);
    // Reads a task already moved to STATE_LoadingData by the calling thread; ends it in STATE_WaitCreate
    // or STATE_LoadFailed.
    bool PReadClaimedFile(CResLoadTask& task);
    // Sleeps until the reader has published the task's bytes (or a break).
    void PWaitForFileData(CResLoadTask& task);
    void PThreadLoadAllFilesData(std::size_t slot);
    void PCreateResource(CResLoadTask* task, const aResource::aResPropertyList* properties, std::size_t slot);
    // Pool slots: taken by the stepping thread (PGetFreeThread), freed by the thread that ran in the slot
    // as its last step (PReleaseThread).
    std::size_t PGetFreeThread(bool wait);
    void PReleaseThread(std::size_t slot);
    template <class Body>
    void PStartInSlot(std::size_t slot, Body body);
    void PJoinExtraThreads();
    void PFinishLoading();
    void PAddDoneCost(float cost);
    void PRequestBreak();
    void PResetLeftoverTasks();
    bool PWaitForFinishedTask(uint64_t seen, double seconds);
    uint64_t PGetFinishedCount() const;
    void PNotify(int id, void* argument);
    void PParsePropertyFile(const aFileSystem::aPath& file, FilePropertiesMap& into);

    GroupMap mResources;
    std::map<std::wstring, const wchar_t*> mFileMasks;
    std::deque<CResLoadTask> mTasks;
    int32_t mLoadMode = LoadAtOnce;
    int32_t mLoadAccelarationMode = AccelNone;
    std::atomic<bool> mIsLoading{false};
    std::atomic<bool> mBreakRequested{false};
    bool mUseThreadForLoadData = false;
    std::atomic<float> mDoneCost{0.0f};
    std::atomic<float> mTotalCost{0.0f};
    std::size_t mCurrentTask = 0; // index into mTasks
    std::thread mLoadingThread;
    std::thread mDataThread; // the data thread of "SpeedUp" (in "MaxSpeed" it runs in a pool slot)
    // The pool of "MaxSpeed": one thread handle per slot, touched only by the stepping thread; the free
    // slots, the one freed last at the end, under mMutex.
    std::deque<std::thread> mExtThreads;
    std::vector<std::size_t> mFreeExtThreads;
    std::size_t mSlotCount = 0; // mExtThreads.size(), under mMutex
    mutable std::mutex mMutex;
    std::condition_variable mThreadFreed;
    std::condition_variable mDataLoaded;
    std::atomic<uint32_t> mDataWaiters{0}; // stepping threads waiting on mDataLoaded (the reader skips the lock otherwise)
    std::map<aFileSystem::aPath, FilePropertiesMap> mResPropertiesMap;

    uint32_t mProcessorCount = 1;
    uint64_t mFinishedCount = 0; // tasks finished in this load, under mMutex
    // Keys (path without regard to case, group, kind) of the queued tasks, for the duplicate check;
    // rebuilt from mTasks when stale. Under mMutex.
    std::unordered_set<std::wstring> mTaskKeys;
    bool mTaskKeysValid = false;
    std::recursive_mutex mNotifyMutex; // one notification at a time (a handler may start a load)
};

} // namespace Qorv
