// Running a load: the three load modes, the data thread, the creation threads and the progress.
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_timer.h"

#include <algorithm>
#include <chrono>

namespace Qorv {

namespace {
// Reading counts one cost unit per this many kilobytes.
constexpr float kReadKilobytesPerUnit = 20000.0f;
// How long the stepping thread waits awake for a file the reader is reading before it sleeps.
constexpr std::chrono::microseconds kAwakeWaitForRead{50};
} // namespace

void aResManager::SetLoadAccelarationMode(int32_t mode)
{
    if (mIsLoading) {
        Log::LogError(L"Qorv::aResManager::SetLoadAccelarationMode(). Illegal operation while loading process!");
        return;
    }
    mLoadAccelarationMode = mode;
}

template <class Body>
void aResManager::PStartInSlot(std::size_t slot, Body body)
{
    // The slot's earlier thread freed it as its last step and is ending.
    std::thread& thread = mExtThreads[slot];
    if (thread.joinable()) thread.join();
    thread = std::thread(std::move(body));
}

void aResManager::PResetLeftoverTasks()
{
    // Tasks a broken load left behind: the finished ones go, the others start over.
    std::deque<CResLoadTask> kept;
    std::deque<CResLoadTask> dropped;
    std::lock_guard lock(mMutex);
    for (auto& task : mTasks) {
        if (task.IsFinished()) {
            dropped.push_back(std::move(task));
            continue;
        }
        if (task.mLoadState != CResLoadTask::STATE_WaitLoad) {
            task.mLoadState = CResLoadTask::STATE_WaitLoad;
            task.mData = aFileSystem::aMemFile();
        }
        kept.push_back(std::move(task));
    }
    mTasks.swap(kept);
    mTaskKeysValid = false;
}

void aResManager::LoadTasks(int32_t mode)
{
    if (GetTaskCount() == 0) return;
    if (mIsLoading) {
        Log::LogError(L"Qorv::aResManager::LoadTasks(). Illegal operation while loading process!");
        return;
    }
    if (mLoadingThread.joinable()) mLoadingThread.join(); // a finished background load
    PJoinExtraThreads();
    PResetLeftoverTasks();
    if (GetTaskCount() == 0) return;

    mIsLoading = true;
    mBreakRequested = false;
    mUseThreadForLoadData = false;
    mLoadMode = mode;
    mResPropertiesMap.clear();
    float total = 0.0f;
    {
        std::lock_guard lock(mMutex);
        mCurrentTask = 0;
        mFinishedCount = 0;
        mDoneCost = 0.0f;
        for (const CResLoadTask& task : mTasks) {
            QORV_VERIFY(task.mLoadState == CResLoadTask::STATE_WaitLoad);
            total += task.mFileSize / kReadKilobytesPerUnit + task.mCreationCost;
        }
        mTotalCost = total;
    }
    PNotify(NotifyLoadStarted, nullptr);

    if (mProcessorCount > 1) {
        switch (mLoadAccelarationMode) {
        case AccelNone:
            break;
        case AccelSpeedUp:
            mUseThreadForLoadData = true;
            mDataThread = std::thread([this] { PThreadLoadAllFilesData(kNoSlot); });
            break;
        case AccelMaxSpeed: {
            // The data thread takes the first slot of the pool: while it reads, one creation thread fewer
            // can run.
            mUseThreadForLoadData = true;
            const std::size_t slot = PGetFreeThread(false);
            PStartInSlot(slot, [this, slot] { PThreadLoadAllFilesData(slot); });
            break;
        }
        default:
            Log::LogError(std::wstring(L"Qorv::aResManager::LoadTasks(). Error, this accelaration mode is not "
                                       L"implemented: \"") +
                          AccelerationModeName(mLoadAccelarationMode) + L"\"");
            mIsLoading = false; // the load has not started; later loads must not be refused
            return;
        }
    }

    switch (mode) {
    case LoadAtOnce:
        PLoadAllTasks();
        break;
    case LoadBatch:
        break;
    case LoadThreadBackground:
        mLoadingThread = std::thread([this] { PLoadAllTasks(); });
        break;
    default:
        Log::LogError(std::wstring(L"Qorv::aResManager::LoadTasks(). Error, this loading mode is not implemented: \"") +
                      LoadModeName(mode) + L"\"");
        PRequestBreak();
        PJoinExtraThreads();
        mIsLoading = false;
        break;
    }
}

bool aResManager::PWaitForFinishedTask(uint64_t seen, double seconds)
{
    // Everything left is being created on other threads (or waits for those): sleep until one of them
    // finishes instead of spinning.
    std::unique_lock lock(mMutex);
    return mThreadFreed.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return mFinishedCount != seen || mBreakRequested; });
}

