#pragma once
// Picture files made in memory for the image tests, and memory files over them.
#include "support/mem_file.h"
#include "support/picture_files.h"

namespace QorvTest {

// Named as a picture file is: a memory file without a path makes an empty texture.
inline NamedMemFile MemFile(const Bytes& bytes)
{
    return NamedMemFile(L"picture", bytes.data(), bytes.size());
}

} // namespace QorvTest
