// RIFF/WAVE through libsndfile, read from memory through virtual I/O: every encoding libsndfile reads
// in a WAV (PCM, float, IMA and MS ADPCM, A-law, u-law, GSM...) and any channel count; more than two
// channels are mixed down to stereo.
#include "platform/audio/audio.h"
#include "platform/audio/detail/decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Qorv::Platform::Audio {
namespace {

sf_count_t WavLength(void* source) { return sf_count_t(static_cast<MemoryReader*>(source)->size); }

sf_count_t WavSeek(sf_count_t offset, int whence, void* source)
{
    auto* m = static_cast<MemoryReader*>(source);
    return m->Seek(int64_t(offset), whence) ? sf_count_t(m->pos) : sf_count_t(-1);
}

sf_count_t WavRead(void* buffer, sf_count_t bytes, void* source)
{
    return bytes <= 0 ? 0 : sf_count_t(static_cast<MemoryReader*>(source)->Read(buffer, size_t(bytes)));
}

sf_count_t WavWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t WavTell(void* source) { return sf_count_t(static_cast<MemoryReader*>(source)->pos); }

constexpr float kHalfPower = 0.70710678f;

// Gains of one source channel on the left and right output, by its speaker position.
void SpeakerGains(int position, float& left, float& right)
{
    switch (position) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
        left = 1.0f, right = 0.0f;
        return;
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
        left = 0.0f, right = 1.0f;
        return;
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT:
        left = kHalfPower, right = 0.0f;
        return;
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
        left = 0.0f, right = kHalfPower;
        return;
    case SF_CHANNEL_MAP_LFE:
        left = right = 0.0f;
        return;
    default: // centres, mono, unknown and ambisonic positions
        left = right = kHalfPower;
        return;
    }
}

// The speaker of channel `index` in a WAV without a channel mask: the standard order of the format.
int DefaultPosition(int index)
{
    static const int order[] = {SF_CHANNEL_MAP_FRONT_LEFT,  SF_CHANNEL_MAP_FRONT_RIGHT,
                                SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_LFE,
                                SF_CHANNEL_MAP_REAR_LEFT,   SF_CHANNEL_MAP_REAR_RIGHT,
                                SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER,
                                SF_CHANNEL_MAP_REAR_CENTER, SF_CHANNEL_MAP_SIDE_LEFT,
                                SF_CHANNEL_MAP_SIDE_RIGHT};
    return index < int(std::size(order)) ? order[index] : SF_CHANNEL_MAP_INVALID;
}

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The body and size of the first chunk of that name; null when there is none.
const uint8_t* FindChunk(const uint8_t* data, size_t size, const char* name, uint32_t& chunkSize)
{
    size_t at = 12;
    while (at + 8 <= size) {
        chunkSize = Le32(data + at + 4);
        if (std::memcmp(data + at, name, 4) == 0 && chunkSize <= size - at - 8)
            return data + at + 8;
        if (chunkSize > size - at - 8)
            break;
        at += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    return nullptr;
}

// Encodings in blocks (IMA and MS ADPCM, GSM) pad their last block; the "fact" chunk holds the true
// frame count. It is taken only where it cuts into the last block, as some writers store other values.
uint64_t UnpaddedLength(const uint8_t* data, size_t size, int format, uint64_t frames)
{
    const int encoding = format & SF_FORMAT_SUBMASK;
    if (encoding != SF_FORMAT_IMA_ADPCM && encoding != SF_FORMAT_MS_ADPCM && encoding != SF_FORMAT_GSM610)
        return frames;
    uint32_t fmtSize = 0, factSize = 0;
    const uint8_t* fmt = FindChunk(data, size, "fmt ", fmtSize);
    const uint8_t* fact = FindChunk(data, size, "fact", factSize);
    if (!fmt || fmtSize < 20 || !fact || factSize < 4)
        return frames;
    const uint64_t perBlock = uint64_t(fmt[18] | fmt[19] << 8);
    const uint64_t count = Le32(fact);
    return count < frames && count + perBlock > frames ? count : frames;
}

class WavDecoder : public Decoder {
public:
    WavDecoder(const uint8_t* data, size_t size) : mReader{data, size} {}
    ~WavDecoder() override
    {
        if (mFile)
            sf_close(mFile);
    }

    int32_t Open()
    {
        SF_VIRTUAL_IO io{WavLength, WavSeek, WavRead, WavWrite, WavTell};
        SF_INFO info{};
        mFile = sf_open_virtual(&io, SFM_READ, &info, &mReader);
        if (!mFile)
            return sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT ? kErrFormat : kErrBadFile;
        const int type = info.format & SF_FORMAT_TYPEMASK;
        if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX)
            return kErrFormat;
        if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000 || info.frames <= 0)
            return kErrBadFile;
        mSourceChannels = info.channels;
        mChannels = std::min(info.channels, 2);
        mRate = info.samplerate;
        mLength = uint64_t(info.frames);
        mLength = UnpaddedLength(mReader.data, mReader.size, info.format, mLength);
        if (mSourceChannels > 2)
            MakeDownmix();
        return kOk;
    }

    size_t Read(float* out, size_t frames) override
    {
        frames = size_t(std::min<uint64_t>(frames, mLength - std::min(mPos, mLength)));
        const size_t done = ReadFrames(out, frames);
        mPos += done;
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        mPos = std::min(frame, mLength);
        return sf_seek(mFile, sf_count_t(mPos), SEEK_SET) >= 0;
    }

