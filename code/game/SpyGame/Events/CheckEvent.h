#pragma once
// The condition of one "if" of an event script: a logical expression over atoms, each a condition word with
// its arguments or a comparison of two integer values; all atoms are evaluated every time. Main thread only.
#include <string>

class FUNCT;
class OperationContext;

class CCheckAbstract {
public:
    virtual ~CCheckAbstract() = default;
    virtual bool Evaluate() = 0;
};

class cCheckEvent : public CCheckAbstract {
public:
    cCheckEvent();
    ~cCheckEvent() override;
    cCheckEvent(const cCheckEvent&) = delete;
    cCheckEvent& operator=(const cCheckEvent&) = delete;

    // Builds the condition from the words after "if" (concatenated): the loader's context, and its current
    // record for "count" (null: none). Errors are logged; the condition stays usable (false) in every case.
    void Build(const std::wstring& expression, OperationContext& context, FUNCT* countRecord);
    // Evaluates every atom, then the expression; false for an expression without operations.
    bool Evaluate() override;
};
