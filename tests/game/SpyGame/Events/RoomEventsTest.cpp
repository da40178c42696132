#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "ScriptFixture.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "support/named_save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using EventsTest::Lines;

namespace {

class RoomEvents : public EventsTest::ScriptFixture {
protected:
    std::wstring Param(const wchar_t* name) { return script.GetUserParams().at(name).mCurrent; }
    std::vector<std::wstring> SubjectNames()
    {
        std::vector<DialogSubject> subjects;
        script.GetSubjectList(subjects);
        std::vector<std::wstring> names;
        for (const DialogSubject& subject : subjects)
            names.push_back(subject.key + (subject.asked ? L"*" : L""));
        return names;
    }
    SUBJ& Subject(const wchar_t* name) { return script.FindItemBlock(L"Butler")->mSubjects.at(name); }
};

const char* const kButler = "Item Butler\n{\n\tLog(butler)\n}\n"
                            "Subj Hello\n{\n\tLog(hello)\n}\nSubj Alibi\n{\n\tLog(alibi)\n}\nSubj Bye\n{\n}\n"
                            "Room AfterSubject\n{\n\tLog(after)\n}\nRoom CloseSubjects\n{\n\tLog(closed)\n}\n";

} // namespace

// "FirstEntry" runs before "Entry" until "Entry" has completed once: a room entered again while its first
// "Entry" still runs starts "FirstEntry" again, later entries do not; "Exit" clears the entered flag.
TEST_F(RoomEvents, FirstEntryRunsUntilTheFirstEntryHasCompleted)
{
    ASSERT_EQ(Load("Room Reset\n{\n\tint firsts = 0\n\tint entries = 0\n}\n"
                   "Room FirstEntry\n{\n\t++firsts\n}\n"
                   "Room Entry\n{\n\tWaitTime(1)\n\t++entries\n}\n"
                   "Room Exit\n{\n\tLog(exit)\n}\n"),
              Lines{});
    EXPECT_TRUE(script.Entry());
    EXPECT_TRUE(script.IsEntered());
    Step(0.1f); // FirstEntry done, Entry waits
    EXPECT_EQ(Param(L"firsts"), L"1");
    script.Entry();
    RunUntilIdle(0.5f);
    EXPECT_EQ(Param(L"firsts"), L"2");
    EXPECT_EQ(Param(L"entries"), L"2");
    script.Entry();
    RunUntilIdle(0.5f);
    EXPECT_EQ(Param(L"firsts"), L"2") << "Entry has completed";
    EXPECT_EQ(Param(L"entries"), L"3");

    EXPECT_TRUE(script.Exit());
    EXPECT_FALSE(script.IsEntered());
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), Lines{L"exit"});

    script.ResetRunState();
    script.Entry();
    RunUntilIdle(0.5f);
    EXPECT_EQ(Param(L"firsts"), L"1") << "after a reset the parameters start over and FirstEntry runs again";
    EXPECT_EQ(Param(L"entries"), L"1");
}

// A room with an empty "Entry" completes it at once, so "FirstEntry" runs on the first entry only.
TEST_F(RoomEvents, EmptyEntryCompletesAtOnce)
{
    ASSERT_EQ(Load("Room FirstEntry\n{\n\tLog(first)\n}\n"), Lines{});
    EXPECT_FALSE(script.Entry()) << "Entry does nothing";
    RunUntilIdle(0.1f);
    script.Entry();
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), Lines{L"first"});
}

// A click on an item whose click function is queued last is not queued again; after another function
// it is. "Click" (and the other input events) start only while the script is idle.
TEST_F(RoomEvents, RepeatedClicksQueueOnceAndClickRunsOnlyWhenIdle)
{
    ASSERT_EQ(Load("Item Key\n{\n\tWaitTime(1)\n\tLog(key)\n}\nItem Vase\n{\n}\n"
                   "Room Click\n{\n\tLog(click)\n}\nRoom OnMouseUp\n{\n\tLog(up)\n}\n"),
              Lines{});
    EXPECT_TRUE(script.ClickItem(L"Key"));
    EXPECT_TRUE(script.GetClickFlag());
    EXPECT_TRUE(script.ClickItem(L"Key"));
    EXPECT_EQ(script.GetRunQueue().size(), 1u);
    EXPECT_FALSE(script.OnClick()) << "busy";
    EXPECT_FALSE(script.OnMouseUp());
    EXPECT_EQ(script.GetRunQueue().size(), 1u);
    script.RunFunction(Standard(L"Click"));
    script.ClickItem(L"Key");
    EXPECT_EQ(script.GetRunQueue().size(), 3u);
    RunUntilIdle(0.5f);
    EXPECT_EQ(TakeLog(), (Lines{L"key", L"click", L"key"}));

    EXPECT_FALSE(script.ClickItem(L"Vase")) << "an empty click function completes at once";
    EXPECT_FALSE(script.ClickItem(L"Ghost")) << "no block";
    EXPECT_TRUE(script.OnClick());
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), Lines{L"click"});
}

