// The item animation commands of a room's script, stepped frame by frame as the script runtime steps
// them: where each leaves its item after every frame, when its wait ends, what a fast-forward (the room's
// Reset) leaves, and the immediate commands' flights, lists and wrong-action signs.
#include "ProbeRooms.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/engine/audio_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using EventsTest::HasLine;
using EventsTest::Lines;

namespace {

[[maybe_unused]] auto* const gItemAnimationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QorvTest::NoSoundOutputEnvironment);

class ItemAnimationCommands : public EventsTest::ProbeRooms {
protected:
    // Starts the Hall's user function; its steps follow with Step.
    void Start(const wchar_t* name)
    {
        cDialogEvents& script = Script(L"Hall");
        ASSERT_NE(script.FindUserFunction(name), nullptr) << name;
        script.RunFunction(script.FindUserFunction(name));
    }
    // One frame of the Hall's script; true while a command still waits.
    bool Step(float dt) { return Script(L"Hall").Execute(dt, false, nullptr, nullptr, nullptr, nullptr, nullptr); }

    std::shared_ptr<Qorv::aSound> AddTick()
    {
        std::shared_ptr<Qorv::aSound> tick = QorvTest::LoadSound(
            QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(4800, 0.5f), 1, 48000),
            {{L"StreamPlay", L"0"}});
        EXPECT_TRUE(resources->AddResource(L"tick", L"", tick));
        return tick;
    }
};

} // namespace

// At 0.5 s frames a 2 s move places the item at t 0, 0.25, 0.5 and 0.75, and the fifth frame puts it at the
// end point and ends the wait; room points reach the screen through the room's position and zoom. A colour
// change blends each channel, truncated; a turn goes in radians; a time of 0 ends at once. Each run starts
// again from its start.
TEST_F(ItemAnimationCommands, TimedAnimationsApplyTheirValueEveryFrameAndTheEndAfterTheirTime)
{
    LoadRooms(L"void Move\n{\n\tAnimateMoveItem(0, 0, 40, 20, 2, Key)\n\tLog(moved)\n}\n"
              L"void Tint\n{\n\tAnimateChangeItemColor(0xff00ff00, 0x00ff00ff, 1, Key)\n}\n"
              L"void Turn\n{\n\tAnimateRotateItem(0, 1, 1, Key)\n}\n"
              L"void Jump\n{\n\tAnimateMoveItem(0, 0, 40, 20, 0, Key)\n}\n"
              L"void NotANumber\n{\n\tAnimateMoveItem(0, 0, 40, 20, nan, Key)\n}\n",
              L"");
    ASSERT_EQ(Errors(), Lines{});
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    hall.GetPositionRef() = Qorv::aVector2(100.0f, 50.0f);
    hall.GetZoomRef() = Qorv::aVector2(2.0f, 2.0f);
    CSpyItem& key = hall.Item(L"Key");

    for (int run = 0; run < 2; ++run) {
        Start(L"Move");
        for (const float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
            EXPECT_TRUE(Step(0.5f)) << t;
            EXPECT_EQ(key.GetPos(), Qorv::aVector2(100.0f + 80.0f * t, 50.0f + 40.0f * t)) << t;
        }
        EXPECT_FALSE(Step(0.5f));
        EXPECT_EQ(key.GetPos(), Qorv::aVector2(180.0f, 90.0f));
        EXPECT_EQ(Errors(), Lines{L"moved"}) << "run " << run;
    }

    Start(L"Tint");
    const std::vector<std::uint32_t> colours{0xff00ff00u, 0x7f7f7f7fu, 0x00ff00ffu};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(Step(0.5f), i + 1 < colours.size()) << i;
        EXPECT_EQ(key.GetColor(), colours[i]) << std::hex << key.GetColor();
    }

    Start(L"Turn");
    for (const float angle : {0.0f, 0.5f}) {
        EXPECT_TRUE(Step(0.5f));
        EXPECT_FLOAT_EQ(key.GetAngle(), angle);
    }
    EXPECT_FALSE(Step(0.5f));
    EXPECT_FLOAT_EQ(key.GetAngle(), 1.0f);

    key.SetPos(Qorv::aVector2(0.0f, 0.0f), false);
    Start(L"Jump");
    EXPECT_FALSE(Step(0.02f));
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(180.0f, 90.0f));

    // A time that reads as "nan" ends at once too (else the wait would never end).
    key.SetPos(Qorv::aVector2(0.0f, 0.0f), false);
    Start(L"NotANumber");
    EXPECT_FALSE(Step(0.02f));
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(180.0f, 90.0f));
}

