#pragma once
// The ".seek" companion of a Theora video: the video's file stamp (size and a checksum of the first
// page's header), its frame count, key frames and duration. The player collects the facts while a
// video plays for the first time and writes them when its data ends. Used by the stream on the main
// thread; the once-per-folder report of an unwritable folder is safe from any thread.
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Qorv {

class VideoSeekTable {
public:
    enum State : int { kNone = 0, kCollecting = 1, kComplete = 2 };

    struct Packet {
        int frame = -1;    // -1 for header packets
        int keyFrame = -1; // 1 key frame, 0 other frame, negative: not a video frame
        float time = -1.0f;
    };
    struct Page {
        std::vector<Packet> packets;
    };

    static constexpr const wchar_t* kVersion = L"0.5a";

    // True when the seek file holds version "0.5a" and the stamp of this video; the table is then
    // complete. Missing, unreadable or stale files give false (not an error).
    bool Load(const aFileSystem::aPath& seekPath, const aFileSystem::FileHandlePtr& file, const ogg_page& firstPage);
    // Starts collecting afresh: the stamp of this video, the pages of any earlier video dropped (they
    // would put that video's key frames into this one's file).
    void BeginCollect(const aFileSystem::FileHandlePtr& file, const ogg_page& firstPage);
    // While collecting only.
    void AddPage(const ogg_page& page);
    void AddPacket(ogg_packet& packet, int frame, float time);
    // At the end of the video's data: totals from the last packet, then Save (when a path is given).
    void Finish(const aFileSystem::aPath& seekPath);
    // Writes the options file whole (a temporary file renamed over it); false when incomplete, with no
    // recorded pages, or when the file could not be written (logged once per folder).
    bool Save(const aFileSystem::aPath& seekPath) const;

    // State, size and checksum back to zero; the recorded pages stay.
    void Reset();
    void DiscardPages() { mPages.clear(); }

    float GetTotalTime() const { return mTotalTime; }
    uint32_t GetTotalFrames() const { return mTotalFrames; }
    uint32_t GetFileSize() const { return mFileSize; }
    uint32_t GetChecksum() const { return mChecksum; }
    int GetState() const { return mState; }
    const std::list<Page>& GetPages() const { return mPages; }
    // Frame numbers of the recorded key frames in the order played.
    std::vector<int> GetKeyFrames() const;

    // (checksum + b) XOR i over the bytes, unsigned 32-bit.
    static uint32_t Checksum(const unsigned char* bytes, std::size_t count);

private:
    static void ReportUnwritableOnce(const std::wstring& seekFile);
    void Stamp(const aFileSystem::FileHandlePtr& file, const ogg_page& firstPage, uint32_t& size,
               uint32_t& checksum) const;

    std::list<Page> mPages;
    int mState = kNone;
    uint32_t mFileSize = 0;
    uint32_t mChecksum = 0;
    uint32_t mTotalFrames = 0;
    float mTotalTime = 0.0f;
};

} // namespace Qorv
