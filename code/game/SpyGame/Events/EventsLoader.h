#pragma once
// The loader of the "events.ini" language: reads a script file through the block reader into the script
// data, in two passes over every script of the investigation (declarations, then everything). Owns the
// creation context handed to command and condition creators. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "qorv/filesystem/a_script_file.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class cIfOperation;

class cEventsLoader : public Qorv::aFileSystem::aScriptFile, public cEventsData {
public:
    cEventsLoader();
    ~cEventsLoader() override;

    // The declarations pass: stores the global events manager, the resource manager and the investigation's
    // name, empties the script data and reads the file when it exists ("int" declarations only).
    void Load(cGlobalEventsMan* globalEventsMan, const std::wstring& investigationName,
              ScriptInvestigation* investigation);
    // The full pass: reads the file again when it exists.
    void Reload();

    // A line split by the operator rule: the operator is the first run of '<', '=' and '>'.
    struct OperatorSplit {
        std::wstring left;
        std::wstring op;
        std::wstring right;
    };
    static std::optional<OperatorSplit> SplitOperator(const std::wstring& text);
    // A line of the form word(arguments): the word and the arguments, each trimmed.
    struct CallForm {
        std::wstring word;
        std::vector<std::wstring> args;
    };
    static std::optional<CallForm> SplitCall(const std::wstring& line);

protected:
    void OnBeginParse(const Qorv::aFileSystem::aPath& path) override;
    void OnEndParse(const Qorv::aFileSystem::aPath& path) override;
    BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) override;
    void OnBlockEnd(BlockHandle block) override;
    void OnLine(BlockHandle block, const Tokens& tokens) override;

private:
    // The headers of the table ("Room", "void", "Item", ...); the function the block opens, or null.
    cFunction* OpenHeader(const Tokens& tokens, const std::wstring& line);
    cFunction* OpenPickHeader(const std::wstring& argument, const std::wstring& line);
    cFunction* OpenBadUseHeader(const Tokens& tokens, const std::wstring& line);
    cFunction* Open(FUNCT& record);
    // "if" and "else" blocks inside a function; the branch function, or null.
    cFunction* OpenIf(const Tokens& tokens, const std::wstring& line, std::size_t depth);
    cFunction* OpenElse(const std::wstring& line, std::size_t depth);

    void Declare(const Tokens& tokens, const std::wstring& line);
    // The function is one of the open blocks' functions (a call of it from here would be recursive).
    bool IsOpen(const cFunction& function) const;
    // The line forms, tried in order; null when the form does not apply or makes nothing.
    std::unique_ptr<cBaseOp> MakeCall(const std::wstring& line);
    std::unique_ptr<cBaseOp> MakeIncrement(const std::wstring& line);
    std::unique_ptr<cBaseOp> MakeAssignment(const OperatorSplit& split, const std::wstring& line, bool& prefixLine);
    std::unique_ptr<cBaseOp> MakeMessage(const std::wstring& line, std::size_t depth);
    // The labels of the enclosing functions, innermost first, each followed by "->", then the line.
    std::wstring TraceLabel(const std::wstring& line) const;
    void LogScriptError(const std::wstring& text) const;

    std::unique_ptr<OperationContext> mOwnContext;
    // One entry per open block: the function its lines go into (null: none) and the record that was
    // current once its header was read.
    std::vector<cFunction*> mFunctionStack;
    std::vector<FUNCT*> mRecordStack;
    // The record whose run counter "count" reads in conditions.
    FUNCT* mCurrentRecord = nullptr;
    // Per depth of the enclosing block: the last "if" made there.
    std::vector<cIfOperation*> mIfTable;
};