// The typewriter: with both delays 0.1 s and 0.1 s frames one more character shows every frame, each with
// its sound; with 0.2 s delays every other frame only waits (no sound, no change). The frame after the last
// character, whatever the delay, sets the whole text and ends the wait. A key without a text ends at once with an empty text.
TEST_F(ItemAnimationCommands, EnterTextTypesOneCharacterPerDelayWithItsSound)
{
    std::shared_ptr<Qorv::aSound> tick = AddTick();
    ASSERT_TRUE(resources->AddResource(L"note", L"Hall", std::make_shared<Qorv::aStringResource>(L"Hi!")));
    LoadRooms(L"void Fast\n{\n\tAnimateEnterText(0.1, 0.1, tick, note, Clock)\n}\n"
              L"void Slow\n{\n\tAnimateEnterText(0.2, 0.2, tick, note, Clock)\n}\n"
              L"void Empty\n{\n\tAnimateEnterText(0.1, 0.1, tick, nothing, Clock)\n}\n",
              L"");
    ASSERT_EQ(Errors(), Lines{});
    auto& clock = static_cast<EventsTest::AnimProbeItem&>(Room(L"Hall").Item(L"Clock"));

    Start(L"Fast");
    for (const wchar_t* shown : {L"H", L"Hi", L"Hi!"}) {
        tick->Stop();
        EXPECT_TRUE(Step(0.1f)) << shown;
        EXPECT_EQ(clock.text, shown);
        EXPECT_TRUE(tick->IsPlaying()) << shown;
    }
    tick->Stop();
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(clock.text, L"Hi!");
    EXPECT_FALSE(tick->IsPlaying()) << "the last frame plays nothing";

    Start(L"Slow");
    const std::vector<std::pair<const wchar_t*, bool>> frames{
        {L"H", true}, {L"H", false}, {L"Hi", true}, {L"Hi", false}, {L"Hi!", true}};
    for (const auto& [shown, sound] : frames) {
        tick->Stop();
        EXPECT_TRUE(Step(0.1f));
        EXPECT_EQ(clock.text, shown);
        EXPECT_EQ(tick->IsPlaying(), sound) << shown;
    }
    EXPECT_FALSE(Step(0.1f));

    clock.text = L"old";
    Start(L"Empty");
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(clock.text, L"");
}

