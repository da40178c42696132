// Writes the seed files of the sound and video fuzz targets into the folder given: small WAVs through
// libsndfile (16-bit PCM, IMA ADPCM, 5.1) and a four-frame Ogg Theora video through libtheora's encoder.
// make_media_seeds.sh builds and runs it, then encodes the Ogg Vorbis and MP3 seeds from the PCM WAV.
#include <ogg/ogg.h>
#include <sndfile.h>
#include <theora/theora.h>

#include "support/theora_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Puts a half-amplitude sine into one channel per frame, in turn, and leaves the others at the
// zero the vector starts with: with 6 channels, frame 7 sets sample 7 * 6 + 1 = 43, which is
// channel 1. libsndfile converts the floats to the file's own format.
void WriteWav(const std::string& path, int channels, int format, int frames)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = 22050;
    info.format = format;
    // For writing, sf_open takes the layout from info, so its three fields must be set before this
    // call.
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        std::exit(1);
    std::vector<float> samples(size_t(frames * channels));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i * channels + i % channels)] = 0.5f * float(std::sin(i * 0.1));
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
}

void WriteTheora(const std::string& path)
{
    // Theora codes whole 16x16 blocks; 32 is a multiple, so frame and picture size can be equal.
    const int w = 32, h = 32;
    theora_info info;
    theora_info_init(&info);
    info.width = info.frame_width = w;
    info.height = info.frame_height = h;
    info.fps_numerator = 10;
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = OC_CS_UNSPECIFIED;
    info.pixelformat = OC_PF_420;
    info.quality = 10;
    // At most two frames apart, so the four frames hold more than one key frame to seek to.
    info.keyframe_frequency = info.keyframe_frequency_force = 2;
    info.keyframe_mindistance = 1;
    info.keyframe_auto_threshold = 80;
    theora_state encoder;
    if (theora_encode_init(&encoder, &info) != 0)
        std::exit(1);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string bytes;
    QorvTest::WriteTheoraHeaders(encoder, stream, bytes);
    std::vector<unsigned char> y(size_t(w * h)), u(size_t(w * h / 4)), v(u.size());
    const int frames = 4;
    for (int f = 0; f < frames; ++f) {
        // The brightest value, in the last column of the last frame, is 16 + 31 * 6 + 3 * 10 =
        // 232, so the byte never wraps.
        for (int i = 0; i < w * h; ++i)
            y[size_t(i)] = static_cast<unsigned char>(16 + (i % w) * 6 + f * 10);
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = static_cast<unsigned char>(128 + f * 8), v[i] = static_cast<unsigned char>(100 + i % 40);
        // Sizes and strides of the half-size colour planes follow 4:2:0, matching pixelformat
        // above.
        yuv_buffer buffer{w, h, w, w / 2, h / 2, w / 2, y.data(), u.data(), v.data()};
        QorvTest::WriteTheoraFrame(encoder, stream, buffer, f == frames - 1, bytes);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::exit(1);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ogg_stream_clear(&stream);
    theora_clear(&encoder);
    theora_info_clear(&info);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string dir = argv[1];
    // The "sound" and "theora" folders must already exist, as opening a file does not create them.
    WriteWav(dir + "/sound/pcm16.wav", 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 600);
    WriteWav(dir + "/sound/ima_adpcm.wav", 2, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1200);
    WriteWav(dir + "/sound/surround.wav", 6, SF_FORMAT_WAVEX | SF_FORMAT_PCM_U8, 200);
    WriteTheora(dir + "/theora/frames.ogv");
    return 0;
}
