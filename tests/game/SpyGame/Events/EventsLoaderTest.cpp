#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/EventsLoader.h"
#include "game/SpyGame/Events/FlowCommands.h"

#include "ScriptFixture.h"

#include <gtest/gtest.h>

using EventsTest::Lines;

namespace {

class EventsLoader : public EventsTest::ScriptFixture {
protected:
    // The operations of a function in chain order (a call is followed by its continuation).
    static std::vector<cOperation*> Chain(cFunction& function)
    {
        std::vector<cOperation*> ops;
        for (cOperation* op = function.GetFirstOperation(); op && ops.size() < 50;) {
            ops.push_back(op);
            const auto* call = dynamic_cast<const cUserFuncOp*>(op);
            op = call ? call->GetContinuation() : op->GetNext();
        }
        return ops;
    }
    static std::wstring Message(cOperation* op)
    {
        std::wstring speaker;
        std::wstring textId;
        auto* message = dynamic_cast<cMessageOp*>(op);
        if (!message) return L"(not a message)";
        message->GetMessage(speaker, textId);
        return speaker + L"|" + textId;
    }
};

} // namespace

// Every error of the language once: header errors in both passes, the rest in the full pass, in file
// order, with the block depth where the text gives a line number and the reader's own line number for a
// stray brace.
TEST_F(EventsLoader, SampleScriptLogsItsErrorsInTwoPasses)
{
    const Lines errors = Load("; a sample with one of each fault\n"        // 0
                              "Room Reset\n{\n"                            // 1-2
                              "\tint count = 1\n"                          // 3
                              "\tint visits = 0\n"                         // 4
                              "\tint visits = 5\n"                         // 5
                              "\tint inner < 2\n"                          // 6
                              "}\n"                                        // 7
                              "Room Click\n{\n\tLog(click)\n\t++visits\n}\n" // 8-12
                              "Room Nonsense\n{\n\tLog(lost)\n}\n"         // 13-16
                              "Subj Greeting\n{\n\tLog(nobody)\n}\n"       // 17-20
                              "OnBadUse Key\n{\n}\n"                       // 21-23
                              "OnPickItem Key:Cellar\n{\n}\n"              // 24-26
                              "void Helper\n{\n"                           // 27-28
                              "\tFrobnicate(1, 2)\n"                       // 29
                              "\tzz = 3\n"                                 // 30
                              "\tDLGID > intro\n"                          // 31
                              "\t++ visits\n"                              // 32
                              "\thello_Moriarty\n"                         // 33
                              "\tWaitTipEnd()\n"                           // 34
                              "}\n"                                        // 35
                              "}\n"                                        // 36: stray
                              "Room Exit\n{\n\tif visits == 0\n\t{\n\t\tLog(shown)\n\t}\n}\n" // 37-43
                              "Room Entry\n{\n\telse\n\t{\n\t\tLog(stolen)\n\t}\n}\n");       // 44-50
    const Lines expected = {
        // Declarations pass.
        L"Hall. This name is reserved by system, please use other: int count = 1",
        L"Hall. Param already defined int visits = 5",
        L"Hall. Wrong Use Subject Subj Greeting",
        L"Hall. Wrong OnBadUse Script OnBadUse Key",
        L"Hall. Can't find item for OnPickItem Key:Cellar",
        L"Error in script \"scripts:events.ini\", line 36.",
        // Full pass.
        L"Hall. Error In Script(not find function): line no 1 Room Nonsense",
        L"Hall. Internal compiller error! Log(lost)",
        L"Hall. Wrong Use Subject Subj Greeting",
        L"Hall. Error In Script(not find function): line no 1 Subj Greeting",
        L"Hall. Internal compiller error! Log(nobody)",
        L"Hall. Wrong OnBadUse Script OnBadUse Key",
        L"Hall. Error In Script(not find function): line no 1 OnBadUse Key",
        L"Hall. Can't find item for OnPickItem Key:Cellar",
        L"Hall. Error In Script(not find function): line no 1 OnPickItem Key:Cellar",
        L"Hall. Error in Decoding Function Frobnicate(1, 2)",
        L"Hall.Error In Decoding ScriptEntry  : line no1Frobnicate(1, 2)",
        L"Hall. Can't find procedure Frobnicate(1, 2)",
        L"Hall. Can't find param zz = 3",
        L"Hall. Can't find procedure zz = 3",
        L"Hall. Can't find param DLGID > intro",
        L"Hall. Can't find procedure DLGID > intro",
        L"Hall. Bad operation param(s) ++ visits",
        L"Hall.Error In Decoding ScriptEntry  : line no1hello_Moriarty",
        L"Hall. Can't find procedure hello_Moriarty",
        L"Hall. Bad operation param(s) WaitTipEnd()",
        L"Error in script \"scripts:events.ini\", line 36.",
        // The "else" in "Entry" takes the "if" of "Exit", the last one at its depth.
    };
    EXPECT_EQ(errors, expected);

    // What survived: the declarations (the first of a name, reserved names too) and the good lines.
    const UserParamTable& params = script.GetUserParams();
    EXPECT_EQ(params.size(), 3u);
    EXPECT_EQ(params.at(L"count").mCurrent, L"1");
    EXPECT_EQ(params.at(L"visits").mInitial, L"0");
    EXPECT_EQ(params.at(L"inner").mCurrent, L"2");
    EXPECT_EQ(Chain(Standard(L"Click")->mFunction).size(), 2u);
    EXPECT_FALSE(script.FindUserFunction(L"Helper")->mFunction.HasOperations());
    EXPECT_EQ(Chain(Standard(L"Entry")->mFunction).size(), 0u);
    auto* exitIf = dynamic_cast<cIfOperation*>(Standard(L"Exit")->mFunction.GetFirstOperation());
    ASSERT_NE(exitIf, nullptr);
    ASSERT_NE(exitIf->GetElse(), nullptr);
    EXPECT_EQ(exitIf->GetElse()->GetFirstOperation()->GetTraceLabel(), L"else->Room Entry->Log(stolen)");
}

