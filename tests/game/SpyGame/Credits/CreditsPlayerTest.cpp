// The credits player with stub elements and trajectories: when entries start (start times, releases,
// links), how a block is laid out against its trajectory point, when the presentation ends, and restarts.
#include "game/SpyGame/Credits/UCServer.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace {

class StubElement : public UC::ElementBase {
public:
    StubElement(float width, float height) : mWidth(width), mHeight(height) {}
    void Load(const std::wstring&, const UC::Properties&) override {}
    Qorv::aVector2 GetBaseSize() const override { return {mWidth, mHeight}; }
    float GetWidth() const override { return mWidth; }
    float GetHeight() const override { return mHeight; }
    void Draw(const Qorv::aVector2&) override { ++draws; }
    void Update(float) override {}
    static inline int draws = 0;

private:
    float mWidth;
    float mHeight;
};

// Runs for a number of updates, releasing the next entry after `release` updates (0: never) and
// ending after `end` (0: never; -1: returns 17 for ever).
class StubTrajectory : public UC::TrajectoryBase {
public:
    StubTrajectory(int release, int end, float x = 0.0f, float y = 0.0f) : mRelease(release), mEnd(end), mX(x), mY(y) {}
    std::unique_ptr<UC::TrajectoryBase> Clone(bool) const override { return std::make_unique<StubTrajectory>(*this); }
    void Load(Qorv::aFileSystem::aOptionsFile&) override {}
    void SetParameter(const std::wstring&, const std::wstring&) override {}
    void Start() override { mUpdates = 0; ++starts; }
    void GetPosition(float& x, float& y) override
    {
        x = mX;
        y = mY;
    }
    int Update(float) override
    {
        if (mEnd < 0) return UC::DelayElapsed | UC::Running;
        if (mEnd > 0 && mUpdates >= mEnd) return UC::Idle;
        ++mUpdates;
        int flags = UC::Running;
        if (mUpdates == mRelease) flags = UC::NextMayStart;
        if (mUpdates == mEnd) flags = mRelease == mEnd ? UC::NextMayStart | UC::Ended : UC::Ended;
        return flags;
    }
    int starts = 0;

private:
    int mRelease;
    int mEnd;
    float mX;
    float mY;
    int mUpdates = 0;
};

std::unique_ptr<UCEntry> Entry(float startTime, int release, int end, int link = -1)
{
    auto entry = std::make_unique<UCEntry>();
    entry->AddElement(std::make_shared<StubElement>(10.0f, 10.0f));
    entry->SetTrajectory(std::make_unique<StubTrajectory>(release, end));
    entry->GetSettings().startTime = startTime;
    entry->GetSettings().link = link;
    return entry;
}

class CreditsPlayer : public ::testing::Test {
protected:
    // A player without a script, its entries built here.
    std::unique_ptr<UCServer> Player(std::vector<std::unique_ptr<UCEntry>> entries)
    {
        auto player = std::make_unique<UCServer>(L"temp:none/credits.ini");
        for (auto& entry : entries)
            player->AppendEntry(std::move(entry));
        player->Restart();
        return player;
    }

    // The update (from 1) in which each entry first moved (was active with its delay run out); 0 never.
    static std::vector<int> FirstMoves(UCServer& player, int updates, float dt = 0.5f)
    {
        std::vector<int> first(player.GetEntries().size(), 0);
        for (int u = 1; u <= updates; ++u) {
            player.Update(dt);
            for (std::size_t i = 0; i < first.size(); ++i) {
                const UCEntry& entry = *player.GetEntries()[i];
                if (!first[i] && (entry.IsActive() || entry.IsFinished()) && entry.GetDelay() <= 0.0f) first[i] = u;
            }
        }
        return first;
    }

    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;
};

} // namespace

