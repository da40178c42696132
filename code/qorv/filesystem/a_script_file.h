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
#include "qorv/filesystem/a_file_sys_plugin.h"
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
    // What the includes of one top-level parse bring in at most, all of them together; the top-level
    // file itself is read whatever its size. An include whose size would pass the bytes bound is
    // refused, before it is read, with one log line, and counts as a file; later includes that fit are
    // still read. Past the files bound every later include of that parse is refused, with one log line
    // for them all.
    static constexpr int kMaxIncludedFiles = 1000;
    static constexpr std::uint64_t kMaxIncludedBytes = 16u * 1024u * 1024u;
    // The characters macro expansion may add in one top-level parse: this many, and kExpansionFactor
    // times the bytes read (the top-level file's and the includes'). A line whose expansion would pass that is skipped (one log line for the
    // parse), so definitions that double each other end there.
    static constexpr std::size_t kMaxExpandedChars = 1u << 20;
    static constexpr std::size_t kExpansionFactor = 4;

    aScriptFile() = default;
    virtual ~aScriptFile() = default;
    aScriptFile(const aScriptFile&) = delete;
    aScriptFile& operator=(const aScriptFile&) = delete;

    // OnBeginParse, Parse (path, reset), OnEndParse. A file that cannot be read gives no callbacks
    // between the two. Blocks still open when the file ends are left open (no OnBlockEnd, no line),
    // and a line still pending is not delivered.
    void Load(const aPath& path);
    // Reads the file (string file, empty lines kept, code page 0) and processes every line; false when
    // it cannot be read (an include that cannot be read is skipped). With reset the pending line, tokens, block stack and macros are emptied first;
    // without, the file adds to the current blocks and macros.
    bool Parse(const aPath& path, bool reset);

protected:
    virtual void OnBeginParse(const aPath& path);
    virtual void OnEndParse(const aPath& path);
    virtual BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) = 0;
    virtual void OnBlockEnd(BlockHandle block) = 0;
    virtual void OnLine(BlockHandle block, const Tokens& tokens) = 0;

private:
    // A file being read: its path with assigns resolved and, for a file of the disk, its identity.
    struct OpenFile {
        aPath resolved;
        bool hasId = false;
        FileId id;
    };
    enum class ReadResult { Read, Unreadable, Cycle, OverBudget };

    ReadResult ParseFile(const aPath& path);
    bool IsBeingRead(const OpenFile& file) const;
    bool TakeFromBudget(const aPath& path, std::uint64_t bytes);
    void ProcessLine(std::wstring line, const aPath& path, int index);
    bool ExpandMacros(std::wstring& line, const aPath& path, int index);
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
    // The files being read, outermost first (include depth and cycle guard).
    std::vector<OpenFile> mFiles;
    // What the current top-level parse has read and expanded so far; spent once a bound was passed.
    int mFilesRead = 0;
    std::uint64_t mBytesRead = 0; // by the includes
    std::uint64_t mTopBytes = 0;
    bool mBudgetSpent = false;
    std::size_t mExpandedChars = 0;
    bool mExpansionSpent = false;
    aPath mTopPath;
};

} // namespace Qorv::aFileSystem
