// Feeds arbitrary bytes to the reader of the leaf room's outline cache: the input, with its CRC appended,
// is read as the cache of two leaves, as the room reads "Polygones/polygon.data" from its folder.
#include "game/SpyGame/Puzzles/LeafPolygonCache.h"
#include "qorv/serialize/a_serialize_archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    std::vector<LeafOutline> outlines(2);
    std::wstring error;
    ReadLeafPolygonCache(bytes, outlines, error);
    return 0;
}
