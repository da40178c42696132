#pragma once
// Saves an object as a named entity into bytes and restores it from them, as the game's save does; or runs
// any serializer over an archive written to bytes and one read from them.
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorvTest {

template <class T>
std::vector<std::uint8_t> SaveNamed(T& object)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    Qorv::aSerialize::SerializeNamedEntity(archive, object);
    archive.Close();
    return bytes;
}

template <class T>
void RestoreNamed(T& object, std::vector<std::uint8_t> bytes)
{
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    Qorv::aSerialize::SerializeNamedEntity(archive, object);
    archive.Close();
}

// The bytes an archive holds after the serializer wrote into it.
inline std::vector<std::uint8_t> SaveWith(const std::function<void(Qorv::aSerialize::aSerializeUnit&)>& serialize)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    serialize(archive);
    archive.Close();
    return bytes;
}

// Runs the serializer over an archive that reads the bytes; a throw cancels the read and passes on.
inline void RestoreWith(std::vector<std::uint8_t> bytes,
                        const std::function<void(Qorv::aSerialize::aSerializeUnit&)>& serialize)
{
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    try {
        serialize(archive);
        archive.Close();
    } catch (...) {
        archive.CancelOperation();
        throw;
    }
}

} // namespace QorvTest
