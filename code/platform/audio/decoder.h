#pragma once
// Decoders of encoded sound data in memory: interleaved float frames, one or two channels.
#include <cstddef>
#include <cstdint>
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

// Picks the decoder by the data's signature. The data must outlive the decoder.
int32_t OpenDecoder(const uint8_t* data, size_t size, bool accurateLength, std::unique_ptr<Decoder>& decoder);

int32_t OpenWav(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder);
int32_t OpenVorbis(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder);
int32_t OpenMp3(const uint8_t* data, size_t size, bool accurateLength, std::unique_ptr<Decoder>& decoder);

} // namespace Qorv::Platform::Audio
