// RIFF/WAVE reader: PCM 8, 16, 24, 32 bits and 32-bit float, plain or extensible format chunk.
#include "platform/audio/audio.h"
#include "platform/audio/detail/decoder.h"

#include <algorithm>
#include <cstring>

namespace Qorv::Platform::Audio {
namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

class WavDecoder : public Decoder {
public:
    WavDecoder(const uint8_t* data, int channels, int rate, int bits, bool isFloat, uint64_t frames)
        : mData(data), mBits(bits), mFloat(isFloat)
    {
        mChannels = channels;
        mRate = rate;
        mLength = frames;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t n = size_t(std::min<uint64_t>(frames, mLength - mPos));
        const size_t bytes = size_t(mBits / 8);
        const uint8_t* p = mData + mPos * bytes * size_t(mChannels);
        for (size_t i = 0; i < n * size_t(mChannels); ++i, p += bytes)
            out[i] = Sample(p);
        mPos += n;
        return n;
    }

    bool Seek(uint64_t frame) override
    {
        mPos = std::min(frame, mLength);
        return true;
    }

private:
    float Sample(const uint8_t* p) const
    {
        switch (mBits) {
        case 8: return (float(p[0]) - 128.0f) / 128.0f;
        case 16: return float(int16_t(Le16(p))) / 32768.0f;
        case 24: return float(int32_t(uint32_t(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24)) >> 8) / 8388608.0f;
        default:
            if (mFloat) {
                float f;
                uint32_t u = Le32(p);
                std::memcpy(&f, &u, 4);
                return f;
            }
            return float(double(int32_t(Le32(p))) / 2147483648.0);
        }
    }

    const uint8_t* mData;
    int mBits;
    bool mFloat;
    uint64_t mPos = 0;
};

} // namespace

int32_t OpenWav(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return kErrFormat;
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t chunk = Le32(data + at + 4);
        const uint8_t* body = data + at + 8;
        const size_t left = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0 && chunk <= left) {
            fmt = body;
            fmtSize = chunk;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = body;
            pcmSize = std::min<size_t>(chunk, left); // a truncated file plays what it has
            break;
        }
        if (chunk > left)
            break;
        at += 8 + size_t(chunk) + (chunk & 1);
    }
    if (!fmt || fmtSize < 16 || !pcm)
        return kErrBadFile;

    uint16_t tag = Le16(fmt);
    const int channels = Le16(fmt + 2);
    const uint32_t rate = Le32(fmt + 4);
    const int bits = Le16(fmt + 14);
    if (tag == 0xFFFE && fmtSize >= 26)
        tag = Le16(fmt + 24);
    const bool isFloat = tag == 3;
    if ((tag != 1 && tag != 3) || (isFloat && bits != 32))
        return kErrFormat;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return kErrFormat;
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 384000)
        return kErrFormat;
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    decoder = std::make_unique<WavDecoder>(pcm, channels, int(rate), bits, isFloat, pcmSize / frameBytes);
    return kOk;
}

} // namespace Qorv::Platform::Audio
