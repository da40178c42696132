// The credits trajectory kinds as tables: fades and their flags, zooms, random points, cascades, curves
// and the ghost bands, copies and parameters.
#include "game/SpyGame/Credits/TrCurve.h"
#include "game/SpyGame/Credits/TrPos.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_random.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Qorv::aFileSystem::aOptionsFile;

namespace {

// A trajectory of the kind loaded from the lines of one [Trajectory] section.
template <class Kind>
Kind Loaded(const std::string& lines)
{
    const std::string text = "[Trajectory]\n" + lines;
    aOptionsFile file;
    // The byte count leaves out the string's terminating null. The text lives until the function
    // returns, so it outlasts the load.
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file.SetCurrentSection(L"Trajectory");
    Kind kind;
    kind.Load(file);
    return kind;
}

// One entry per update, in order. Several tests ignore the result and call this just to move a
// trajectory on by updates × dt.
std::vector<int> Flags(UC::TrajectoryBase& trajectory, float dt, int updates)
{
    std::vector<int> flags;
    for (int i = 0; i < updates; ++i)
        flags.push_back(trajectory.Update(dt));
    return flags;
}

// Updates until the flags contain the bit; the number of updates it took (-1 when it never came).
int UpdatesUntil(UC::TrajectoryBase& trajectory, int bit, float dt, int most = 5000)
{
    // Counting starts at 1, so the result times dt is the time that has passed. The test with &
    // accepts the bit even when others are set beside it, and the limit stops a trajectory that
    // never raises it from hanging the test.
    for (int i = 1; i <= most; ++i)
        if (trajectory.Update(dt) & bit)
            return i;
    return -1;
}

// Every line ends in a newline, the last one too, so further keys can be appended directly, as the
// damaged cascade cases do.
const char* const kInstant = "Position = 10 20\nFadeUpTime = 0\nFadeDnTime = 0\nPeriodShow = 0\nPeriodAfterDn = 0\n";

} // namespace

