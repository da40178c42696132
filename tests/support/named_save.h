#pragma once
// Saves an object as a named entity into bytes and restores it from them, as the game's save does.
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <cstdint>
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

} // namespace QorvTest
