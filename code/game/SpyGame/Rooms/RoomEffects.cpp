/*
 * Helpers for rooms and room effects, in three groups: values (random floats, colour blends,
 * weighted picks), null-tolerant sound starts, and the reading and saving of lists. The functions
 * keep no state of their own, so they can be called in any order. On the saving side one function
 * serves both directions: the unit's mode decides whether the vector is written or refilled. The
 * vector forms go through SerializeRawCount first, so a saved count is checked before memory is
 * reserved for it.
 */
#include "game/SpyGame/Rooms/RoomEffects.h"

#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

using Qorv::aSerialize::aSerializeUnit;

float RandomFloat(float a, float b) { return Qorv::RandomInRange(a, b); }

std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t result = 0;
    // Goes from alpha (shift 24) down to blue (shift 0). t is not clamped here: a t outside 0..1
    // can push a channel past 0..255, and the mask then keeps only its low 8 bits.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu) / 255.0f;
        const float cb = static_cast<float>((b >> shift) & 0xFFu) / 255.0f;
        const auto channel = Qorv::Math::SaturatingCast<std::int32_t>((ca + (cb - ca) * t) * 255.0f);
        result |= (static_cast<std::uint32_t>(channel) & 0xFFu) << shift;
    }
    return result;
}

void PlaySoundIfIdle(Qorv::aSound* sound)
{
    if (sound && !sound->IsPlaying()) sound->Play(false, false);
}

void PlaySoundOnce(Qorv::aSound* sound)
{
    if (sound) sound->Play(false, false);
}

float Abs(float value)
{
    return value < 0.0f ? -value : value;
}

int PickWeightedIndex(const std::vector<std::int32_t>& weights)
{
    // Summed in 64 bits, so that many large 32-bit weights cannot overflow the total.
    std::int64_t sum = 0;
    for (const std::int32_t weight : weights)
        sum += weight > 0 ? weight : 0;
    if (sum <= 0) return -1;
    const std::int64_t r = Qorv::Rand() % sum;
    std::int64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i] > 0 ? weights[i] : 0;
        // Weights {2, 0, 3} sum to 5: r of 0 or 1 gives index 0, and r of 2 to 4 gives index 2. A
        // weight of 0 leaves the running sum unchanged, so its index is never picked.
        if (running > r) return static_cast<int>(i);
    }
    return -1;
}

bool ReadCommaListKey(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key,
                      std::vector<std::wstring>& list, const std::wstring& delimiters)
{
    // Read before the HasKey test on purpose: this call is what logs a missing key. With the key
    // missing, the caller's list stays as it was.
    const std::wstring value = file.GetValue(key); // logs an absent key
    if (!file.HasKey(key)) return false;
    Qorv::Text::SplitToList(value, list, delimiters);
    return true;
}

namespace {

// The count as 4 raw bytes; reading checks it against what the unit still holds (perElementBytes each,
// or one child unit each when 0) so a corrupt save never asks for a large allocation.
std::size_t SerializeRawCount(aSerializeUnit& unit, std::size_t size, std::size_t perElementBytes)
{
    std::int32_t count = static_cast<std::int32_t>(size);
    unit.SerializeBytes(&count, 4);
    if (!unit.IsReading()) return size;
    // With 12 bytes left and 4 bytes per element, a count of up to 3 is accepted.
    const std::size_t room =
        perElementBytes ? unit.GetRemainingBytes() / perElementBytes : unit.GetRemainingChildren();
    if (count < 0 || static_cast<std::size_t>(count) > room)
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_NO_MORE_DATA);
    return static_cast<std::size_t>(count);
}

// The values as one block; floats are written as the nearest finite values (the vector itself kept) and
// refused when read back not finite.
template <class T>
void SerializeFourByteVector(aSerializeUnit& unit, std::vector<T>& values)
{
    static_assert(sizeof(T) == 4);
    const std::size_t count = SerializeRawCount(unit, values.size(), 4);
    if (unit.IsReading()) values.resize(count);
    if constexpr (std::is_same_v<T, float>) {
        if (unit.IsWriting() && !std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
            // A copy of the same length, so the count already written still matches the block. The
            // return below keeps the original values from being written after it.
            std::vector<float> written(values.size());
            std::transform(values.begin(), values.end(), written.begin(),
                           [&unit](float v) { return Qorv::aSerialize::NearestFiniteToWrite(unit, v); });
            unit.SerializeBytes(written.data(), written.size() * 4);
            return;
        }
    }
    if (!values.empty()) unit.SerializeBytes(values.data(), values.size() * 4);
    // The check runs after the block has been read, so when it throws, the caller's vector already
    // holds the refused values.
    if constexpr (std::is_same_v<T, float>)
        if (unit.IsReading() && !std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }))
            throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
}

} // namespace

void SerializeValueVector(aSerializeUnit& unit, std::vector<float>& values)
{
    SerializeFourByteVector(unit, values);
}

void SerializeValueVector(aSerializeUnit& unit, std::vector<std::int32_t>& values)
{
    SerializeFourByteVector(unit, values);
}

void SerializeValueVector(aSerializeUnit& unit, std::vector<std::uint32_t>& values)
{
    SerializeFourByteVector(unit, values);
}

void SerializeStepVector(aSerializeUnit& unit, std::vector<FlickerStep>& steps)
{
    const std::size_t count = SerializeRawCount(unit, steps.size(), 0); // each step is a child unit
    // Every old step is replaced by the defaults before the loop reads the saved fields over them.
    if (unit.IsReading()) steps.assign(count, FlickerStep{0.0f, 1.0f, 0.0f, 0});
    for (FlickerStep& step : steps)
        SerializeStep(unit, step);
}

void SerializeStep(aSerializeUnit& unit, FlickerStep& step)
{
    // The order of the fields is the save format: reading runs the same lines, so moving one
    // breaks existing saves.
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&step](aSerializeUnit& child) {
        Qorv::aSerialize::SerializeFloat(child, step.wait);
        Qorv::aSerialize::SerializeFloat(child, step.minAlpha);
        Qorv::aSerialize::SerializeFloat(child, step.fadeTime);
        child.SerializeBytes(&step.repeats, 4);
    });
}