TEST(CreditsPosition, WithoutTimesEachPhaseTakesOneUpdateThenItIsIdle)
{
    UC::TrPos position = Loaded<UC::TrPos>(kInstant);
    position.Start();
    // With no fade-up time the opacity is already full after Start, before any update; with a time
    // of 2 s, as in the next test, it starts at 0.
    EXPECT_FLOAT_EQ(position.GetOpacity(), 1.0f);
    // Zero-length phases still cost an update each: three updates give 1, the fourth gives 6,
    // which is two bits at once, and from then on 8 is returned.
    EXPECT_EQ(Flags(position, 0.02f, 6), (std::vector<int>{1, 1, 1, 6, 8, 8}));
    float x = 0.0f;
    float y = 0.0f;
    position.GetPosition(x, y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    // Started again after its end it runs again from the start.
    position.Start();
    EXPECT_EQ(Flags(position, 0.02f, 4), (std::vector<int>{1, 1, 1, 6}));
}

TEST(CreditsPosition, FadesUpShowsFadesDownAndEndsAfterItsPause)
{
    UC::TrPos position =
        Loaded<UC::TrPos>("Position = 0 0\nFadeUpTime = 2\nPeriodShow = 1\nFadeDnTime = 2\nPeriodAfterDn = 0.5\n");
    position.Start();
    EXPECT_FLOAT_EQ(position.GetOpacity(), 0.0f);
    // Ten updates of 0.1 s make 1 s, half of the 2 s fade-up, hence the opacity of 0.5 below.
    Flags(position, 0.1f, 10);
    EXPECT_NEAR(position.GetOpacity(), 0.5f, 1e-4f);
    // An element of alpha 128 is drawn at half of it; its colour bytes stay.
    EXPECT_EQ(position.TransformColor(0x80123456u), 0x40123456u);
    // Full after 2 s, held 1 s, gone 2 s later, the end half a second after that: one update per phase
    // change on top.
    const int total = 10 + UpdatesUntil(position, UC::Ended, 0.1f);
    // The times add up to 2 + 1 + 2 + 0.5 = 5.5 s, or 55 updates; the tolerance takes in the phase
    // changes and float rounding.
    EXPECT_NEAR(total, 56, 2);
    EXPECT_EQ(position.Update(0.1f), UC::Idle);
}

TEST(CreditsZoomPos, ZoomGrowsHoldsAndGrowsAgainBesideTheFade)
{
    struct Case {
        const char* sizes;
        float fadeUp;
        std::vector<std::pair<int, float>> zoomAfter; // updates at 0.1 s, zoom then
    };
    // The first case climbs from 0.5 to 1 within 1 s, holds for 1 s, then goes from 1 to 2 over
    // the 2 s fade-down. After 31 updates it is about 1 s into that, so 1.5, and after 60 it rests
    // at the final size.
    const Case cases[] = {
        {"BeginSize = 0.5\nStaticSize = 1\nFinalSize = 2\n", 1.0f, {{5, 0.75f}, {10, 1.0f}, {20, 1.0f}, {31, 1.5f}, {60, 2.0f}}},
        // Begin above static: static after the first update.
        {"BeginSize = 2\nStaticSize = 1\nFinalSize = 2\n", 1.0f, {{1, 1.0f}}},
        // No fade-up time with equal sizes: the zoom is at its target at once, never undefined.
        {"BeginSize = 1\nStaticSize = 1\nFinalSize = 1\n", 0.0f, {{1, 1.0f}, {40, 1.0f}}},
        {"BeginSize = 0.5\nStaticSize = 1.5\nFinalSize = 1\n", 0.0f, {{1, 1.5f}}},
    };
    for (const Case& c : cases) {
        UC::TrZoomPos zoom = Loaded<UC::TrZoomPos>(std::string("Position = 0 0\nFadeUpTime = ") +
                                                   std::to_string(c.fadeUp) +
                                                   "\nPeriodShow = 1\nFadeDnTime = 2\nPeriodAfterDn = 0\n" + c.sizes);
        zoom.Start();
        int done = 0;
        for (const auto& [updates, expected] : c.zoomAfter) {
            // The counts in the table are cumulative and the same object keeps running, so just
            // the difference is played: 5, 5, 10, 11 and 29 updates in the first case.
            Flags(zoom, 0.1f, updates - done);
            done = updates;
            EXPECT_TRUE(std::isfinite(zoom.GetZoom())) << c.sizes;
            // Both ramps of the first case move 0.05 per update, so 0.06 forgives being one update
            // off at a phase change.
            EXPECT_NEAR(zoom.GetZoom(), expected, 0.06f) << c.sizes << " after " << updates;
        }
        const Qorv::aVector2 size = zoom.TransformSize(Qorv::aVector2(10.0f, 4.0f));
        EXPECT_FLOAT_EQ(size.x, 10.0f * zoom.GetZoom());
        EXPECT_FLOAT_EQ(size.y, 4.0f * zoom.GetZoom());
    }
}

TEST(CreditsRandomPosition, KeepsTheBlocksCentreLineInsideTheRectangle)
{
    struct Case {
        int low;
        int high;
        float block;
        int min;
        int max;
    };
    // The centre keeps half a block from either side and the upper bound is excluded: 100 + 25 =
    // 125 up to 300 - 25 = 275, so 274 is the largest draw.
    const Case cases[] = {
        {100, 300, 50.0f, 125, 274}, // x of the Part's example
        {100, 200, 20.0f, 110, 189}, // its y
        {100, 150, 50.0f, 125, 125}, // as wide as the rectangle: always the middle
        {100, 120, 80.0f, 140, 199}, // wider than the rectangle: lo 140 plus 0 to lo - hi - 1 = 59
    };
    // A fixed seed makes the draws repeatable. The exact comparison of both extremes needs that,
    // since it relies on each end of the range turning up within 3000 draws.
    Qorv::SRand(7);
    for (const Case& c : cases) {
        int seenMin = std::numeric_limits<int>::max();
        int seenMax = std::numeric_limits<int>::min();
        for (int i = 0; i < 3000; ++i) {
            const int v = UC::TrRandomPos::Draw(c.low, c.high, c.block);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        EXPECT_EQ(seenMin, c.min) << c.low << ".." << c.high << " block " << c.block;
        EXPECT_EQ(seenMax, c.max) << c.low << ".." << c.high << " block " << c.block;
    }
    UC::TrRandomPos random =
        Loaded<UC::TrRandomPos>("Rect = 100 100 300 200\nFadeUpTime = 0\nFadeDnTime = 0\nPeriodShow = 0\nPeriodAfterDn = 0\n");
    // The size has to be set before Start, because the position is read straight afterwards
    // without an update and must already allow for the block.
    random.SetSize(50.0f, 20.0f);
    random.Start();
    float x = 0.0f;
    float y = 0.0f;
    random.GetPosition(x, y);
    EXPECT_GE(x, 125.0f);
    EXPECT_LE(x, 274.0f);
    EXPECT_GE(y, 110.0f);
    EXPECT_LE(y, 189.0f);
}

TEST(CreditsCascadePosition, EachElementFadesInItsTurnAndTheLastEndsTheEntry)
{
    UC::TrCascadePos cascade = Loaded<UC::TrCascadePos>(
        "Position = 5 6\nItemsCount = 3\nPause = 0.5\nFadeUpTime = 0\nFadeDnTime = 0\nPeriodShow = 1\nPeriodAfterDn = 0\n");
    cascade.Start();
    // SelectItem changes which element the cascade's next transform applies to, so the two calls
    // belong together. Hidden means a colour of exactly 0; white with zero alpha, 0x00FFFFFF,
    // would still count as visible.
    const auto visible = [&](int element) {
        cascade.SelectItem(element);
        return cascade.TransformColor(0xFFFFFFFFu) != 0u;
    };
    EXPECT_TRUE(visible(0));
    EXPECT_FALSE(visible(1));
    EXPECT_FALSE(visible(3)); // beyond the item count: never
    // Elements begin 0.5 s apart, at 0, 0.5 and 1 s. At 0.6 s the second has begun and the third
    // has not.
    Flags(cascade, 0.1f, 6);  // 0.6 s
    EXPECT_TRUE(visible(1));
    EXPECT_FALSE(visible(2));
    Flags(cascade, 0.1f, 5); // 1.1 s
    EXPECT_TRUE(visible(2));
    // The last cycle began at 1 s and lasts its show plus three phase changes.
    const int more = UpdatesUntil(cascade, UC::Ended, 0.1f);
    // In updates of 0.1 s: 10 until the last element begins, 10 for its show and 3 for phase
    // changes. The 11 already played are added to the count.
    EXPECT_NEAR(11 + more, 10 + 10 + 3, 2);
    EXPECT_EQ(cascade.Update(0.1f), UC::Idle);
}

TEST(CreditsCascadePosition, DamagedPauseOrCountNeitherDividesByZeroNorEmptiesTheList)
{
    for (const char* lines : {"ItemsCount = 3\nPause = 0\n", "ItemsCount = 0\nPause = 0.2\n", "ItemsCount = -4\nPause = -1\n",
                              "ItemsCount = 99999999\nPause = 0.1\n"}) {
        QorvTest::CaptureLog log;
        UC::TrCascadePos cascade = Loaded<UC::TrCascadePos>(std::string(kInstant) + lines);
        cascade.Start();
        // A zero count is also set on the running cascade, so the check covers this route as well
        // as the loaded values.
        cascade.SetParameter(L"ItemsCount", L"0");
        // The default limit of 5000 updates at 0.05 s gives the entry 250 s to end.
        EXPECT_NE(UpdatesUntil(cascade, UC::Ended, 0.05f), -1) << lines;
    }
}

TEST(CreditsCurve, ReleasesTheNextAfterItsVerticalTravelAndEndsAtTheEndOfThePath)
{
    struct Case {
        const char* lines;
        float blockHeight;
        float releaseSeconds; // < 0: never released
        float endSeconds;
    };
    // The first path runs from y 800 to -200, 1000 pixels at 100 per second, so it ends at 10 s.
    // Its 50-pixel block has cleared its own height after 0.5 s; an interval of 20 pixels makes
    // that 70 pixels and 0.7 s.
    const Case cases[] = {
        {"Vector = 0 800 0 -200\nSpeed = 100\n", 50.0f, 0.5f, 10.0f},
        {"Vector = 0 800 0 -200\nSpeed = 100\nInterval = 20\nIntervalAsPix = 1\n", 50.0f, 0.7f, 10.0f},
        {"Vector = 0 800 0 -200\nSpeed = 100\nInterval = 1.5\n", 100.0f, 1.5f, 10.0f},
        {"Vector = 0 300 500 300\nSpeed = 100\n", 50.0f, -1.0f, 5.0f}, // level: never releases
    };
    for (const Case& c : cases) {
        UC::TrCurve curve = Loaded<UC::TrCurve>(c.lines);
        curve.SetSize(40.0f, c.blockHeight);
        curve.Start();
        int release = -1;
        int end = -1;
        // The limit is 20 s, twice the longest path. A curve that never ended would leave end at
        // -1 and fail the time check below.
        for (int i = 1; i <= 2000 && end < 0; ++i) {
            const int flags = curve.Update(0.01f);
            // Just the first release is kept, as the flag may be raised again on later updates.
            if ((flags & UC::NextMayStart) && release < 0) release = i;
            if (flags & UC::Ended) end = i;
        }
        if (c.releaseSeconds < 0.0f)
            EXPECT_EQ(release, -1) << c.lines;
        else
            EXPECT_NEAR(release * 0.01f, c.releaseSeconds, 0.011f) << c.lines;
        EXPECT_NEAR(end * 0.01f, c.endSeconds, 0.011f) << c.lines;
        EXPECT_EQ(curve.Update(0.01f), UC::Idle);
    }
}

TEST(CreditsCurve, APathThatCannotBeWalkedEndsAtOnce)
{
    // The capture must exist before the curve is loaded, since the error is logged during Load and
    // not at Start.
    QorvTest::CaptureLog log;
    UC::TrCurve curve = Loaded<UC::TrCurve>("Curve = gamedata:nowhere.traj\nSpeed = 100\n");
    EXPECT_TRUE(log.HasError(L"UC::TrCurve: trajectory 'gamedata:nowhere.traj' not found!"));
    curve.Start();
    EXPECT_EQ(curve.Update(0.02f), UC::Ended);
}

TEST(CreditsGhostCurve, FadesInAndOutInBandsAtTheBottomAndTop)
{
    // The lower band spans 730 to 568, so 649 gives (730 - 649) / 162 = 0.5. At the top, 0 is the
    // half-way point and -50 is where nothing is left.
    const std::pair<float, float> cases[] = {{731.0f, 0.0f}, {730.0f, 0.0f}, {649.0f, 0.5f}, {568.0f, 1.0f},
                                             {300.0f, 1.0f}, {0.0f, 0.5f},   {-50.0f, 0.0f}, {-60.0f, 0.0f}};
    for (const auto& [y, factor] : cases)
        EXPECT_NEAR(UC::TrGhostCurve::GhostFactor(y), factor, 1e-4f) << y;
    UC::TrGhostCurve ghost = Loaded<UC::TrGhostCurve>("Vector = 0 649 0 0\nSpeed = 1\n");
    ghost.Start();
    ghost.Update(0.01f);
    // After 0.01 s the curve is at about 648.99, a factor just over 0.5. 255 times that is about
    // 127.5, and the expected 0x7F shows that the fraction is dropped, not rounded up.
    EXPECT_EQ(ghost.TransformColor(0xFF00FF00u), 0x7F00FF00u);
}

TEST(CreditsTrajectories, CopiesMoveApartAndUnknownParametersChangeNothing)
{
    UC::TrCurve prototype = Loaded<UC::TrCurve>("Vector = 0 800 0 0\nSpeed = 100\n");
    std::unique_ptr<UC::TrajectoryBase> first = prototype.Clone(false);
    first->SetParameter(L"speed", L"500"); // keys are case-sensitive
    first->SetParameter(L"Colour", L"1");
    std::unique_ptr<UC::TrajectoryBase> second = first->Clone(true);
    second->SetParameter(L"Speed", L"300");
    // The unchecked cast relies on Clone returning the same kind as its source.
    EXPECT_EQ(static_cast<UC::TrCurve&>(*first).GetSpeed(), 100.0f);
    EXPECT_EQ(static_cast<UC::TrCurve&>(*second).GetSpeed(), 300.0f);
    first->Start();
    second->Start();
    // Only the first copy is updated, by 1 s at 100 pixels per second, so it goes from 800 to 700.
    // The second has been started but must stay at 800, which shows that the copies share no
    // progress.
    first->Update(1.0f);
    float y1 = 0.0f;
    float y2 = 0.0f;
    float x = 0.0f;
    first->GetPosition(x, y1);
    second->GetPosition(x, y2);
    EXPECT_FLOAT_EQ(y1, 700.0f);
    EXPECT_FLOAT_EQ(y2, 800.0f);
    // Kinds that do not transform give the base values.
    EXPECT_EQ(first->TransformColor(0x80FFFFFFu), 0x80FFFFFFu);
    EXPECT_EQ(first->TransformAngle(0.25f), 0.25f);
    EXPECT_EQ(first->TransformSize(Qorv::aVector2(3.0f, 4.0f)).y, 4.0f);
}
