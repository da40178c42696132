#pragma once
// The reader of the engine's block-structured script files (".agui" layouts, "events.ini"). It expands
// "$NAME$" macros from "#define NAME "value"" lines, follows "#include "path"" lines, skips comments
// (";" or "//" first on a line) and blank lines, cuts content lines into tokens and reports the
// structure to a derived class:
//
//     header tokens          -> OnBlockBegin (enclosing block, tokens) returns the block's handle
//     {
//         line tokens        -> OnLine (block, tokens)
//     }                      -> OnBlockEnd (block)
//
// A content line is delivered when the next content line, brace line or block end arrives, so a line
// followed by "{" is a block header. A null handle skips the block and everything inside it. Tokens
// are separated by blanks (space, tab); a token beginning with a double quote runs to the next one.
#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Qorv::aFileSystem {

class aScriptFile {
public:
    // Opaque to the reader: the derived class gives it meaning; null skips a block.
    using BlockHandle = void*;
    using Tokens = std::vector<std::wstring>;

    // Includes nested deeper than this are refused with an error line.
    static constexpr int kMaxIncludeDepth = 16;
    // What one top-level parse reads at most, its own file and every include together: past either
    // bound the include is refused with one log line, and so are all later ones of that parse.
    static constexpr int kMaxIncludedFiles = 1000;
    static constexpr std::uint32_t kMaxIncludedBytes = 16u * 1024u * 1024u;

    aScriptFile() = default;
    virtual ~aScriptFile() = default;
    aScriptFile(const aScriptFile&) = delete;
    aScriptFile& operator=(const aScriptFile&) = delete;

    // OnBeginParse, Parse (path, reset), OnEndParse. A file that cannot be read gives no callbacks
    // between the two. Blocks still open when the file ends are closed there (OnBlockEnd), each with
    // an error line at the index after the file's last line.
    void Load(const aPath& path);
    // Reads the file (string file, empty lines kept, code page 0) and processes every line; false when
    // it cannot be read. With reset the pending line, tokens, block stack and macros are emptied first;
    // without, the file adds to the current blocks and macros.
    bool Parse(const aPath& path, bool reset);

protected:
    virtual void OnBeginParse(const aPath& path);
    virtual void OnEndParse(const aPath& path);
    virtual BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) = 0;
    virtual void OnBlockEnd(BlockHandle block) = 0;
    virtual void OnLine(BlockHandle block, const Tokens& tokens) = 0;

private:
    bool ParseFile(const aPath& path);
    bool TakeFromBudget(const aPath& path, std::uint32_t bytes);
    void CloseOpenBlocks(const aPath& path);
    void ProcessLine(std::wstring line, const aPath& path, int index);
    void ExpandMacros(std::wstring& line) const;
    bool Define(const std::wstring& line, std::size_t start);
    bool Include(const std::wstring& line, std::size_t start, const aPath& path);
    bool OpenBlock();
    bool CloseBlock();
    void DeliverPending();
    void Tokenize();
    static void LogLineError(const aPath& path, int index);

    std::wstring mPendingLine;
    Tokens mTokens;
    std::deque<BlockHandle> mBlocks;
    std::map<std::wstring, std::wstring> mMacros;
    // The files being read, outermost first, by their resolved paths (include depth and cycle guard).
    std::vector<aPath> mFiles;
    // What the current top-level parse has read so far; spent once a bound was passed.
    int mFilesRead = 0;
    std::uint32_t mBytesRead = 0;
    bool mBudgetSpent = false;
    aPath mTopPath;
    // Lines of the outermost file of the last parse.
    int mTopLineCount = 0;
};

} // namespace Qorv::aFileSystem
