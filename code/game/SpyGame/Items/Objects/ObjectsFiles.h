#pragma once
// The two objects files of a room: the "layouts.list" line format ("name {key=value, ...}") and the merge
// of its lines with the sections of "objects.ini" into one objects definition, one section per object.
// Pure text work on values in memory; any thread.
#include <string>
#include <utility>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
class aStringFile;
} // namespace Qorv::aFileSystem

class CObjectsFiles {
public:
    using KeyList = std::vector<std::pair<std::wstring, std::wstring>>;

    // One useful line of "layouts.list".
    struct LayoutLine {
        std::wstring name;
        // False for a name given with a leading at sign: the line then sets only its own keys.
        bool automatic = true;
        // In order: for an automatic line first "Class" ("mask" for a name beginning with "#m_", else
        // "image") and "Image" (the name), then the line's own keys.
        KeyList keys;
    };

    // Reads one line; false for a line without "{" and a later "}", or with an empty name. The name is the
    // text before the "{", without white space at its ends; pieces between the braces are split at ",",
    // and those with a "=" give a key and a value, both trimmed.
    static bool ParseLayoutLine(const std::wstring& line, LayoutLine& out);

    // Builds the objects definition into an empty options file: the layout lines in file order, each
    // followed by the "objects.ini" sections whose "PrevObject" names it exactly; then every other
    // "objects.ini" section in its order, and the keys of "objects.ini" over those of the layout lines.
    // A layout name given twice merges into one section (logged).
    static void Merge(const Qorv::aFileSystem::aStringFile& layouts, const Qorv::aFileSystem::aOptionsFile& objects,
                      Qorv::aFileSystem::aOptionsFile& merged);
};