TEST_F(CreditsPlayer, StartTimesReleasesAndLinksDecideWhenEntriesMove)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<float, int, int, int>> entries; // start time, release, end, link
        std::vector<int> firstMoves;
    };
    const Case cases[] = {
        // Released after 2 updates, the next starts and moves in that same update.
        {"release", {{-1.0f, 2, 4, -1}, {-1.0f, 2, 4, -1}, {-1.0f, 0, 2, -1}}, {1, 2, 3}},
        // A start time of 1 s after a -1 entry: armed with it, its delay over 1 s (2 updates) later; the
        // entry after it is armed then and moves in the same update.
        {"delays", {{-1.0f, 0, 9, -1}, {1.0f, 0, 9, -1}, {0.0f, 0, 9, -1}}, {1, 2, 2}},
        // An entry ending without releasing lets no later entry start (0: never moves).
        {"end without release", {{-1.0f, 0, 3, -1}, {-1.0f, 0, 2, -1}}, {1, 0}},
        // A link starts a later entry together with the linked one.
        {"link", {{-1.0f, 5, 6, 2}, {-1.0f, 0, 2, -1}, {-1.0f, 0, 2, -1}}, {1, 5, 1}},
        // Links that reach each other do not recurse for ever.
        {"link loop", {{-1.0f, 0, 2, 1}, {-1.0f, 0, 2, 0}}, {1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<UCEntry>> entries;
        for (const auto& [start, release, end, link] : c.entries) entries.push_back(Entry(start, release, end, link));
        auto player = Player(std::move(entries));
        EXPECT_EQ(FirstMoves(*player, 12), c.firstMoves) << c.name;
    }
}

// A chain of 200000 entries, each linked to the next, is armed at the start without a call per link
// (which overflowed the stack).
TEST_F(CreditsPlayer, ALongChainOfLinksIsArmedWithoutRecursion)
{
    constexpr int kCount = 200000;
    std::vector<std::unique_ptr<UCEntry>> entries;
    for (int i = 0; i < kCount; ++i)
        entries.push_back(Entry(-1.0f, 0, 2, i + 1 < kCount ? i + 1 : -1));
    auto player = Player(std::move(entries));
    const auto& armed = player->GetEntries();
    EXPECT_EQ(std::count_if(armed.begin(), armed.end(), [](const auto& entry) { return entry->IsActive(); }), kCount);
    EXPECT_EQ(player->GetActiveCount(), kCount);
}

// Many identical entries started together all play (are updated and drawn) at once: the script bounds
// them; entries that follow one another play one after another.
TEST_F(CreditsPlayer, EntriesStartedTogetherAllPlay)
{
    constexpr int kTogether = 3000;
    std::vector<std::unique_ptr<UCEntry>> entries;
    for (int i = 0; i < kTogether; ++i)
        entries.push_back(Entry(0.0f, 0, 2));
    auto player = Player(std::move(entries));
    StubElement::draws = 0;
    player->Draw(Qorv::aVector2());
    EXPECT_EQ(StubElement::draws, kTogether);
    int updates = 1;
    while (!player->Update(0.1f) && updates < 10)
        ++updates;
    EXPECT_EQ(updates, 3); // all end in update 2, the next update sees all done
    EXPECT_EQ(player->GetActiveCount(), 0);
    player->Restart();
    EXPECT_EQ(player->GetActiveCount(), kTogether);
    EXPECT_EQ(log.CountErrors(L"UC: "), 0u);

    // A long roll of entries one after another never has more than one playing.
    std::vector<std::unique_ptr<UCEntry>> roll;
    for (int i = 0; i < kTogether; ++i)
        roll.push_back(Entry(-1.0f, 2, 2));
    auto rolling = Player(std::move(roll));
    updates = 1;
    while (!rolling->Update(0.1f) && updates < 3 * kTogether)
        ++updates;
    EXPECT_TRUE(rolling->GetEntries().back()->IsFinished());
}

TEST_F(CreditsPlayer, EndsWhenEveryEntryIsIdleFinishedOrLoopingAndRestartPlaysAgain)
{
    std::vector<std::unique_ptr<UCEntry>> entries;
    entries.push_back(Entry(-1.0f, 0, -1)); // loops for ever (17)
    entries.push_back(Entry(0.0f, 2, 3));
    entries.push_back(Entry(-1.0f, 0, 2));
    auto player = Player(std::move(entries));
    int updates = 1;
    while (!player->Update(0.1f) && updates < 100) ++updates;
    EXPECT_EQ(updates, 4); // entry 2 ends in update 4 (released in 2), the next update sees all done
    EXPECT_TRUE(player->GetEntries()[2]->IsFinished());
    player->Restart();
    EXPECT_FALSE(player->GetEntries()[2]->IsFinished());
    EXPECT_TRUE(player->GetEntries()[1]->IsActive());
    EXPECT_FALSE(player->Update(0.1f));
    const auto* trajectory = static_cast<const StubTrajectory*>(player->GetEntries()[1]->GetTrajectory());
    EXPECT_EQ(trajectory->starts, 2);

    // Never-activated entries do not hold up the end, and an empty presentation ends at once.
    std::vector<std::unique_ptr<UCEntry>> idle;
    idle.push_back(Entry(-1.0f, 0, 1));
    idle.push_back(Entry(-1.0f, 0, 0));
    idle.back()->GetSettings().startTime = -1.0f;
    auto stopped = Player(std::move(idle));
    stopped->GetEntries()[0]->Reset(); // neither moves
    stopped->GetEntries()[1]->Reset();
    EXPECT_TRUE(stopped->Update(0.1f));
    auto empty = Player({});
    empty->Restart();
    EXPECT_TRUE(empty->Update(0.1f));
    empty->Draw(Qorv::aVector2());
}

TEST_F(CreditsPlayer, BlocksAreLaidOutAgainstTheTrajectoryPoint)
{
    struct Case {
        const char* name;
        bool horizontal;
        int alignH;
        int alignV;
        float interval;
        bool pixels;
        float blockWidth;
        float blockHeight;
        std::vector<std::pair<float, float>> positions;
    };
    // Elements 20 x 10 and 40 x 30 at the point (100, 200).
    const Case cases[] = {
        {"row centred", true, 4, 4, 1.0f, false, 60.0f, 30.0f, {{70.0f, 195.0f}, {90.0f, 185.0f}}},
        {"row right bottom", true, 1, 3, 1.0f, false, 60.0f, 30.0f, {{40.0f, 190.0f}, {60.0f, 170.0f}}},
        {"row left top", true, 0, 2, 1.0f, false, 60.0f, 30.0f, {{100.0f, 200.0f}, {120.0f, 200.0f}}},
        {"row half gaps", true, 0, 0, 1.5f, false, 70.0f, 30.0f, {{100.0f, 200.0f}, {130.0f, 200.0f}}},
        {"row 10 pixels", true, 3, 0, 10.0f, true, 70.0f, 30.0f, {{100.0f, 200.0f}, {130.0f, 200.0f}}},
        {"column centred", false, 4, 4, 1.0f, false, 40.0f, 40.0f, {{90.0f, 180.0f}, {80.0f, 190.0f}}},
        {"column right bottom", false, 1, 3, 1.0f, false, 40.0f, 40.0f, {{80.0f, 160.0f}, {60.0f, 170.0f}}},
        {"column 10 pixels", false, 2, 2, 10.0f, true, 40.0f, 50.0f, {{100.0f, 200.0f}, {100.0f, 220.0f}}},
    };
    for (const Case& c : cases) {
        auto entry = std::make_unique<UCEntry>();
        entry->AddElement(std::make_shared<StubElement>(20.0f, 10.0f));
        entry->AddElement(std::make_shared<StubElement>(40.0f, 30.0f));
        entry->SetTrajectory(std::make_unique<StubTrajectory>(0, 0, 100.0f, 200.0f));
        UCEntrySettings& settings = entry->GetSettings();
        settings.horizontal = c.horizontal;
        settings.horizontalAlignment = c.alignH;
        settings.verticalAlignment = c.alignV;
        settings.interval = c.interval;
        settings.intervalAsPixels = c.pixels;
        entry->Activate();
        entry->Update(0.1f);
        EXPECT_EQ(entry->GetBlockWidth(), c.blockWidth) << c.name;
        EXPECT_EQ(entry->GetBlockHeight(), c.blockHeight) << c.name;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(entry->GetElements()[i]->GetX(), c.positions[i].first) << c.name << " element " << i;
            EXPECT_EQ(entry->GetElements()[i]->GetY(), c.positions[i].second) << c.name << " element " << i;
        }
    }
}