// Subjects of the clicked character: listed by position, with a gap left empty; enabling and disabling
// keep the positions packed; a subject whose item has no block takes its flag but no position; a chosen
// subject runs with "AfterSubject" after it.
TEST_F(RoomEvents, SubjectsListByPositionAndStayPacked)
{
    ASSERT_EQ(Load(kButler), Lines{});
    script.SelectDialogItem(L"Butler");
    Subject(L"Hello").mEnabled = 1;
    Subject(L"Hello").mPosition = 1;
    Subject(L"Bye").mEnabled = 1;
    Subject(L"Bye").mPosition = 3;
    EXPECT_TRUE(SubjectNames().empty()) << "no click yet";
    script.ClickItem(L"Butler");
    RunUntilIdle(0.1f);
    EXPECT_EQ(SubjectNames(), (std::vector<std::wstring>{L"Hello", L"", L"Bye"}));

    // From a clean list, enabling appends and disabling closes the gap.
    for (SUBJ* subject : {&Subject(L"Hello"), &Subject(L"Bye")}) {
        subject->mEnabled = 0;
        subject->mPosition = 0;
    }
    for (const wchar_t* name : {L"Hello", L"Alibi", L"Bye"})
        script.SetSubjectEnabled(&Subject(name), L"Butler", true);
    EXPECT_EQ(SubjectNames(), (std::vector<std::wstring>{L"Hello", L"Alibi", L"Bye"}));
    script.SetSubjectEnabled(&Subject(L"Alibi"), L"Butler", false);
    EXPECT_EQ(SubjectNames(), (std::vector<std::wstring>{L"Hello", L"Bye"}));
    script.SetSubjectEnabled(&Subject(L"Alibi"), L"Butler", true);
    script.SetSubjectEnabled(&Subject(L"Alibi"), L"Butler", true);
    EXPECT_EQ(SubjectNames(), (std::vector<std::wstring>{L"Hello", L"Bye", L"Alibi"}));

    TakeLog();
    SUBJ stray;
    script.SetSubjectEnabled(&stray, L"Ghost", true);
    EXPECT_EQ(TakeLog(), Lines{L"Hall. Error Enable/Disable Subject for item \"Ghost\""});
    EXPECT_EQ(stray.mEnabled, 1);
    EXPECT_EQ(stray.mPosition, 0);

    EXPECT_TRUE(script.RunSubject(L"Alibi"));
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), (Lines{L"alibi", L"after"}));
    EXPECT_EQ(SubjectNames(), (std::vector<std::wstring>{L"Hello", L"Bye", L"Alibi*"})) << "spoken";
    EXPECT_FALSE(script.RunSubject(L"")) << "no choice";
    EXPECT_FALSE(script.RunSubject(L"Bye")) << "empty subject";
    EXPECT_TRUE(script.CloseSubjects());
    // A script busy with another run takes "AfterSubject" after it, also without a choice.
    EXPECT_TRUE(script.RunSubject(L""));
    EXPECT_EQ(script.GetPendingEvent(), L"AfterSubject");
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), (Lines{L"closed", L"after"}));
}

// Subjects come from the current item block only: without one (a restore, a runaway stop) there is no list
// and no subject runs, whoever was clicked last. A saved subject place beyond the block's subjects would
// size the list: such a save is refused.
TEST_F(RoomEvents, SubjectsNeedTheCurrentItemBlockAndASavedPlaceFitsTheBlock)
{
    ASSERT_EQ(Load(kButler), Lines{});
    Subject(L"Hello").mEnabled = 1;
    Subject(L"Hello").mPosition = 1;
    script.ClickItem(L"Butler");
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), Lines{L"butler"});
    EXPECT_EQ(SubjectNames(), std::vector<std::wstring>{L"Hello"});
    EXPECT_EQ(script.GetDialogItemName(), L"Butler");

    script.SetCurrentItemBlock(nullptr);
    ASSERT_TRUE(script.GetClickFlag());
    EXPECT_TRUE(SubjectNames().empty());
    EXPECT_EQ(script.GetDialogItemName(), L"");
    EXPECT_FALSE(script.RunSubject(L"Hello"));
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), Lines{});

    const auto saveWithPlace = [&](std::int32_t place) {
        Subject(L"Hello").mPosition = place;
        const std::vector<std::uint8_t> bytes =
            QorvTest::SaveWith([&](Qorv::aSerialize::aSerializeUnit& unit) { script.Serialize(unit); });
        Subject(L"Hello").mPosition = 1;
        return bytes;
    };
    EXPECT_THROW(QorvTest::RestoreWith(saveWithPlace(std::numeric_limits<std::int32_t>::max()),
                                       [&](Qorv::aSerialize::aSerializeUnit& unit) { script.Serialize(unit); }),
                 Qorv::aSerialize::aSerializeException);
    QorvTest::RestoreWith(saveWithPlace(3), [&](Qorv::aSerialize::aSerializeUnit& unit) { script.Serialize(unit); });
    EXPECT_EQ(Subject(L"Hello").mPosition, 3) << "the last of the block's three subjects";
}

// A user function started by name runs as a run of its own; a call of it running inside another function
// loses its continuation, so that function's run ends with the user function. A missing name is logged.
TEST_F(RoomEvents, RunUserFunctionCutsTheRunningCallsContinuation)
{
    ASSERT_EQ(Load("Room Reset\n{\n\tint n = 0\n\tint after = 0\n}\n"
                   "void Helper\n{\n\tWaitTime(1)\n\t++n\n}\n"
                   "Room Entry\n{\n\tHelper()\n\t++after\n}\n"),
              Lines{});
    EXPECT_TRUE(script.HasUserFunction(L"Helper"));
    script.Entry();
    Step(0.1f);
    EXPECT_TRUE(script.RunUserFunction(L"Helper"));
    RunUntilIdle(0.5f);
    EXPECT_EQ(Param(L"n"), L"2");
    EXPECT_EQ(Param(L"after"), L"0");
    EXPECT_EQ(Standard(L"Entry")->mCounter, 1);
    EXPECT_FALSE(script.RunUserFunction(L"Missing"));
    EXPECT_EQ(TakeLog(), Lines{L"Hall. RunUserFunction - can't find function \"Missing\""});
}
