// The room effects that work on a room's items: video groups (grouping, weighted draws, the script's hold
// and hand-over, the save), the weighted animation choice and the flickering light schedule.
#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/ItemFlicker.h"
#include "game/SpyGame/Rooms/RoomAnimObject.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/util/a_random.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using RoomsTest::Env;

namespace {

// A video object whose playing state the test sets and whose restarts it counts (no video file needed).
class TestClip : public CSpyObjVideo {
public:
    static inline std::set<std::wstring> playing;
    static inline std::map<std::wstring, int> restarts;
    bool IsAnimPlaying() const override { return playing.count(GetName()) != 0; }
    void Play() override { ++restarts[GetName()]; }
    void Draw() override {}
    void Update(float) override {}
};
[[maybe_unused]] const bool testClipRegistered = RegisterObjectType<TestClip>(L"test_clip");

// A room that notes the user functions it runs; "OnFlicker" is the one its script has.
class EffectsRoom : public RoomsTest::ProbeRoom {
public:
    static std::wstring GetClassStaticName() { return L"EffectsRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void RunUserFunction(const std::wstring& name) override { functions.push_back(name); }
    bool IsUserFunctionExist(const std::wstring& name) override { return name == L"OnFlicker"; }

    RoomVideoGroups& Groups() { return mVideoGroups; }
    std::vector<std::wstring> functions;
};
SPY_REGISTER_ROOM_CLASS(EffectsRoom);

// The hall's objects (each an item of the upper-case name): the group TV of 70 and 30, the item TV that
// joins no group, RADIO whose weights add up to 40, and the lamps, whose weight 0 keeps them out of groups.
const char* const kHallObjects = "[Tv_1]\nClass=test_clip\nVideoShowChance=70\n"
                                 "[Tv2]\nClass=test_clip\nVideoShowChance=30\n"
                                 "[Tv]\nClass=test_clip\nVideoShowChance=50\n"
                                 "[Radio_a]\nClass=test_clip\nVideoShowChance=40\n"
                                 "[Lamp_1]\nClass=test_clip\n"
                                 "[Lamp_2]\nClass=test_clip\n";

class RoomVideoEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClip::playing.clear();
        TestClip::restarts.clear();
        env.Room("House", "Hall", "EffectsRoom");
        env.Write("_Locations/House/Hall/objects.ini", kHallObjects);
        env.Investigation("Case", "Hall\n");
        env.LoadInvestigation(L"Case");
        room = env.Get<EffectsRoom>(L"Hall");
        ASSERT_NE(room, nullptr);
        env.rooms->ResetRooms(Env::Folder(L"Case"), true);
        TestClip::restarts.clear();
    }

    CSpyItem& Item(const wchar_t* name)
    {
        CSpyItem* item = room->GetItems().GetItemConst(name, false);
        EXPECT_NE(item, nullptr) << name;
        static CSpyItem none;
        return item ? *item : none;
    }
    const VideoGroup& Tv() { return room->Groups().GetGroups().at(L"TV"); }
    // The names of the TV members shown now.
    std::vector<std::wstring> ShownTv()
    {
        std::vector<std::wstring> names;
        for (const wchar_t* name : {L"TV_1", L"TV2"})
            if (Item(name).IsVisible()) names.push_back(name);
        return names;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            room->Groups().UpdateAll(*room);
    }

    Env env;
    EffectsRoom* room = nullptr;
};

} // namespace

TEST_F(RoomVideoEffects, GroupsFormByNamePrefixAndWrongSumsAreLogged)
{
    QorvTest::CaptureLog log;
    room->Groups().Build(room->GetItems());
    const auto& groups = room->Groups().GetGroups();
    std::vector<std::wstring> names;
    for (const auto& [name, group] : groups)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"RADIO", L"TV"}));
    EXPECT_EQ(Tv().members, (std::vector<CSpyItem*>{&Item(L"TV_1"), &Item(L"TV2")}));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"Video group 'RADIO' in room 'Hall' chance error (40)!"});

    struct Case {
        const wchar_t* item;
        bool grouped;
        const wchar_t* group;
    };
    for (const Case& c : std::vector<Case>{{L"Tv_1", true, L"Tv"},
                                           {L"Tv2", true, L"Tv"},
                                           {L"Tv", false, L""},
                                           {L"7up", true, L""},
                                           {L"a_b1", true, L"a"}}) {
        std::wstring group;
        EXPECT_EQ(RoomVideoGroups::GroupNameOf(c.item, group), c.grouped) << c.item;
        if (c.grouped) {
            EXPECT_EQ(group, c.group) << c.item;
        }
    }
}

