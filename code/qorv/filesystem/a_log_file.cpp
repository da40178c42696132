/*
 * Writes timestamped lines to a log file that is kept across runs, and collects the errors of the
 * process on top of it. Open settles on a name, trims old contents, appends and writes the start
 * marker; WriteLineA and the format calls end in WriteLine, which stamps the text and hands UTF-8
 * bytes to WriteBytes. Close writes the end marker, and a later Open needs both markers to find
 * whole runs. The mutex has to be recursive, since Open, Close and Error call other locking
 * methods while they hold it.
 */
#include "qorv/filesystem/a_log_file.h"

#include "platform/system/file.h"
#include "platform/system/text.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/util/a_text_utils.h"

#include <cstdio>
#include <functional>
#include <limits>

namespace Qorv::aFileSystem {

namespace {

// 12 characters of time, 1 tab and 13 for either marker, without the line end. Changing the stamp
// or a marker in FormatLine's output means changing this too, or TrimRuns finds no runs.
constexpr std::size_t kMarkerLineLength = 26; // time stamp, tab and either marker
constexpr int kAlternateNames = 100;

// The name of the hold on a log file: one per resolved path (names ignore case).
std::wstring HoldName(const aPath& path)
{
    std::wstring resolved = path.GetText(true);
    if (aFSCore* core = aFSCore::GetInstance())
        resolved = core->ResolveAssigns(path, true);
    wchar_t hash[32];
    // Upper case makes two spellings of one path share a hold, and the hash gives a short name of
    // fixed form without separators.
    std::swprintf(hash, 32, L"%016zx", std::hash<std::wstring>()(ToUpper(resolved)));
    return L"qorv-log-" + std::wstring(hash);
}

// A link at the log's name could send the lines anywhere: such a name is passed over.
bool IsLink(const aPath& path)
{
    const aFSCore* core = aFSCore::GetInstance();
    return core && Platform::IsSymbolicLink(core->ResolveAssigns(path, true));
}

std::wstring AlternateName(const aPath& path, int index)
{
    // Holds the underscore, two digits and the dot: index 0 turns qorv.log into qorv_00.log.
    wchar_t number[8];
    std::swprintf(number, 8, L"_%02d.", index);
    return path.GetDirectory() + path.GetFileTitle() + number + path.GetExtension();
}

} // namespace

// ---- aLogFile ----

aLogFile::~aLogFile()
{
    Close();
}

std::wstring aLogFile::FormatLine(std::uint32_t ms, const std::wstring& text)
{
    wchar_t stamp[32];
    // For example, 3723004 ms gives "01:02:03.004".
    std::swprintf(stamp, 32, L"%.2u:%.2u:%.2u.%.3u\t", (ms / 3600000u) % 60u, (ms / 60000u) % 60u,
                  (ms / 1000u) % 60u, ms % 1000u);
    const auto zero = text.find(L'\0');
    return stamp + (zero == std::wstring::npos ? text : text.substr(0, zero)) + L"\r\n";
}

void aLogFile::TrimRuns(std::deque<std::wstring>& lines, std::uint32_t maxLines)
{
    if (lines.size() <= maxLines)
        return;
    long long excess = static_cast<long long>(lines.size()) - maxLines;
    std::size_t lastStart = 0;
    bool done = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        // A message that only quotes a marker has another length and is not taken for one.
        if (line.size() != kMarkerLineLength)
            continue;
        if (line.find(kStartMarker) != std::wstring::npos) {
            lastStart = i;
            // The excess is covered, and this is the first run to keep.
            if (done)
                break;
        } else if (line.find(kEndMarker) != std::wstring::npos) {
            // Counts only from start to end marker, so a run that never got its end marker lowers
            // nothing. Such a run is still dropped when a later start marker moves the cut past
            // it.
            excess -= static_cast<long long>(i - lastStart);
            if (excess <= 0)
                done = true;
        }
    }
    // Without a further start marker the cut stays at the last run's start, so the newest run
    // survives even when it alone exceeds maxLines.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lastStart));
}

