/*
 * Checks the parser that compiles a logical expression into a list of operations and evaluates it
 * against a table of named flags. Parse enters the names it finds into the table the parser was
 * given, and Evaluate reads the flags there, so callers change flags between evaluations without
 * parsing again. The operators & and | have equal rank and group from the left, ! binds to what
 * follows it, and parentheses override both. Text that does not parse evaluates to false.
 */
#include "qorv/util/a_logical_parser.h"

#include <gtest/gtest.h>

#include <typeinfo>

using Qorv::Text::aLogicalParser;

namespace {

// The class names of the compiled operations, in list order ("Param", "Not", "And", "Or", "-" for an
// empty slot).
std::vector<std::string> Kinds(const aLogicalParser& parser)
{
    std::vector<std::string> kinds;
    for (const auto& op : parser.GetOperations()) {
        // An operation of some other class adds no entry, so the list comes out shorter and the
        // comparison with the expected kinds fails.
        if (!op) kinds.push_back("-");
        else if (dynamic_cast<aLogicalParser::cOpParam*>(op.get())) kinds.push_back("Param");
        else if (dynamic_cast<aLogicalParser::cOpNot*>(op.get())) kinds.push_back("Not");
        else if (dynamic_cast<aLogicalParser::cOpAnd*>(op.get())) kinds.push_back("And");
        else if (dynamic_cast<aLogicalParser::cOpOr*>(op.get())) kinds.push_back("Or");
    }
    return kinds;
}

} // namespace

TEST(LogicalParser, CompilesToOperationsInEvaluationOrder)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::string> kinds;
    };
    // Operands get no entry of their own when an operator takes them; a lone name gives a Param.
    // Without ranks "a | b & c" runs Or and then And, while the parentheses in "a | (b & c)" bring
    // And to the front.
    const Case cases[] = {
        {L"a", {"Param"}},
        {L"!a & b", {"Not", "And"}},
        {L"a & !b", {"Not", "And"}},
        {L"a & !!b", {"Not", "Not", "And"}},
        {L"a && b", {"And"}},
        {L"a || b", {"Or"}},
        {L"a | b & c", {"Or", "And"}},
        {L"a | (b & c)", {"And", "Or"}},
        {L"(a)", {"Param"}},
    };
    for (const auto& c : cases) {
        aLogicalParser::FlagTable flags;
        aLogicalParser parser(&flags);
        EXPECT_TRUE(parser.Parse(c.text)) << testing::PrintToString(std::wstring(c.text));
        EXPECT_TRUE(parser.IsValid());
        EXPECT_EQ(Kinds(parser), c.kinds) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(LogicalParser, EvaluatesAgainstFlagTable)
{
    struct Case {
        const wchar_t* text;
        bool a, b, c;
        bool expected;
    };
    // With only a set, (a | b) & c is (1 | 0) & 0 = 0, while a | (b & c) is 1 | 0 = 1, so these
    // two cases tell the groupings apart.
    const Case cases[] = {
        {L"a", true, false, false, true},
        {L"!a", true, false, false, false},
        {L"a | b & c", true, false, false, false}, // left grouping: (a | b) & c
        {L"a | (b & c)", true, false, false, true},
        {L"a&&b", true, true, false, true},
        {L"a & !b", true, false, false, true},
        {L"!a | c", true, false, true, true},
        {L"!(a | b)", false, false, true, true},
        // Repeated negation binds to what follows, wherever it stands.
        {L"a & !!b", true, true, false, true},
        {L"a & !!b", false, false, false, false},
        {L"!!a", true, false, false, true},
        {L"!!!a", true, false, false, false},
        {L"!!a | c", false, false, true, true},
        {L"c & !!(a | b) & !!c", true, false, true, true},
    };
    for (const auto& c : cases) {
        aLogicalParser::FlagTable flags;
        aLogicalParser parser(&flags);
        ASSERT_TRUE(parser.Parse(c.text));
        // The flags are set after Parse, so a correct result shows that values are read at
        // evaluation and not fixed while compiling.
        flags[L"a"] = c.a;
        flags[L"b"] = c.b;
        flags[L"c"] = c.c;
        EXPECT_EQ(parser.Evaluate(), c.expected) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(LogicalParser, NamesAreEnteredCaseSensitiveAndReEvaluatedWithoutParsing)
{
    aLogicalParser::FlagTable flags;
    aLogicalParser parser(&flags);
    ASSERT_TRUE(parser.Parse(L"Flag & flag"));
    EXPECT_EQ(flags.size(), 2u);
    EXPECT_FALSE(flags.at(L"Flag"));
    EXPECT_FALSE(parser.Evaluate());
    flags[L"Flag"] = true;
    flags[L"flag"] = true;
    EXPECT_TRUE(parser.Evaluate());
}

TEST(LogicalParser, NamesKeepBalancedParenthesesAndDropBlanks)
{
    aLogicalParser::FlagTable flags;
    aLogicalParser parser(&flags);
    // The outer pair groups the expression, while the pair after Has belongs to the name. The
    // blank inside "a b" is dropped, which joins the letters into the name ab.
    ASSERT_TRUE(parser.Parse(L"(Has(key) & a b)"));
    EXPECT_EQ(flags.count(L"Has(key)"), 1u);
    EXPECT_EQ(flags.count(L"ab"), 1u);
    EXPECT_TRUE(parser.IsValid());
}

TEST(LogicalParser, EmptyTextGivesEmptyList)
{
    aLogicalParser::FlagTable flags;
    aLogicalParser parser(&flags);
    EXPECT_FALSE(parser.Parse(L""));
    EXPECT_FALSE(parser.Evaluate());
}

TEST(LogicalParser, UnclosedParenthesisIsInvalid)
{
    aLogicalParser::FlagTable flags;
    aLogicalParser parser(&flags);
    parser.Parse(L"(a & b");
    EXPECT_FALSE(parser.IsValid());
    EXPECT_FALSE(parser.Evaluate());
}

// Operators without operands never read an empty stack: the expression does not parse.
TEST(LogicalParser, OperatorsWithoutOperandsDoNotParse)
{
    for (const wchar_t* text : {L"!", L"!!", L"a & !!", L"a &", L"& a", L"a | | b", L"a & b)|", L"|", L"()"}) {
        aLogicalParser::FlagTable flags;
        aLogicalParser parser(&flags);
        EXPECT_FALSE(parser.Parse(text)) << testing::PrintToString(std::wstring(text));
        // A text may fail by leaving the parser invalid or by leaving no operations; either is
        // accepted, as long as a valid non-empty list does not remain.
        EXPECT_FALSE(parser.IsValid() && !parser.GetOperations().empty())
            << testing::PrintToString(std::wstring(text));
        EXPECT_FALSE(parser.Evaluate());
    }
}

TEST(LogicalParser, ClosingParenthesisWithoutOpenerIsSkipped)
{
    aLogicalParser::FlagTable flags;
    aLogicalParser parser(&flags);
    ASSERT_TRUE(parser.Parse(L"a & b) | c"));
    EXPECT_TRUE(parser.IsValid());
    // With the stray parenthesis skipped, the text reads a & b | c. The flags a and b are still
    // false, so (0 & 0) | 1 is true only if the part after the parenthesis was compiled too.
    flags[L"c"] = true;
    EXPECT_TRUE(parser.Evaluate());
}
