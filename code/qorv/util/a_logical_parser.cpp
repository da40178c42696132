/*
 * Compiles a logical expression over named flags into a list of operations and evaluates it. Parse
 * keeps waiting operators and operands on two stacks; ApplyOperator turns the top operator into an
 * operation whose result becomes an operand again. Operations therefore land in the list after
 * those they depend on, and the last one holds the answer. They are built on pointers to flags and
 * to earlier results, so both must outlive the list's use.
 */
#include "qorv/util/a_logical_parser.h"

namespace Qorv::Text {

// Zero means the character belongs to a name. '&' and '|' rank equally and group from the left: "a
// | b & c" is (a | b) & c. '(' ranks below them, so it stops the unwinding in Parse.
int aLogicalParser::GetPriority(wchar_t c)
{
    switch (c) {
    case L'!': return 3;
    case L'&':
    case L'|': return 2;
    case L'(':
    case L')': return 1;
    default: return 0;
    }
}

void aLogicalParser::Clear()
{
    mOperations.clear();
    mOperators.clear();
    mOperands.clear();
    mMalformed = false;
}

const bool* aLogicalParser::FlagPointer(const std::wstring& name)
{
    // An unknown name is added as false; a known flag keeps its value.
    return &mFlags->try_emplace(name, false).first->second;
}

bool aLogicalParser::PopOperand(const bool*& value)
{
    if (mOperands.empty()) return false;
    Operand operand = std::move(mOperands.back());
    mOperands.pop_back();
    value = operand.isName ? FlagPointer(operand.name) : operand.value;
    return true;
}

// False when the operator lacks an operand: the expression is malformed and compiling stops.
bool aLogicalParser::ApplyOperator()
{
    const wchar_t op = mOperators.back();
    mOperators.pop_back();
    const bool* a = nullptr;
    if (!PopOperand(a)) return false;
    std::unique_ptr<cOps> operation;
    if (op == L'!') {
        operation = std::make_unique<cOpNot>(a);
    } else if (op == L'&' || op == L'|') {
        const bool* b = nullptr;
        // The right operand was pushed last, so it came off first as a.
        if (!PopOperand(b)) return false;
        if (op == L'&') operation = std::make_unique<cOpAnd>(a, b);
        else operation = std::make_unique<cOpOr>(a, b);
    } else {
        // A '(' never closed: an empty slot with no result.
        mOperations.push_back(nullptr);
        return true;
    }
    Operand result;
    // The operation lives on the heap, so this address stays good when its owning pointer moves
    // into the list.
    result.value = &operation->mResult;
    mOperations.push_back(std::move(operation));
    mOperands.push_back(std::move(result));
    return true;
}

bool aLogicalParser::Parse(const std::wstring& text)
{
    Clear();
    if (!mFlags) return false;
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && !mMalformed) {
        const wchar_t c = text[i];
        if (c == L' ') {
            ++i;
            continue;
        }
        const int priority = GetPriority(c);
        if (priority == 0) {
            std::wstring name;
            int depth = 0;
            while (i < size) {
                const wchar_t n = text[i];
                const int p = GetPriority(n);
                if (p >= 2) break;
                if (n == L'(') ++depth;
                // Balanced brackets inside a name belong to it, while an unmatched ')' closes a
                // group: in "(f(x) | b)" the names are f(x) and b.
                if (n == L')' && --depth < 0) break;
                if (n != L' ') name.push_back(n);
                ++i;
            }
            if (!name.empty()) {
                Operand operand;
                operand.name = std::move(name);
                operand.isName = true;
                mOperands.push_back(std::move(operand));
            }
            continue;
        }
        ++i;
        // A doubled "&&" or "||" means the same as the single character.
        if ((c == L'&' || c == L'|') && i < size && text[i] == c) ++i;
        if (c == L'(') {
            mOperators.push_back(c);
        } else if (c == L')') {
            while (!mOperators.empty() && mOperators.back() != L'(' && !mMalformed)
                mMalformed = !ApplyOperator();
            // Drops the matching '('; a ')' without one is ignored.
            if (!mOperators.empty() && !mMalformed) mOperators.pop_back();
        } else {
            // '!' stands before its operand, so nothing waiting on the stack can be complete when one
            // comes: it is pushed as it is ("a & !!b" is a and not not b).
            while (c != L'!' && !mOperators.empty() && GetPriority(mOperators.back()) >= priority && !mMalformed)
                mMalformed = !ApplyOperator();
            mOperators.push_back(c);
        }
    }
    while (!mOperators.empty() && !mMalformed)
        mMalformed = !ApplyOperator();

    // A lone name such as "a" has produced no operation, so it gets one that yields the flag.
    // After "a & b" the operand left is a result, and nothing is added.
    if (!mMalformed) {
        for (const auto& operand : mOperands) {
            if (!operand.isName) continue;
            mOperations.push_back(std::make_unique<cOpParam>(FlagPointer(operand.name)));
            break;
        }
    }
    mOperators.clear();
    mOperands.clear();
    return !mMalformed && !mOperations.empty();
}

bool aLogicalParser::IsValid() const
{
    if (mMalformed) return false;
    // An unclosed '(' leaves an empty slot that Parse does not report, so Evaluate relies on this
    // check before calling through the pointers.
    for (const auto& operation : mOperations)
        if (!operation) return false;
    return true;
}

bool aLogicalParser::Evaluate()
{
    if (mOperations.empty() || !IsValid()) return false;
    // List order matters: for "!a & b" the negation runs first, then the conjunction reads its
    // result.
    for (const auto& operation : mOperations)
        operation->Calculate();
    return mOperations.back()->mResult;
}

} // namespace Qorv::Text