uint64_t aResManager::PGetFinishedCount() const
{
    std::lock_guard lock(mMutex);
    return mFinishedCount;
}

void aResManager::PLoadAllTasks()
{
    while (!mBreakRequested) {
        const uint64_t seen = PGetFinishedCount();
        bool tookTask = false;
        if (PLoadNextResource(&tookTask)) break;
        if (mLoadMode == LoadThreadBackground && mProcessorCount == 1) std::this_thread::yield();
        if (!tookTask) PWaitForFinishedTask(seen, 0.02); // the timeout only guards a missed wake-up
    }
    PFinishLoading();
}

bool aResManager::LoadNextResourcesBatch(uint32_t rate)
{
    if (!mIsLoading) {
        Log::LogError(L"Qorv::aResManager::LoadNextResourcesBatch(). Error, the loading process has not been initiated!");
        return true;
    }
    if (mLoadMode != LoadBatch) {
        Log::LogError(L"Qorv::aResManager::LoadNextResourcesBatch(). Warning, the method was called with an improper "
                      L"loading mode.");
        return true;
    }
    const float budget = 1.0f / static_cast<float>(rate == 0 ? 1 : rate);
    const aTimer timer;
    bool over = false;
    for (;;) {
        if (mBreakRequested) break;
        const uint64_t seen = PGetFinishedCount();
        bool tookTask = false;
        over = PLoadNextResource(&tookTask);
        const double elapsed = timer.GetElapsedSeconds();
        if (elapsed >= budget) break;
        if (over) {
            PFinishLoading();
            return true;
        }
        if (!tookTask) PWaitForFinishedTask(seen, budget - elapsed);
    }
    if (over || mBreakRequested) {
        PFinishLoading();
        return true;
    }
    return false;
}

bool aResManager::PLoadNextResource(bool* tookTask)
{
    CResLoadTask* task = nullptr;
    int32_t state = CResLoadTask::STATE_None;
    {
        std::lock_guard lock(mMutex);
        for (std::size_t i = mCurrentTask; i < mTasks.size(); ++i) {
            CResLoadTask& candidate = mTasks[i];
            const int32_t s = candidate.mLoadState;
            const bool ready = s == CResLoadTask::STATE_WaitLoad || s == CResLoadTask::STATE_LoadingData ||
                               s == CResLoadTask::STATE_WaitCreate;
            if (ready && (!candidate.mWaitForPrevious || i == mCurrentTask)) {
                task = &candidate;
                state = s;
                break;
            }
        }
    }

    if (task) {
        if (tookTask) *tookTask = true;
        if (state == CResLoadTask::STATE_WaitLoad || state == CResLoadTask::STATE_LoadingData) {
            // With a data thread, its files are waited for: it reads every task of the load in order.
            if (!mUseThreadForLoadData)
                PLoadFileData(*task);
            else
                PWaitForFileData(*task);
        }
        state = task->mLoadState;
        if (state == CResLoadTask::STATE_WaitCreate) {
            const aResource::aResPropertyList* properties = PGetResProperties(task->mPath);
            if (mLoadAccelarationMode == AccelMaxSpeed && mProcessorCount >= 2) {
                const std::size_t slot = PGetFreeThread(true);
                {
                    std::lock_guard lock(mMutex);
                    task->mLoadState = CResLoadTask::STATE_StartCreateOnThread;
                }
                PStartInSlot(slot, [this, task, properties, slot] { PCreateResource(task, properties, slot); });
            } else {
                PCreateResource(task, properties, kNoSlot);
            }
        }
    }

    std::lock_guard lock(mMutex);
    while (mCurrentTask < mTasks.size() && mTasks[mCurrentTask].IsFinished())
        ++mCurrentTask;
    return mCurrentTask == mTasks.size();
}

