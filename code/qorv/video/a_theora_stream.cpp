#include "qorv/video/a_theora_stream.h"

#include "platform/system/checked_range.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <cwchar>
#include <cwctype>

namespace Qorv {

using aFileSystem::aFileSys;
using aFileSystem::aPath;

namespace {

const wchar_t kParseHeaders[] = L"aTheoraStream::ParseHeaders() - ";

std::wstring Stripped(const std::wstring& line)
{
    std::size_t first = 0;
    std::size_t last = line.size();
    while (first < last && std::iswspace(static_cast<wint_t>(line[first]))) ++first;
    while (last > first && std::iswspace(static_cast<wint_t>(line[last - 1]))) --last;
    return line.substr(first, last - first);
}

struct BlockSource {
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
    ptrdiff_t yStride;
    ptrdiff_t uvStride;
    int ox;
    int oy;
    ptrdiff_t alphaLuma;   // from a colour luma sample to its alpha sample
    ptrdiff_t alphaChroma; // the same in the V plane
};

// One pixel from its luma sample and its block's chroma terms. Without alpha the old pixel's alpha byte
// is kept; with it the alpha is the red of the alpha half.
template <bool kAlpha>
[[gnu::always_inline]] QORV_RANGE_CHECKED inline uint32_t ConvertPixel(const aTheoraStream::ColorTables& t, const uint8_t* clamp,
                                                    const uint8_t* luma, ptrdiff_t alphaLuma, int blue, int green,
                                                    int red, int alphaRed, const uint32_t* old)
{
    const int y = t.y[*luma];
    const uint32_t bgr = static_cast<uint32_t>(clamp[y + blue]) | static_cast<uint32_t>(clamp[y - green]) << 8 |
                         static_cast<uint32_t>(clamp[y + red]) << 16;
    if constexpr (kAlpha)
        return bgr | static_cast<uint32_t>(clamp[t.y[luma[alphaLuma]] + alphaRed]) << 24;
    else
        return bgr | (*old & 0xFF000000u);
}

// The rows of one pair of output rows and the planes they come from.
struct RowPair {
    const uint8_t* y0;
    const uint8_t* y1;
    const uint8_t* u;
    const uint8_t* v;
    uint32_t* o0;
    uint32_t* o1;
};

// Columns in pairs: the four pixels of a block share one U and V sample. Every sample and pixel it
// touches lies in the ranges CheckRowPair has checked; the tables are indexed by bytes, and the clamping
// table's index stays inside -384..639 for every byte value.
template <bool kAlpha>
QORV_RANGE_CHECKED void ConvertRowPair(const aTheoraStream::ColorTables& t, const RowPair& p, int width,
                                       ptrdiff_t alphaLuma, ptrdiff_t alphaChroma)
{
    const uint8_t* clamp = t.Clamp();
    const int evenWidth = width & ~1;
    for (int c = 0; c < width; c += 2) {
        const int ci = c / 2;
        const uint8_t uc = p.u[ci];
        const uint8_t vc = p.v[ci];
        const int blue = t.bu[uc];
        const int green = t.gv[vc] + t.gu[uc];
        const int red = t.rv[vc];
        const int alphaRed = kAlpha ? t.rv[p.v[ci + alphaChroma]] : 0;
        p.o0[c] = ConvertPixel<kAlpha>(t, clamp, p.y0 + c, alphaLuma, blue, green, red, alphaRed, p.o0 + c);
        p.o1[c] = ConvertPixel<kAlpha>(t, clamp, p.y1 + c, alphaLuma, blue, green, red, alphaRed, p.o1 + c);
        if (c < evenWidth) {
            p.o0[c + 1] = ConvertPixel<kAlpha>(t, clamp, p.y0 + c + 1, alphaLuma, blue, green, red, alphaRed, p.o0 + c + 1);
            p.o1[c + 1] = ConvertPixel<kAlpha>(t, clamp, p.y1 + c + 1, alphaLuma, blue, green, red, alphaRed, p.o1 + c + 1);
        }
    }
}

// What ConvertRowPair reads and writes, checked once per row.
template <bool kAlpha>
void CheckRowPair(const RowPair& p, int width, ptrdiff_t alphaLuma, ptrdiff_t alphaChroma)
{
    const std::size_t lumaBytes = static_cast<std::size_t>(width);
    const std::size_t chromaBytes = static_cast<std::size_t>((width + 1) / 2);
    const std::size_t pixelBytes = lumaBytes * sizeof(uint32_t);
    for (const uint8_t* luma : {p.y0, p.y1}) {
        Platform::CheckRange(luma, lumaBytes, false);
        if (kAlpha) Platform::CheckRange(luma + alphaLuma, lumaBytes, false);
    }
    Platform::CheckRange(p.u, chromaBytes, false);
    Platform::CheckRange(p.v, chromaBytes, false);
    if (kAlpha) Platform::CheckRange(p.v + alphaChroma, chromaBytes, false);
    Platform::CheckRange(p.o0, pixelBytes, true);
    Platform::CheckRange(p.o1, pixelBytes, true);
}

// Rows in pairs; a last single row writes its pixels twice into the same place.
template <bool kAlpha>
void ConvertBlocks(const aTheoraStream::ColorTables& t, const BlockSource& s, int width, int height,
                   uint32_t* pixels, int32_t pitch)
{
    for (int r = 0; r < height; r += 2) {
        const bool secondRow = r + 1 < height;
        RowPair p;
        p.y0 = s.y + (s.oy + r) * s.yStride + s.ox;
        p.y1 = secondRow ? p.y0 + s.yStride : p.y0;
        p.u = s.u + ((s.oy + r) / 2) * s.uvStride + s.ox / 2;
        p.v = s.v + ((s.oy + r) / 2) * s.uvStride + s.ox / 2;
        p.o0 = pixels + static_cast<ptrdiff_t>(r) * pitch;
        p.o1 = secondRow ? p.o0 + pitch : p.o0;
        CheckRowPair<kAlpha>(p, width, s.alphaLuma, s.alphaChroma);
        ConvertRowPair<kAlpha>(t, p, width, s.alphaLuma, s.alphaChroma);
    }
}

} // namespace

void aTheoraStream::BuildColorTables(ColorTables& t)
{
    // Right shifts of negative values round down (arithmetic shift), as the tables require.
    for (int i = 0; i < 256; ++i) {
        t.y[i] = (298 * (i - 16)) >> 8;
        t.rv[i] = (409 * (i - 128) + 128) >> 8;
        t.gv[i] = (208 * (i - 128) + 128) >> 8;
        t.gu[i] = (100 * (i - 128) + 128) >> 8;
        t.bu[i] = (516 * (i - 128) + 128) >> 8;
    }
    for (int i = -384; i < 640; ++i)
        t.clamp[i + 384] = static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
}

aTheoraStream::aTheoraStream()
{
    BuildColorTables(mTables);
    std::memset(&mSync, 0, sizeof(mSync));
    std::memset(&mVideoStream, 0, sizeof(mVideoStream));
    std::memset(&mComment, 0, sizeof(mComment));
    std::memset(&mInfo, 0, sizeof(mInfo));
    std::memset(&mDecoder, 0, sizeof(mDecoder));
    ClearCodec();
}

aTheoraStream::~aTheoraStream()
{
    Close();
    mSeekTable.DiscardPages();
    mSeekPath.Clear();
    mPositions.clear();
    ogg_sync_clear(&mSync);
}

void aTheoraStream::ClearCodec()
{
    if (mDecoderReady) theora_clear(&mDecoder);
    theora_comment_clear(&mComment);
    theora_info_clear(&mInfo);
    if (mHeaders > 0) ogg_stream_clear(&mVideoStream);
    ogg_sync_clear(&mSync);
    std::memset(&mSync, 0, sizeof(mSync));
    std::memset(&mVideoStream, 0, sizeof(mVideoStream));
    std::memset(&mPage, 0, sizeof(mPage));
    std::memset(&mPacket, 0, sizeof(mPacket));
    std::memset(&mDecoder, 0, sizeof(mDecoder));
    std::memset(&mYuv, 0, sizeof(mYuv));
    mHeaders = 0;
    mDecoderReady = false;
    ogg_sync_init(&mSync);
    theora_info_init(&mInfo);
    theora_comment_init(&mComment);
}

void aTheoraStream::ResetState()
{
    mTime = 0.0f;
    mClock = 0.0f;
    mLastReference = 0.0f;
    mFrameDuration = 0.0f;
    mReadOffset = 0;
    mFrame = 0;
    mPreviousFrame = -1;
    mNewFrame = false;
    mLoop = false;
    mState = kReset;
    mPositions.clear();
    mSeekPath.Clear();
    mSeekTable.Reset();
    ClearCodec();
}

bool aTheoraStream::Open(const aPath& path, int loop, bool useSeekFile, const std::wstring& layout)
{
    // A paused stream's decoder is cleared by the reset below and its file closed after it.
    if (mState == kPlaying) Close();
    const std::wstring upper = ToUpper(layout);
    mLayout = upper == L"HRGBA" ? kLayoutHorizontal : (upper == L"VRGBA" ? kLayoutVertical : kLayoutNone);
    ResetState();
    if (mFile) aFileSys::Close(mFile); // a paused stream's file
    mFile.reset();
    if (!aFileSys::IsFileExist(path)) return false;
    if (!aFileSys::OpenRead(path, mFile, aFileSystem::kOpenExisting, aFileSystem::kAccessRead)) {
        mFile.reset();
        return false;
    }
    // The read offset holds 32 bits: a longer file could not be read to its end.
    std::uint64_t size = 0;
    if (aFileSys::GetSize(mFile, size) && size > std::numeric_limits<uint32_t>::max()) {
        Log::LogError(L"fileread error. \"" + path.GetText(true) + L"\" is 4 GiB or larger.");
        aFileSys::Close(mFile);
        mFile.reset();
        return false;
    }
    const std::wstring base = path.GetDirectory() + path.GetFileTitle();
    if (useSeekFile) mSeekPath = aPath(base + L".seek");
    if (!ParseHeaders()) return false;
    mFrameDuration = mInfo.fps_numerator != 0
                         ? static_cast<float>(mInfo.fps_denominator) / static_cast<float>(mInfo.fps_numerator)
                         : 0.0f;
    const aPath positions(base + L".pos");
    if (aFileSys::IsFileExist(positions)) mPositions = ReadPositions(positions);
    mState = kPlaying;
    mLoop = loop != 0;
    NextFrame();
    return true;
}

void aTheoraStream::Close()
{
    ClearCodec();
    if (mFile) aFileSys::Close(mFile);
    mFile.reset();
    mState = kClosed;
}

bool aTheoraStream::Rewind()
{
    ClearCodec();
    mTime = -1.0f;
    mReadOffset = 0;
    mFrame = -1;
    return ParseHeaders();
}

int aTheoraStream::ReadData()
{
    char* buffer = ogg_sync_buffer(&mSync, kReadBlock);
    if (!buffer || !mFile) return 0;
    const uint32_t before = mReadOffset;
    // A short read at the end of the file still moves the offset by what was read.
    aFileSys::Read(mFile, buffer, kReadBlock, mReadOffset);
    const uint32_t bytes = mReadOffset - before;
    if (bytes == 0 || bytes > kReadBlock) return 0;
    ogg_sync_wrote(&mSync, static_cast<long>(bytes));
    return static_cast<int>(bytes);
}

int aTheoraStream::NextPage()
{
    int skipped = 0;
    for (;;) {
        const long result = ogg_sync_pageseek(&mSync, &mPage);
        if (result < 0) {
            skipped += static_cast<int>(-result);
            continue;
        }
        if (result == 0) {
            if (ReadData() == 0) return -1;
            continue;
        }
        if (mHeaders > 0) mSeekTable.AddPage(mPage);
        return skipped + static_cast<int>(result);
    }
}

int aTheoraStream::QueuePage()
{
    if (mHeaders == 0 || ogg_page_serialno(&mPage) != mVideoStream.serialno) return -1;
    return ogg_stream_pagein(&mVideoStream, &mPage);
}

bool aTheoraStream::ParseHeaders()
{
    if (ReadData() == 0) return false;

    // The beginning-of-stream pages: the first that starts a Theora stream becomes the video stream.
    while (ogg_sync_pageout(&mSync, &mPage) > 0) {
        if (!ogg_page_bos(&mPage)) {
            QueuePage();
            break;
        }
        ogg_stream_state trial;
        ogg_stream_init(&trial, ogg_page_serialno(&mPage));
        ogg_stream_pagein(&trial, &mPage);
        ogg_packet packet;
        if (ogg_stream_packetout(&trial, &packet) == 1 && theora_decode_header(&mInfo, &mComment, &packet) >= 0) {
            mVideoStream = trial; // the stream state's buffers move with it
            mHeaders = 1;
            if (!mSeekPath.IsEmpty() && !mSeekTable.Load(mSeekPath, mFile, mPage)) mSeekTable.BeginCollect(mFile, mPage);
            mSeekTable.AddPage(mPage);
            break;
        }
        ogg_stream_clear(&trial);
        if (ReadData() == 0) return false;
    }

    // The comment and setup headers.
    while (mHeaders < 3) {
        while (mHeaders > 0 && mHeaders < 3) {
            const int result = ogg_stream_packetout(&mVideoStream, &mPacket);
            if (result == 0) break;
            if (result < 0) {
                Log::LogError(std::wstring(kParseHeaders) +
                              L"Error parsing Theora stream headers; corrupt stream? (nothing read?)");
                return false;
            }
            mSeekTable.AddPacket(mPacket, -1, -1.0f);
            if (theora_decode_header(&mInfo, &mComment, &mPacket) < 0) {
                Log::LogError(std::wstring(kParseHeaders) +
                              L"Error parsing Theora stream headers; corrupt stream?  (failed to decode)");
                return false;
            }
            ++mHeaders;
        }
        if (mHeaders >= 3) break;
        if (ogg_sync_pageout(&mSync, &mPage) > 0) {
            mSeekTable.AddPage(mPage);
            QueuePage();
        } else if (ReadData() == 0) {
            Log::LogError(std::wstring(kParseHeaders) + L"End of file while searching for codec headers.");
            return false;
        }
    }
    if (theora_decode_init(&mDecoder, &mInfo) != 0) return false;
    mDecoderReady = true;
    return true;
}

int aTheoraStream::DecodePacket()
{
    if (!mDecoderReady) return -1;
    const int result = ogg_stream_packetout(&mVideoStream, &mPacket);
    if (result > 0) {
        theora_decode_packetin(&mDecoder, &mPacket);
        mFrame = static_cast<int>(theora_granule_frame(&mDecoder, mDecoder.granulepos));
        mTime = static_cast<float>(theora_granule_time(&mDecoder, mDecoder.granulepos));
        mSeekTable.AddPacket(mPacket, mFrame, mTime);
    }
    if (mTime < 0.0f) return -1;
    return result;
}

void aTheoraStream::NextFrame()
{
    if (mState != kPlaying) return;
    bool rewound = false;
    while (DecodePacket() < 1) {
        if (NextPage() < 1) {
            mSeekTable.Finish(mSeekPath);
            // A stream that cannot restart, or restarts without ever giving a frame, stops instead of
            // spinning.
            if (!mLoop || rewound || !Rewind()) {
                Close();
                return;
            }
            rewound = true;
            ++mLoopsEnded;
            continue;
        }
        QueuePage();
    }
    mNewFrame = mFrame != mPreviousFrame;
    mPreviousFrame = mFrame;
}

void aTheoraStream::Step()
{
    if (mState == kPlaying) NextFrame();
}

float aTheoraStream::Advance(float dt, float referenceTime)
{
    if (mState != kPlaying) return 0.0f;
    const float before = mTime;
    const bool followsTrack = referenceTime >= 0.0f && mLastReference >= 0.0f && referenceTime >= mLastReference;
    // A step that is not a number or infinite would stay in the clock for good: it counts as none.
    mClock += Math::FiniteOr(followsTrack ? referenceTime - mLastReference : dt, 0.0f);
    mLastReference = referenceTime;
    if (!(mFrameDuration > 0.0f)) {
        NextFrame();
        mClock = 0.0f;
        return mTime - before;
    }
    // Frames beyond the bound are owed, not dropped: the next calls decode them.
    for (int steps = 0; steps < kMaxFramesPerAdvance && mClock >= mFrameDuration && mState == kPlaying; ++steps) {
        NextFrame();
        mClock -= mFrameDuration;
    }
    // The debt is bounded in frames: a frame duration of a header's rate of billions a second would never
    // wear down a clock of whole seconds.
    mClock = std::min(mClock, static_cast<float>(kMaxFramesBehind) * mFrameDuration);
    return mTime - before;
}

void aTheoraStream::SetPause(bool paused)
{
    if (paused && mState == kPlaying) mState = kPaused;
    else if (!paused && mState == kPaused) mState = kPlaying;
}

int aTheoraStream::GetWidth() const
{
    const int width = static_cast<int>(mInfo.frame_width);
    return mLayout == kLayoutHorizontal ? width / 2 : width;
}

int aTheoraStream::GetHeight() const
{
    const int height = static_cast<int>(mInfo.frame_height);
    return mLayout == kLayoutVertical ? height / 2 : height;
}

aVector2 aTheoraStream::GetPosition() const
{
    const auto found = mPositions.find(mFrame);
    return found == mPositions.end() ? aVector2(0.0f, 0.0f) : found->second;
}

std::map<int, aVector2> aTheoraStream::ReadPositions(const aPath& path)
{
    std::map<int, aVector2> positions;
    aFileSystem::aStringFile file;
    if (!file.LoadFromFile(path, false, 0)) return positions;
    int frame = 0;
    for (const std::wstring& raw : file.GetLines()) {
        const std::wstring line = Stripped(raw);
        if (line.empty()) continue;
        // What a line does not give stays 0.
        float x = 0.0f;
        float y = 0.0f;
        Text::ScanFinite(line.c_str(), L"%f %f", &x, &y);
        positions[frame++] = aVector2(x, y);
    }
    return positions;
}

bool aTheoraStream::RenderFrame(uint32_t* pixels, int32_t pitch)
{
    if (!mNewFrame || mState != kPlaying) return false;
    mNewFrame = false;
    if (!pixels || !mDecoderReady || theora_decode_YUVout(&mDecoder, &mYuv) != 0) {
        Log::LogError(L"aTheoraVideo::RenderFrame() - ERROR theora_decode_YUVout");
        return false;
    }
    const int ox = static_cast<int>(mInfo.offset_x) & ~1;
    const int oy = static_cast<int>(mInfo.offset_y) & ~1;
    const int pictureWidth = static_cast<int>(mInfo.frame_width);
    const int pictureHeight = static_cast<int>(mInfo.frame_height);
    const int width = GetWidth();
    const int height = GetHeight();
    // A picture that does not lie inside the decoded planes is not read.
    if (ox + pictureWidth > mYuv.y_width || oy + pictureHeight > mYuv.y_height) return false;

    const ptrdiff_t yStride = mYuv.y_stride;
    const ptrdiff_t uvStride = mYuv.uv_stride;
    ptrdiff_t alphaLuma = 0;   // from a colour luma sample to its alpha sample
    ptrdiff_t alphaChroma = 0; // the same for the V plane
    if (mLayout == kLayoutHorizontal) {
        alphaLuma = pictureWidth / 2;
        alphaChroma = pictureWidth / 4;
    } else if (mLayout == kLayoutVertical) {
        alphaLuma = yStride * (pictureHeight / 2);
        // Whole chroma rows, also when half the picture height is odd.
        alphaChroma = uvStride * ((pictureHeight / 2) / 2);
    }
    const BlockSource source{mYuv.y, mYuv.u, mYuv.v, yStride, uvStride, ox, oy, alphaLuma, alphaChroma};
    if (mLayout == kLayoutNone)
        ConvertBlocks<false>(mTables, source, width, height, pixels, pitch);
    else
        ConvertBlocks<true>(mTables, source, width, height, pixels, pitch);
    return true;
}

} // namespace Qorv