// With weights 70 and 30 the draws 0 to 69 show the first member and 70 to 99 the second; the group RADIO
// (drawn first, in key order) takes one value of the seeded rand before it.
TEST_F(RoomVideoEffects, WeightedDrawShowsOneMemberByItsRange)
{
    std::map<int, unsigned> seedForDraw;
    for (unsigned seed = 1; seedForDraw.size() < 4 && seed < 200000; ++seed) {
        Qorv::SRand(seed);
        Qorv::Rand();
        const int draw = Qorv::Rand() % 100;
        if (draw == 0 || draw == 69 || draw == 70 || draw == 99) seedForDraw.emplace(draw, seed);
    }
    ASSERT_EQ(seedForDraw.size(), 4u);
    for (const auto& [draw, seed] : seedForDraw) {
        Qorv::SRand(seed);
        room->Groups().ResetAll();
        const wchar_t* expected = draw < 70 ? L"TV_1" : L"TV2";
        EXPECT_EQ(ShownTv(), std::vector<std::wstring>{expected}) << "draw " << draw;
        EXPECT_EQ(Tv().shown, &Item(expected));
        EXPECT_FALSE(Item(L"TV").IsVisible() && Tv().shown == &Item(L"TV"));
    }
    // Every clip end draws anew: the restarts follow the shown member.
    TestClip::restarts.clear();
    Frames(10); // nothing plays, so every frame ends the shown clip and draws the next
    int restarts = 0;
    for (const auto& [name, count] : TestClip::restarts)
        restarts += name == L"Tv_1" || name == L"Tv2" ? count : 0;
    EXPECT_EQ(restarts, 10);
    EXPECT_EQ(ShownTv().size(), 1u);
}

// Off with no clip hides the shown clip until the group is switched on again.
TEST_F(RoomVideoEffects, OffHoldsTheGroupUntilSwitchedOn)
{
    room->Groups().ResetAll();
    ASSERT_EQ(ShownTv().size(), 1u);
    room->SetVisibleVideoGroup(L"TV", false, nullptr, L"");
    EXPECT_EQ(ShownTv(), std::vector<std::wstring>{});
    Frames(20);
    EXPECT_EQ(ShownTv(), std::vector<std::wstring>{});
    EXPECT_EQ(Tv().state, VideoGroupState::Held);

    room->SetVisibleVideoGroup(L"TV", true, nullptr, L"");
    EXPECT_EQ(ShownTv().size(), 1u) << "random play starts at once";
    EXPECT_EQ(Tv().state, VideoGroupState::RandomPlay);

    QorvTest::CaptureLog log;
    room->SetVisibleVideoGroup(L"Nope", true, nullptr, L"");
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"Video group 'Nope' not find!"});
    EXPECT_EQ(room->functions, std::vector<std::wstring>{});
}

// A clip handed over with on clear waits for the shown clip to end, then shows, runs the function once
// and holds.
TEST_F(RoomVideoEffects, ClipHandedWithOnClearWaitsForTheShownClipThenHolds)
{
    TestClip::playing = {L"Tv_1", L"Tv2"};
    room->Groups().ResetAll();
    const std::vector<std::wstring> shown = ShownTv();
    ASSERT_EQ(shown.size(), 1u);
    Item(L"TV").SetVisible(false);
    room->SetVisibleVideoGroup(L"TV", false, &Item(L"TV"), L"OnClip");
    Frames(5);
    EXPECT_EQ(ShownTv(), shown) << "the shown clip still plays";
    EXPECT_FALSE(Item(L"TV").IsVisible());
    EXPECT_EQ(room->functions, std::vector<std::wstring>{});

    TestClip::playing.clear();
    Frames(1);
    EXPECT_EQ(ShownTv(), std::vector<std::wstring>{});
    EXPECT_TRUE(Item(L"TV").IsVisible());
    EXPECT_EQ(room->functions, std::vector<std::wstring>{L"OnClip"});
    EXPECT_EQ(Tv().state, VideoGroupState::Held);
    Frames(20);
    EXPECT_EQ(room->functions, std::vector<std::wstring>{L"OnClip"}) << "run once";
    EXPECT_EQ(ShownTv(), std::vector<std::wstring>{});
}

