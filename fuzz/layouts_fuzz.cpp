// Feeds arbitrary bytes to the reader of a room's objects files: the bytes before the first zero byte are
// read as "layouts.list", those after it as "objects.ini" (without a zero byte, the same bytes are both),
// and the two are merged into one objects definition. A useful layout line has a name, and the definition
// holds one section per object: no name twice (names compare without regard to case).
#include "game/SpyGame/Items/Objects/ObjectsFiles.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aFileSystem::aStringFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::uint8_t* end = bytes + size;
    const std::uint8_t* zero = std::find(bytes, end, std::uint8_t{0});
    aStringFile layouts;
    layouts.LoadFromBytes(bytes, static_cast<std::size_t>(zero - bytes), false, 0);
    aOptionsFile objects;
    if (zero == end)
        objects.LoadFromBytes(bytes, size);
    else
        objects.LoadFromBytes(zero + 1, static_cast<std::size_t>(end - zero - 1));

    for (const std::wstring& line : layouts.GetLines()) {
        CObjectsFiles::LayoutLine parsed;
        if (CObjectsFiles::ParseLayoutLine(line, parsed) && parsed.name.empty())
            __builtin_trap();
    }

    aOptionsFile merged;
    CObjectsFiles::Merge(layouts, objects, merged);
    std::set<std::wstring, Qorv::Text::map_nocase_compare> names;
    for (merged.FirstSection(); !merged.IsSectionsEnd(); merged.NextSection()) {
        const std::wstring name = merged.GetCurrentSectionName();
        if (!names.insert(name).second)
            __builtin_trap();
        merged.GetValueDef(L"Class", L"object");
        merged.GetCurrentFloat(L"X", 0.0f);
    }
    return 0;
}