void aResManager::PAddDoneCost(float cost)
{
    mDoneCost.fetch_add(cost);
}

bool aResManager::PLoadFileData(CResLoadTask& task)
{
    QORV_VERIFY(task.mLoadState == CResLoadTask::STATE_WaitLoad);
    task.mLoadState = CResLoadTask::STATE_LoadingData;
    return PReadClaimedFile(task);
}

void aResManager::PWaitForFileData(CResLoadTask& task)
{
    // A read under way mostly ends within microseconds, sooner than a sleep and a wake-up would take:
    // wait for it awake first.
    const auto awakeUntil = std::chrono::steady_clock::now() + kAwakeWaitForRead;
    while (task.mLoadState == CResLoadTask::STATE_LoadingData && !mBreakRequested &&
           std::chrono::steady_clock::now() < awakeUntil)
        std::this_thread::yield();
    // The reader takes the lock before its wake-up only when it sees a waiter; the count goes up before
    // the state is tested, so either the reader sees it or the test sees the published state.
    std::unique_lock lock(mMutex);
    ++mDataWaiters;
    mDataLoaded.wait(lock, [&] {
        return task.mLoadState == CResLoadTask::STATE_WaitCreate || task.mLoadState == CResLoadTask::STATE_LoadFailed ||
               mBreakRequested;
    });
    --mDataWaiters;
}

bool aResManager::PReadClaimedFile(CResLoadTask& task)
{
    bool loaded = false;
    try {
        loaded = task.mData.Load(task.mPath);
    } catch (...) {
        // No memory for the file's bytes: a failed read, not the end of the loading thread.
        task.mData = aFileSystem::aMemFile();
        Log::LogError(L"Qorv::aResManager::PLoadFileData(). Error reading file: " + task.mPath.GetText(true));
    }
    PAddDoneCost(task.mFileSize / kReadKilobytesPerUnit);
    if (loaded) {
        task.mLoadState = CResLoadTask::STATE_WaitCreate;
        return true;
    }
    // Never created, so its creation cost is never done: the progress of this load stays below 1.
    std::lock_guard lock(mMutex); // a waiting stepping thread tests the count under the lock
    task.mLoadState = CResLoadTask::STATE_LoadFailed;
    ++mFinishedCount;
    return false;
}

void aResManager::PThreadLoadAllFilesData(std::size_t slot)
{
    QORV_VERIFY(mUseThreadForLoadData);
    // The task list does not change while a load runs; a file is claimed by one atomic step, since the
    // stepping thread may take one for itself.
    std::size_t count = 0;
    {
        std::lock_guard lock(mMutex);
        count = mTasks.size();
    }
    for (std::size_t i = 0; i < count && !mBreakRequested; ++i) {
        CResLoadTask& task = mTasks[i];
        int32_t expected = CResLoadTask::STATE_WaitLoad;
        if (!task.mLoadState.compare_exchange_strong(expected, CResLoadTask::STATE_LoadingData)) continue;
        PReadClaimedFile(task);
        if (mDataWaiters.load() == 0) continue;
        {
            std::lock_guard lock(mMutex); // the waiter tests its condition under the lock
        }
        mDataLoaded.notify_all();
    }
    PReleaseThread(slot);
}

