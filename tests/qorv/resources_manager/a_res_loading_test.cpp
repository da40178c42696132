/*
 * Runs the resource manager's load queue through its loading and acceleration modes and checks the
 * registry, notifications, progress and log that result. A test writes files into its environment,
 * queues them and calls LoadTasks; in batch mode it then steps until LoadNextResourcesBatch
 * returns true. Queueing and mode changes have to come before the load, since the manager refuses
 * them while one is running. Hooks on the test resource kind run during creation, possibly on
 * loading threads, so tests with parallel loads share data through mutexes, atomics and gates.
 */
#include "res_test_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

using Qorv::aResManager;
using Qorv::aFileSystem::aPath;
using QorvTest::kTextKind;
namespace ResKind = Qorv::ResKind;

namespace {

// A one-shot gate a test opens for hooks running on loading threads. The timeout only keeps a broken
// build from hanging the suite.
class Gate {
public:
    // The flag changes under the mutex, so a waiter cannot find it false and then miss the signal.
    // It is not cleared again, so a Wait that comes after Open returns at once.
    void Open()
    {
        std::lock_guard lock(mMutex);
        mOpen = true;
        mSignal.notify_all();
    }
    // Gives true once the gate is open and false when the limit runs out first. The predicate
    // takes care of spurious wakeups and of a gate opened before the call.
    bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock lock(mMutex);
        return mSignal.wait_for(lock, limit, [&] { return mOpen; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mSignal;
    bool mOpen = false;
};

using Snapshot = std::vector<std::pair<std::wstring, std::wstring>>;

// What one run leaves for comparison: notification ids in order of arrival, progress samples, the
// stored names with their texts, and how many creation notices pointed at a resource that is
// really stored.
struct LoadRun {
    std::vector<int> ids;
    std::vector<float> progress;
    Snapshot registry;
    std::size_t createdMatchingRegistry = 0;
};

// The environment owns the manager under test. Run replaces that manager, so receivers connected
// and tasks queued before a call to Run are lost.
class Loading : public ::testing::Test {
protected:
    // 300 files in res:big: 150 ".txt" files and 150 ".strings" tables of three entries each, with a
    // property file naming some of them.
    void WriteBigFolder()
    {
        std::string properties;
        for (int i = 0; i < 150; ++i) {
            const std::string n = std::to_string(i);
            env.Write("big/text" + n + ".txt", "text " + n + "\nsecond line " + n);
            // A table holds three strings, so the folder yields 150 + 3 * 150 = 600 resources from
            // 300 files. The entries differ in spacing around the equals sign and come with a note
            // line, a blank line and an escaped newline, so the parser meets these forms in each
            // load mode.
            env.Write("big/table" + n + ".strings", "a" + n + " = \"A " + n + "\"\n; note\nb" + n + "=\"B\\n" + n +
                                                        "\"\n\nc" + n + "\t= \"C " + n + "\"\n");
            if (i % 10 == 0) properties += "text" + n + ".txt Index=" + n + "\n";
        }
        // The String kind's mask is "*.txt|*.strings", so this file does not become a task and the
        // count stays at 300.
        env.Write("big/descript.ion", properties);
    }

    // Pairs are kept in the order in which the manager lists the names, so two snapshots are equal
    // only if names, texts and order all agree.
    Snapshot TakeRegistry(const std::wstring& group)
    {
        Snapshot snapshot;
        std::vector<std::wstring> names;
        env.manager->GetResourceNames(&names, group, ResKind::String);
        for (const auto& name : names)
            snapshot.emplace_back(name, Qorv::GetStringResourceText(name, group));
        return snapshot;
    }

    LoadRun Run(int32_t loadMode, int32_t acceleration)
    {
        LoadRun run;
        // The old manager has to be gone before the next is constructed, because a second live one
        // fails the singleton assertion. The assignment alone would build the new manager first
        // and destroy the old one after.
        env.manager.reset();
        env.manager = std::make_unique<aResManager>();
        env.manager->SetProcessorCount(4);
        env.manager->SetLoadAccelarationMode(acceleration);
        QorvTest::NotificationLog notes;
        env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);
        EXPECT_TRUE(env.manager->AddDirToTask(aPath(L"res:big"), ResKind::String, L"big"));
        EXPECT_EQ(env.manager->GetTaskCount(), 300u);

        env.manager->LoadTasks(loadMode);
        run.progress.push_back(env.manager->GetProgress());
        if (loadMode == aResManager::LoadBatch) {
            // True means the load is over, so progress is sampled after each unfinished step and
            // once more after the loop.
            while (!env.manager->LoadNextResourcesBatch(1000))
                run.progress.push_back(env.manager->GetProgress());
        } else {
            // An at-once load has finished when LoadTasks returns, so it skips this loop; a
            // background load is polled until it ends.
            while (env.manager->IsLoading()) {
                run.progress.push_back(env.manager->GetProgress());
                std::this_thread::yield();
            }
        }
        run.progress.push_back(env.manager->GetProgress());
        EXPECT_FALSE(env.manager->IsLoading());
        EXPECT_EQ(env.manager->GetTaskCount(), 0u);

        run.ids = notes.Ids();
        run.registry = TakeRegistry(L"big");
        // Compares addresses rather than names, so a notice that carried an object other than the
        // stored one would not be counted.
        for (Qorv::aResource* created : notes.created)
            if (created)
                for (const auto& [name, text] : run.registry)
                    if (env.manager->GetResource(name, L"big", ResKind::String, false) == created)
                        ++run.createdMatchingRegistry;
        return run;
    }

    QorvTest::ResTestEnv env;
};

} // namespace

TEST_F(Loading, EveryLoadModeBuildsTheSameRegistryWithOrderedNotificationsAndProgress)
{
    WriteBigFolder();
    QorvTest::CaptureLog log;
    struct Mode {
        int32_t load;
        int32_t acceleration;
    };
    const Mode modes[] = {
        {aResManager::LoadAtOnce, aResManager::AccelNone},
        {aResManager::LoadBatch, aResManager::AccelSpeedUp},
        {aResManager::LoadBatch, aResManager::AccelMaxSpeed},
        {aResManager::LoadThreadBackground, aResManager::AccelMaxSpeed},
    };
    Snapshot reference;
    for (const Mode& mode : modes) {
        SCOPED_TRACE(testing::Message() << "load mode " << mode.load << ", acceleration " << mode.acceleration);
        const LoadRun run = Run(mode.load, mode.acceleration);

        ASSERT_EQ(run.registry.size(), 150u + 450u);
        // The first mode, at once and without acceleration, supplies the reference that the other
        // three must reproduce exactly.
        if (reference.empty()) reference = run.registry;
        EXPECT_EQ(run.registry, reference);

        ASSERT_EQ(run.ids.size(), 152u);
        EXPECT_EQ(run.ids.front(), aResManager::NotifyLoadStarted);
        EXPECT_EQ(run.ids.back(), aResManager::NotifyLoadFinished);
        // 600 resources are stored but only 150 creation notices are expected, one per text file
        // and none per table entry. With the start and finish notices that makes 1 + 150 + 1 = 152
        // ids.
        EXPECT_EQ(std::count(run.ids.begin(), run.ids.end(), aResManager::NotifyResourceCreated), 150);
        EXPECT_EQ(run.createdMatchingRegistry, 150u);

        // Equal neighbours pass, so progress may stand still between two samples but may not fall.
        EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
        EXPECT_NEAR(run.progress.back(), 1.0f, 1e-4f); // the costs are summed in the order the work ends
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.errors.empty()) << "first error: " << std::string(log.errors.front().begin(), log.errors.front().end());
    // These read from the manager of the last mode. The line feed in the text file comes back as a
    // carriage return and line feed, while the escape in the table becomes a single line feed.
    // "B7" finds the entry written as "b7" because names ignore case.
    EXPECT_EQ(Qorv::GetStringResourceText(L"text7", L"big"), L"text 7\r\nsecond line 7");
    EXPECT_EQ(Qorv::GetStringResourceText(L"B7", L"big"), L"B\n7");
}

TEST_F(Loading, BreakInTheMiddleOfABatchSendsTwoAndKeepsTheRestForTheNextLoad)
{
    WriteBigFolder();
    QorvTest::CaptureLog log;
    env.manager->SetProcessorCount(4);
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    QorvTest::NotificationLog notes;
    env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);
    env.manager->AddDirToTask(aPath(L"res:big"), ResKind::String, L"big");
    env.manager->LoadTasks(aResManager::LoadBatch);
    // Steps of a microsecond: on a busy machine one may end before the loading pool hands it anything,
    // so it steps (a bounded number of times) until a resource is created, then breaks in the middle.
    const auto created = [&] {
        const std::vector<int> sent = notes.Ids();
        return std::count(sent.begin(), sent.end(), aResManager::NotifyResourceCreated);
    };
    int steps = 0;
    do {
        // False means that work remains. A step that ended the load here would leave nothing to
        // break below.
        EXPECT_FALSE(env.manager->LoadNextResourcesBatch(1000000));
    } while (created() == 0 && ++steps < 100000);
    EXPECT_GT(created(), 0);
    env.manager->BreakLoading();