// A clip handed over with on set waits until it stops playing, then random play resumes; a second clip
// handed over meanwhile shows instead, runs the function once and holds.
TEST_F(RoomVideoEffects, ClipHandedWithOnSetWaitsForItselfThenResumesOrShowsTheFollowUp)
{
    room->Groups().ResetAll();
    TestClip::playing = {L"Tv"};
    room->SetVisibleVideoGroup(L"TV", true, &Item(L"TV"), L"OnClip");
    Frames(5);
    EXPECT_EQ(Tv().state, VideoGroupState::WaitGivenClip);
    TestClip::playing.clear();
    Frames(1);
    EXPECT_EQ(Tv().state, VideoGroupState::RandomPlay);
    EXPECT_FALSE(Item(L"TV").IsVisible());
    EXPECT_EQ(ShownTv().size(), 1u);
    EXPECT_EQ(room->functions, std::vector<std::wstring>{}) << "no follow-up, no function";

    TestClip::playing = {L"Tv", L"Tv_1", L"Tv2"};
    room->SetVisibleVideoGroup(L"TV", true, &Item(L"TV"), L"");
    room->SetVisibleVideoGroup(L"TV", true, &Item(L"LAMP_1"), L"OnFollow");
    EXPECT_EQ(Tv().followUp, &Item(L"LAMP_1"));
    Frames(3);
    TestClip::playing = {L"Tv_1", L"Tv2"};
    Frames(1);
    EXPECT_EQ(Tv().state, VideoGroupState::Held);
    EXPECT_TRUE(Item(L"LAMP_1").IsVisible());
    EXPECT_EQ(ShownTv(), std::vector<std::wstring>{}) << "holding hides the shown clip";
    Frames(10);
    EXPECT_EQ(room->functions, std::vector<std::wstring>{L"OnFollow"});
}

// The groups travel with the room's save: states, members, the clips handed over and the function.
TEST_F(RoomVideoEffects, GroupsAreSavedWithTheRoom)
{
    TestClip::playing = {L"Tv_1", L"Tv2"};
    room->Groups().ResetAll();
    // Random play, as most saves find a group: no clip handed over, no function.
    const auto playing = env.Save();
    room->Groups().Build(room->GetItems());
    env.Restore(playing);
    ASSERT_EQ(room->Groups().GetGroups().size(), 2u);
    EXPECT_EQ(Tv().members, (std::vector<CSpyItem*>{&Item(L"TV_1"), &Item(L"TV2")}));
    EXPECT_NE(Tv().shown, nullptr);
    EXPECT_EQ(Tv().function, L"");

    room->SetVisibleVideoGroup(L"TV", false, &Item(L"TV"), L"OnClip");
    CSpyItem* const shown = Tv().shown;
    const auto bytes = env.Save();

    room->SetVisibleVideoGroup(L"TV", true, nullptr, L"Other");
    room->Groups().Build(room->GetItems());
    env.Restore(bytes);
    ASSERT_EQ(room->Groups().GetGroups().size(), 2u);
    EXPECT_EQ(Tv().state, VideoGroupState::WaitShownClip);
    EXPECT_EQ(Tv().members, (std::vector<CSpyItem*>{&Item(L"TV_1"), &Item(L"TV2")}));
    EXPECT_EQ(Tv().shown, shown);
    EXPECT_EQ(Tv().given, &Item(L"TV"));
    EXPECT_EQ(Tv().followUp, nullptr);
    EXPECT_EQ(Tv().function, L"OnClip");
}

