// The dialogue-subject and room-script words of the media family on two rooms' scripts and the
// investigation's own one: which subject and which script each line reaches, and the lines the loader
// refuses (among them a subject switch with no room whose script it could change).
#include "ProbeRooms.h"

#include "game/SpyGame/Events/DialogEvents.h"

#include <gtest/gtest.h>

using EventsTest::HasLine;
using EventsTest::Lines;

namespace {

const wchar_t* const kHall = L"Item Key\n{\n}\nSubj Talk\n{\n\tLog(talk)\n}\nSubj Weather\n{\n\tLog(weather)\n}\n"
                             L"void Reset\n{\n\tResetSubject(Talk, Key)\n}\n"
                             L"void On\n{\n\tEnableSubject(Weather, Key)\n\tEnableSubject(Talk, Key)\n}\n"
                             L"void Off\n{\n\tDisableSubject(Weather, Key)\n}\n"
                             L"void OnInCellar\n{\n\tEnableSubject(Ask, Key, Cellar)\n}\n"
                             L"void Unclick\n{\n\tResetNeedShowSubjDialog(Cellar)\n}\n";
const wchar_t* const kCellar = L"Item Key\n{\n}\nSubj Ask\n{\n\tLog(ask)\n}\n";

class MediaWords : public EventsTest::ProbeRooms {
protected:
    void RunUser(cDialogEvents& script, const wchar_t* name)
    {
        ASSERT_NE(script.FindUserFunction(name), nullptr) << name;
        script.RunFunction(script.FindUserFunction(name));
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    SUBJ& Subject(const wchar_t* room, const wchar_t* name)
    {
        return Script(room).FindItemBlock(L"Key")->mSubjects.at(name);
    }
    // The investigation's own script (no room of its name), read like the rooms' ones.
    void LoadOwnScript(const std::wstring& text)
    {
        data.Text("_Investigations/Case/events.ini", text);
        own.Init(rooms.get(), nullptr, L"Case", Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/events.ini"),
                 nullptr);
        own.Load(nullptr, L"Case", &investigation);
        own.Reload();
    }

    cDialogEvents own;
};

} // namespace

// Switching subjects on and off keeps their places packed; a room argument reaches that room's script;
// resetting makes a spoken subject count as never spoken; the click flag is cleared in the named room only.
TEST_F(MediaWords, SubjectWordsReachTheirSubjectAndScript)
{
    LoadRooms(kHall, kCellar);
    ASSERT_EQ(Errors(), Lines{});

    RunUser(Script(L"Hall"), L"On");
    EXPECT_EQ(Subject(L"Hall", L"Weather").mPosition, 1);
    EXPECT_EQ(Subject(L"Hall", L"Talk").mPosition, 2);
    RunUser(Script(L"Hall"), L"Off");
    EXPECT_EQ(Subject(L"Hall", L"Weather").mEnabled, 0);
    EXPECT_EQ(Subject(L"Hall", L"Talk").mPosition, 1);

    RunUser(Script(L"Hall"), L"OnInCellar");
    EXPECT_NE(Subject(L"Cellar", L"Ask").mEnabled, 0);

    Subject(L"Hall", L"Talk").mCounter = 3;
    RunUser(Script(L"Hall"), L"Reset");
    EXPECT_EQ(Subject(L"Hall", L"Talk").mCounter, 0);

    Script(L"Hall").SetClickFlag(true);
    Script(L"Cellar").SetClickFlag(true);
    RunUser(Script(L"Hall"), L"Unclick");
    EXPECT_FALSE(Script(L"Cellar").GetClickFlag());
    EXPECT_TRUE(Script(L"Hall").GetClickFlag());
    EXPECT_EQ(Errors(), Lines{});
}

// In the investigation's own script a subject switch must name the room whose script it changes, and a
// video-group line cannot name an item (the item would be the own room's); the other lines load and run.
TEST_F(MediaWords, OwnScriptLinesNeedARoomForSubjectSwitchesAndNoItemForVideoGroups)
{
    LoadRooms(kHall, kCellar);
    Errors();
    LoadOwnScript(L"Item Key\n{\n}\nSubj Talk\n{\n\tLog(talk)\n}\n"
                  L"void Lines\n{\n\tEnableSubject(Talk, Key)\n\tDisableSubject(Talk, Key)\n"
                  L"\tSetVisibleVideoGroup(Clips, 1, Hall, Key)\n\tSetVisibleVideoGroup(Clips, 0, Hall)\n"
                  L"\tEnableSubject(Talk, Key, Hall)\n\tResetSubject(Talk, Key)\n}\n");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"EnableSubject(Talk, Key)", L"DisableSubject(Talk, Key)",
                                L"SetVisibleVideoGroup(Clips, 1, Hall, Key)"})
        EXPECT_TRUE(HasLine(errors, std::wstring(L"Case. Bad operation param(s) ") + line)) << line;
    for (const wchar_t* line :
         {L"SetVisibleVideoGroup(Clips, 0, Hall)", L"EnableSubject(Talk, Key, Hall)", L"ResetSubject(Talk, Key)"})
        EXPECT_FALSE(HasLine(errors, std::wstring(L"Case. Bad operation param(s) ") + line)) << line;

    RunUser(own, L"Lines");
    EXPECT_NE(Subject(L"Hall", L"Talk").mEnabled, 0) << "the Hall's subject, switched from the own script";
}

// What a room's script drops at load: media without a name, sounds the room does not have, speech without
// text, lines naming an unknown room or item block.
TEST_F(MediaWords, InvalidLinesAreDropped)
{
    LoadRooms(L"Item Key\n{\n}\nSubj Talk\n{\n\tLog(talk)\n}\n"
              L"void Lines\n{\n\tPlayVideo()\n\tPlayComics()\n\tPlaySound(thunder)\n\tStopSound()\n\tSpeech()\n"
              L"\tSetVisibleVideoGroup(Clips, 1, Attic)\n\tResetNeedShowSubjDialog(Attic)\n"
              L"\tEnableSubject(Talk, Key, Attic)\n\tResetSubject(Talk, Nobody)\n"
              L"\tSetVisibleVideoGroup(Clips)\n\tResetNeedShowSubjDialog()\n\tDisableSubject(Talk, Key)\n}\n",
              L"");
    const Lines errors = Errors();
    for (const wchar_t* line : {L"PlayVideo()", L"PlayComics()", L"PlaySound(thunder)", L"StopSound()", L"Speech()",
                                L"SetVisibleVideoGroup(Clips, 1, Attic)", L"ResetNeedShowSubjDialog(Attic)",
                                L"EnableSubject(Talk, Key, Attic)", L"ResetSubject(Talk, Nobody)"})
        EXPECT_TRUE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
    for (const wchar_t* line :
         {L"SetVisibleVideoGroup(Clips)", L"ResetNeedShowSubjDialog()", L"DisableSubject(Talk, Key)"})
        EXPECT_FALSE(HasLine(errors, std::wstring(L"Hall. Bad operation param(s) ") + line)) << line;
}
