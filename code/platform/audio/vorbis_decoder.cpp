// Ogg Vorbis through libvorbisfile, reading from memory through callbacks.
#include "platform/audio/audio.h"
#include "platform/audio/detail/decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Qorv::Platform::Audio {
namespace {

size_t VorbisRead(void* ptr, size_t size, size_t count, void* source)
{
    auto* m = static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    const size_t n = std::min(count, m->Remaining() / size);
    m->Read(ptr, n * size);
    return n;
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    return static_cast<MemoryReader*>(source)->Seek(int64_t(offset), whence) ? 0 : -1;
}

long VorbisTell(void* source) { return long(static_cast<MemoryReader*>(source)->pos); }

class VorbisDecoder : public Decoder {
public:
    VorbisDecoder(const uint8_t* data, size_t size) : mReader{data, size} {}
    ~VorbisDecoder() override
    {
        if (mOpen)
            ov_clear(&mFile);
    }

    int32_t Open()
    {
        const ov_callbacks callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
        const int r = ov_open_callbacks(&mReader, &mFile, nullptr, 0, callbacks);
        if (r != 0)
            return r == OV_ENOTVORBIS ? kErrFormat : kErrBadFile;
        mOpen = true;
        const vorbis_info* info = ov_info(&mFile, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
            return kErrFormat;
        mChannels = info->channels;
        mRate = int(info->rate);
        const ogg_int64_t total = ov_pcm_total(&mFile, -1);
        if (total < 0)
            return kErrBadFile;
        // The total comes from the last granule position, a claim of the file: one beyond what the
        // data can hold is replaced by the frames the data really decodes to.
        mLength = uint64_t(total);
        if (mLength > MostFramesHeld())
            mLength = CountFrames();
        return kOk;
    }

    size_t Read(float* out, size_t frames) override
    {
        size_t done = 0;
        int holes = 0;
        while (done < frames) {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&mFile, &pcm, int(std::min<size_t>(frames - done, 4096)), &section);
            if (got == OV_HOLE && ++holes < 8)
                continue;
            if (got <= 0)
                break;
            const int channels = std::min(mChannels, ov_info(&mFile, section)->channels);
            for (long i = 0; i < got; ++i)
                for (int c = 0; c < mChannels; ++c)
                    out[(done + size_t(i)) * size_t(mChannels) + size_t(c)] = pcm[std::min(c, channels - 1)][i];
            done += size_t(got);
        }
        return done;
    }

    bool Seek(uint64_t frame) override { return ov_pcm_seek(&mFile, ogg_int64_t(frame)) == 0; }

private:
    // Each audio packet takes at least two bytes (one of data, one lacing value) and gives at most half
    // the long block size of its link.
    uint64_t MostFramesHeld()
    {
        int longBlock = 0;
        for (long link = 0; link < ov_streams(&mFile); ++link)
            if (vorbis_info* vi = ov_info(&mFile, int(link)))
                longBlock = std::max(longBlock, vorbis_info_blocksize(vi, 1));
        return uint64_t(mReader.size / 2 + 1) * uint64_t(std::max(longBlock, 0) / 2);
    }

    // Decodes the whole data once with a second reader and counts its frames.
    uint64_t CountFrames() const
    {
        VorbisDecoder counter(mReader.data, mReader.size);
        const ov_callbacks callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
        if (ov_open_callbacks(&counter.mReader, &counter.mFile, nullptr, 0, callbacks) != 0)
            return 0;
        counter.mOpen = true;
        uint64_t frames = 0;
        int holes = 0;
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&counter.mFile, &pcm, 4096, &section);
            if (got == OV_HOLE && ++holes < 8)
                continue;
            if (got <= 0)
                return frames;
            frames += uint64_t(got);
        }
    }

    MemoryReader mReader;
    OggVorbis_File mFile{};
    bool mOpen = false;
};

} // namespace

int32_t OpenVorbis(const uint8_t* data, size_t size, std::unique_ptr<Decoder>& decoder)
{
    auto d = std::make_unique<VorbisDecoder>(data, size);
    const int32_t r = d->Open();
    if (r != kOk)
        return r;
    decoder = std::move(d);
    return kOk;
}

} // namespace Qorv::Platform::Audio