// The weighted animation choice: missing names keep their place and weight, and a turn that falls on one
// shows nothing; the chosen item shows and restarts, a stopped animation is hidden and a new choice
// follows, and weights of 0 show nothing.
TEST_F(RoomVideoEffects, AnimObjectShowsOneWeightedChoiceAtATime)
{
    QorvTest::CaptureLog log;
    RoomAnimObject anim;
    anim.Load(L"LAMP_1:1, LAMP_2:0,,Nope:0 Bare", room);
    EXPECT_EQ(anim.GetItems(), (std::vector<CSpyItem*>{&Item(L"LAMP_1"), &Item(L"LAMP_2"), nullptr, nullptr}));
    EXPECT_FALSE(Item(L"LAMP_1").IsVisible());
    EXPECT_FALSE(Item(L"LAMP_2").IsVisible());
    EXPECT_EQ(log.errors.size(), 2u) << "the room logs the two names it has no item for";

    TestClip::playing = {L"Lamp_1"};
    anim.Update();
    EXPECT_EQ(anim.GetShown(), &Item(L"LAMP_1"));
    EXPECT_TRUE(Item(L"LAMP_1").IsVisible());
    anim.Update();
    EXPECT_EQ(TestClip::restarts[L"Lamp_1"], 1) << "still playing: no restart";
    TestClip::playing.clear();
    anim.Update();
    EXPECT_EQ(anim.GetShown(), &Item(L"LAMP_1")) << "the only weighted item is chosen again";
    EXPECT_EQ(TestClip::restarts[L"Lamp_1"], 2);
    EXPECT_FALSE(Item(L"LAMP_2").IsVisible());

    RoomAnimObject none;
    none.Load(L"LAMP_1:0, LAMP_2:0", room);
    for (int i = 0; i < 5; ++i)
        none.Update();
    EXPECT_EQ(none.GetShown(), nullptr);
    EXPECT_FALSE(Item(L"LAMP_1").IsVisible());
    EXPECT_FALSE(Item(L"LAMP_2").IsVisible());

    // A missing name with all the weight: every turn falls on it, nothing shows and nothing crashes.
    RoomAnimObject missing;
    missing.Load(L"Nope:3, LAMP_2:0", room);
    ASSERT_EQ(missing.GetItems(), (std::vector<CSpyItem*>{nullptr, &Item(L"LAMP_2")}));
    for (int i = 0; i < 5; ++i)
        missing.Update();
    EXPECT_EQ(missing.GetShown(), nullptr);
    EXPECT_FALSE(Item(L"LAMP_2").IsVisible());
}

namespace {

Qorv::aFileSystem::aOptionsFile Ini(const std::string& text)
{
    Qorv::aFileSystem::aOptionsFile file;
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return file;
}

// What a run of frames showed: burst starts (the hook), the wait before each, the flickers of each burst,
// each flicker's length against its step's fade time and its lowest alpha against its step's minimum.
struct FlickerRun {
    int bursts = 0;
    int hooks = 0;
    std::vector<float> waits;
    std::vector<int> flickersPerBurst;
    float worstLength = 0.0f; // the largest |length - 2 × fade time|
    float worstMinimum = 0.0f; // the largest distance of the lowest alpha from the step's minimum
    bool alphasInRange = true;
};

FlickerRun RunFlicker(ItemFlicker& flicker, CSpyItem& lamp, EffectsRoom& room, float dt, int frames)
{
    FlickerRun run;
    float time = 0.0f, waitStart = 0.0f, flickerStart = 0.0f, lowest = 1.0f;
    int flickers = 0;
    bool waiting = flicker.IsWaiting();
    FlickerStep step = flicker.GetSteps()[flicker.GetStepIndex()];
    std::uint32_t index = flicker.GetStepIndex();
    for (int i = 0; i < frames; ++i) {
        flicker.Update(dt, nullptr, L"OnFlicker");
        time += dt;
        const float alpha = lamp.GetAlpha();
        if (!(alpha >= 0.0f && alpha <= 1.0f)) run.alphasInRange = false;
        lowest = std::min(lowest, alpha);
        if (waiting && !flicker.IsWaiting()) {
            ++run.bursts;
            run.waits.push_back(time - waitStart);
            flickerStart = time - dt; // the burst starts within the frame that ends the wait
            flickers = 0;
        }
        if (flicker.GetStepIndex() != index) { // a flicker ended
            ++flickers;
            run.worstLength = std::max(run.worstLength, std::fabs(time - flickerStart - 2.0f * step.fadeTime));
            const float rateStep = dt * (1.0f - step.minAlpha) / step.fadeTime;
            if (lowest < step.minAlpha - 1e-3f || lowest > step.minAlpha + rateStep + 1e-3f)
                run.worstMinimum = std::max(run.worstMinimum, std::fabs(lowest - step.minAlpha));
            lowest = 1.0f;
            flickerStart = time;
            index = flicker.GetStepIndex();
            step = flicker.GetSteps()[index];
            EXPECT_EQ(lamp.GetAlpha(), 1.0f);
        }
        if (!waiting && flicker.IsWaiting()) {
            run.flickersPerBurst.push_back(flickers);
            waitStart = time;
        }
        waiting = flicker.IsWaiting();
    }
    run.hooks = static_cast<int>(room.functions.size());
    return run;
}

} // namespace

