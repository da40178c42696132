#pragma once
// Decoders of encoded sound data in memory: interleaved float frames, one or two channels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Qorv::Platform::Audio {

class Decoder {
public:
    virtual ~Decoder() = default;
    int Channels() const { return mChannels; }
    int Rate() const { return mRate; }
    uint64_t Length() const { return mLength; } // frames

    // Reads up to `frames` frames into `out` (Channels() floats each); fewer only at the end or on
    // a decoding error, which both end the data.
    virtual size_t Read(float* out, size_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;

protected:
    int mChannels = 0;
    int mRate = 0;
    uint64_t mLength = 0;
};

// Encoded data in memory read like a file, for codec libraries that pull their input through callbacks.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    size_t Remaining() const { return size - pos; }

    // Copies up to `bytes` bytes from the position on and moves past them; returns how many.
    size_t Read(void* buffer, size_t bytes)
    {
        const size_t n = std::min(bytes, Remaining());
        std::memcpy(buffer, data + pos, n);
        pos += n;
        return n;
    }

    // Moves to `offset` from the start, the position or the end (SEEK_SET, SEEK_CUR, SEEK_END); a
    // target outside the data gives false and leaves the position.
    bool Seek(int64_t offset, int whence)
    {
        int64_t base = 0;
        if (whence == SEEK_CUR)
            base = int64_t(pos);
        else if (whence == SEEK_END)
            base = int64_t(size);
        const int64_t to = base + offset;
        if (to < 0 || to > int64_t(size))
            return false;
        pos = size_t(to);
        return true;
    }
};

// Picks the decoder by the data's signature. The data must outlive the decoder.
int32_t OpenDecoder(const uint8_t* data, size_t size, bool accurateLength, std::unique_ptr<Decoder>& decoder);

int32_t OpenWav(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder);
int32_t OpenVorbis(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder);
int32_t OpenMp3(const uint8_t* data, size_t size, bool accurateLength, std::unique_ptr<Decoder>& decoder);

} // namespace Qorv::Platform::Audio
