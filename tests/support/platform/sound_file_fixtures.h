#pragma once
// Sound files made in the test with libsndfile (WAV in any encoding and channel count it writes) and
// Ogg pages edited in place (a granule position set, the page checksum made again).
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace QorvTest::SoundFileFixtures {

// libsndfile writing into a string.
struct StringFile {
    std::string bytes;
    size_t pos = 0;

    static sf_count_t Length(void* self) { return sf_count_t(static_cast<StringFile*>(self)->bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self)
    {
        auto* f = static_cast<StringFile*>(self);
        const sf_count_t base = whence == SEEK_CUR ? sf_count_t(f->pos) : whence == SEEK_END ? Length(self) : 0;
        if (base + offset < 0)
            return -1;
        f->pos = size_t(base + offset);
        return sf_count_t(f->pos);
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self)
    {
        auto* f = static_cast<StringFile*>(self);
        const size_t n = std::min(size_t(count), f->bytes.size() - std::min(f->pos, f->bytes.size()));
        std::memcpy(out, f->bytes.data() + f->pos, n);
        f->pos += n;
        return sf_count_t(n);
    }
    static sf_count_t Write(const void* in, sf_count_t count, void* self)
    {
        auto* f = static_cast<StringFile*>(self);
        if (f->bytes.size() < f->pos + size_t(count))
            f->bytes.resize(f->pos + size_t(count));
        std::memcpy(f->bytes.data() + f->pos, in, size_t(count));
        f->pos += size_t(count);
        return count;
    }
    static sf_count_t Tell(void* self) { return sf_count_t(static_cast<StringFile*>(self)->pos); }
};

// A WAV file of interleaved samples in [-1, 1], in a libsndfile format (major type and encoding, e.g.
// SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM). Empty when libsndfile refuses the combination.
inline std::string WriteWav(const std::vector<float>& samples, int channels, int rate, int format)
{
    StringFile file;
    SF_VIRTUAL_IO io{StringFile::Length, StringFile::Seek, StringFile::Read, StringFile::Write, StringFile::Tell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf)
        return {};
    const sf_count_t frames = sf_count_t(samples.size() / size_t(channels));
    const bool written = sf_writef_float(sf, samples.data(), frames) == frames;
    sf_close(sf);
    return written ? file.bytes : std::string();
}

// The CRC-32 of Ogg pages (polynomial 0x04C11DB7, not reflected, initial value 0).
inline uint32_t OggCrc(const std::string& page)
{
    uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Sets the granule position of the last page of an Ogg file and makes its checksum again.
inline std::string WithLastGranule(std::string ogg, uint64_t granule)
{
    const size_t at = ogg.rfind("OggS");
    if (at == std::string::npos || at + 27 > ogg.size())
        return {};
    for (int i = 0; i < 8; ++i)
        ogg[at + 6 + size_t(i)] = char((granule >> (8 * i)) & 0xFF);
    std::memset(&ogg[at + 22], 0, 4);
    const uint32_t crc = OggCrc(ogg.substr(at));
    for (int i = 0; i < 4; ++i)
        ogg[at + 22 + size_t(i)] = char((crc >> (8 * i)) & 0xFF);
    return ogg;
}

} // namespace QorvTest::SoundFileFixtures
