#pragma once
// Picture files made in memory for the image tests, and memory files over them.
#include "support/mem_file.h"
#include "support/picture_files.h"

namespace QorvTest {

inline Qorv::aFileSystem::aMemFile MemFile(const Bytes& bytes)
{
    return MemFileOf(bytes);
}

} // namespace QorvTest
