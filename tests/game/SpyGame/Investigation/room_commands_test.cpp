#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "investigation_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

namespace {

// A room that records the zooms, positions and calls into its own code the scripts make.
class RecordingRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"InvestigationRecordingRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void SetZoom(const Qorv::aVector2& zoom, bool keepCentre) override
    {
        zooms.push_back(zoom.x);
        zoomKeepsCentre = keepCentre;
        mZoom = zoom;
    }
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect*) override
    {
        positions.push_back(position);
        mPosition = position;
    }
    void RunUserFuncFromCode(const std::wstring& name) override { calls.push_back(name); }
    void RunUserFuncFromCodeArgs(const std::vector<std::wstring>& arguments) override
    {
        std::wstring joined;
        for (const std::wstring& argument : arguments)
            joined += argument + L"|";
        calls.push_back(joined);
    }
    void FreeResources() override { ++freed; }

    std::vector<float> zooms;
    bool zoomKeepsCentre = false;
    std::vector<Qorv::aVector2> positions;
    std::vector<std::wstring> calls;
    int freed = 0;
};
[[maybe_unused]] const bool recordingRegistered = RegisterRoomClass<RecordingRoom>(RecordingRoom::GetClassStaticName());

// Study is entered; Hall is another room of the investigation. Both record.
struct Rooms {
    Env env;
    explicit Rooms(const std::wstring& studyEvents, const std::wstring& investigationEvents = L"")
    {
        env.Room("Hall", L"", "InvestigationRecordingRoom");
        env.Room("Study", studyEvents, "InvestigationRecordingRoom");
        env.InvestigationEvents(investigationEvents);
        env.InvestigationFile(L"StartRoom = Study\r\n");
        env.Start();
    }
    RecordingRoom& Get(const wchar_t* name) { return *dynamic_cast<RecordingRoom*>(env.Get(name)); }
    // Runs a user function of the study's script to its end with steps of dt.
    void Run(const wchar_t* function, float dt = 0.1f, int limit = 100)
    {
        cDialogEvents& script = env.Script(L"Study");
        script.RunFunction(script.FindUserFunction(function));
        for (int i = 0; i < limit && !script.IsIdle(); ++i)
            script.Execute(dt, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

} // namespace

// The centred zoom animates from 1 towards the target over the time and ends on the frame the time runs
// out without applying the target; the position follows -(zoom - 1) * centre. In fast-forward it does
// nothing; run again it starts over.
TEST(RoomCommands, CentredZoomReachesItsTargetAndFollowsTheCentre)
{
    Rooms rooms(L"void Zoom\n{\n\tSetRoomZoomCentered(2, 100, 50, 1)\n}\n");
    RecordingRoom& study = rooms.Get(L"Study");
    study.zooms.clear();
    study.positions.clear();
    rooms.Run(L"Zoom", 0.125f);
    EXPECT_EQ(study.zooms, (std::vector<float>{1.0f, 1.125f, 1.25f, 1.375f, 1.5f, 1.625f, 1.75f, 1.875f}))
        << "the frame the time runs out applies nothing";
    EXPECT_FALSE(study.zoomKeepsCentre);
    ASSERT_EQ(study.positions.size(), 8u);
    EXPECT_EQ(study.positions[4].x, -50.0f);
    EXPECT_EQ(study.positions[4].y, -25.0f);
    EXPECT_EQ(study.positions.back().x, -87.5f);
    EXPECT_EQ(study.positions.back().y, -43.75f);

    study.zooms.clear();
    rooms.Run(L"Zoom", 5.0f);
    EXPECT_TRUE(study.zooms.empty()) << "fast-forward";
    rooms.Run(L"Zoom", 0.5f);
    EXPECT_EQ(study.zooms, (std::vector<float>{1.0f, 1.5f}));
}

// A duration that reads as "nan" ends the animation at once, as 0 does: the fade on its end value.
TEST(RoomCommands, CentredZoomAndAlphaFadeWithADurationThatIsNotANumberEndAtOnce)
{
    Rooms rooms(L"void Zoom\n{\n\tSetRoomZoomCentered(2, 100, 50, nan)\n}\n"
                L"void Fade\n{\n\tAnimateChangeRoomAlpha(1, 0.25, nan)\n}\n");
    RecordingRoom& study = rooms.Get(L"Study");
    study.zooms.clear();
    rooms.Run(L"Zoom", 0.125f);
    EXPECT_TRUE(study.zooms.empty());
    rooms.Run(L"Fade", 0.125f, 3);
    EXPECT_TRUE(rooms.env.Script(L"Study").IsIdle());
    EXPECT_EQ(study.GetAlpha(), 0.25f);
}

// The time of both room animations as the script gives it: 0, no number, a negative time, one below the
// smallest normal float or one that reads as 0 ends on the first update (the fade on its end value); an
// ordinary one keeps its frames; one past an hour is an hour, since a float timer growing by 0.02 s stops
// growing at about 5e5 s and the wait would never end.
TEST(RoomCommands, RoomAnimationTimesEndWhateverTheScriptGives)
{
    struct Case {
        const char* seconds;
        float dt;
        int updates; // until the command is done
    } const cases[] = {
        {"0", 0.02f, 1},        {"nan", 0.02f, 1},         {"-2", 0.02f, 1},         {"1e-39", 0.02f, 1},
        {"inf", 0.02f, 1},      {"1e39", 0.02f, 1},        {"1", 0.125f, 9},         {"0.5", 0.25f, 3},
        {"1e6", 0.02f, 180001}, {"1e30", 0.02f, 180001},   {"3600", 0.02f, 180001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::wstring seconds(c.seconds, c.seconds + std::strlen(c.seconds));
        Rooms rooms(L"void Zoom\n{\n\tSetRoomZoomCentered(2, 100, 50, " + seconds + L")\n}\n" +
                    L"void Fade\n{\n\tAnimateChangeRoomAlpha(1, 0.25, " + seconds + L")\n}\n");
        RecordingRoom& study = rooms.Get(L"Study");
        cDialogEvents& script = rooms.env.Script(L"Study");
        for (const wchar_t* function : {L"Zoom", L"Fade"}) {
            SCOPED_TRACE(testing::Message() << (function[0] == L'Z' ? "zoom" : "fade"));
            study.zooms.clear();
            script.RunFunction(script.FindUserFunction(function));
            int updates = 0;
            while (!script.IsIdle() && updates < 400000) {
                script.Execute(c.dt, false, nullptr, nullptr, nullptr, nullptr, nullptr);
                ++updates;
            }
            // Float steps of 0.02 s, each rounded near 3600 s, sum to an hour within 1% of 180000 frames.
            EXPECT_NEAR(updates, c.updates, c.updates > 1000 ? 1800 : 0);
            for (const float zoom : study.zooms)
                ASSERT_TRUE(zoom >= 1.0f && zoom <= 2.0f) << zoom;
        }
        EXPECT_EQ(study.GetAlpha(), 0.25f) << "the fade ends on its end value";
    }
}

// The fade ends on exactly the end alpha and starts over when run again; it fades another room when named.
TEST(RoomCommands, AlphaFadeEndsOnItsEndValue)
{
    Rooms rooms(L"void Fade\n{\n\tAnimateChangeRoomAlpha(1, 0, 0.5)\n}\n"
                L"void FadeHall\n{\n\tAnimateChangeRoomAlpha(0, 0.5, 0.3, Hall)\n}\n"
                L"void Check\n{\n\tWaitTime(0.25)\n}\n");
    RecordingRoom& study = rooms.Get(L"Study");
    cDialogEvents& script = rooms.env.Script(L"Study");
    script.RunFunction(script.FindUserFunction(L"Fade"));
    script.Execute(0.15f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(study.GetAlpha(), 1.0f);
    script.Execute(0.15f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(study.GetAlpha(), 0.7f, 1e-5f);
    for (int i = 0; i < 5; ++i)
        script.Execute(0.15f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(script.IsIdle());
    EXPECT_EQ(study.GetAlpha(), 0.0f);
    script.RunFunction(script.FindUserFunction(L"Fade"));
    script.Execute(0.15f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(study.GetAlpha(), 1.0f) << "starts over";
    rooms.Run(L"FadeHall");
    EXPECT_EQ(rooms.Get(L"Hall").GetAlpha(), 0.5f);
}

// Zoom, position, switches and calls into the room's own code, on the own room or a named one; the back
// button words load and do nothing; a room that does not exist drops the line.
TEST(RoomCommands, RoomSettingsReachTheOwnOrTheNamedRoom)
{
    Rooms rooms(L"void Set\n{\n\tSetRoomZoom(1.5)\n\tSetRoomZoom(2.5, Hall)\n\tSetRoomCoord(10, -20)\n"
                L"\tDisableHintsByRoom()\n\tDisableHintsButton(Hall)\n\tEnableBackButton()\n\tDisableBackButton(Hall)\n"
                L"\tRunUserFuncFromCode(Start)\n\tRunUserFuncFromCode(Reset, Hall)\n"
                L"\tRunUserFuncFromCodeArgs(Turn, 3, Hall)\n\tRunUserFuncFromCodeArgs()\n\tSetRoomZoom(3, Attic)\n}\n");
    RecordingRoom& study = rooms.Get(L"Study");
    RecordingRoom& hall = rooms.Get(L"Hall");
    EXPECT_EQ(rooms.env.Errors(), (Lines{L"CRoomsManager::GetRoom(). Cannot find room: Attic",
                                         L"Study. Bad operation param(s) SetRoomZoom(3, Attic)"}))
        << "the line naming no room is dropped";
    for (RecordingRoom* room : {&study, &hall}) {
        room->zooms.clear();
        room->positions.clear();
    }
    rooms.Run(L"Set");
    EXPECT_EQ(study.zooms, std::vector<float>{1.5f});
    EXPECT_TRUE(study.zoomKeepsCentre);
    EXPECT_EQ(hall.zooms, std::vector<float>{2.5f});
    ASSERT_EQ(study.positions.size(), 1u);
    EXPECT_EQ(study.positions[0].x, 10.0f);
    EXPECT_EQ(study.positions[0].y, -20.0f);
    EXPECT_FALSE(study.RoomHintsSwitch());
    EXPECT_TRUE(study.HintButtonSwitch());
    EXPECT_FALSE(hall.HintButtonSwitch());
    EXPECT_EQ(study.calls, (std::vector<std::wstring>{L"Start", L""}));
    EXPECT_EQ(hall.calls, (std::vector<std::wstring>{L"Reset", L"Turn|3|Hall|"}));
}

// Freeing the resources of the room the player stands in is refused with the error line; another room's
// are freed.
TEST(RoomCommands, ClearRoomResourcesSparesTheCurrentRoom)
{
    Rooms rooms(L"void Clear\n{\n\tClearRoomResources()\n\tClearRoomResources(Hall)\n}\n");
    rooms.env.Errors();
    rooms.Run(L"Clear");
    EXPECT_EQ(rooms.env.Errors(),
              Lines{L"Zlosnaya popytka samounichtogeniya! \"Study\". Please erase room after exit from it!!!"});
    EXPECT_EQ(rooms.Get(L"Study").freed, 0);
    EXPECT_EQ(rooms.Get(L"Hall").freed, 1);
}

// GoBack and GoMap raise the go-back count of the script they run in by 1 and 10: the current room's, also
// where the block is written in the investigation's own script; InvEnd and GameEnd only set the flags.
TEST(RoomCommands, GoBackCountsAndEndFlags)
{
    Rooms rooms(L"void Back\n{\n\tGoBack()\n\tGoMap()\n}\nvoid Ends\n{\n\tInvEnd()\n\tGameEnd()\n}\n",
                L"void Back\n{\n\tGoBack()\n}\n");
    cDialogEvents& study = rooms.env.Script(L"Study");
    study.RunFunction(study.FindUserFunction(L"Back"));
    study.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(study.TakeGoBackCount(), 11);
    cDialogEvents& own = *rooms.env.investigation->GetEventScript();
    own.RunFunction(own.FindUserFunction(L"Back"));
    own.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(own.GetGoBackCount(), 0);
    EXPECT_EQ(study.TakeGoBackCount(), 1);

    cGlobalEventsMan& global = *rooms.env.investigation->GetGlobalEvents();
    EXPECT_FALSE(global.IsInvEnd());
    rooms.Run(L"Ends");
    EXPECT_TRUE(global.IsInvEnd());
    EXPECT_TRUE(global.IsGameEnd());
}

// A script's zoom is bounded as "RoomZoom" of room.ini is, with the same log line when the line is read:
// "nan" reads 0, as a word that is not a number does, and 0 and below are 0.01, beyond 100 is 100 (a room
// zoomed so leaves its doors where no click finds them); the centred zoom's target likewise.
TEST(RoomCommands, AScriptZoomIsBoundedAsTheRoomZoomOfRoomIni)
{
    struct Case {
        const wchar_t* argument;
        float zoom;
        const wchar_t* logged; // after "\"SetRoomZoom\" "; null: nothing logged
    };
    const Case cases[] = {
        {L"nan", 0.01f, L"0.000000 0.000000 is out of range; clamped to 0.010000 0.010000."}, // read as no number: 0
        {L"0", 0.01f, L"0.000000 0.000000 is out of range; clamped to 0.010000 0.010000."},
        {L"-3", 0.01f, L"-3.000000 -3.000000 is out of range; clamped to 0.010000 0.010000."},
        {L"1e30", 100.0f,
         L"1000000015047466219876688855040.000000 1000000015047466219876688855040.000000 is out of range; "
         L"clamped to 100.000000 100.000000."},
        {L"2.5", 2.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.argument);
        Rooms rooms(std::wstring(L"void Zoom\n{\n\tSetRoomZoom(") + c.argument + L")\n}\nvoid Centred\n{\n\t" +
                    L"SetRoomZoomCentered(" + c.argument + L", 0, 0, 0.1)\n}\n");
        const std::wstring room = L"CRoomBase::SetZoom(). Room \"Study\", ";
        const Lines expected = c.logged ? Lines{room + L"\"SetRoomZoom\" " + c.logged,
                                                room + L"\"SetRoomZoomCentered\" " + c.logged}
                                        : Lines{};
        EXPECT_EQ(rooms.env.Errors(), expected);
        RecordingRoom& study = rooms.Get(L"Study");
        study.zooms.clear();
        rooms.Run(L"Zoom");
        EXPECT_EQ(study.zooms, std::vector<float>{c.zoom});
        study.zooms.clear();
        rooms.Run(L"Centred", 0.05f);
        ASSERT_EQ(study.zooms.size(), 2u);
        EXPECT_NEAR(study.zooms[1], 1.0f + (c.zoom - 1.0f) * 0.5f, 1e-3f) << "half-way to the bounded target";
        for (const float zoom : study.zooms)
            EXPECT_TRUE(zoom >= 0.01f && zoom <= 100.0f) << zoom;
    }
}
