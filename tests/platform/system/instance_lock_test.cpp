/*
 * Checks that a named lock admits one process at a time and that a second process can ask the
 * holder to raise its window. Forked children play the second copy and report through their exit
 * code, which the parent collects with waitpid. Lock files go to a temporary folder named by
 * XDG_RUNTIME_DIR.
 */
#include "platform/system/instance_lock.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Qorv::Platform::InstanceLock;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old) mOld = old;
        // Kept apart from mOld, which is empty both for an unset variable and for an empty one.
        mHadOld = old != nullptr;
        setenv("XDG_RUNTIME_DIR", mDir.Path().c_str(), 1);
        // Requests are taken through a static call, so one left by an earlier test is dropped
        // here.
        InstanceLock::TakeRaiseRequest();
    }
    void TearDown() override
    {
        if (mHadOld) setenv("XDG_RUNTIME_DIR", mOld.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }

    QorvTest::TempDir mDir;
    std::string mOld;
    bool mHadOld = false;
};

TEST_F(InstanceLockTest, SecondCopyFindsTheLockHeldAndCannotTakeIt)
{
    InstanceLock first;
    EXPECT_FALSE(InstanceLock::IsHeldElsewhere(L"Game"));
    ASSERT_TRUE(first.Acquire(L"Game"));
    EXPECT_TRUE(first.IsHeld());

    // A forked process is a second copy: it sees the lock and cannot take it.
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock second;
        const bool held = InstanceLock::IsHeldElsewhere(L"Game");
        const bool took = second.Acquire(L"Game");
        // _exit ends the child without running the destructors and exit handlers it inherited from
        // the parent.
        _exit(held && !took ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_FALSE(InstanceLock::IsHeldElsewhere(L"Other"));
    first.Release();
    EXPECT_FALSE(InstanceLock::IsHeldElsewhere(L"Game"));
    InstanceLock again;
    EXPECT_TRUE(again.Acquire(L"Game"));
}

TEST_F(InstanceLockTest, SecondCopyAsksTheFirstToRaiseItsWindow)
{
    InstanceLock first;
    ASSERT_TRUE(first.Acquire(L"Game"));
    EXPECT_FALSE(InstanceLock::TakeRaiseRequest());
    const pid_t child = fork();
    if (child == 0) _exit(InstanceLock::RaiseOther(L"Game") ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    bool raised = false;
    // The request may arrive after the child has exited, so this polls for up to about 5 seconds
    // (1000 waits of 5 ms).
    for (int i = 0; i < 1000 && !raised; ++i) {
        raised = InstanceLock::TakeRaiseRequest();
        if (!raised) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(raised);
    EXPECT_FALSE(InstanceLock::TakeRaiseRequest()); // taken once
    EXPECT_FALSE(InstanceLock::RaiseOther(L"Nobody"));
}

TEST_F(InstanceLockTest, NamesStayInsideTheLockFolder)
{
    const std::string dir = mDir.Path().string();
    // Separators and spaces become underscores while dots within a longer name stay; a bare ".."
    // turns into "_".
    EXPECT_EQ(InstanceLock::LockPath(L"../../etc/passwd"), dir + "/.._.._etc_passwd.lock");
    EXPECT_EQ(InstanceLock::LockPath(L"My Game"), dir + "/My_Game.lock");
    EXPECT_EQ(InstanceLock::LockPath(L".."), dir + "/_.lock");
}

} // namespace