// A group of two items 40 px apart moves as one: the first frame only takes their places, then the first
// item travels to (x, y) from the room's position (not zoomed) and the other keeps its offset; both take
// the blended colour and, at the end, the end colour. A line naming a missing item is dropped whole, one
// naming none says so.
TEST_F(ItemAnimationCommands, ItemsByPosAndColorMovesTheGroupRigidly)
{
    LoadRooms(L"void Group\n{\n\tAnimateItemsByPosAndColor(200, 100, 0xff000000, 0xffffffff, 1, Key, Door)\n}\n"
              L"void Now\n{\n\tAnimateItemsByPosAndColor(0, 0, 0xff000000, 0xff00ff00, nan, Key, Door)\n}\n"
              L"void Bad\n{\n\tAnimateItemsByPosAndColor(0, 0, 0, 0, 1, Key, Ghost)\n"
              L"\tAnimateItemsByPosAndColor(0, 0, 0, 0, 1)\n}\n",
              L"");
    const Lines errors = Errors();
    EXPECT_TRUE(HasLine(errors, L"Hall. Bad operation param(s) AnimateItemsByPosAndColor(0, 0, 0, 0, 1, Key, Ghost)"));
    EXPECT_TRUE(HasLine(errors, L"Hall. Error in GetItemsList"));
    EXPECT_TRUE(HasLine(errors, L"Hall. Bad operation param(s) AnimateItemsByPosAndColor(0, 0, 0, 0, 1)"));
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    hall.GetPositionRef() = Qorv::aVector2(10.0f, 20.0f);
    hall.GetZoomRef() = Qorv::aVector2(2.0f, 2.0f);
    CSpyItem& key = hall.Item(L"Key");
    CSpyItem& door = hall.Item(L"Door");
    key.SetPos(Qorv::aVector2(10.0f, 10.0f), false);
    door.SetPos(Qorv::aVector2(50.0f, 10.0f), false);

    Start(L"Group");
    EXPECT_TRUE(Step(0.5f));
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(10.0f, 10.0f)) << "the first frame takes the places";
    EXPECT_TRUE(Step(0.5f));
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(110.0f, 65.0f)); // halfway to (210, 120)
    EXPECT_EQ(door.GetPos(), Qorv::aVector2(150.0f, 65.0f));
    EXPECT_EQ(key.GetColor(), 0xff7f7f7fu);
    EXPECT_EQ(door.GetColor(), 0xff7f7f7fu);
    EXPECT_FALSE(Step(0.5f));
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(210.0f, 120.0f));
    EXPECT_EQ(door.GetPos(), Qorv::aVector2(250.0f, 120.0f));
    EXPECT_EQ(door.GetColor(), 0xffffffffu);

    // A time that reads as "nan" ends on the first frame, as 0 does: at the target in the end colour.
    Start(L"Now");
    EXPECT_FALSE(Step(0.5f));
    EXPECT_EQ(key.GetPos(), Qorv::aVector2(10.0f, 20.0f));
    EXPECT_EQ(door.GetPos(), Qorv::aVector2(50.0f, 20.0f));
    EXPECT_EQ(key.GetColor(), 0xff00ff00u);
}

// A run dropped in the middle of a timed command (a reset of the run state, as a restore or a runaway stop
// does) leaves its progress in the command: the next run that reaches it goes on from there, as the
// dropped run would have.
TEST_F(ItemAnimationCommands, ARunDroppedInATimedCommandGoesOnFromThereNextTime)
{
    AddTick();
    ASSERT_TRUE(resources->AddResource(L"note", L"Hall", std::make_shared<Qorv::aStringResource>(L"Hi!")));
    LoadRooms(L"void Move\n{\n\tAnimateMoveItem(0, 0, 40, 20, 2, Key)\n}\n"
              L"void Type\n{\n\tAnimateEnterText(0.2, 0.2, tick, note, Clock)\n}\n"
              L"void Group\n{\n\tAnimateItemsByPosAndColor(200, 100, 0xff000000, 0xffffffff, 1, Door)\n}\n"
              L"void Fade\n{\n\tAnimateChangeRoomAlpha(0, 1, 1)\n}\n",
              L"");
    ASSERT_EQ(Errors(), Lines{});
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    CSpyItem& key = hall.Item(L"Key");
    CSpyItem& door = hall.Item(L"Door");
    auto& clock = static_cast<EventsTest::AnimProbeItem&>(hall.Item(L"Clock"));
    struct Case {
        const wchar_t* function;
        std::function<std::wstring()> state; // what the command has done so far
        std::wstring first;                  // after the first frame of a run
    };
    const auto at = [](const CSpyItem& item) {
        return std::to_wstring(item.GetPos().x) + L"," + std::to_wstring(item.GetPos().y);
    };
    door.SetPos(Qorv::aVector2(10.0f, 10.0f), false);
    const std::vector<Case> cases{
        {L"Move", [&] { return at(key); }, L"0.000000,0.000000"},
        {L"Type", [&] { return clock.text; }, L"H"},
        {L"Group", [&] { return at(door); }, L"10.000000,10.000000"},
        {L"Fade", [&] { return std::to_wstring(hall.GetAlpha()); }, L"0.000000"},
    };
    for (const Case& c : cases) {
        // A whole run: the state after its fourth frame.
        Start(c.function);
        EXPECT_TRUE(Step(0.1f)) << c.function;
        EXPECT_EQ(c.state(), c.first) << c.function;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(Step(0.1f)) << c.function;
        const std::wstring fourth = c.state();
        EXPECT_NE(fourth, c.first) << c.function;
        for (int frame = 0; frame < 100 && Step(0.1f); ++frame) {
        }
        door.SetPos(Qorv::aVector2(10.0f, 10.0f), false);

        // Dropped after three frames, the next run's first frame is the fourth.
        Start(c.function);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(Step(0.1f)) << c.function;
        Script(L"Hall").ResetRunState();
        Start(c.function);
        EXPECT_TRUE(Step(0.1f)) << c.function;
        EXPECT_EQ(c.state(), fourth) << c.function << " goes on";
        for (int frame = 0; frame < 100 && Step(0.1f); ++frame) {
        }
        door.SetPos(Qorv::aVector2(10.0f, 10.0f), false);
    }
    EXPECT_EQ(Errors(), Lines{});
}

