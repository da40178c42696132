#include "qorv/filesystem/a_script_file.h"

#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"

#include <algorithm>

namespace Qorv::aFileSystem {

namespace {

constexpr const wchar_t* kBlanks = L" \t";
constexpr std::wstring_view kDefine = L"#define";
constexpr std::wstring_view kInclude = L"#include";

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool StartsWith(const std::wstring& line, std::size_t at, std::wstring_view word)
{
    return line.compare(at, word.size(), word) == 0;
}

// The path with its assigns resolved and its "." and ".." components folded, so that every spelling of
// one file compares equal (aPath compares without regard to case).
aPath ResolvedPath(const aPath& path)
{
    const aFSCore* core = aFSCore::GetInstance();
    std::wstring text = core ? core->ResolveAssigns(path, false) : std::wstring();
    if (text.empty()) text = path.GetText(false);
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring part = text.substr(start, end - start);
        if (part == L".." && parts.size() > 1) parts.pop_back();
        else if (!part.empty() && part != L"." && part != L"..") parts.push_back(std::move(part));
        start = end + 1;
    }
    std::wstring folded;
    for (const std::wstring& part : parts)
        folded += (folded.empty() ? L"" : L"\\") + part;
    return aPath(folded);
}

} // namespace

void aScriptFile::OnBeginParse(const aPath&) {}

void aScriptFile::OnEndParse(const aPath&) {}

void aScriptFile::Load(const aPath& path)
{
    OnBeginParse(path);
    Parse(path, true); // a line still pending and blocks still open at the end are left as they are
    OnEndParse(path);
}

bool aScriptFile::Parse(const aPath& path, bool reset)
{
    if (reset) {
        mPendingLine.clear();
        mTokens.clear();
        mBlocks.clear();
        mMacros.clear();
    }
    return ParseFile(path) == ReadResult::Read;
}

// The file's size and identity are checked once it is open, before its bytes are read: a file already
// being read (under any name, links included) and an include past the parse's bounds are not read. The
// top-level file is read whatever its size.
aScriptFile::ReadResult aScriptFile::ParseFile(const aPath& path)
{
    const bool topLevel = mFiles.empty();
    if (topLevel) {
        mFilesRead = 0;
        mBytesRead = 0;
        mTopBytes = 0;
        mBudgetSpent = false;
        mExpandedChars = 0;
        mExpansionSpent = false;
        mTopPath = path;
    }
    OpenFile opened{ResolvedPath(path), false, {}};
    ReadResult result = ReadResult::Read;
    aMemFile bytes;
    const bool loaded = bytes.LoadChecked(path, [&](const aMemFile::OpenFacts& facts) {
        opened.hasId = facts.hasId;
        opened.id = facts.id;
        if (topLevel) mTopBytes = facts.size;
        else if (IsBeingRead(opened)) result = ReadResult::Cycle;
        else if (!TakeFromBudget(path, facts.size)) result = ReadResult::OverBudget;
        return result == ReadResult::Read;
    });
    if (!loaded) return result == ReadResult::Read ? ReadResult::Unreadable : result;
    aStringFile file;
    file.LoadFromStream(bytes, false, 0);
    bytes.Close();
    // The file leaves the list also when a callback throws, so a later load may include it again.
    mFiles.push_back(std::move(opened));
    struct Leave {
        std::vector<OpenFile>& files;
        ~Leave() { files.pop_back(); }
    } leave{mFiles};
    int index = 0;
    for (const auto& line : file.GetLines())
        ProcessLine(line, path, index++);
    return ReadResult::Read;
}

bool aScriptFile::IsBeingRead(const OpenFile& file) const
{
    return std::any_of(mFiles.begin(), mFiles.end(), [&](const OpenFile& open) {
        return open.resolved == file.resolved || (open.hasId && file.hasId && open.id == file.id);
    });
}

// Counts an include against the parse's bounds; false, with a log line, when it would pass one. A file too
// large for the bytes left is refused alone; past the files bound the rest of the parse is refused, with
// one line for it all.
bool aScriptFile::TakeFromBudget(const aPath& path, std::uint64_t bytes)
{
    if (mBudgetSpent) return false;
    const std::wstring top = L"Error in script \"" + mTopPath.GetText() + L"\": ";
    if (mFilesRead >= kMaxIncludedFiles) {
        mBudgetSpent = true;
        Log::LogError(top + L"its includes pass " + std::to_wstring(kMaxIncludedFiles) + L" files; \"" +
                      path.GetText() + L"\" and the includes after it are not read.");
        return false;
    }
    ++mFilesRead;
    if (bytes > kMaxIncludedBytes - mBytesRead) {
        Log::LogError(top + L"\"" + path.GetText() + L"\" is not read: with it the includes would pass " +
                      std::to_wstring(kMaxIncludedBytes) + L" bytes.");
        return false;
    }
    mBytesRead += bytes;
    return true;
}

void aScriptFile::LogLineError(const aPath& path, int index)
{
    Log::LogError(L"Error in script \"" + path.GetText() + L"\", line " + std::to_wstring(index) + L".");
}

