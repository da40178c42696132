#pragma once
// Sound fixtures made in the test: WAV bytes written here, Ogg Vorbis and MP3 through the encoders
// oggenc and lame, and a helper that pulls mixed frames from a system under the "no sound" output.
#include "platform/audio/audio.h"
#include "support/run_program.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace QorvTest::AudioFixtures {

inline void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
inline void Put32(std::string& s, uint32_t v) { Put16(s, uint16_t(v & 0xFFFF)), Put16(s, uint16_t(v >> 16)); }

// A 16-bit PCM WAV file of interleaved samples in [-1, 1].
inline std::string MakeWav(const std::vector<float>& samples, int channels, int rate)
{
    std::string pcm;
    for (float f : samples) {
        const long v = std::lround(std::fmax(-1.0, std::fmin(1.0, double(f))) * 32767.0);
        Put16(pcm, uint16_t(int16_t(v)));
    }
    std::string w = "RIFF";
    Put32(w, uint32_t(36 + pcm.size()));
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, uint16_t(channels));
    Put32(w, uint32_t(rate));
    Put32(w, uint32_t(rate * channels * 2));
    Put16(w, uint16_t(channels * 2));
    Put16(w, 16);
    w += "data";
    Put32(w, uint32_t(pcm.size()));
    return w + pcm;
}

inline std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }

inline std::vector<float> Sine(size_t frames, int rate, double hz, float amplitude, int channels = 1)
{
    std::vector<float> s;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / rate)));
    return s;
}

// Runs an encoder on a WAV file (argument "%IN%" and "%OUT%" stand for the files), without a shell.
// Empty when the encoder is missing or fails.
inline std::string Encode(const std::string& wav, std::vector<std::string> args, const std::string& extension)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qorv-audio-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "in.wav";
    const auto out = dir / ("out." + extension);
    std::ofstream(in, std::ios::binary).write(wav.data(), std::streamsize(wav.size()));
    for (auto& a : args) {
        if (a == "%IN%")
            a = in.string();
        else if (a == "%OUT%")
            a = out.string();
    }
    std::string bytes;
    if (RunQuietly(std::move(args))) {
        std::ifstream f(out, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::filesystem::remove_all(dir);
    return bytes;
}

inline std::string MakeOgg(const std::string& wav) { return Encode(wav, {"oggenc", "-Q", "-q", "4", "-o", "%OUT%", "%IN%"}, "ogg"); }
inline std::string MakeMp3(const std::string& wav)
{
    return Encode(wav, {"lame", "--quiet", "--noreplaygain", "-b", "128", "%IN%", "%OUT%"}, "mp3");
}

// Pulls `frames` stereo frames in mixer-sized blocks.
inline std::vector<float> Pull(Qorv::Platform::Audio::System* system, size_t frames)
{
    std::vector<float> out(frames * 2);
    for (size_t at = 0; at < frames; at += Qorv::Platform::Audio::kMixBufferFrames) {
        const size_t n = std::min<size_t>(Qorv::Platform::Audio::kMixBufferFrames, frames - at);
        system->Mix(out.data() + at * 2, int(n));
    }
    return out;
}

// Root mean square of one side (0 left, 1 right) over frames [from, to).
inline double Rms(const std::vector<float>& stereo, int side, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(stereo[i * 2 + size_t(side)]) * stereo[i * 2 + size_t(side)];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

} // namespace QorvTest::AudioFixtures