// A room's Reset runs its script fast-forward, which passes waits without their Update: the timed
// commands leave their items as they were (no end values, no text, the group in place).
TEST_F(ItemAnimationCommands, FastForwardLeavesTheItemsUnchanged)
{
    AddTick();
    ASSERT_TRUE(resources->AddResource(L"note", L"Hall", std::make_shared<Qorv::aStringResource>(L"Hi!")));
    LoadRooms(L"Room Reset\n{\n\tAnimateMoveItem(0, 0, 40, 20, 2, Key)\n"
              L"\tAnimateChangeItemColor(0xff000000, 0x80ff0000, 1, Key)\n\tAnimateRotateItem(0, 2, 1, Key)\n"
              L"\tAnimateEnterText(1, 1, tick, note, Clock)\n"
              L"\tAnimateItemsByPosAndColor(300, 200, 0, 0xff00ff00, 1, Door, Shutter)\n}\n",
              L"");
    ASSERT_EQ(Errors(), Lines{});
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    hall.Item(L"Door").SetPos(Qorv::aVector2(50.0f, 10.0f), false);
    hall.Item(L"Shutter").SetPos(Qorv::aVector2(90.0f, 10.0f), false);

    CSpyItem& key = hall.Item(L"Key");
    const Qorv::aVector2 keyPos = key.GetPos();
    const std::uint32_t keyColor = key.GetColor();
    const float keyAngle = key.GetAngle();
    const std::uint32_t shutterColor = hall.Item(L"Shutter").GetColor();
    auto& clock = static_cast<EventsTest::AnimProbeItem&>(hall.Item(L"Clock"));
    const std::wstring clockText = clock.text;

    Script(L"Hall").ResetRoomScript();
    EXPECT_TRUE(Script(L"Hall").IsIdle());
    EXPECT_EQ(key.GetPos(), keyPos);
    EXPECT_EQ(key.GetColor(), keyColor);
    EXPECT_FLOAT_EQ(key.GetAngle(), keyAngle);
    EXPECT_EQ(clock.text, clockText);
    EXPECT_EQ(hall.Item(L"Door").GetPos(), Qorv::aVector2(50.0f, 10.0f));
    EXPECT_EQ(hall.Item(L"Shutter").GetPos(), Qorv::aVector2(90.0f, 10.0f));
    EXPECT_EQ(hall.Item(L"Shutter").GetColor(), shutterColor);
    EXPECT_EQ(Errors(), Lines{});
}