    const std::vector<int> ids = notes.Ids();
    EXPECT_EQ(ids.front(), aResManager::NotifyLoadStarted);
    EXPECT_EQ(ids.back(), aResManager::NotifyLoadBroken);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), aResManager::NotifyLoadFinished), 0);
    EXPECT_FALSE(env.manager->IsLoading());
    // Created resources have left the queue and the others stay in it, so the count lies strictly
    // between 0 and 300.
    const std::size_t left = env.manager->GetTaskCount();
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, 300u);

    // Stepping without a load also returns true, so a loop that steps until true ends instead of
    // spinning. Only the log line tells this apart from a finished load.
    EXPECT_TRUE(env.manager->LoadNextResourcesBatch(25));
    EXPECT_TRUE(log.HasError(L"Qorv::aResManager::LoadNextResourcesBatch(). Error, the loading process has not been "
                             L"initiated!"));

    // The leftovers load with the next load; nothing asserts on their states.
    log.Clear();
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_EQ(env.manager->GetTaskCount(), 0u);
    // The break kept what was already created: those resources and the leftovers add up to the
    // same 600 as one unbroken load, with no duplicate reported.
    EXPECT_EQ(TakeRegistry(L"big").size(), 600u);
    EXPECT_NEAR(env.manager->GetProgress(), 1.0f, 1e-4f);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(Loading, BackgroundLoadRefusesBatchSteppingAndStopsOnBreak)
{
    for (int i = 0; i < 100; ++i)
        env.Write("bg/f" + std::to_string(i) + ".tt", std::to_string(i));
    Gate entered;
    Gate release;
    // Nothing opens this gate, so a wait on it is simply a delay of the given length.
    Gate never;
    std::atomic<bool> first{true};
    QorvTest::TestTextResource::hook = [&](QorvTest::TestTextResource&) {
        // The exchange lets exactly one call see true, even if several threads arrive together, so
        // a single creation is held at the release gate.
        if (first.exchange(false)) {
            entered.Open();
            release.Wait();
        } else {
            // Holds back the loads that may start before the break request lands, so the load cannot
            // run to its end first, however the threads are scheduled.
            never.Wait(std::chrono::milliseconds(500));
        }
    };
    QorvTest::CaptureLog log;
    QorvTest::NotificationLog notes;
    env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);
    env.manager->AddDirToTask(aPath(L"res:bg"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadThreadBackground);
    // From here on a creation is known to be inside its hook and held there, so the refused calls
    // below meet a running load without depending on thread timing.
    ASSERT_TRUE(entered.Wait());

    EXPECT_TRUE(env.manager->LoadNextResourcesBatch(25));
    env.manager->SetLoadAccelarationMode(aResManager::AccelSpeedUp);
    // The refused call must leave the earlier mode in place, not just log.
    EXPECT_EQ(env.manager->GetLoadAccelarationMode(), aResManager::AccelNone);
    EXPECT_FALSE(env.manager->AddDirToTask(aPath(L"res:bg"), kTextKind, L"other"));
    env.manager->ClearTasks();
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    const std::vector<std::wstring> expected{
        L"Qorv::aResManager::LoadNextResourcesBatch(). Warning, the method was called with an improper loading mode.",
        L"Qorv::aResManager::SetLoadAccelarationMode(). Illegal operation while loading process!",
        L"Qorv::aResManager::AddDirToTask(). Illegal operation while loading process!",
        L"Qorv::aResManager::ClearTasks(). Illegal operation while loading process!",
        L"Qorv::aResManager::LoadTasks(). Illegal operation while loading process!",
    };
    // The whole list is compared, so each of the five calls must log exactly one line, in call
    // order.
    EXPECT_EQ(log.errors, expected);

    // The held creation is let go before the break, since the manager has to be idle by the time
    // BreakLoading returns.
    release.Open();
    // The hook refers to gates and flags local to this test, so the load must have ended before
    // the test returns.
    env.manager->BreakLoading();
    EXPECT_FALSE(env.manager->IsLoading());
    const std::vector<int> ids = notes.Ids();
    EXPECT_EQ(ids.back(), aResManager::NotifyLoadBroken);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), aResManager::NotifyLoadFinished), 0);
    EXPECT_GT(env.manager->GetTaskCount(), 0u);
}

