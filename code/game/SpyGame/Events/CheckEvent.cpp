/*
 * Turns the text after a script "if" into atoms with condition objects, then evaluates them. Build
 * lets the parser split the expression into the shared atom table and makes one check per atom: a
 * comparison of two value sources, or a condition word created through CheckRegistry. Evaluate
 * writes each check's result back into that table, from which the parser computes the final truth
 * value. AppendReadings and AppendVariables walk the same table in the same order, so their
 * outputs match position by position. Value sources keep references to parameters, counters and
 * records of the script, so these must outlive the condition.
 */
#include "game/SpyGame/Events/CheckEvent.h"

#include "game/SpyGame/Events/CheckRegistry.h"
#include "game/SpyGame/Events/EventsLoader.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"

namespace {

// The DirectInput codes of the left and right Alt keys, which switch the developer trace on.
constexpr int kKeyLeftAlt = 56;
constexpr int kKeyRightAlt = 184;

// Gives false when there is no application or no input server yet, so a condition can be evaluated
// without either.
bool IsAltDown()
{
    const Qorv::aApplication* application = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = application ? application->GetInputServer() : nullptr;
    return input && (input->IsKeyDown(kKeyLeftAlt) || input->IsKeyDown(kKeyRightAlt));
}

// A substring test, not a whole-word one, so the order of the tests in MakeValueSource decides
// what a text means.
bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// The call-form arguments of a value text; none when it has no parentheses.
OperationContext::Args CallArgs(const std::wstring& text)
{
    const std::optional<cEventsLoader::CallForm> call = cEventsLoader::SplitCall(text);
    return call ? call->args : OperationContext::Args{};
}

// The context's arguments for the duration of one creation.
class ArgsScope {
public:
    // The old arguments are copied in the initialiser list, before the body overwrites them. The
    // new ones are copied as well, so a temporary such as the result of CallArgs may be passed.
    ArgsScope(OperationContext& context, const OperationContext::Args& args) : mContext(context), mSaved(context.mArgs)
    {
        mContext.mArgs = args;
    }
    // Restoring in the destructor covers each early return of the creating function and lets
    // scopes nest.
    ~ArgsScope() { mContext.mArgs = mSaved; }
    // A copy would restore the saved arguments a second time, possibly over those of a later
    // scope.
    ArgsScope(const ArgsScope&) = delete;
    ArgsScope& operator=(const ArgsScope&) = delete;

private:
    OperationContext& mContext;
    OperationContext::Args mSaved;
};

// "Room.name": a parameter, or the locationComplete, of another room's script; null when it names neither.
std::unique_ptr<cParamCalcer> MakeRoomValueSource(const std::wstring& text, OperationContext& context)
{
    // The caller has already found a dot. The first one splits the text: "Kitchen.keys" gives the
    // room "Kitchen" and the name "keys"; a further dot stays in the name.
    const std::size_t dot = text.find(L'.');
    const std::wstring roomName = text.substr(0, dot);
    const std::wstring name = text.substr(dot + 1);
    cEventsData* roomScript = context.GetRoomScript(roomName);
    if (!roomScript) {
        Qorv::Log::LogError(context.GetScriptName() + L". Error Finding Room for param " + text);
        return nullptr;
    }
    // Parameters are tried first, so a parameter called locationComplete hides the room's own
    // value here, whereas MakeValueSource tests the bare word before any parameter.
    if (const UserParam* param = roomScript->FindUserParam(name)) return std::make_unique<cPStringParamCalcer>(*param);
    if (name == L"locationComplete") return std::make_unique<cIntParamCalcer>(roomScript->LocationComplete());
    return nullptr;
}

} // namespace

// ---- Value sources ---------------------------------------------------------------------------------

std::int32_t cPStringParamCalcer::GetValue() { return Qorv::Text::ToInt(mParam.mCurrent); }

// Both numbers are taken as unsigned, so the remainder lies in 0 to N-1: a draw of 17 with N = 5
// gives 2. A negative N becomes a very large divisor, -5 being 4294967291.
std::int32_t cRandParamGen::GetValue()
{
    const auto n = static_cast<std::uint32_t>(mN);
    const auto drawn = static_cast<std::uint32_t>(Qorv::Rand());
    // A modulo by 0 has no value: the source reads 0.
    return n == 0 ? 0 : static_cast<std::int32_t>(drawn % n);
}