bool aLogFile::Open(const aPath& path, std::uint32_t maxLines)
{
    std::lock_guard lock(mMutex);
    aFSCore* core = aFSCore::GetInstance();
    if (!core)
        return false;
    // Ends any log still open, with its end marker and hold, before the members are reused.
    Close();
    mFileSystem = core;
    mTimer.Reset();

    // Probe for a name that no other running copy holds.
    aPath chosen(path.GetText(true));
    bool held = true;
    for (int i = 0; i < kAlternateNames; ++i) {
        // Pass 0 tests the asked name and each later pass the alternate before it, so pass 1 tests
        // "_00". The link test comes first, so no hold is taken on a name that is passed over.
        if (!IsLink(chosen) && mHold.Acquire(HoldName(chosen))) {
            held = false;
            break;
        }
        chosen = aPath(AlternateName(path, i));
    }
    if (held)
        chosen = aPath(AlternateName(path, kAlternateNames - 1));

    bool ok = false;
    if (aFileSys::IsFileExist(chosen)) {
        aStringFile text;
        if (!text.LoadFromFile(chosen, false, 0)) {
            mHold.Release();
            return false;
        }
        if (text.GetLineCount() > maxLines) {
            TrimRuns(text.GetLines(), maxLines);
            text.SetEncoding(aStringFile::kEncodingUtf8);
            text.SaveToFile(chosen, true);
        }
        std::uint64_t size = 0;
        // Opened as an existing file with write access, so the old runs stay. The position has 32
        // bits, so a larger file is refused.
        if (aFileSys::OpenRead(chosen, mHandle, kOpenExisting, kAccessWrite) && aFileSys::GetSize(mHandle, size) &&
            size <= std::numeric_limits<std::uint32_t>::max()) {
            // New bytes go after the old contents; the blank lines then set the runs apart.
            mWritePosition = static_cast<std::uint32_t>(size);
            ok = WriteBytes("\r\n\r\n\r\n");
        }
    } else if (aFileSys::OpenWrite(chosen, mHandle, kCreateAlways, kAttrNormal)) {
        mWritePosition = 0;
        // The UTF-8 byte order mark, written only at the start of a new file.
        ok = WriteBytes("\xEF\xBB\xBF");
    }
    if (ok) {
        // Set before the start marker is written; if that write fails, the block below clears it
        // along with the handle and the hold.
        mOpenPath = chosen;
        ok = WriteLine(kStartMarker);
    }
    if (!ok) {
        if (mHandle)
            aFileSys::Close(mHandle);
        mHandle.reset();
        mOpenPath.Clear();
        mHold.Release();
    }
    return ok;
}

bool aLogFile::WriteBytes(const std::string& bytes)
{
    const std::uint32_t start = mWritePosition;
    const bool ok = aFileSys::Write(mHandle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), mWritePosition);
    // Write moves the position by the bytes really moved, so a short write counts as a failure
    // here.
    return ok && mWritePosition - start == bytes.size();
}

bool aLogFile::WriteLine(const std::wstring& text)
{
    std::lock_guard lock(mMutex);
    if (!mHandle || !mFileSystem)
        return false;
    const std::wstring line = FormatLine(mTimer.GetElapsedMs(), text);
    return WriteBytes(Platform::ToUtf8(line));
}

bool aLogFile::WriteLineA(const std::string& text)
{
    return WriteLine(Text::ToWide(text));
}

bool aLogFile::WriteFormat(const wchar_t* format, ...)
{
    if (!format) {
        Log::LogError(L"incorrect input params.");
        return false;
    }
    va_list args;
    va_start(args, format);
    const bool ok = WriteFormatV(format, args);
    va_end(args);
    return ok;
}

bool aLogFile::WriteFormatV(const wchar_t* format, va_list args)
{
    std::wstring text;
    if (!format || !FormatWStringV(text, format, args)) {
        Log::LogError(L"incorrect input params.");
        return false;
    }
    return WriteLine(text);
}

bool aLogFile::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mHandle != nullptr;
}

void aLogFile::Close()
{
    std::lock_guard lock(mMutex);
    if (mFileSystem && mHandle) {
        // Needs the handle still open. The hold goes last, so another copy cannot take the name
        // while this one is writing.
        WriteLine(kEndMarker);
        aFileSys::Close(mHandle);
    }
    mHandle.reset();
    mOpenPath.Clear();
    mHold.Release();
}

aPath aLogFile::GetOpenPath() const
{
    std::lock_guard lock(mMutex);
    return mOpenPath;
}

// ---- aGameLog ----

aGameLog::~aGameLog()
{
    std::lock_guard lock(mMutex);
    mTranscript.clear();
}

void aGameLog::Message(const std::wstring& text)
{
    WriteLine(text);
}

// The transcript takes the error even when no file is open, as the result of WriteLine is not
// used.
void aGameLog::Error(const std::wstring& text)
{
    std::lock_guard lock(mMutex);
    WriteLine(text);
    mTranscript += text;
    mTranscript += L"\r\n";
    // A subscriber that logs an error comes back here on the same thread; stopping now prevents
    // endless recursion.
    if (mNotifying)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        // Clears the flag even when a subscriber throws; otherwise no later error would be sent.
        ~Guard() { flag = false; }
    } guard(mNotifying);
    // Lives only until SendEvent returns, so a subscriber must copy the text to keep it.
    std::wstring argument = text;
    SendEvent(kEventError, &argument);
}

std::wstring aGameLog::GetErrorTranscript() const
{
    std::lock_guard lock(mMutex);
    return mTranscript;
}

} // namespace Qorv::aFileSystem