TEST_F(Loading, WaitingTaskLetsLaterTasksGoFirstAndStartsAfterEveryEarlierOne)
{
    env.Write("w/1a.tt", "a");
    env.Write("w/2w.tt", "w");
    env.Write("w/3c.tt", "c");
    // Only 2w is marked as waiting; the assignment sets the flag to false for the other two files.
    QorvTest::TestTextResource::dependencyHook = [](const aPath& file, const aPath&, const std::wstring&, bool& wait) {
        wait = file.GetFileTitle() == L"2w";
        return true;
    };
    Gate cLoaded;
    std::mutex orderMutex;
    std::vector<std::string> order;
    bool aDone = false;
    bool aDoneWhenWStarted = false;
    QorvTest::TestTextResource::hook = [&](QorvTest::TestTextResource& r) {
        // Holding a until c has run proves that c can overtake the waiting w, which was queued
        // before it. The wait must stay ahead of the lock: c needs the same mutex to open the
        // gate, so waiting with it held would stall both until the gate times out.
        if (r.text == "a") cLoaded.Wait();
        std::lock_guard lock(orderMutex);
        if (r.text == "c") cLoaded.Open();
        if (r.text == "w") aDoneWhenWStarted = aDone;
        // Set at the end of a's turn and under the lock, so w can read true only if a has got
        // through its hook.
        if (r.text == "a") aDone = true;
        order.push_back(r.text);
    };
    // At least two creations must run side by side. With one processor they would all run on the
    // calling thread, and a would block the very c it waits for.
    env.manager->SetProcessorCount(4);
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    for (const wchar_t* name : {L"res:w\\1a.tt", L"res:w\\2w.tt", L"res:w\\3c.tt"})
        env.manager->AddOneFileToTask(aPath(name), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);

    // The queue order is a, w, c. While a is held, w may not start, so c runs and opens the gate;
    // then a finishes, and w goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "w"}));
    EXPECT_TRUE(aDoneWhenWStarted);
}

