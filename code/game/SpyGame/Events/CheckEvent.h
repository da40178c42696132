#pragma once
// The condition of one "if" of an event script: a logical expression over atoms, each a condition word with
// its arguments or a comparison of two integer values; all atoms are evaluated every time. Also the value
// sources of comparisons (a parameter, a run counter, a random number, a constant). Built by the script
// loader; main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "qorv/util/a_logical_parser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FUNCT;
class OperationContext;

// ---- Value sources of comparisons ------------------------------------------------------------------

class cParamCalcer {
public:
    virtual ~cParamCalcer() = default;
    // The current value.
    virtual std::int32_t GetValue() = 0;
    // Whether two readings with nothing changed between them give one value (a random draw does not).
    virtual bool IsStable() const { return true; }
    // The script variable read (null: a value no script writes).
    virtual const void* Variable() const { return nullptr; }
};

// An integer of a script (its locationComplete).
class cIntParamCalcer : public cParamCalcer {
public:
    explicit cIntParamCalcer(const std::int32_t& value) : mValue(value) {}
    std::int32_t GetValue() override { return mValue; }
    const void* Variable() const override { return &mValue; }

private:
    const std::int32_t& mValue;
};

// A user parameter's current value text, read as a decimal integer (0 without digits).
class cPStringParamCalcer : public cParamCalcer {
public:
    explicit cPStringParamCalcer(const UserParam& param) : mParam(param) {}
    std::int32_t GetValue() override;
    const void* Variable() const override { return &mParam; }

private:
    const UserParam& mParam;
};

// The run counter of a function record (a plain function, an item block or a subject).
class cFuncParamCalcer : public cParamCalcer {
public:
    explicit cFuncParamCalcer(const FUNCT& record) : mRecord(record) {}
    std::int32_t GetValue() override { return mRecord.mCounter; }

private:
    const FUNCT& mRecord;
};

// The number of runs of an item block's click function.
class cItemParamCalcer : public cFuncParamCalcer {
public:
    explicit cItemParamCalcer(const EXFUNC& block) : cFuncParamCalcer(block) {}
};

// The number of times a subject was spoken.
class cSubjParamCalcer : public cFuncParamCalcer {
public:
    explicit cSubjParamCalcer(const SUBJ& subject) : cFuncParamCalcer(subject) {}
};

// A new draw of the process-wide generator on every read, modulo N (N taken as unsigned); 0 when N is 0.
class cRandParamGen : public cParamCalcer {
public:
    explicit cRandParamGen(std::int32_t n) : mN(n) {}
    std::int32_t GetValue() override;
    bool IsStable() const override { return false; }

private:
    std::int32_t mN;
};

class cSimpleParamCalcer : public cParamCalcer {
public:
    explicit cSimpleParamCalcer(std::int32_t value) : mValue(value) {}
    std::int32_t GetValue() override { return mValue; }

private:
    std::int32_t mValue;
};

// ---- The comparison atom ---------------------------------------------------------------------------

// Compares the two current values as 32-bit signed integers: "==", ">", ">=", "<", "<=", "<>"; any other
// operator text gives false.
class cNeravenctvoCheck : public cEventsData::cBaseCheck {
public:
    cNeravenctvoCheck(std::unique_ptr<cParamCalcer> left, std::unique_ptr<cParamCalcer> right, std::wstring op);
    bool IsValid() const override { return mLeft && mRight && !mOperator.empty(); }
    bool Check() override;
    // None when a side is a random draw.
    std::optional<bool> Read() override;
    // The value of each side (none for a random draw), so a value moving toward the threshold is a change.
    void AppendReadings(ConditionReadings& readings) override;
    void AppendVariables(std::vector<const void*>& variables) override;

private:
    std::unique_ptr<cParamCalcer> mLeft;
    std::unique_ptr<cParamCalcer> mRight;
    std::wstring mOperator;
};

// ---- The condition of an if ------------------------------------------------------------------------

class CCheckAbstract {
public:
    virtual ~CCheckAbstract() = default;
    virtual bool Evaluate() = 0;
    // Appends the readings of each atom that has a condition object (cBaseCheck::AppendReadings), in
    // evaluation order; a condition without atoms appends nothing.
    virtual void AppendReadings(ConditionReadings& /*readings*/) {}
    // The script variable each of those readings reads (null: none a script writes).
    virtual void AppendVariables(std::vector<const void*>& /*variables*/) {}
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
    // Evaluates every atom that has an object, in ascending order of the atom texts, then the expression;
    // false for an expression without operations. With an Alt key down, one "Debug if: " line per atom.
    bool Evaluate() override;
    void AppendReadings(ConditionReadings& readings) override;
    void AppendVariables(std::vector<const void*>& variables) override;

    // The atoms and their truth values, in evaluation order.
    const Qorv::Text::aLogicalParser::FlagTable& GetAtoms() const { return mAtoms; }
    // The atom's condition object, or null when it has none.
    cEventsData::cBaseCheck* GetCheck(const std::wstring& atom) const;

    // The value source of one side of a comparison (null when none can be made; the reason is logged).
    static std::unique_ptr<cParamCalcer> MakeValueSource(const std::wstring& text, OperationContext& context,
                                                         FUNCT* countRecord);

private:
    // The atom's condition object, or null (logged).
    std::unique_ptr<cEventsData::cBaseCheck> MakeCheck(const std::wstring& atom, OperationContext& context,
                                                       FUNCT* countRecord) const;

    std::wstring mScriptName;
    Qorv::Text::aLogicalParser::FlagTable mAtoms;
    std::map<std::wstring, std::unique_ptr<cEventsData::cBaseCheck>> mChecks;
    Qorv::Text::aLogicalParser mParser{&mAtoms};
};