// ---- The comparison --------------------------------------------------------------------------------

cNeravenctvoCheck::cNeravenctvoCheck(std::unique_ptr<cParamCalcer> left, std::unique_ptr<cParamCalcer> right,
                                     std::wstring op)
    : mLeft(std::move(left)), mRight(std::move(right)), mOperator(std::move(op))
{
}

// Both sides are read once, left before right, before the operator is looked at. Two random sides
// therefore draw in that order, and an unknown operator still uses up its draws.
bool cNeravenctvoCheck::Check()
{
    if (!mLeft || !mRight) return false;
    const std::int32_t a = mLeft->GetValue();
    const std::int32_t b = mRight->GetValue();
    if (mOperator == L"==") return a == b;
    if (mOperator == L">") return a > b;
    if (mOperator == L">=") return a >= b;
    if (mOperator == L"<") return a < b;
    if (mOperator == L"<=") return a <= b;
    if (mOperator == L"<>") return a != b;
    return false;
}

// Stability is tested before Check is called, because Check would take a number from the shared
// generator and so alter later draws.
std::optional<bool> cNeravenctvoCheck::Read()
{
    if (mLeft && !mLeft->IsStable()) return std::nullopt;
    if (mRight && !mRight->IsStable()) return std::nullopt;
    return Check();
}

void cNeravenctvoCheck::AppendReadings(ConditionReadings& readings)
{
    // Adds exactly two entries, left then right, even when a side is missing (it reads 0).
    // AppendVariables does the same, and TakenReadings::Take pairs the two lists by index, so
    // neither may skip a side.
    for (cParamCalcer* side : {mLeft.get(), mRight.get()}) {
        if (!side) readings.emplace_back(0);
        else readings.push_back(side->IsStable() ? ConditionReading(side->GetValue()) : std::nullopt);
    }
}

void cNeravenctvoCheck::AppendVariables(std::vector<const void*>& variables)
{
    for (cParamCalcer* side : {mLeft.get(), mRight.get()})
        variables.push_back(side ? side->Variable() : nullptr);
}

// ---- The condition ---------------------------------------------------------------------------------

cCheckEvent::cCheckEvent() = default;
cCheckEvent::~cCheckEvent() = default;

// The tests run from the most specific form to the most general, and the first match wins. What
// matches nothing ends as a constant, so a name that is no parameter is converted as a number.
// Null makes the comparison invalid, and Build then drops the atom.
std::unique_ptr<cParamCalcer> cCheckEvent::MakeValueSource(const std::wstring& text, OperationContext& context,
                                                           FUNCT* countRecord)
{
    cEventsData* script = context.mEventsData;
    if (text == L"locationComplete") {
        if (!script) return nullptr;
        return std::make_unique<cIntParamCalcer>(script->LocationComplete());
    }
    if (text == L"count") {
        if (countRecord) return std::make_unique<cFuncParamCalcer>(*countRecord);
        Qorv::Log::LogError(context.GetScriptName() + L". Can't find Funtion for " + text);
        return nullptr;
    }
    // "GetSubjClickCount" does not contain "GetClickCount", so it passes this test and reaches its
    // own below.
    if (Contains(text, L"GetClickCount") || Contains(text, L"GetPersClickCount")) {
        // The context looks up the block through its current arguments, so those of this call must
        // be in place before GetArgItemBlock runs.
        const ArgsScope scope(context, CallArgs(text));
        EXFUNC* block = context.GetArgItemBlock();
        return block ? std::make_unique<cItemParamCalcer>(*block) : nullptr;
    }
    if (Contains(text, L"GetSubjClickCount")) {
        const ArgsScope scope(context, CallArgs(text));
        SUBJ* subject = context.GetSubject();
        return subject ? std::make_unique<cSubjParamCalcer>(*subject) : nullptr;
    }
    // Any text containing "rand" is random, a parameter name too ("randHits" is rand with N = 1: always 0).
    if (Contains(text, L"rand")) {
        const OperationContext::Args args = CallArgs(text);
        return std::make_unique<cRandParamGen>(args.empty() ? 1 : Qorv::Text::ToInt(args[0]));
    }
    // A null result is not final: the whole text, dot included, is next tried as a parameter of
    // this script and then as a number.
    if (Contains(text, L".")) {
        if (std::unique_ptr<cParamCalcer> source = MakeRoomValueSource(text, context)) return source;
    }
    if (script) {
        if (const UserParam* param = script->FindUserParam(text)) return std::make_unique<cPStringParamCalcer>(*param);
    }
    return std::make_unique<cSimpleParamCalcer>(Qorv::Text::ToInt(text));
}