TEST_F(Loading, DependencyQueuedByTheHookLoadsAheadOfItsFile)
{
    env.Write("dep/main.tt", "main");
    env.Write("dep/shared/texture.tt", "texture");
    QorvTest::TestTextResource::dependencyHook = [&](const aPath& file, const aPath& base, const std::wstring& group,
                                                     bool& wait) {
        // The title check also keeps the dependency from queueing itself again, should the hook be
        // called for it in turn.
        if (file.GetFileTitle() != L"main") return true;
        // Going first in the queue is not enough when creations run in parallel, so main also
        // waits for the tasks ahead of it.
        wait = true;
        // This runs inside the AddOneFileToTask call for main, so the texture enters the queue
        // before main does and one call leaves two tasks. The result is passed on, so a failure to
        // queue the dependency reaches the caller.
        return aResManager::GetSingleton().AddOneResourceToTask(aPath(base.Combine(L"shared")), L"texture",
                                                                kTextKind, group);
    };
    std::vector<std::string> order;
    QorvTest::TestTextResource::hook = [&](QorvTest::TestTextResource& r) { order.push_back(r.text); };
    EXPECT_TRUE(env.manager->AddOneFileToTask(aPath(L"res:dep\\main.tt"), kTextKind, L"g"));
    EXPECT_EQ(env.manager->GetTaskCount(), 2u);
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_EQ(order, (std::vector<std::string>{"texture", "main"}));
}

