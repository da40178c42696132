// MP3 through libmpg123, fed from memory through replaced reader callbacks.
#include "platform/audio/audio.h"
#include "platform/audio/detail/decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace Qorv::Platform::Audio {
namespace {

mpg123_ssize_t Mp3Read(void* handle, void* buffer, size_t bytes)
{
    return mpg123_ssize_t(static_cast<MemoryReader*>(handle)->Read(buffer, bytes));
}

off_t Mp3Seek(void* handle, off_t offset, int whence)
{
    auto* m = static_cast<MemoryReader*>(handle);
    return m->Seek(int64_t(offset), whence) ? off_t(m->pos) : off_t(-1);
}

// An ID3v2 tag, or a frame header: 11 sync bits, a valid version, layer and bit-rate index.
bool LooksLikeMp3(const uint8_t* d, size_t size)
{
    if (size >= 3 && std::memcmp(d, "ID3", 3) == 0)
        return true;
    return size >= 4 && d[0] == 0xFF && (d[1] & 0xE0) == 0xE0 && (d[1] & 0x18) != 0x08 && (d[1] & 0x06) != 0 &&
           (d[2] & 0xF0) != 0xF0 && (d[2] & 0x0C) != 0x0C;
}

class Mp3Decoder : public Decoder {
public:
    Mp3Decoder(const uint8_t* data, size_t size) : mReader{data, size} {}
    ~Mp3Decoder() override
    {
        if (mHandle) {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
    }

    int32_t Open(bool accurate)
    {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int err = MPG123_OK;
        mHandle = mpg123_new(nullptr, &err);
        if (!mHandle)
            return kErrBadFile;
        // Gapless: the encoder's delay and padding (LAME/Xing tag) are cut, so the length is the source's.
        mpg123_param(mHandle, MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET | MPG123_GAPLESS, 0.0);
        // Float output at the stream's own rate and channel count, whatever the build prefers. Allowed
        // before opening, so that a damaged file changing its format later does not make libmpg123
        // report a failed format set-up on the standard error (Read ends the data there instead).
        mpg123_format_none(mHandle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_replace_reader_handle(mHandle, Mp3Read, Mp3Seek, nullptr) != MPG123_OK ||
            mpg123_open_handle(mHandle, &mReader) != MPG123_OK)
            return kErrBadFile;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
            channels > 2 || encoding != MPG123_ENC_FLOAT_32)
            return kErrBadFile;
        if (accurate && mpg123_scan(mHandle) != MPG123_OK)
            return kErrBadFile;
        const off_t length = mpg123_length(mHandle);
        if (length <= 0)
            return kErrBadFile;
        mChannels = channels;
        mRate = int(rate);
        mLength = uint64_t(length);
        return kOk;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t frameBytes = sizeof(float) * size_t(mChannels);
        size_t done = 0;
        while (done < frames && !mFormatChanged) {
            size_t got = 0;
            const int r = mpg123_read(mHandle, out + done * size_t(mChannels), (frames - done) * frameBytes, &got);
            done += got / frameBytes;
            if (r == MPG123_NEW_FORMAT) {
                mFormatChanged = !SameFormat(); // a damaged file changed its rate or channels: its data ends
                continue;
            }
            if (r != MPG123_OK || got == 0)
                break;
        }
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        mFormatChanged = false;
        return mpg123_seek(mHandle, off_t(frame), SEEK_SET) >= 0;
    }

private:
    bool SameFormat()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(mHandle, &rate, &channels, &encoding) == MPG123_OK && rate == mRate &&
               channels == mChannels && encoding == MPG123_ENC_FLOAT_32;
    }

    MemoryReader mReader;
    mpg123_handle* mHandle = nullptr;
    bool mFormatChanged = false;
};

} // namespace

int32_t OpenMp3(const uint8_t* data, size_t size, bool accurateLength, std::unique_ptr<Decoder>& decoder)
{
    if (!LooksLikeMp3(data, size))
        return kErrFormat;
    auto d = std::make_unique<Mp3Decoder>(data, size);
    const int32_t r = d->Open(accurateLength);
    if (r != kOk)
        return r;
    decoder = std::move(d);
    return kOk;
}

int32_t OpenDecoder(const uint8_t* data, size_t size, bool accurateLength, std::unique_ptr<Decoder>& decoder)
{
    if (!data || size == 0)
        return kErrInvalidParam;
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
        return OpenWav(data, size, decoder);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return OpenVorbis(data, size, decoder);
    return OpenMp3(data, size, accurateLength, decoder);
}

} // namespace Qorv::Platform::Audio