// The default schedule: waits of 1 to 3 s, bursts of 1 to 3 flickers, each out and back in twice its fade
// time (0.02 to 0.1 s, give or take a frame) down to its minimum alpha, and the hook once per burst.
TEST_F(RoomVideoEffects, FlickerFollowsItsScheduleWithTheDefaultRanges)
{
    Qorv::SRand(11);
    auto file = Ini("[Flicker]\nLighters = LAMP_1, Nope, LAMP_2\n");
    ItemFlicker flicker;
    flicker.Load(room, file, L"Flicker");
    ASSERT_EQ(flicker.GetItems().size(), 2u);
    EXPECT_EQ(flicker.GetItems()[0].first, &Item(L"LAMP_1"));
    ASSERT_EQ(flicker.GetSteps().size(), ItemFlicker::kStepCount);
    for (const FlickerStep& step : flicker.GetSteps()) {
        EXPECT_GE(step.wait, 1.0f);
        EXPECT_LE(step.wait, 3.0f);
        EXPECT_GE(step.minAlpha, 0.0f);
        EXPECT_LE(step.minAlpha, 0.2f);
        EXPECT_GE(step.fadeTime, 0.01f);
        EXPECT_LE(step.fadeTime, 0.05f);
        EXPECT_GE(step.repeats, 1);
        EXPECT_LE(step.repeats, 3);
    }

    const float dt = 0.001f;
    const FlickerRun run = RunFlicker(flicker, Item(L"LAMP_1"), *room, dt, 60000);
    EXPECT_GE(run.bursts, 15);
    EXPECT_EQ(run.hooks, run.bursts);
    for (const float wait : run.waits) {
        EXPECT_GE(wait, 1.0f - 2 * dt);
        EXPECT_LE(wait, 3.0f + 2 * dt);
    }
    for (const int flickers : run.flickersPerBurst) {
        EXPECT_GE(flickers, 1);
        EXPECT_LE(flickers, 3);
    }
    EXPECT_NE(std::find(run.flickersPerBurst.begin(), run.flickersPerBurst.end(), 3), run.flickersPerBurst.end());
    EXPECT_LE(run.worstLength, 3 * dt);
    EXPECT_EQ(run.worstMinimum, 0.0f);
    EXPECT_TRUE(run.alphasInRange);
    EXPECT_EQ(Item(L"LAMP_2").GetAlpha(), Item(L"LAMP_1").GetAlpha());
}

// Fade times of 0 stay 0: the first burst starts and never progresses, the items standing at alpha 1.
TEST_F(RoomVideoEffects, FlickerWithZeroFadeTimeStandsStillInItsFirstBurst)
{
    auto file = Ini("[Flicker]\nLighters = LAMP_1\nTimerLeft = 0.1\nTimerRight = 0.1\nPeriodLeft = 0\nPeriodRight = 0\n");
    ItemFlicker flicker;
    flicker.Load(room, file, L"Flicker");
    for (const FlickerStep& step : flicker.GetSteps())
        EXPECT_EQ(step.fadeTime, 0.0f);
    for (int frame = 0; frame < 100; ++frame)
        flicker.Update(0.02f, nullptr, L"");
    EXPECT_FALSE(flicker.IsWaiting());
    EXPECT_EQ(flicker.GetStepIndex(), 0u);
    EXPECT_EQ(Item(L"LAMP_1").GetAlpha(), 1.0f);
}

// The schedule and its timers are saved; a restored flicker goes on exactly as the saved one.
TEST_F(RoomVideoEffects, FlickerSaveRestoresTheScheduleMidBurst)
{
    Qorv::SRand(5);
    auto file = Ini("[Flicker]\nLighters = LAMP_1\nTimerLeft = 0.5\nTimerRight = 0.5\n");
    ItemFlicker flicker;
    flicker.Load(room, file, L"Flicker");
    while (flicker.IsWaiting())
        flicker.Update(0.004f, nullptr, L"");
    flicker.Update(0.004f, nullptr, L"");

    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        flicker.Serialize(archive);
        archive.Close();
    }
    // The items keep their own alpha in the room's save; the flicker takes it up again at its load.
    Item(L"LAMP_2").SetAlpha(Item(L"LAMP_1").GetAlpha(), true);
    ItemFlicker restored;
    auto otherFile = Ini("[Flicker]\nLighters = LAMP_2\n");
    restored.Load(room, otherFile, L"Flicker");
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        restored.Serialize(archive);
        archive.Close();
    }
    EXPECT_EQ(restored.GetStepIndex(), flicker.GetStepIndex());
    EXPECT_FALSE(restored.IsWaiting());
    for (int i = 0; i < 1000; ++i) {
        flicker.Update(0.004f, nullptr, L"");
        restored.Update(0.004f, nullptr, L"");
        ASSERT_EQ(Item(L"LAMP_2").GetAlpha(), Item(L"LAMP_1").GetAlpha()) << "frame " << i;
    }
}
