#pragma once
// Reads a key of the options file's current section as a list of decimal integers.
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

// When the current section has the key, splits its value at every character of the delimiter set (runs
// of delimiters count as one), appends each piece as a decimal integer (0 for a piece that is not a
// number) to the list without emptying it, and answers true. Without the key: false, list unchanged, and
// the options file's line for the absent key (the value is asked for first).
bool ReadCommaListKeyIfExist(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key,
                             std::vector<int32_t>& list, const std::wstring& delimiters);