void aScriptFile::ProcessLine(std::wstring line, const aPath& path, int index)
{
    if (!ExpandMacros(line, path, index)) return;

    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::wstring::npos) return;
    if (line[first] == L';' || StartsWith(line, first, L"//")) return;

    if (StartsWith(line, first, kDefine)) {
        if (!Define(line, first)) LogLineError(path, index);
        return;
    }
    if (StartsWith(line, first, kInclude)) {
        if (!Include(line, first, path)) LogLineError(path, index);
        return;
    }

    const std::size_t last = line.find_last_not_of(kBlanks);
    if (first == last && (line[first] == L'{' || line[first] == L'}')) {
        const bool ok = line[first] == L'{' ? OpenBlock() : CloseBlock();
        if (!ok) LogLineError(path, index);
        return;
    }

    DeliverPending();
    mPendingLine = line.substr(first, last - first + 1);
    Tokenize();
}

// "$NAME$" becomes the macro's value; the scan goes on behind the value, so values are not expanded
// again. An unknown name leaves the pair as written and the second '$' may open the next pair. The line
// is built anew, so many pairs on one line cost no more than its length. False, for a line to skip, when
// the expansion would pass the parse's bound (logged once per parse).
bool aScriptFile::ExpandMacros(std::wstring& line, const aPath& path, int index)
{
    std::size_t pos = line.find(L'$');
    if (pos == std::wstring::npos) return true;
    const std::size_t allowed = kMaxExpandedChars + kExpansionFactor * static_cast<std::size_t>(mTopBytes + mBytesRead);
    std::wstring expanded;
    std::size_t copied = 0;
    for (; pos != std::wstring::npos; pos = line.find(L'$', pos)) {
        const std::size_t close = line.find(L'$', pos + 1);
        if (close == std::wstring::npos) break;
        const auto found = mMacros.find(line.substr(pos + 1, close - pos - 1));
        if (found == mMacros.end()) {
            ++pos;
            continue;
        }
        const std::wstring& value = found->second;
        if (mExpansionSpent || value.size() > allowed - mExpandedChars) {
            if (!mExpansionSpent)
                Log::LogError(L"Error in script \"" + path.GetText() + L"\", line " + std::to_wstring(index) +
                              L": its macros expand past " + std::to_wstring(allowed) +
                              L" characters; the lines that use them are skipped.");
            mExpansionSpent = true;
            return false;
        }
        mExpandedChars += value.size();
        expanded.append(line, copied, pos - copied).append(value);
        copied = pos = close + 1;
    }
    if (copied == 0) return true;
    expanded.append(line, copied, std::wstring::npos);
    line = std::move(expanded);
    return true;
}

// #define NAME "value": the value lies between the first quote after the name and the last quote of the
// line. Without the quotes the line is an error, but a new name is still defined as empty.
bool aScriptFile::Define(const std::wstring& line, std::size_t start)
{
    std::size_t pos = start + kDefine.size() + 1;
    if (pos >= line.size()) return false;
    pos = line.find_first_not_of(kBlanks, pos);
    if (pos == std::wstring::npos) return false;
    const std::size_t nameEnd = line.find_first_of(kBlanks, pos);
    if (nameEnd == std::wstring::npos) return false;
    const std::wstring name = line.substr(pos, nameEnd - pos);

    const std::size_t open = line.find(L'"', nameEnd);
    const std::size_t close = line.rfind(L'"');
    if (open == std::wstring::npos || close == open) {
        mMacros.try_emplace(name);
        return false;
    }
    mMacros[name] = line.substr(open + 1, close - open - 1);
    return true;
}

// #include "path": the path is taken as written (it may begin with an assign) and read here, sharing the
// pending line, blocks and macros. Includes deeper than kMaxIncludeDepth and a file that is already
// being read under any name or link (an include cycle) are refused; an include refused by the parse's
// bounds is skipped without a line error, the bound's own line said it.
bool aScriptFile::Include(const std::wstring& line, std::size_t start, const aPath&)
{
    const std::size_t from = start + kInclude.size() + 1;
    if (from >= line.size()) return false;
    const std::size_t open = line.find(L'"', from);
    const std::size_t close = line.rfind(L'"');
    if (open == std::wstring::npos || close == open) return false;

    const aPath included(line.substr(open + 1, close - open - 1));
    if (static_cast<int>(mFiles.size()) > kMaxIncludeDepth) return false;
    return mBudgetSpent || ParseFile(included) != ReadResult::Cycle;
}

bool aScriptFile::OpenBlock()
{
    if (mPendingLine.empty()) return false;
    BlockHandle block = nullptr;
    if (mBlocks.empty()) block = OnBlockBegin(nullptr, mTokens);
    else if (mBlocks.back()) block = OnBlockBegin(mBlocks.back(), mTokens);
    mBlocks.push_back(block);
    mPendingLine.clear();
    return true;
}

bool aScriptFile::CloseBlock()
{
    if (mBlocks.empty()) return false;
    BlockHandle block = mBlocks.back();
    if (block) {
        if (!mPendingLine.empty()) OnLine(block, mTokens);
        OnBlockEnd(block);
    }
    mBlocks.pop_back();
    mPendingLine.clear();
    return true;
}

void aScriptFile::DeliverPending()
{
    if (mPendingLine.empty()) return;
    if (!mBlocks.empty() && mBlocks.back()) OnLine(mBlocks.back(), mTokens);
    mPendingLine.clear();
}

void aScriptFile::Tokenize()
{
    mTokens.clear();
    const std::wstring& line = mPendingLine;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == L'"') {
            const std::size_t close = line.find(L'"', pos + 1);
            if (close == std::wstring::npos) return;
            mTokens.push_back(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            std::size_t end = pos;
            while (end < line.size() && !IsBlank(line[end]))
                ++end;
            mTokens.push_back(line.substr(pos, end - pos));
            pos = end;
        }
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
    }
}

} // namespace Qorv::aFileSystem
