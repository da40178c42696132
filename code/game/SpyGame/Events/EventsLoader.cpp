/*
 * Turns a script file into operation chains by parsing it twice. Load clears the script and runs
 * the first pass, which creates functions, item blocks and "int" parameters; Reload runs the
 * second, which builds the operations, so a line can use names declared further down. In both
 * passes OnBlockBegin and OnBlockEnd keep mFunctionStack and mRecordStack in step with the
 * nesting, and OnLine adds to the function on top. Operations take their arguments from the shared
 * mContext, which must be filled in just before each one is created.
 */
#include "game/SpyGame/Events/EventsLoader.h"

#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/OperationRegistry.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <cstdint>

namespace {

// SplitOperator takes a run of these characters as one operator, so "<=" and "==" need no entries
// of their own.
constexpr const wchar_t* kOperatorChars = L"<=>";

// The loader's block handle is the nesting depth (1 for a top-level block).
std::size_t DepthOf(Qorv::aFileSystem::aScriptFile::BlockHandle handle)
{
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// The handle is a number in pointer form and must not be dereferenced; DepthOf turns it back, and
// a null handle reads as depth 0.
Qorv::aFileSystem::aScriptFile::BlockHandle HandleOf(std::size_t depth)
{
    return reinterpret_cast<Qorv::aFileSystem::aScriptFile::BlockHandle>(static_cast<std::uintptr_t>(depth));
}

// Joins without blanks, unlike JoinTokens, so the tokens "coins", "=", "3" become "coins=3" and
// the name split off has no trailing space.
std::wstring Concatenate(const std::vector<std::wstring>& tokens, std::size_t from)
{
    std::wstring text;
    for (std::size_t i = from; i < tokens.size(); ++i)
        text += tokens[i];
    return text;
}

bool IsReservedName(const std::wstring& name)
{
    return name == L"count" || name == L"locationComplete" || name == L"DLGID";
}

} // namespace

// The base class holds a plain pointer to the context, while mOwnContext owns it.
cEventsLoader::cEventsLoader() : mOwnContext(std::make_unique<OperationContext>()) { mContext = mOwnContext.get(); }

cEventsLoader::~cEventsLoader() = default;

// Init must have set mScriptPath before this. A missing file is not reported: the script is left
// empty, as Clear has already run.
void cEventsLoader::Load(cGlobalEventsMan* globalEventsMan, const std::wstring& investigationName,
                         ScriptInvestigation* investigation)
{
    mGlobalEventsMan = globalEventsMan;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    mInvestigationName = investigationName;
    mContext->mGlobalEventsMan = globalEventsMan;
    mContext->mInvestigation = investigation;
    Clear();
    mFirstPass = true;
    if (Qorv::aFileSystem::aFileSys::IsFileExist(mScriptPath)) aScriptFile::Load(mScriptPath);
}

// Does not call Clear, because the entries made by the first pass are what the second fills. It
// therefore belongs once after each Load.
void cEventsLoader::Reload()
{
    mFirstPass = false;
    if (Qorv::aFileSystem::aFileSys::IsFileExist(mScriptPath)) aScriptFile::Load(mScriptPath);
}

// The context is filled anew for each pass. It receives the addresses of mDialogPrefix and
// mUserParams, so an operation being created sees their values as they stand at that line.
void cEventsLoader::OnBeginParse(const Qorv::aFileSystem::aPath&)
{
    OperationContext& context = *mContext;
    context.mEventsData = this;
    context.mDialogPrefix = &mDialogPrefix;
    context.mArgs.clear();
    context.mParams = &mUserParams;
    context.mPersonagesManager = mPersonagesManager;
    context.mRoomsManager = mRoomsManager;
    context.mOwnerRoom =
        mRoomsManager && mRoomsManager->IsRoomExist(mScriptName) ? mRoomsManager->GetRoom(mScriptName) : nullptr;
    context.mDialogSet = mDialogSet;
    context.mResManager = mResManager;

    mFunctionStack.clear();
    mRecordStack.clear();
    mCurrentRecord = nullptr;
    mIfTable.clear();
    // Both passes start without an item block, so a header reads alike in each.
    mCurrentItemBlock = nullptr;
}

void cEventsLoader::OnEndParse(const Qorv::aFileSystem::aPath&) {}

void cEventsLoader::LogScriptError(const std::wstring& text) const { Qorv::Log::LogError(mScriptName + text); }

// ---- Block headers ----------------------------------------------------------------------------------

cEventsLoader::BlockHandle cEventsLoader::OnBlockBegin(BlockHandle parent, const Tokens& tokens)
{
    const std::size_t depth = DepthOf(parent) + 1;
    const std::wstring line = Qorv::Text::TrimWhiteSpace(JoinTokens(tokens));
    cFunction* function = tokens.size() >= 2 ? OpenHeader(tokens, line) : nullptr;

    if (!mFirstPass) {
        // A block inside one that failed to open counts as top level too, so an "if" there is
        // reported instead of being added to a null function. Clearing the prefix here keeps a
        // DLGID from carrying over into the next top-level block.
        const bool topLevel = mFunctionStack.empty() || !mFunctionStack.back();
        if (topLevel) mDialogPrefix.clear();
        else if (!tokens.empty() && tokens[0] == L"if") function = OpenIf(tokens, line, depth - 1);
        else if (!tokens.empty() && tokens[0] == L"else") function = OpenElse(line, depth - 1);

        if (!function) LogScriptError(L". Error In Script(not find function): line no " + std::to_wstring(depth) + L" " + line);
        else function->SetName(line);
    } else {
        function = nullptr;
    }
    mFunctionStack.push_back(function);
    mRecordStack.push_back(mCurrentRecord);
    return HandleOf(depth);
}

// Returning to the enclosing record lets later conditions of the outer block refer to their own
// function again. mCurrentItemBlock is deliberately not part of this: a "Subj" block placed after
// the end of an "Item" block still attaches to that item.
void cEventsLoader::OnBlockEnd(BlockHandle)
{
    if (!mFunctionStack.empty()) mFunctionStack.pop_back();
    if (!mRecordStack.empty()) mRecordStack.pop_back();
    mCurrentRecord = mRecordStack.empty() ? nullptr : mRecordStack.back();
}

// The record is remembered as well as its function, because OpenIf hands it to the conditions
// inside the block.
cFunction* cEventsLoader::Open(FUNCT& record)
{
    mCurrentRecord = &record;
    return &record.mFunction;
}

// Needs at least two tokens, which OnBlockBegin checks. The tables return an existing entry for a
// known name, so the second pass finds what the first created, and two blocks with the same header
// fill one function.
cFunction* cEventsLoader::OpenHeader(const Tokens& tokens, const std::wstring& line)
{
    const std::wstring& kind = tokens[0];
    const std::wstring& name = tokens[1];
    if (kind == L"Room") {
        mCurrentItemBlock = nullptr;
        // Just names already in the table are accepted; an unknown event gives null and is
        // reported, whereas "void" creates its function.
        FUNCT* standard = FindStandardFunction(name);
        return standard ? Open(*standard) : nullptr;
    }
    if (kind == L"void") {
        mCurrentItemBlock = nullptr;
        return Open(mUserFunctions[name]);
    }
    if (kind == L"Item") {
        CRoomBase* room = mRoomsManager ? mRoomsManager->GetRoom(mScriptName) : nullptr;
        // An item absent from the room is logged, but its block is still created, unlike in
        // OpenPickHeader and OpenBadUseHeader, which refuse it.
        if (room && !room->HasItem(name)) LogScriptError(L". Can't find item for " + line);
        EXFUNC& block = mItemBlocks[name];
        mCurrentItemBlock = &block;
        return Open(block);
    }
    if (kind == L"OnPickItem") return OpenPickHeader(name, line);
    if (kind == L"OnBadUse") return OpenBadUseHeader(tokens, line);
    if (kind == L"Subj") {
        if (!mCurrentItemBlock) {
            LogScriptError(L". Wrong Use Subject " + line);
            return nullptr;
        }
        return Open(mCurrentItemBlock->mSubjects[name]);
    }
    if (kind == L"Inv") {
        FUNCT* global = mGlobalEventsMan ? mGlobalEventsMan->GetFunction(tokens, 1) : nullptr;
        // Dropping the record keeps conditions in a failed block from referring to the function
        // opened before it.
        if (!global) {
            mCurrentRecord = nullptr;
            return nullptr;
        }
        mCurrentItemBlock = nullptr;
        return Open(*global);
    }
    return nullptr;
}

// "OnPickItem Item[:Room]": the pick function of the item block keyed by the whole argument, room part
// included (the pick event looks blocks up by the item's name, so a block named with a room is not run
// by picks).
cFunction* cEventsLoader::OpenPickHeader(const std::wstring& argument, const std::wstring& line)
{
    // "Key:Hall" looks for item Key in room Hall; plain "Key" looks in the room named like the
    // script. Without a colon, substr(0, npos) keeps the whole argument.
    const std::size_t colon = argument.find(L':');
    const std::wstring itemName = argument.substr(0, colon);
    const std::wstring roomName = colon == std::wstring::npos ? mScriptName : argument.substr(colon + 1);
    CRoomBase* room = mRoomsManager ? mRoomsManager->GetRoom(roomName) : nullptr;
    if (!room || !room->GetItem(itemName)) {
        LogScriptError(L". Can't find item for " + line);
        return nullptr;
    }
    EXFUNC& block = mItemBlocks[argument];
    mCurrentItemBlock = &block;
    return Open(block.mPickFunction);
}

cFunction* cEventsLoader::OpenBadUseHeader(const Tokens& tokens, const std::wstring& line)
{
    if (tokens.size() != 3) {
        LogScriptError(L". Wrong OnBadUse Script " + line);
        return nullptr;
    }
    // "OnBadUse Rope Door" fills the function keyed "Rope" in the block of "Door"; the target
    // alone has to exist in the room.
    const std::wstring& used = tokens[1];
    const std::wstring& target = tokens[2];
    CRoomBase* room = mRoomsManager ? mRoomsManager->GetRoom(mScriptName) : nullptr;
    if (!room || !room->HasItem(target)) {
        LogScriptError(L". Can't find item for " + line);
        return nullptr;
    }
    EXFUNC& block = mItemBlocks[target];
    mCurrentItemBlock = &block;
    return Open(block.mBadUseFunctions[used]);
}

cFunction* cEventsLoader::OpenIf(const Tokens& tokens, const std::wstring& line, std::size_t depth)
{
    auto condition = std::make_unique<cCheckEvent>();
    condition->Build(Concatenate(tokens, 1), *mContext, mCurrentRecord);
    auto ifOp = std::make_unique<cIfOperation>(std::move(condition), std::make_unique<cFunction>());
    ifOp->SetTraceLabel(TraceLabel(line));
    // The plain pointer is taken before ownership moves into the enclosing function, because
    // mIfTable needs it for a later "else".
    cIfOperation* added = ifOp.get();
    mFunctionStack.back()->AddOperation(std::move(ifOp));
    // The slot is the depth of the enclosing block. An "if" directly in a top-level block uses
    // slot 1 and one nested in it slot 2, so the inner one does not displace the "if" that an
    // outer "else" belongs to.
    if (mIfTable.size() <= depth) mIfTable.resize(depth + 1, nullptr);
    mIfTable[depth] = added;
    return &added->GetThen();
}

// An "else" belongs to the last "if" opened at the same depth, even when other lines or blocks came
// between them or the "if" lay in an earlier block. A second "else" of one "if" is refused: replacing the
// first would delete operations that the loader's "if" table and links still point at.
cFunction* cEventsLoader::OpenElse(const std::wstring& line, std::size_t depth)
{
    cIfOperation* ifOp = depth < mIfTable.size() ? mIfTable[depth] : nullptr;
    if (!ifOp || ifOp->GetElse()) return nullptr;
    return &ifOp->AttachElse(std::make_unique<cFunction>(line));
}

// ---- Entries ----------------------------------------------------------------------------------------

void cEventsLoader::OnLine(BlockHandle block, const Tokens& tokens)
{
    if (tokens.empty()) return;
    const std::wstring line = Qorv::Text::TrimWhiteSpace(JoinTokens(tokens));
    if (mFirstPass) {
        Declare(tokens, line);
        return;
    }
    cFunction* function = mFunctionStack.empty() ? nullptr : mFunctionStack.back();
    if (!function) {
        LogScriptError(L". Internal compiller error! " + line);
        return;
    }
    if (tokens[0] == L"int") return;

    bool prefixLine = false;
    std::unique_ptr<cBaseOp> op = MakeCall(line);
    if (!op) op = MakeIncrement(line);
    const std::optional<OperatorSplit> split = op ? std::nullopt : SplitOperator(line);
    if (!op && split) op = MakeAssignment(*split, line, prefixLine);
    if (!op && !split) op = MakeMessage(line, DepthOf(block));
    if (!op) {
        // A DLGID line sets the prefix and yields no operation, so prefixLine keeps it from being
        // logged as an error.
        if (!prefixLine) LogScriptError(L". Can't find procedure " + line);
        return;
    }
    if (!op->IsValid()) {
        LogScriptError(L". Bad operation param(s) " + line);
        return;
    }
    op->SetTraceLabel(TraceLabel(line));
    function->AddOperation(std::move(op));
}

// The first definition wins, as try_emplace does not overwrite. A reserved name is logged but
// still declared, and an "int" line without an operator is ignored silently.
void cEventsLoader::Declare(const Tokens& tokens, const std::wstring& line)
{
    if (tokens[0] != L"int") return;
    const std::optional<OperatorSplit> split = SplitOperator(Concatenate(tokens, 1));
    if (!split) return;
    if (IsReservedName(split->left)) LogScriptError(L". This name is reserved by system, please use other: " + line);
    const auto [entry, created] = mUserParams.try_emplace(split->left, UserParam{split->right, split->right});
    if (!created) LogScriptError(L". Param already defined " + line);
}

std::unique_ptr<cEventsData::cBaseOp> cEventsLoader::MakeCall(const std::wstring& line)
{
    std::optional<CallForm> call = SplitCall(line);
    if (!call) return nullptr;
    mContext->mArgs = call->args;
    std::unique_ptr<cBaseOp> op;
    // User functions are looked up before registered commands, so one with the same name takes
    // precedence. The first pass has already created those whose blocks come later in the file.
    if (FUNCT* user = FindUserFunction(call->word))
        op = std::make_unique<cUserFuncOp>(IsOpen(user->mFunction) ? nullptr : &user->mFunction);
    else
        op = OperationRegistry::Create(call->word, *mContext);
    if (!op) LogScriptError(L". Error in Decoding Function " + line);
    return op;
}

// A call splices the called chain into the caller's, so a function cannot call itself: its end would be
// linked back into its own chain and the run would never end. Such a call is refused as a bad operation.
bool cEventsLoader::IsOpen(const cFunction& function) const
{
    // Bodies of "if" and "else" blocks are on the stack along with the function around them, so a
    // self-call is found at whatever nesting it appears.
    for (const cFunction* open : mFunctionStack)
        if (open == &function) return true;
    return false;
}

std::unique_ptr<cEventsData::cBaseOp> cEventsLoader::MakeIncrement(const std::wstring& line)
{
    // rfind with position 0 tests the beginning of the line: "++coins" gives the arguments "coins"
    // and "1", "--coins" gives "coins" and "-1". "coins++" is not this form.
    const bool up = line.rfind(L"++", 0) == 0;
    if (!up && line.rfind(L"--", 0) != 0) return nullptr;
    mContext->mArgs = {line.substr(2), up ? L"1" : L"-1"};
    return std::make_unique<ModifyUserParam>(*mContext);
}

std::unique_ptr<cEventsData::cBaseOp> cEventsLoader::MakeAssignment(const OperatorSplit& split,
                                                                    const std::wstring& line, bool& prefixLine)
{
    const std::wstring name = Qorv::Text::TrimWhiteSpace(split.left);
    const std::wstring value = Qorv::Text::TrimWhiteSpace(split.right);
    if (split.op == L"=" && name == L"DLGID") {
        mDialogPrefix = value;
        prefixLine = true;
        return nullptr;
    }
    if (split.op == L"=" && name == L"locationComplete")
        return std::make_unique<SetParam>(mLocationComplete, Qorv::Text::ToInt(value));

    cEventsData* target = this;
    std::wstring paramName = name;
    if (const std::size_t dot = name.find(L'.'); dot != std::wstring::npos) {
        paramName = name.substr(dot + 1);
        // "Hall.lamp = 2" sets lamp in the script of room Hall. If that room has no script, the
        // name after the dot is looked up in this one. The other script must have had its first
        // pass, or its parameter is not found.
        if (cEventsData* roomScript = mContext->GetRoomScript(name.substr(0, dot))) target = roomScript;
    }
    if (target->FindUserParam(paramName)) {
        mContext->mArgs = {paramName, value};
        mContext->mParams = &target->GetUserParams();
        auto op = std::make_unique<SetUserParam>(*mContext);
        // The context is shared by the operations created later, so its parameter table must point
        // back at this script's own.
        mContext->mParams = &mUserParams;
        return op;
    }
    if (paramName == L"locationComplete")
        return std::make_unique<SetParam>(target->LocationComplete(), Qorv::Text::ToInt(value));
    LogScriptError(L". Can't find param " + line);
    return nullptr;
}

std::unique_ptr<cEventsData::cBaseOp> cEventsLoader::MakeMessage(const std::wstring& line, std::size_t depth)
{
    std::wstring speaker;
    if (!SplitSpeaker(line, speaker)) {
        LogScriptError(L".Error In Decoding ScriptEntry  : line no" + std::to_wstring(depth) + line);
        return nullptr;
    }
    // The speaker comes from the line as written, the text id from the prefixed one: with the
    // prefix "Intro", "01_Guard" is spoken by Guard under the id "Intro_01_Guard".
    const std::wstring textId = mDialogPrefix.empty() ? line : mDialogPrefix + L"_" + line;
    return std::make_unique<cMessageOp>(speaker, textId);
}

// Innermost block first: for GoBack() in an "if x" block of "Room Entry" the label reads "if
// x->Room Entry->GoBack()". Blocks that failed to open are left out.
std::wstring cEventsLoader::TraceLabel(const std::wstring& line) const
{
    std::wstring label;
    for (auto it = mFunctionStack.rbegin(); it != mFunctionStack.rend(); ++it)
        if (*it) label += (*it)->GetName() + L"->";
    return label + line;
}

// ---- Line forms -------------------------------------------------------------------------------------

std::optional<cEventsLoader::OperatorSplit> cEventsLoader::SplitOperator(const std::wstring& text)
{
    const std::size_t begin = text.find_first_of(kOperatorChars);
    if (begin == std::wstring::npos) return std::nullopt;
    std::size_t end = text.find_first_not_of(kOperatorChars, begin);
    if (end == std::wstring::npos) end = text.size();
    return OperatorSplit{text.substr(0, begin), text.substr(begin, end - begin), text.substr(end)};
}

// "Give(Key, 2)" gives the word "Give" with "Key" and "2". The first closing parenthesis ends the
// call: text after it is ignored, and arguments cannot contain parentheses.
std::optional<cEventsLoader::CallForm> cEventsLoader::SplitCall(const std::wstring& line)
{
    const std::size_t open = line.find(L'(');
    if (open == std::wstring::npos) return std::nullopt;
    const std::size_t close = line.find(L')', open + 1);
    if (close == std::wstring::npos) return std::nullopt;
    CallForm call{Qorv::Text::TrimWhiteSpace(line.substr(0, open)), {}};
    // Only an empty text gives no argument: a blank between the parentheses is one empty argument.
    const std::wstring inside = line.substr(open + 1, close - open - 1);
    if (inside.empty()) return call;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = inside.find(L',', from);
        // For the last argument comma is npos, and the huge length that results is cut by substr
        // to the rest of the text. A trailing comma, as in "Key,", yields a final empty argument.
        call.args.push_back(Qorv::Text::TrimWhiteSpace(inside.substr(from, comma - from)));
        if (comma == std::wstring::npos) break;
        from = comma + 1;
    }
    return call;
}
