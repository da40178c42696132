/*
 * Keeps the frame totals of a video, either read from its seek file or gathered while it plays.
 * Load accepts a file only if version and stamp match. Otherwise the facts come from BeginCollect,
 * then AddPage before the packets of each page, then Finish, which computes the totals and saves
 * them. The state guards this order: outside collecting, AddPage, AddPacket and Finish do nothing,
 * and Save needs a complete table with recorded pages.
 */
#include "qorv/video/a_video_seek_table.h"

#include "platform/system/file.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <theora/theora.h>

#include <mutex>
#include <set>
#include <string>

namespace Qorv {

using aFileSystem::aFileSys;
using aFileSystem::aOptionsFile;
using aFileSystem::aPath;

uint32_t VideoSeekTable::Checksum(const unsigned char* bytes, std::size_t count)
{
    // The index makes the result depend on position as well as value. Bytes 1, 2, 3 give 1, then
    // (1 + 2) ^ 1 = 2, then (2 + 3) ^ 2 = 7. Sums wrap at 32 bits, and no bytes give 0.
    uint32_t checksum = 0;
    for (std::size_t i = 0; i < count; ++i)
        checksum = (checksum + bytes[i]) ^ static_cast<uint32_t>(i);
    return checksum;
}

void VideoSeekTable::Stamp(const aFileSystem::FileHandlePtr& file, const ogg_page& firstPage, uint32_t& size,
                           uint32_t& checksum) const
{
    std::uint64_t fullSize = 0;
    if (file) aFileSys::GetSize(file, fullSize);
    // A file of 4294967301 bytes is stamped as 5. Saving and checking both go through this cut, so
    // large files still compare equal. Without a handle the size is 0.
    size = static_cast<uint32_t>(fullSize); // the stamp's field holds the low 32 bits
    // A missing or empty header counts as zero bytes, so Checksum never reads through a null
    // pointer.
    const std::size_t headerLength = firstPage.header && firstPage.header_len > 0 ? firstPage.header_len : 0;
    checksum = Checksum(firstPage.header, headerLength);
}

void VideoSeekTable::Reset()
{
    // The totals keep their old values, so GetState has to be asked before they are used.
    mState = kNone;
    mFileSize = 0;
    mChecksum = 0;
}

bool VideoSeekTable::Load(const aPath& seekPath, const aFileSystem::FileHandlePtr& file, const ogg_page& firstPage)
{
    // Done first so that every early return below leaves the state at kNone.
    Reset();
    if (seekPath.IsEmpty() || !aFileSys::IsFileExist(seekPath)) return false;
    aOptionsFile options;
    if (!options.Load(seekPath)) return false;
    if (!options.SetCurrentSection(L"File") || !options.HasKey(L"Version") || options.GetValue(L"Version") != kVersion)
        return false;
    // Values are read from the current section, so both stamp fields have to be fetched before the
    // switch to General.
    const uint32_t size = options.GetCurrentUInt(L"FileSize", 0);
    const uint32_t checksum = options.GetCurrentUInt(L"Checksum", 0);
    if (!options.SetCurrentSection(L"General")) return false;
    const uint32_t totalFrames = options.GetCurrentUInt(L"TotalFrames", 0);
    const float totalTime = options.GetCurrentFloat(L"TotalTime", 0.0f);

    uint32_t videoSize = 0;
    uint32_t videoChecksum = 0;
    Stamp(file, firstPage, videoSize, videoChecksum);
    if (videoSize != size || videoChecksum != checksum) return false;
    // Members are filled only after the stamp matched, so totals of a stale file never get in. The
    // KeyFrames line is not read back, and mPages is left as it was.
    mFileSize = size;
    mChecksum = checksum;
    mTotalFrames = totalFrames;
    mTotalTime = totalTime;
    mState = kComplete;
    return true;
}

void VideoSeekTable::BeginCollect(const aFileSystem::FileHandlePtr& file, const ogg_page& firstPage)
{
    // Pages of an earlier video would otherwise end up in this video's seek file.
    mPages.clear();
    // Taken at the start and kept, because Save later writes these members without access to the
    // video.
    Stamp(file, firstPage, mFileSize, mChecksum);
    mTotalFrames = 0;
    mTotalTime = 0.0f;
    mState = kCollecting;
}

void VideoSeekTable::AddPage(const ogg_page&)
{
    if (mState != kCollecting) return;
    // Only an empty entry is added, whatever the page holds; the packets that follow are recorded
    // in it.
    mPages.emplace_back();
}

void VideoSeekTable::AddPacket(ogg_packet& packet, int frame, float time)
{
    // A packet that arrives before any page is dropped, as back() on an empty list is undefined.
    if (mState != kCollecting || mPages.empty()) return;
    mPages.back().packets.push_back(Packet{frame, theora_packet_iskeyframe(&packet), time});
}

void VideoSeekTable::Finish(const aPath& seekPath)
{
    if (mState != kCollecting) return;
    // Set before saving, since Save refuses any other state. It also makes a second Finish return
    // at once.
    mState = kComplete;
    mTotalFrames = 0;
    mTotalTime = 0.0f;
    // The last packet recorded; a trailing page of another stream carries none.
    for (auto page = mPages.rbegin(); page != mPages.rend(); ++page) {
        if (page->packets.empty()) continue;
        const Packet& last = page->packets.back();
        // Frames count from 0, so a last frame of 249 gives 250 in total, and a header packet with
        // frame -1 gives 0.
        mTotalFrames = static_cast<uint32_t>(last.frame + 1);
        mTotalTime = last.time;
        break;
    }
    // The result is ignored because the totals in memory stay usable even if nothing could be
    // written.
    if (!seekPath.IsEmpty()) Save(seekPath);
}

std::vector<int> VideoSeekTable::GetKeyFrames() const
{
    std::vector<int> frames;
    for (const Page& page : mPages)
        for (const Packet& packet : page.packets)
            if (packet.keyFrame == 1) frames.push_back(packet.frame);
    return frames;
}

bool VideoSeekTable::Save(const aPath& seekPath) const
{
    if (mState != kComplete || mPages.empty()) return false;
    std::wstring keyFrames;
    for (int frame : GetKeyFrames()) {
        // The separator goes in front of all but the first number, so key frames 0, 64 and 128
        // become "0 64 128".
        if (!keyFrames.empty()) keyFrames += L' ';
        keyFrames += std::to_wstring(frame);
    }
    // The options file's own layout: sections apart by an empty line, "key=value" lines.
    aFileSystem::aStringFile text;
    for (const std::wstring& line :
         {std::wstring(L"[File]"), L"Version=" + std::wstring(kVersion), L"FileSize=" + std::to_wstring(mFileSize),
          L"Checksum=" + std::to_wstring(mChecksum), std::wstring(), std::wstring(L"[General]"),
          L"TotalFrames=" + std::to_wstring(mTotalFrames), L"KeyFrames=" + keyFrames,
          L"TotalTime=" + FloatToWString(mTotalTime)})
        text.AddLine(line);
    // Other players may read the file while it is written (the game data is shared): the text goes
    // to a temporary file in the same folder and is renamed over the seek file.
    const aFileSystem::aFSCore* core = aFileSystem::aFSCore::GetInstance();
    // Stays empty when there is no file system core or the path lies outside its assigns; that
    // case is reported like a failed write.
    const std::wstring target =
        core && core->CheckInsideAssign(seekPath) ? core->ResolveAssigns(seekPath, true) : std::wstring();
    std::string bytes;
    // The conditions run in order, so nothing is written unless the target is known and the text
    // could be encoded.
    if (!target.empty() && text.Encode(bytes) && Platform::ReplaceFile(target, bytes.data(), bytes.size()))
        return true;
    ReportUnwritableOnce(target.empty() ? seekPath.GetText() : target);
    return false;
}

void VideoSeekTable::ReportUnwritableOnce(const std::wstring& seekFile)
{
    static std::mutex mutex;
    static std::set<std::wstring> reported;
    // Keeps the last separator: "video/intro.seek" gives "video/". Without a separator, npos + 1
    // wraps to 0 and the folder is empty.
    const std::wstring folder = seekFile.substr(0, seekFile.find_last_of(L"\\/:") + 1);
    {
        // The lock covers only the shared set and is released before logging. The insert fails for
        // a folder already reported, which ends the call.
        std::lock_guard lock(mutex);
        if (!reported.insert(folder).second) return;
    }
    Log::LogMessage(L"VideoSeekTable. The folder \"" + Platform::ShownPath(folder) +
                    L"\" cannot be written, its videos play without their seek files.");
}

} // namespace Qorv