private:
    size_t ReadFrames(float* out, size_t frames)
    {
        if (mSourceChannels <= 2)
            return size_t(std::max<sf_count_t>(0, sf_readf_float(mFile, out, sf_count_t(frames))));
        size_t done = 0;
        const size_t block = 1024;
        mScratch.resize(block * size_t(mSourceChannels));
        while (done < frames) {
            const sf_count_t got = sf_readf_float(mFile, mScratch.data(), sf_count_t(std::min(block, frames - done)));
            if (got <= 0)
                break;
            for (sf_count_t i = 0; i < got; ++i) {
                const float* in = mScratch.data() + size_t(i) * size_t(mSourceChannels);
                float l = 0.0f, r = 0.0f;
                for (int c = 0; c < mSourceChannels; ++c) {
                    l += in[c] * mGains[size_t(c) * 2];
                    r += in[c] * mGains[size_t(c) * 2 + 1];
                }
                out[(done + size_t(i)) * 2] = l;
                out[(done + size_t(i)) * 2 + 1] = r;
            }
            done += size_t(got);
        }
        return done;
    }

    // Gains from the file's speaker positions, scaled so that neither side can exceed full scale.
    void MakeDownmix()
    {
        std::vector<int> map(size_t(mSourceChannels), SF_CHANNEL_MAP_INVALID);
        const bool mapped = sf_command(mFile, SFC_GET_CHANNEL_MAP_INFO, map.data(), int(map.size() * sizeof(int))) ==
                            SF_TRUE;
        mGains.assign(size_t(mSourceChannels) * 2, 0.0f);
        float sumL = 0.0f, sumR = 0.0f;
        for (int c = 0; c < mSourceChannels; ++c) {
            const int position = mapped ? map[size_t(c)] : DefaultPosition(c);
            SpeakerGains(position, mGains[size_t(c) * 2], mGains[size_t(c) * 2 + 1]);
            sumL += mGains[size_t(c) * 2];
            sumR += mGains[size_t(c) * 2 + 1];
        }
        const float scale = 1.0f / std::max({sumL, sumR, 1.0f});
        for (float& g : mGains)
            g *= scale;
    }

    MemoryReader mReader;
    SNDFILE* mFile = nullptr;
    int mSourceChannels = 0;
    uint64_t mPos = 0;
    std::vector<float> mGains; // left and right gain of each source channel
    std::vector<float> mScratch;
};

} // namespace

int32_t OpenWav(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return kErrFormat;
    auto d = std::make_unique<WavDecoder>(data, size);
    const int32_t r = d->Open();
    if (r != kOk)
        return r;
    decoder = std::move(d);
    return kOk;
}

} // namespace Qorv::Platform::Audio
