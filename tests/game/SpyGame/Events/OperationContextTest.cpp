/*
 * Checks how a script operation reads its arguments as text, numbers, flags, item blocks, subjects
 * and personage names. Each test loads a script through the fixture, then puts an argument list
 * straight into that script's operation context, so the arguments never pass through the script
 * parser. Error lines are compared as well as results, and taking them empties the log for the
 * next check.
 */
#include "game/SpyGame/Events/OperationContext.h"

#include "ScriptFixture.h"
#include "support/float_texts.h"

#include <gtest/gtest.h>

#include <optional>

using EventsTest::Lines;

namespace {

class OperationContextReaders : public EventsTest::ScriptFixture {
protected:
    // Returns the script's own context, not a copy, so a second call also changes the arguments
    // seen through an earlier reference.
    OperationContext& Context(std::vector<std::wstring> args)
    {
        OperationContext& context = *script.GetOperationContext();
        context.mArgs = std::move(args);
        return context;
    }
};

} // namespace

// Index 9 lies past the seven arguments and stands for a missing one. Empty text is kept by
// GetParam but gives the default in GetArgInt. A number is read from the start of the text, so
// "12abc" gives 12, while "true" gives 0 and not the default 7.
TEST_F(OperationContextReaders, TextNumberAndFlagArguments)
{
    Load("");
    OperationContext& context = Context({L"12abc", L"", L" -3", L"0.5", L"1", L"0", L"true"});
    EXPECT_EQ(context.GetParam(1, L"def"), L"");
    EXPECT_EQ(context.GetParam(9, L"def"), L"def");
    EXPECT_EQ(context.GetParamOrRoomName(1), L""); // no owner room
    EXPECT_EQ(context.GetArgInt(0, 7), 12);
    EXPECT_EQ(context.GetArgInt(1, 7), 7);
    EXPECT_EQ(context.GetArgInt(2, 7), -3);
    EXPECT_EQ(context.GetArgInt(6, 7), 0);
    EXPECT_FLOAT_EQ(context.GetArgFloat(3, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(context.GetArgFloat(9, 2.0f), 2.0f);

    struct Case {
        std::size_t index;
        bool defaultValue;
        bool expected;
    };
    // For "1", "0" and "true" the default is the opposite of the expected value, so returning it
    // would fail; the empty and the missing argument must return it.
    for (const Case& c : {Case{4, false, true}, Case{5, true, false}, Case{1, true, true}, Case{9, true, true},
                          Case{6, true, false}})
        EXPECT_EQ(context.GetArgBool(c.index, c.defaultValue), c.expected) << c.index;
    EXPECT_EQ(TakeLog(), Lines{L"Hall. Bad GetBool value \"true\""});
}

// A float argument that is not finite reads as one that is not a number (0), without a line.
TEST_F(OperationContextReaders, FloatArgumentNotFiniteReadsAsNoNumber)
{
    Load("");
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::wstring text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const OperationContext& context = Context({text});
        // The default 2 differs from the fallback 0, so a reader that returned its default for
        // unreadable text would fail here.
        EXPECT_EQ(context.GetArgFloat(0, 2.0f), QorvTest::ReadOr(c, 0.0f));
        EXPECT_EQ(TakeLog(), Lines{});
    }
}

// Item blocks and subjects of the script: the current block stands in for a missing item argument; a
// subject the block does not know is created, disabled and unlisted.
TEST_F(OperationContextReaders, ItemBlockSubjectAndPersonageArguments)
{
    Load("Item Butler\n{\n}\nSubj Weather\n{\n\tLog(rain)\n}\n");
    EXFUNC* butler = script.FindItemBlock(L"Butler");
    ASSERT_NE(butler, nullptr);
    ASSERT_EQ(butler->mSubjects.size(), 1u);
    // No click has run here, so the current block is set by hand.
    script.SetCurrentItemBlock(butler);

    EXPECT_EQ(Context({}).GetArgItemBlock(), butler);
    EXPECT_EQ(Context({L"", L"Hall"}).GetArgItemBlock(), butler);
    EXPECT_EQ(Context({L"Butler"}).GetArgItemBlock(), butler);
    EXPECT_EQ(Context({}).GetPersonage(0), L"Butler");
    EXPECT_EQ(Context({L"Maid"}).GetPersonage(0), L"Maid");

    SUBJ* weather = Context({L"Weather"}).GetSubject();
    ASSERT_NE(weather, nullptr);
    EXPECT_TRUE(weather->mFunction.HasOperations());
    // Creating "News" takes the block from one subject to two and logs nothing.
    SUBJ* news = Context({L"News", L"Butler"}).GetSubject();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->mEnabled, 0);
    EXPECT_EQ(news->mPosition, 0);
    EXPECT_EQ(butler->mSubjects.size(), 2u);
    EXPECT_EQ(TakeLog(), Lines{});

    EXPECT_EQ(Context({L"News", L"Ghost"}).GetSubject(), nullptr);
    EXPECT_EQ(Context({L"Ghost"}).GetArgItemBlock(), nullptr);
    // Without a current block, a missing item argument yields null silently: the three lines
    // expected below come from the two "Ghost" calls and the empty personage name.
    script.SetCurrentItemBlock(nullptr);
    EXPECT_EQ(Context({}).GetArgItemBlock(), nullptr);
    EXPECT_EQ(Context({}).GetSubject(), nullptr);
    EXPECT_EQ(Context({L""}).GetPersonage(0), L"");
    EXPECT_EQ(TakeLog(), (Lines{L"Hall.GetSubject: Cann't find item \"News Ghost\"", L"Hall. Can't find item \"Ghost\"",
                                L"Hall.GetPersonage: Cann't find personage \"\""}));
}