// A file that ends inside a block never delivers that block's last line, and says nothing of it.
TEST_F(EventsLoader, FileEndingInsideABlockLosesItsLastLine)
{
    EXPECT_EQ(Load("Room Entry\n{\n\tLog(a)\n\tLog(b)"), Lines{});
    EXPECT_EQ(Chain(Standard(L"Entry")->mFunction).size(), 1u);
}

TEST_F(EventsLoader, FileWithoutBlocksLeavesTheStandardFunctionsEmpty)
{
    EXPECT_TRUE(Load("Log(outside)\nint x = 1\n").empty());
    EXPECT_EQ(script.GetStandardFunctions().size(), 23u);
    for (auto& [name, holder] : script.GetStandardFunctions())
        EXPECT_FALSE(holder.mFunction.HasOperations()) << name;
    EXPECT_TRUE(script.GetUserParams().empty());
}

// The line forms: a call keeps empty pieces between commas and ignores text after ")"; a user function
// wins over a command word; blocks of one header fill one function in file order.
TEST_F(EventsLoader, LineFormsBuildTheirOperations)
{
    ASSERT_EQ(Load("void Log\n{\n}\n"
                   "Room Entry\n{\n\tint n = 1\n\tWaitTime(0.5) ignored\n\tLog(a)\n\tlog(b)\n}\n"
                   "Room Entry\n{\n\thi_Holmes\n}\n"),
              Lines{});
    const std::vector<cOperation*> ops = Chain(Standard(L"Entry")->mFunction);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_NE(dynamic_cast<WaitTime*>(ops[0]), nullptr);
    EXPECT_NE(dynamic_cast<cUserFuncOp*>(ops[1]), nullptr); // "Log" names the user function
    EXPECT_NE(dynamic_cast<Log*>(ops[2]), nullptr);         // "log": no user function, the command
    EXPECT_EQ(Message(ops[3]), L"Holmes|hi_Holmes");
    EXPECT_EQ(ops[0]->GetTraceLabel(), L"Room Entry->WaitTime(0.5) ignored");

    const auto call = cEventsLoader::SplitCall(L"Speech( a , ,b ) tail");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->word, L"Speech");
    EXPECT_EQ(call->args, (std::vector<std::wstring>{L"a", L"", L"b"}));
    EXPECT_TRUE(cEventsLoader::SplitCall(L"Go()")->args.empty());
    EXPECT_EQ(cEventsLoader::SplitCall(L"Go( )")->args, std::vector<std::wstring>{L""});
    EXPECT_FALSE(cEventsLoader::SplitCall(L"Go(a"));
}