// With "Hero" playing: StartPickAnim starts one flight with the pick sound, not a second while the item
// flies, none for an item of a name already in his strip; WaitAnimPeekItem waits while a flight runs;
// AddErrorActionAnim puts the wrong-action sign at its point (an x alone leaves y off the screen);
// AddAutoHideAnim lets the room hide the item once its animation has ended; WaitAnimEnd waits while it
// plays.
TEST_F(ItemAnimationCommands, PickFlightsListsSignsAndWaits)
{
    for (const wchar_t* room : {L"Hall", L"Cellar"})
        ASSERT_TRUE(resources->AddResource(L"key", room, std::make_shared<Qorv::aImage>(40u, 20u)));
    CPersonagesManager personages;
    roomPersonages = &personages;
    LoadRooms(L"void Pick\n{\n\tStartPickAnim(Key)\n}\n"
              L"void Peek\n{\n\tWaitAnimPeekItem()\n\tLog(peeked)\n}\n"
              L"void Signs\n{\n\tAddErrorActionAnim(100, 200)\n\tAddErrorActionAnim(30)\n}\n"
              L"void AutoHide\n{\n\tAddAutoHideAnim(Clock)\n}\nvoid Wait\n{\n\tWaitAnimEnd(Clock)\n\tLog(ended)\n}\n",
              L"");
    data.Text("_Investigations/Case/_investigation.ini",
              L"[Personages]\r\nPersonagesList = Hero\r\nStartPersonages = Hero\r\n");
    const Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
    ASSERT_TRUE(personages.CreatePersonages(file, nullptr, rooms.get()));
    CPersonage* hero = personages.Begin(false);
    ASSERT_NE(hero, nullptr);
    EventsTest::ProbeRoom& hall = Room(L"Hall");
    hall.RefreshPersonage();
    Errors();

    Start(L"Peek");
    EXPECT_FALSE(Step(0.02f));
    EXPECT_EQ(Errors(), Lines{L"peeked"}) << "no flight: passes at once";

    Start(L"Pick");
    Step(0.02f);
    EXPECT_TRUE(hall.IsItemFlying(&hall.Item(L"Key")));
    Start(L"Pick");
    Step(0.02f);
    EXPECT_EQ(hall.GetItemFlights().GetFlightCount(), 1u) << "not a second flight";
    Start(L"Peek");
    EXPECT_TRUE(Step(0.02f)) << "waits while the key flies";
    hall.FinishAllItemFlights();
    hall.GetItemFlights().Clear();
    EXPECT_FALSE(Step(0.02f));
    EXPECT_EQ(Errors(), Lines{L"peeked"});

    hero->GetInventory().AddItem(&Room(L"Cellar").Item(L"Key"), false, false);
    ASSERT_TRUE(hero->GetInventory().IsInInventory(L"Key"));
    Start(L"Pick");
    Step(0.02f);
    EXPECT_FALSE(hall.IsItemFlying(&hall.Item(L"Key"))) << "a key is in the strip already";

    Start(L"Signs");
    Step(0.02f);
    ASSERT_EQ(hall.Markers().size(), 2u);
    EXPECT_EQ(hall.Markers()[0].position, Qorv::aVector2(100.0f, 200.0f));
    EXPECT_EQ(hall.Markers()[1].position, Qorv::aVector2(30.0f, -2048.0f));

    auto& clock = static_cast<EventsTest::AnimProbeItem&>(hall.Item(L"Clock"));
    clock.SetVisible(true);
    clock.playing = true;
    Start(L"AutoHide");
    Step(0.02f);
    Start(L"Wait");
    EXPECT_TRUE(Step(0.02f));
    hall.Update(0.02f, false);
    EXPECT_TRUE(clock.IsVisible()) << "still playing";
    clock.playing = false;
    EXPECT_FALSE(Step(0.02f));
    EXPECT_EQ(Errors(), Lines{L"ended"});
    hall.Update(0.02f, false);
    EXPECT_FALSE(clock.IsVisible());
}
