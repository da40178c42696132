#pragma once
// Compiles a boolean expression over named flags ("!a & (b | c)") into a flat list of operations that
// read the flags through pointers, so one compiled expression is evaluated again after the flags change.
// '!' binds tighter than '&' and '|', which have the same precedence and group from the left; "&&" and
// "||" are the same as '&' and '|'.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::Text {

class aLogicalParser {
public:
    // Ordinal order: names are case-sensitive. Owned by the caller; it must stay in place and keep its
    // entries while the parser holds operations.
    using FlagTable = std::map<std::wstring, bool>;

    class cOps {
    public:
        explicit cOps(const bool* a) : mA(a) {}
        virtual void Calculate() = 0;
        virtual ~cOps() = default;
        bool mResult = false;

    protected:
        const bool* mA;
    };

    class cOpsDouble : public cOps {
    public:
        cOpsDouble(const bool* a, const bool* b) : cOps(a), mB(b) {}

    protected:
        const bool* mB;
    };

    class cOpParam : public cOps {
    public:
        using cOps::cOps;
        void Calculate() override { mResult = *mA; }
    };

    class cOpNot : public cOps {
    public:
        using cOps::cOps;
        void Calculate() override { mResult = !*mA; }
    };

    class cOpAnd : public cOpsDouble {
    public:
        using cOpsDouble::cOpsDouble;
        void Calculate() override { mResult = *mA && *mB; }
    };

    class cOpOr : public cOpsDouble {
    public:
        using cOpsDouble::cOpsDouble;
        void Calculate() override { mResult = *mA || *mB; }
    };

    explicit aLogicalParser(FlagTable* flags) : mFlags(flags) {}
    aLogicalParser(const aLogicalParser&) = delete;
    aLogicalParser& operator=(const aLogicalParser&) = delete;

    // Compiles the text; every name met is entered into the flag table (false when new). True when the
    // compiled list is not empty and no operator lacked an operand.
    bool Parse(const std::wstring& expression);
    // The result of the last operation; false for an empty or invalid list.
    bool Evaluate();
    // False when a '(' was never closed or an operator lacked an operand.
    bool IsValid() const;
    void Clear();

    // 3 for '!', 2 for '&' and '|', 1 for '(' and ')', 0 for every other character.
    static int GetPriority(wchar_t c);

    // The compiled operations in evaluation order (an empty slot is null).
    const std::vector<std::unique_ptr<cOps>>& GetOperations() const { return mOperations; }

private:
    struct Operand {
        std::wstring name;
        const bool* value = nullptr;
        bool isName = false;
    };

    bool ApplyOperator();
    bool PopOperand(const bool*& value);
    const bool* FlagPointer(const std::wstring& name);

    FlagTable* mFlags;
    std::vector<std::unique_ptr<cOps>> mOperations;
    bool mMalformed = false;

    // Compile-time stacks.
    std::vector<wchar_t> mOperators;
    std::vector<Operand> mOperands;
};

} // namespace Qorv::Text
