// Feeds arbitrary bytes to the ini reader (through the string-file decoder) and walks, queries and
// re-encodes what it read.
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"

#include <cstddef>
#include <cstdint>

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aFileSystem::aStringFile;

// Every result is dropped and every input returns 0, so a run can fail only by crashing, hanging
// or a stray exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    aOptionsFile ini;
    ini.LoadFromBytes(bytes, size);
    // The section and key cursors live in the ini itself; the GetCurrent calls name only a key and
    // depend on the section reached here.
    for (ini.FirstSection(); !ini.IsSectionsEnd(); ini.NextSection()) {
        const std::wstring section = ini.GetCurrentSectionName();
        for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
            const std::wstring key = ini.GetCurrentKeyName();
            ini.GetValue(key);
            ini.GetCurrentInt(key, 0);
            ini.GetCurrentFloat(key, 0);
            ini.GetCurrentVec2(key, {});
            std::vector<int> ints;
            ini.GetIntList(key, ints, L", ");
            ini.HasSectionKey(section, key);
        }
    }
    // Copied after the walk, so a filled object goes through copying and both are destroyed on
    // return.
    const aOptionsFile copy = ini;

    aStringFile text;
    text.LoadFromBytes(bytes, size, false, 0);
    std::string encoded;
    // The string is reused, so passes 1 to 3 may start with the previous encoding's bytes.
    for (int encoding = 0; encoding < 4; ++encoding) {
        text.SetEncoding(encoding);
        text.Encode(encoded);
    }
    return 0;
}