// DLGID: set only by "=", put before the text ids of message lines, cleared by a new top-level block,
// kept by a nested one; the speaker stays the text after the last "_".
TEST_F(EventsLoader, DialoguePrefixRules)
{
    ASSERT_EQ(Load("Room Reset\n{\n\tint n = 0\n}\n"
                   "Room Entry\n{\n\tDLGID = intro\n\thi_Holmes\n\tif n == 0\n\t{\n\t\tyes_Watson\n\t}\n}\n"
                   "Room Click\n{\n\tbye_Holmes\n\tDLGID >= x\n}\n"),
              (Lines{L"Hall. Can't find param DLGID >= x", L"Hall. Can't find procedure DLGID >= x"}));
    const std::vector<cOperation*> entry = Chain(Standard(L"Entry")->mFunction);
    ASSERT_EQ(entry.size(), 2u);
    EXPECT_EQ(Message(entry[0]), L"Holmes|intro_hi_Holmes");
    auto* ifOp = dynamic_cast<cIfOperation*>(entry[1]);
    ASSERT_NE(ifOp, nullptr);
    EXPECT_EQ(Message(ifOp->GetThen().GetFirstOperation()), L"Watson|intro_yes_Watson");
    EXPECT_EQ(ifOp->GetTraceLabel(), L"Room Entry->if n == 0");
    EXPECT_EQ(ifOp->GetThen().GetFirstOperation()->GetTraceLabel(), L"if n == 0->Room Entry->yes_Watson");
    EXPECT_EQ(Message(Standard(L"Click")->mFunction.GetFirstOperation()), L"Holmes|bye_Holmes");
}

// An else attaches to the last if opened at its depth, also when lines came between them (the else-branch
// is then linked at once to the line that followed the if, and its own lines end the run); a second else
// of one if is refused. After an if/else the function goes on with its next line.
TEST_F(EventsLoader, ElseAttachesToTheLastIfAtItsDepth)
{
    ASSERT_EQ(Load("Room Reset\n{\n\tint n = 0\n}\n"
                   "Room Entry\n{\n\tif n == 0\n\t{\n\t\tLog(a)\n\t}\n\telse\n\t{\n\t\tLog(b)\n\t}\n\tLog(c)\n"
                   "\tif n == 1\n\t{\n\t\tLog(d)\n\t}\n\tLog(e)\n\telse\n\t{\n\t\tLog(f)\n\t}\n"
                   "\telse\n\t{\n\t\tLog(g)\n\t}\n}\n"),
              (Lines{L"cFunction::SetNextForLastOp - empty function! \"else\"",
                     L"Hall. Error In Script(not find function): line no 2 else",
                     L"Hall. Internal compiller error! Log(g)"}));
    auto* first = dynamic_cast<cIfOperation*>(Standard(L"Entry")->mFunction.GetFirstOperation());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetElse(), nullptr);
    // Both branch ends lead to Log(c).
    cOperation* thenLast = first->GetThen().GetLastOperation();
    cOperation* elseLast = first->GetElse()->GetLastOperation();
    ASSERT_NE(thenLast->GetNext(), nullptr);
    EXPECT_EQ(thenLast->GetNext(), elseLast->GetNext());
    EXPECT_EQ(thenLast->GetNext()->GetTraceLabel(), L"Room Entry->Log(c)");

    script.ResetRunState();
    script.RunFunction(Standard(L"Entry"));
    Step(0.1f);
    EXPECT_EQ(TakeLog(), (Lines{L"a", L"c", L"f"}));
}

// Declarations are read in the first pass only, from blocks of any header; "int" lines of the full pass
// are skipped silently.
TEST_F(EventsLoader, DeclarationsTakeAnyOperatorAndTheWholeValue)
{
    ASSERT_EQ(Load("void Setup\n{\n\tint a = 1\n\tint b<-7\n\tint c = 2 3\n\tint d\n}\n"), Lines{});
    const UserParamTable& params = script.GetUserParams();
    EXPECT_EQ(params.size(), 3u);
    EXPECT_EQ(params.at(L"a").mInitial, L"1");
    EXPECT_EQ(params.at(L"b").mInitial, L"-7");
    EXPECT_EQ(params.at(L"c").mInitial, L"23");
    EXPECT_FALSE(script.FindUserFunction(L"Setup")->mFunction.HasOperations());
}