void aResManager::PCreateResource(CResLoadTask* task, const aResource::aResPropertyList* properties,
                                  std::size_t slot)
{
    QORV_VERIFY(task->mLoadState == CResLoadTask::STATE_WaitCreate ||
                task->mLoadState == CResLoadTask::STATE_StartCreateOnThread);
    task->mLoadState = CResLoadTask::STATE_Creating;
    const std::wstring name = task->mPath.GetFileTitle();
    bool loaded = false;
    try {
        loaded = task->mResource->Load(task->mData, task->mGroup, properties,
                                       task->mArgument ? &*task->mArgument : nullptr);
    } catch (...) {
        // A failed hard assertion inside a kind has logged itself; the resource is not stored.
        loaded = false;
    }
    ResourcePtr stored;
    {
        std::lock_guard lock(mMutex);
        PAddDoneCost(task->mCreationCost);
        if (loaded)
            stored = PAddResourceLocked(name, task->mGroup, task->mResource, true, L"Qorv::aResManager::AddResource");
    }
    if (stored) PNotify(NotifyResourceCreated, stored.get());
    {
        std::lock_guard lock(mMutex);
        task->mLoadState = CResLoadTask::STATE_Done;
        ++mFinishedCount;
    }
    PReleaseThread(slot);
}

std::size_t aResManager::PGetFreeThread(bool wait)
{
    std::unique_lock lock(mMutex);
    if (mSlotCount >= mProcessorCount) {
        if (mFreeExtThreads.empty() && wait)
            mThreadFreed.wait(lock, [&] { return !mFreeExtThreads.empty(); });
        if (!mFreeExtThreads.empty()) {
            const std::size_t slot = mFreeExtThreads.back();
            mFreeExtThreads.pop_back();
            return slot;
        }
    }
    mExtThreads.emplace_back();
    return mSlotCount++;
}

void aResManager::PReleaseThread(std::size_t slot)
{
    if (slot == kNoSlot) return;
    {
        std::lock_guard lock(mMutex);
        mFreeExtThreads.push_back(slot);
    }
    // The stepping thread is the one waiter: for a slot, or for any finished task.
    mThreadFreed.notify_all();
}

void aResManager::PJoinExtraThreads()
{
    if (mDataThread.joinable()) mDataThread.join();
    for (std::thread& thread : mExtThreads)
        if (thread.joinable()) thread.join();
    std::lock_guard lock(mMutex);
    mExtThreads.clear();
    mFreeExtThreads.clear();
    mSlotCount = 0;
}

void aResManager::PFinishLoading()
{
    PJoinExtraThreads();
    std::deque<CResLoadTask> removed; // released without the lock
    {
        std::lock_guard lock(mMutex);
        std::deque<CResLoadTask> kept;
        for (std::size_t i = 0; i < mTasks.size(); ++i) {
            if (i < mCurrentTask || mTasks[i].IsFinished())
                removed.push_back(std::move(mTasks[i]));
            else
                kept.push_back(std::move(mTasks[i]));
        }
        mTasks.swap(kept);
        mTaskKeysValid = false;
        mCurrentTask = 0;
    }
    if (!mBreakRequested) PNotify(NotifyLoadFinished, nullptr);
    mIsLoading = false;
}

void aResManager::PRequestBreak()
{
    {
        std::lock_guard lock(mMutex);
        mBreakRequested = true;
    }
    mDataLoaded.notify_all();
    mThreadFreed.notify_all();
}

void aResManager::BreakLoading()
{
    if (!mIsLoading) return;
    switch (mLoadMode) {
    case LoadAtOnce:
        Log::LogError(L"Qorv::aResManager::BreakLoading(). AtOnce mode can not be interrupted!");
        return;
    case LoadBatch:
        PRequestBreak();
        PFinishLoading();
        break;
    case LoadThreadBackground:
        PRequestBreak();
        if (mLoadingThread.joinable()) mLoadingThread.join();
        break;
    default:
        return;
    }
    PNotify(NotifyLoadBroken, nullptr);
}

float aResManager::GetProgress() const
{
    const float total = mTotalCost.load();
    if (total == 0.0f) return 1.0f;
    return std::min(mDoneCost.load() / total, 1.0f);
}

void aResManager::PNotify(int id, void* argument)
{
    std::lock_guard lock(mNotifyMutex);
    SendEvent(id, argument);
}

} // namespace Qorv
