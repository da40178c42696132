#pragma once
// One Ogg Theora video file being decoded: libogg demultiplexing (only the first Theora stream is
// used), libtheora's legacy decoding interface, the frame clock, looping, the YUV 4:2:0 to BGRA
// conversion by integer tables with the optional alpha half ("HRGBA": right half, "VRGBA": bottom
// half), and the side files: the per-frame ".pos" offsets and the ".seek" cache.
//
// The ".seek" file sits next to the video; where that folder cannot be written (a container, a
// read-only folder) the video plays on without it.
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/util/a_vector2.h"
#include "qorv/video/a_video_seek_table.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <map>
#include <string>

namespace Qorv {

class aTheoraStream {
public:
    enum State : int { kClosed = 0, kReset = 1, kPlaying = 2, kPaused = 3 };
    enum Layout : int { kLayoutNone = 0, kLayoutHorizontal = 1, kLayoutVertical = 2 };

    static constexpr uint32_t kReadBlock = 4096;
    // Frames decoded by one Advance at most (two seconds at 32 frames a second).
    static constexpr int kMaxFramesPerAdvance = 64;
    // Frames the clock owes at most (over a minute at 60 a second); a longer debt is forgotten, so a
    // frame duration always wears the clock down.
    static constexpr int kMaxFramesBehind = 1 << 12;

    aTheoraStream();
    ~aTheoraStream();
    aTheoraStream(const aTheoraStream&) = delete;
    aTheoraStream& operator=(const aTheoraStream&) = delete;

    // Opens the video and decodes its first frame. layout: "HRGBA" or "VRGBA" in any case, else none.
    bool Open(const aFileSystem::aPath& path, int loop, bool useSeekFile, const std::wstring& layout);
    void Close();
    // Back to the start of the file (headers parsed again); false when that fails.
    bool Rewind();
    // Feeds up to 4096 bytes of the file to libogg; the count, 0 at the end or on a read failure.
    int ReadData();
    // The next page into the current page: skipped bytes plus the page size, -1 at the end of the data.
    int NextPage();
    // The current page into the video stream; -1 when it belongs to another stream.
    int QueuePage();
    bool ParseHeaders();
    // -1 while no frame has been decoded, else the result of ogg_stream_packetout.
    int DecodePacket();
    void NextFrame();
    void Step();
    // The frame clock: decodes one frame per elapsed frame duration, at most kMaxFramesPerAdvance; the
    // frames beyond them stay on the clock for the next calls, so a stream behind its clock catches up
    // (only the last frame of a call is converted, by RenderFrame). Returns the change of the current
    // time (negative after a loop). A step that is not finite counts as none.
    // With a reference time (the playing position of a sound track in seconds; negative when no track
    // plays) the clock moves by the reference's progress since the last call instead of dt, so the
    // picture keeps to the track however long a frame took; when the reference went back (the track
    // looped) or none was given, by dt.
    float Advance(float dt, float referenceTime);
    // Converts the decoded frame into 32-bit BGRA pixels (pitch in pixels) of at least the output
    // size. Only right after a new frame while playing; clears the new-frame flag. False when nothing
    // was written.
    bool RenderFrame(uint32_t* pixels, int32_t pitch);
    void SetPause(bool paused);

    int GetWidth() const;  // picture width, halved for "HRGBA"
    int GetHeight() const; // picture height, halved for "VRGBA"
    // The ".pos" offset of the current frame, (0, 0) when there is none.
    aVector2 GetPosition() const;
    bool IsPlaying() const { return mState == kPlaying; }
    bool IsPaused() const { return mState == kPaused; }
    bool IsLooped() const { return mLoop; }
    // Times a looping stream went back to its start (counts on over opens, wraps).
    uint32_t GetLoopsEnded() const { return mLoopsEnded; }

    int GetState() const { return mState; }
    int GetLayout() const { return mLayout; }
    int GetCurrentFrame() const { return mFrame; }
    float GetTime() const { return mTime; }
    float GetFrameDuration() const { return mFrameDuration; }
    bool IsNewFrame() const { return mNewFrame; }
    const VideoSeekTable& GetSeekTable() const { return mSeekTable; }
    // The seek file beside the video ("" without a seek file).
    const aFileSystem::aPath& GetSeekPath() const { return mSeekPath; }
    const std::map<int, aVector2>& GetPositions() const { return mPositions; }

    // The offsets of a ".pos" file by frame number; none when it cannot be read.
    static std::map<int, aVector2> ReadPositions(const aFileSystem::aPath& path);
    // The colour tables, for i from 0 to 255, and the clamp over -384 to 639.
    struct ColorTables {
        int y[256];
        int rv[256];
        int gv[256];
        int gu[256];
        int bu[256];
        uint8_t clamp[1024];
        const uint8_t* Clamp() const { return clamp + 384; }
    };
    static void BuildColorTables(ColorTables& tables);

private:
    void ResetState();
    void ClearCodec();

    int mLayout = kLayoutNone;
    aFileSystem::FileHandlePtr mFile;
    uint32_t mReadOffset = 0;
    int mState = kClosed;
    bool mLoop = false;
    uint32_t mLoopsEnded = 0;
    int mFrame = 0;
    int mPreviousFrame = -1;
    bool mNewFrame = false;
    float mTime = 0.0f;
    float mClock = 0.0f;
    float mLastReference = 0.0f; // the reference time of the last Advance; the tracks start at 0
    float mFrameDuration = 0.0f;
    std::map<int, aVector2> mPositions;
    ColorTables mTables;

    ogg_sync_state mSync;
    ogg_stream_state mVideoStream;
    ogg_page mPage;
    ogg_packet mPacket;
    theora_comment mComment;
    theora_info mInfo;
    theora_state mDecoder;
    yuv_buffer mYuv;
    int mHeaders = 0;         // Theora headers read; the video stream exists from 1 on
    bool mDecoderReady = false;

    aFileSystem::aPath mSeekPath;
    VideoSeekTable mSeekTable;
};

} // namespace Qorv
