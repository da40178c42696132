// Feeds arbitrary bytes to the reader of "profiles.dat" above its archive layer: the input, with its
// CRC appended, is loaded as the archive and the players' list read from it, as the game loads the file.
#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/ProfilesManager.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Qorv::aSerialize;
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint32_t crc = aSerializeArchive::Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    aSerializeArchive archive;
    ProfilesManager profiles;
    try {
        archive.LoadFromBuffer(bytes);
        SerializeNamedEntity(archive, profiles);
        archive.Close();
    } catch (const aSerializeException&) {
        archive.CancelOperation();
    }
    profiles.GetCount();
    Profile::GetCurrent() = Profile();
    return 0;
}
