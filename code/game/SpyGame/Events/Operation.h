#pragma once
// The base of every script operation: a link in a function's chain of operations with a trace label.
// Main thread only.
#include <string>

class cOperation {
public:
    cOperation() = default;
    virtual ~cOperation() = default;
    cOperation(const cOperation&) = delete;
    cOperation& operator=(const cOperation&) = delete;

    // Runs when the operation becomes current, and again at every step while it stays current.
    virtual void Execute() = 0;
    virtual cOperation* GetNext() const { return mNext; }
    virtual void SetNext(cOperation* op) { mNext = op; }

    // The label the developer trace prints: the enclosing functions' labels and the script line.
    const std::wstring& GetTraceLabel() const { return mTraceLabel; }
    void SetTraceLabel(const std::wstring& label) { mTraceLabel = label; }

private:
    cOperation* mNext = nullptr;
    std::wstring mTraceLabel;
};
