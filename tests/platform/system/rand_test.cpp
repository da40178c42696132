/*
 * Pins the generator behind SRand and Rand to one exact sequence after seed 1, to repeatable
 * values within 0 and kRandMax, and to state held per thread.
 */
#include "platform/system/rand.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Qorv::Platform;

TEST(PlatformRand, SeedOneGivesTheWindowsRuntimeSequence)
{
    SRand(1);
    const std::vector<int> expected{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i)
        got.push_back(Rand());
    EXPECT_EQ(got, expected);
}

TEST(PlatformRand, ReseedingRepeatsAndValuesStayInRange)
{
    SRand(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(Rand());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), kRandMax);
    }
    SRand(12345);
    for (int v : first)
        ASSERT_EQ(Rand(), v);
}

TEST(PlatformRand, EachThreadStartsFromSeedOne)
{
    // Moves this thread off seed 1, so a new thread sharing its state would not be expected to
    // give 41, the first value after seed 1.
    SRand(999);
    Rand();
    int inThread = -1;
    std::thread([&] { inThread = Rand(); }).join();
    EXPECT_EQ(inThread, 41);
}