std::unique_ptr<cEventsData::cBaseCheck> cCheckEvent::MakeCheck(const std::wstring& atom, OperationContext& context,
                                                                 FUNCT* countRecord) const
{
    // The operator is looked for first because a side may itself be a call: "rand(3)==1" must
    // become a comparison with a call on its left, not a condition word.
    if (const std::optional<cEventsLoader::OperatorSplit> split = cEventsLoader::SplitOperator(atom)) {
        return std::make_unique<cNeravenctvoCheck>(MakeValueSource(split->left, context, countRecord),
                                                   MakeValueSource(split->right, context, countRecord), split->op);
    }
    if (const std::optional<cEventsLoader::CallForm> call = cEventsLoader::SplitCall(atom)) {
        // The scope lasts until Create has returned, so the condition's constructor sees the
        // arguments of this atom and the context gets its own back afterwards.
        const ArgsScope scope(context, call->args);
        return CheckRegistry::Create(call->word, context);
    }
    return nullptr;
}

// Parsing comes first because it fills the atom table the loop walks. A failed atom is logged and
// left without a check, while the others are still built; the table keeps its entry, so the parser
// can still evaluate the expression.
void cCheckEvent::Build(const std::wstring& expression, OperationContext& context, FUNCT* countRecord)
{
    mScriptName = context.GetScriptName();
    mChecks.clear();
    const bool parsed = mParser.Parse(expression);
    for (const auto& [atom, value] : mAtoms) {
        std::unique_ptr<cEventsData::cBaseCheck> check = MakeCheck(atom, context, countRecord);
        if (!check) {
            Qorv::Log::LogError(mScriptName + L". Can't find function " + atom);
            continue;
        }
        if (!check->IsValid()) {
            Qorv::Log::LogError(mScriptName + L". Bad check param(s)" + atom);
            continue;
        }
        mChecks.emplace(atom, std::move(check));
    }
    // With two atoms of which one failed, mChecks is not empty, so this line stays silent and the
    // atom's own message is the trace.
    if (mChecks.empty() || mAtoms.empty() || !parsed || !mParser.IsValid())
        Qorv::Log::LogError(mScriptName + L". IF operation Error! " + expression);
}

// Null marks an atom that Build rejected; callers skip it, leaving its table value untouched.
cEventsData::cBaseCheck* cCheckEvent::GetCheck(const std::wstring& atom) const
{
    const auto it = mChecks.find(atom);
    return it == mChecks.end() ? nullptr : it->second.get();
}

bool cCheckEvent::Evaluate()
{
    // Every atom, without a short cut: the side effects of each (a random draw, a switch of the task
    // helper's room) happen on every evaluation.
    for (auto& [atom, value] : mAtoms)
        if (cEventsData::cBaseCheck* check = GetCheck(atom)) value = check->Check();
    // Runs after all checks and before the parser combines them, so the trace shows the values
    // this evaluation uses.
    if (IsAltDown())
        for (const auto& [atom, value] : mAtoms)
            Qorv::Log::LogError(L"Debug if: " + atom + L"=" + (value ? L"1" : L"0"));
    // The parser was given the address of mAtoms at construction, so it sees the values just
    // stored without being passed them.
    return mParser.Evaluate();
}

void cCheckEvent::AppendReadings(ConditionReadings& readings)
{
    for (const auto& [atom, value] : mAtoms)
        if (cEventsData::cBaseCheck* check = GetCheck(atom)) check->AppendReadings(readings);
}

void cCheckEvent::AppendVariables(std::vector<const void*>& variables)
{
    for (const auto& [atom, value] : mAtoms)
        if (cEventsData::cBaseCheck* check = GetCheck(atom)) check->AppendVariables(variables);
}