TEST_F(Loading, SingleProcessorCreatesOnTheSteppingThreadEvenInMaxSpeed)
{
    for (int i = 0; i < 20; ++i)
        env.Write("one/f" + std::to_string(i) + ".tt", "x");
    std::mutex idsMutex;
    std::vector<std::thread::id> threads;
    QorvTest::TestTextResource::hook = [&](QorvTest::TestTextResource&) {
        std::lock_guard lock(idsMutex);
        threads.push_back(std::this_thread::get_id());
    };
    env.manager->SetProcessorCount(1);
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    env.manager->AddDirToTask(aPath(L"res:one"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    // Must be checked first: with an empty list the loop below would pass without comparing
    // anything.
    ASSERT_EQ(threads.size(), 20u);
    for (const auto& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(Loading, MaxSpeedCreatesEveryResourceOnAThreadOfItsOwn)
{
    // However small the file: there is no cost below which the stepping thread creates it itself.
    env.Write("mixed/small.tt", "s");
    env.Write("mixed/large.tt", std::string(4096, 'L'));
    std::mutex idsMutex;
    std::map<char, std::thread::id> threads;
    QorvTest::TestTextResource::hook = [&](QorvTest::TestTextResource& r) {
        std::lock_guard lock(idsMutex);
        // The first letter of the text serves as key: 's' for the small file and 'L' for the large
        // one.
        threads[r.text.at(0)] = std::this_thread::get_id();
    };
    env.manager->SetProcessorCount(4);
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    env.manager->AddDirToTask(aPath(L"res:mixed"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    // Without this check the lookups below could pass wrongly, because operator[] inserts a
    // default id for an absent key, and that differs from the id of a running thread.
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads['s'], std::this_thread::get_id());
    EXPECT_NE(threads['L'], std::this_thread::get_id());
    std::vector<std::wstring> names;
    env.manager->GetResourceNames(&names, L"", kTextKind);
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(Loading, MaxSpeedRunsNoMoreCreationsAtOnceThanProcessors)
{
    for (int i = 0; i < 40; ++i)
        env.Write("many/f" + std::to_string(i) + ".tt", "x");
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    QorvTest::TestTextResource::hook = [&](QorvTest::TestTextResource&) {
        const int now = ++running;
        int seen = most.load();
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop either
        // tries again or stops because another thread has stored a value at least as high. With
        // now at 2 and seen at 0, a stored 1 makes the first try fail and the second one store 2.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Gives other creations a chance to enter while this one is still counted, so that
        // exceeding the limit would show.
        std::this_thread::yield();
        --running;
    };
    env.manager->SetProcessorCount(2);
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    env.manager->AddDirToTask(aPath(L"res:many"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    // The lower bound is 1 and not 2, because the scheduler may happen to run the creations one
    // after another.
    EXPECT_GE(most.load(), 1);
    EXPECT_LE(most.load(), 2);
    std::vector<std::wstring> names;
    env.manager->GetResourceNames(&names, L"", kTextKind);
    EXPECT_EQ(names.size(), 40u);
}

// A file that cannot be read never adds its creation cost: the load ends below full progress.
TEST_F(Loading, UnreadableFailingAndThrowingFilesStillFinishTheLoad)
{
    env.Write("bad/gone.tt", "soon removed");
    env.Write("bad/ok.tt", "ok");
    env.Write("bad/no.fail", "never stored");
    env.Write("bad/throws.tt", "throws");
    QorvTest::TestTextResource::hook = [](QorvTest::TestTextResource& r) {
        if (r.text == "throws") throw std::runtime_error("kind failed");
    };
    env.manager->AddDirToTask(aPath(L"res:bad"), kTextKind, L"");
    env.manager->AddDirToTask(aPath(L"res:bad"), QorvTest::kFailingKind, L"");
    // Removed after queueing, so the task exists and the failure comes from reading the file
    // during the load.
    env.Remove("bad/gone.tt");
    QorvTest::NotificationLog notes;
    env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);
    QorvTest::CaptureLog log;
    env.manager->SetProcessorCount(4);
    env.manager->SetLoadAccelarationMode(aResManager::AccelSpeedUp);
    env.manager->LoadTasks(aResManager::LoadAtOnce);

    // Of the files gone, ok, throws and no, just ok sends a creation notice, between those for
    // start and finish. Receivers are not told of the failures.
    EXPECT_EQ(notes.Ids(), (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(env.manager->IsLoading());
    EXPECT_LT(env.manager->GetProgress(), 0.99f);
    EXPECT_EQ(env.manager->GetTaskCount(), 0u);
    EXPECT_NE(env.manager->GetResource(L"ok", L"", kTextKind, false), nullptr);
    EXPECT_EQ(env.manager->GetResource(L"gone", L"", kTextKind, false), nullptr);
    EXPECT_EQ(env.manager->GetResource(L"no", L"", QorvTest::kFailingKind, false), nullptr);
    EXPECT_EQ(env.manager->GetResource(L"throws", L"", kTextKind, false), nullptr);
    EXPECT_TRUE(log.HasError(L"gone.tt"));
}

TEST_F(Loading, SameNameFromTwoFoldersNotifiesTheStoredResource)
{
    env.Write("one/same.tt", "first");
    env.Write("two/same.tt", "second");
    env.manager->AddOneFileToTask(aPath(L"res:one\\same.tt"), kTextKind, L"");
    env.manager->AddOneFileToTask(aPath(L"res:two\\same.tt"), kTextKind, L"");
    QorvTest::NotificationLog notes;
    env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    Qorv::aResource* stored = env.manager->GetResource(L"same", L"", kTextKind, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(dynamic_cast<QorvTest::TestTextResource*>(stored)->text, "first");
    // Both files are named "same" in the same group, so the second object is not stored. Its
    // notice still comes, but carries the stored first resource, so receivers do not get a pointer
    // to the rejected object.
    ASSERT_EQ(notes.created.size(), 2u);
    EXPECT_EQ(notes.created[0], stored);
    EXPECT_EQ(notes.created[1], stored);
}

TEST_F(Loading, ModeMistakesAreLoggedAndLeaveTheManagerIdle)
{
    env.Write("m/a.tt", "a");
    QorvTest::CaptureLog log;
    QorvTest::NotificationLog notes;
    env.manager->Connect(&notes, &QorvTest::NotificationLog::OnEvent);

    env.manager->LoadTasks(aResManager::LoadAtOnce); // empty queue
    // With nothing queued, not even the start and finish notices are sent.
    EXPECT_TRUE(notes.Ids().empty());
    EXPECT_FALSE(env.manager->IsLoading());
    EXPECT_TRUE(env.manager->LoadNextResourcesBatch(25));
    env.manager->BreakLoading(); // nothing to break

    env.manager->AddOneFileToTask(aPath(L"res:m\\a.tt"), kTextKind, L"");
    env.manager->SetProcessorCount(2);
    // The setter takes the unknown value without a word; the error comes from LoadTasks, when the
    // mode is put to use.
    env.manager->SetLoadAccelarationMode(7);
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_FALSE(env.manager->IsLoading());
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    env.manager->LoadTasks(9);
    EXPECT_FALSE(env.manager->IsLoading());
    // The file queued before the two refused loads is still waiting, so correcting the modes is
    // enough to load it.
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_FALSE(env.manager->IsLoading());
    EXPECT_NE(env.manager->GetResource(L"a", L"", kTextKind, false), nullptr);

    const std::vector<std::wstring> expected{
        L"Qorv::aResManager::LoadNextResourcesBatch(). Error, the loading process has not been initiated!",
        L"Qorv::aResManager::LoadTasks(). Error, this accelaration mode is not implemented: \"Unknown\"",
        L"Qorv::aResManager::LoadTasks(). Error, this loading mode is not implemented: \"Unknown\"",
    };
    // Comparing the full list also shows that loading an empty queue and breaking an idle manager
    // log nothing.
    EXPECT_EQ(log.errors, expected);
    EXPECT_EQ(aResManager::LoadModeName(2), std::wstring(L"Thread_Background"));
    EXPECT_EQ(aResManager::AccelerationModeName(2), std::wstring(L"MaxSpeed"));
}

TEST_F(Loading, AtOnceLoadCannotBeBrokenFromAHandler)
{
    env.Write("h/a.tt", "a");
    env.Write("h/b.tt", "b");
    struct Breaker : Qorv::Utils::aEventReceiver {
        void OnEvent(aResManager* manager, int id, void*)
        {
            // Calls back into the manager from inside its own notification, once per created
            // resource. Two files therefore give two refusals, and both get loaded all the same.
            if (id == aResManager::NotifyResourceCreated) manager->BreakLoading();
        }
    } breaker;
    env.manager->Connect(&breaker, &Breaker::OnEvent);
    QorvTest::CaptureLog log;
    env.manager->AddDirToTask(aPath(L"res:h"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_EQ(log.errors, (std::vector<std::wstring>(2, L"Qorv::aResManager::BreakLoading(). AtOnce mode can not be "
                                                        L"interrupted!")));
    EXPECT_NE(env.manager->GetResource(L"b", L"", kTextKind, false), nullptr);
}

TEST_F(Loading, CreationNotificationsFromThreadsNeverOverlap)
{
    for (int i = 0; i < 40; ++i)
        env.Write("n/f" + std::to_string(i) + ".tt", "x");
    struct Counter : Qorv::Utils::aEventReceiver {
        void OnEvent(aResManager*, int id, void*)
        {
            if (id != aResManager::NotifyResourceCreated) return;
            // The counter reads 1 when this call is alone; any other value means that a second
            // thread is in the handler. The yield that follows widens the window in which that
            // could happen.
            if (++inside != 1) overlapped = true;
            std::this_thread::yield();
            ++calls; // unguarded on purpose: serialised sends keep it exact
            --inside;
        }
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        int calls = 0;
    } counter;
    env.manager->Connect(&counter, &Counter::OnEvent);
    env.manager->SetProcessorCount(4);
    env.manager->SetLoadAccelarationMode(aResManager::AccelMaxSpeed);
    env.manager->AddDirToTask(aPath(L"res:n"), kTextKind, L"");
    env.manager->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_FALSE(counter.overlapped.load());
    // A plain read is enough, as the at-once load has ended by now. Overlapping handlers could
    // lose increments and leave less than 40.
    EXPECT_EQ(counter.calls, 40);
}
