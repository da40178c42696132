// The shared credits camera: entries bound to stops in the order they are copied, the first copy
// driving; the walk from stop to stop with its pauses and the release when it leaves a stop.
#include "game/SpyGame/Credits/TrCamera.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "support/capture_log.h"
#include "support/float_texts.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

UC::TrCamera Loaded(const std::string& lines)
{
    const std::string text = "[Trajectory]\n" + lines;
    Qorv::aFileSystem::aOptionsFile file;
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file.SetCurrentSection(L"Trajectory");
    UC::TrCamera camera;
    camera.Load(file);
    return camera;
}

// Within the last step of the walk, which may pass a stop by a pixel or so.
bool AtCentre(UC::TrajectoryBase& camera)
{
    float x = 0.0f;
    float y = 0.0f;
    camera.GetPosition(x, y);
    return std::fabs(x - 512.0f) < 2.0f && std::fabs(y - 384.0f) < 2.0f;
}

class CreditsCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last line is empty: it is no stop.
        const std::string stops = "100 100\r\n900 100\r\n";
        Qorv::aFileSystem::aFileSys::WriteWholeFile(L"temp:stops.txt", stops.data(),
                                                    static_cast<std::uint32_t>(stops.size()));
    }

    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
};

} // namespace

TEST_F(CreditsCamera, WalksFromStopToStopAndReleasesTheNextWhenItLeavesAStop)
{
    UC::TrCamera prototype = Loaded("File = temp:stops.txt\nPeriodShow = 2\n");
    UC::TrCamera background = Loaded("ForBack = 1\n");
    const auto back = background.Clone(true); // the first entry copy drives, even a background
    const auto first = prototype.Clone(true);
    const auto second = prototype.Clone(true);
    const auto third = prototype.Clone(true); // more entries than stops: it shares the last
    EXPECT_TRUE(static_cast<UC::TrCamera&>(*back).IsDriver());
    EXPECT_FALSE(static_cast<UC::TrCamera&>(*first).IsDriver());
    EXPECT_EQ(static_cast<UC::TrCamera&>(*back).GetStopIndex(), -1);
    EXPECT_EQ(static_cast<UC::TrCamera&>(*first).GetStopIndex(), 0);
    EXPECT_EQ(static_cast<UC::TrCamera&>(*second).GetStopIndex(), 1);
    EXPECT_EQ(static_cast<UC::TrCamera&>(*third).GetStopIndex(), 2);

    for (auto* camera : {back.get(), first.get(), second.get(), third.get()}) camera->Start();
    float x = 0.0f;
    float y = 0.0f;
    first->GetPosition(x, y);
    EXPECT_EQ(x, 100.0f); // the camera at (0, 0): the stop's own canvas point
    EXPECT_EQ(y, 100.0f);
    // dt 0 changes nothing.
    EXPECT_EQ(back->Update(0.0f), UC::Running);

    int restedAt = -1;
    int released = -1;
    for (int i = 1; i <= 3000 && released < 0; ++i) {
        back->Update(0.02f);
        if (first->Update(0.02f) == UC::NextMayStart) released = i;
        if (restedAt < 0 && AtCentre(*first)) restedAt = i;
    }
    ASSERT_GT(restedAt, 0);
    // It rests at the stop for the show period, then leaves it and releases once.
    EXPECT_NEAR(released - restedAt, 101, 3);
    EXPECT_EQ(first->Update(0.02f), UC::Running);
    back->GetPosition(x, y);
    EXPECT_NEAR(x, 412.0f, 40.0f); // the background scrolls with the camera, now leaving (412, 284)
    bool secondArrived = false;
    for (int i = 0; i < 3000 && !secondArrived; ++i) {
        back->Update(0.02f);
        secondArrived = AtCentre(*second);
    }
    EXPECT_TRUE(secondArrived);
    EXPECT_TRUE(AtCentre(*third));
}

TEST_F(CreditsCamera, ANewPresentationNumbersItsStopsFromZeroAgain)
{
    for (int round = 0; round < 2; ++round) {
        UC::TrCamera prototype = Loaded("File = temp:stops.txt\nPeriodShow = 1\n");
        const auto first = prototype.Clone(true);
        const auto second = prototype.Clone(true);
        EXPECT_TRUE(static_cast<UC::TrCamera&>(*first).IsDriver()) << round;
        EXPECT_EQ(static_cast<UC::TrCamera&>(*second).GetStopIndex(), 1) << round;
    }
    // A stop file that is not there gives no stops: the entries stay where the camera is.
    UC::TrCamera lost = Loaded("File = temp:nowhere.txt\nPeriodShow = 1\n");
    const auto entry = lost.Clone(true);
    entry->Start();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(entry->Update(0.02f), UC::Running);
}

// A stop file of 100000 lines loads in one pass (the path is flattened once, not once a line) and the
// camera still walks to the next stop.
TEST_F(CreditsCamera, AStopFileOfManyLinesLoadsAtOnce)
{
    std::string stops;
    for (int i = 0; i < 100000; ++i)
        stops += std::to_string(100 + 800 * (i % 2)) + " " + std::to_string(100 + i) + "\r\n";
    Qorv::aFileSystem::aFileSys::WriteWholeFile(L"temp:many.txt", stops.data(), static_cast<std::uint32_t>(stops.size()));
    UC::TrCamera prototype = Loaded("File = temp:many.txt\nPeriodShow = 0\n");
    const auto first = prototype.Clone(true);
    const auto second = prototype.Clone(true);
    first->Start();
    second->Start();
    bool secondArrived = false;
    for (int i = 0; i < 3000 && !secondArrived; ++i) {
        first->Update(0.02f);
        secondArrived = AtCentre(*second);
    }
    EXPECT_TRUE(secondArrived);
}

// A line of the stop file whose number is not finite is no stop, as a line without a point is not.
TEST_F(CreditsCamera, AStopLineWithANumberNotFiniteIsNoStop)
{
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::wstring text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const std::string stops = "100 " + std::string(text.begin(), text.end()) + "\r\n900 200\r\n";
        Qorv::aFileSystem::aFileSys::WriteWholeFile(L"temp:case.txt", stops.data(),
                                                    static_cast<std::uint32_t>(stops.size()));
        UC::TrCamera prototype = Loaded("File = temp:case.txt\nPeriodShow = 1\n");
        const auto first = prototype.Clone(true);
        first->Start();
        float x = 0.0f;
        float y = 0.0f;
        first->GetPosition(x, y);
        EXPECT_EQ(x, c.number ? 100.0f : 900.0f);
        EXPECT_FLOAT_EQ(y, c.number ? c.value : 200.0f);
        EXPECT_TRUE(log.errors.empty());
    }
}
