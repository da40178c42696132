// The software mixer: every active channel resampled (linear) into a 48 kHz stereo float buffer.
#include "platform/audio/detail/system_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qorv::Platform::Audio {
namespace {

// Adds every audible channel into one interleaved stereo buffer. MixLocked clears the buffer,
// folds each slot's group chain into gains and a step, then hands the slot to MixSlot, which walks
// the source and asks StreamFrames for decoded data when the sound is a stream. Positions and
// steps are 32.32 fixed point: the high half is the source frame, the low half the fraction
// between two frames. The slot's position and the stream's window persist between calls, so
// playback continues across buffers.
constexpr float kFracScale = 1.0f / 4294967296.0f;
constexpr float kQuarterPi = 0.78539816339f;

// Starts neutral, so a slot without a group keeps its own settings.
struct Effective {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
    bool mute = false;
};

} // namespace

// Gives frames [first, first + avail) of a stream, decoding forward (or seeking) as needed.
const float* SystemImpl::StreamFrames(SoundImpl& snd, uint64_t first, uint64_t want, size_t& avail)
{
    const size_t ch = size_t(snd.channels);
    const uint64_t winEnd = snd.winStart + snd.winFrames;
    // A looping stream lands here when it wraps to a frame before the window. A first equal to
    // winEnd needs no seek, because the decoder already stands there.
    if (first < snd.winStart || first > winEnd) {
        snd.decoder->Seek(first);
        snd.winStart = first;
        snd.winFrames = 0;
    } else if (first > snd.winStart) {
        const size_t drop = size_t(first - snd.winStart);
        std::memmove(snd.window.data(), snd.window.data() + drop * ch, (snd.winFrames - drop) * ch * sizeof(float));
        snd.winFrames -= drop;
        snd.winStart = first;
    }
    if (snd.winFrames < want) {
        if (snd.window.size() < size_t(want) * ch)
            snd.window.resize(size_t(want) * ch);
        const size_t need = size_t(want) - snd.winFrames;
        const size_t got = snd.decoder->Read(snd.window.data() + snd.winFrames * ch, need);
        snd.winFrames += got;
        // MixSlot caps want at the known length, so a short read means the length was too high.
        // With winStart 900 and 40 frames decoded, a length of 1000 becomes 940.
        if (got < need)
            snd.length = snd.winStart + snd.winFrames; // the data ended early (truncated or corrupt)
    }
    avail = std::min<size_t>(snd.winFrames, size_t(want));
    return snd.window.data();
}

void SystemImpl::MixSlot(Slot& s, int index, float* out, int frames, float gainL, float gainR, uint64_t step)
{
    SoundImpl& snd = *s.sound->mImpl;
    const int ch = snd.channels;
    int k = 0;
    while (k < frames) {
        const uint64_t len = snd.length;
        uint64_t i = s.pos >> 32;
        if (i >= len) {
            // Zero length must end the slot, as the modulo below would divide by zero.
            if (s.mode == kLoopNormal && len > 0) {
                // The remainder keeps the fraction: at length 100, position 100.25 becomes 0.25.
                s.pos %= (len << 32);
                ++s.loops;
                continue;
            }
            EndSlot(index);
            return;
        }
        // One extra frame covers the rounding down, the other the right-hand neighbour for
        // interpolation. A step of 0.91875 over 1024 frames asks for 940 + 2.
        const uint64_t want = std::min<uint64_t>(len - i, ((step * uint64_t(frames - k)) >> 32) + 2);
        size_t avail = 0;
        const float* src = snd.stream ? StreamFrames(snd, i, want, avail)
                                      : snd.samples.data() + size_t(i) * size_t(ch);
        if (!snd.stream)
            avail = size_t(want);
        if (avail == 0)
            continue; // the stream's length shrank to i: the next pass ends or loops
        if (avail >= 2) {
            const uint64_t limit = (i + avail - 1) << 32;
            // Rounded up, this counts the outputs that still have a right-hand neighbour. With i
            // 10, avail 3, position 10.5 and step 1, the limit is 12 and n is 2 (10.5 and 11.5).
            uint64_t n = (limit - s.pos + step - 1) / step;
            n = std::min<uint64_t>(n, uint64_t(frames - k));
            float* o = out + 2 * k;
            uint64_t pos = s.pos;
            if (ch == 1) {
                for (uint64_t j = 0; j < n; ++j, pos += step, o += 2) {
                    const size_t idx = size_t((pos >> 32) - i);
                    const float f = float(uint32_t(pos)) * kFracScale;
                    const float v = src[idx] + (src[idx + 1] - src[idx]) * f;
                    o[0] += v * gainL;
                    o[1] += v * gainR;
                }
            } else {
                for (uint64_t j = 0; j < n; ++j, pos += step, o += 2) {
                    const size_t idx = size_t((pos >> 32) - i) * 2;
                    const float f = float(uint32_t(pos)) * kFracScale;
                    o[0] += (src[idx] + (src[idx + 2] - src[idx]) * f) * gainL;
                    o[1] += (src[idx + 1] + (src[idx + 3] - src[idx + 1]) * f) * gainR;
                }
            }
            s.pos = pos;
            k += int(n);
        } else {
            // The last frame of the sound: held for its interpolation.
            out[2 * k] += src[0] * gainL;
            // For mono, ch - 1 is 0, so both sides take the same sample.
            out[2 * k + 1] += src[ch - 1] * gainR;
            s.pos += step;
            ++k;
        }
    }
}

void SystemImpl::MixLocked(float* out, int frames)
{
    // Needed because MixSlot only adds to the buffer.
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    for (int index = 0; index < maxChannels; ++index) {
        Slot& s = slots[size_t(index)];
        if (!s.active || !s.sound)
            continue;
        Effective e;
        for (const ChannelGroup* g = s.group; g; g = g->mImpl->parent) {
            const ChannelGroupImpl& gi = *g->mImpl;
            e.volume *= gi.volume;
            e.pitch *= gi.pitch;
            e.paused = e.paused || gi.paused;
            e.mute = e.mute || gi.mute;
        }
        // Pausing freezes the position, whereas a muted slot is still mixed at zero gain and keeps
        // advancing.
        if (s.paused || e.paused)
            continue;
        const SoundImpl& snd = *s.sound->mImpl;
        const float volume = (s.mute || e.mute) ? 0.0f : s.volume * e.volume * masterSoundVolume;
        float gainL;
        float gainR;
        if (snd.channels == 1) {
            // Centre gives cos and sin of 45 degrees, about 0.707 per side.
            const float angle = (s.pan + 1.0f) * kQuarterPi; // constant power
            gainL = volume * std::cos(angle);
            gainR = volume * std::sin(angle);
        } else {
            gainL = volume * (s.pan > 0.0f ? 1.0f - s.pan : 1.0f); // balance
            gainR = volume * (s.pan < 0.0f ? 1.0f + s.pan : 1.0f);
        }
        // Source frames per output frame: 44100 Hz at pitch 1 gives 0.91875.
        const double ratio = double(snd.rate) / double(kMixRate) * double(e.pitch);
        const uint64_t step = uint64_t(std::llround(ratio * 4294967296.0));
        if (step == 0)
            continue; // pitch 0 holds the channel still
        MixSlot(s, index, out, frames, gainL, gainR, step);
    }
    mixedFrames += uint64_t(frames);
}

} // namespace Qorv::Platform::Audio
