#include "game/SpyGame/Items/Objects/ObjectsFiles.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <list>
#include <map>
#include <set>
#include <vector>

namespace {

using Qorv::aFileSystem::aOptionsFile;
using SectionNames = std::set<std::wstring, Qorv::Text::map_nocase_compare>;

constexpr wchar_t kAtSign = 64;
const std::wstring kMaskPrefix = L"#m_";

// Appends an empty section unless the definition has one of that name (section names ignore case), which
// is logged; true when the section is new.
bool AddSectionOnce(aOptionsFile& merged, SectionNames& names, const std::wstring& name)
{
    if (!names.insert(name).second) {
        Qorv::Log::LogError(L"error create section [" + name + L"].");
        return false;
    }
    merged.AddSection(name, false);
    return true;
}

// The "objects.ini" sections by the object their "PrevObject" names (exactly, case included), each list
// in file order.
std::map<std::wstring, std::vector<std::wstring>> SectionsByPrevObject(const aOptionsFile& objects)
{
    std::map<std::wstring, std::vector<std::wstring>> followers;
    for (const aOptionsFile::aSection& section : objects.GetSections()) {
        const auto previous = section.Find(L"PrevObject");
        if (previous != section.GetEntries().end())
            followers[previous->second].push_back(section.GetName());
    }
    return followers;
}

} // namespace

bool CObjectsFiles::ParseLayoutLine(const std::wstring& line, LayoutLine& out)
{
    const std::size_t open = line.find(L'{');
    if (open == std::wstring::npos)
        return false;
    const std::size_t close = line.find(L'}', open);
    if (close == std::wstring::npos)
        return false;

    out = LayoutLine{};
    // The name is the text before the last blank at or before the brace; with no blank, the whole line.
    const std::size_t blank = line.rfind(L' ', open);
    out.name = blank == std::wstring::npos ? line : line.substr(0, blank);
    if (!out.name.empty() && out.name.front() == kAtSign) {
        out.name.erase(0, 1);
        out.automatic = false;
    }
    if (out.name.empty())
        return false;
    if (out.automatic) {
        out.keys.emplace_back(L"Class", out.name.starts_with(kMaskPrefix) ? L"mask" : L"image");
        out.keys.emplace_back(L"Image", out.name);
    }

    std::list<std::wstring> pieces;
    Qorv::SplitString(line.substr(open + 1, close - open - 1), pieces, L",");
    for (const std::wstring& piece : pieces) {
        const std::size_t equals = piece.find(L'=');
        if (equals == std::wstring::npos)
            continue;
        out.keys.emplace_back(Qorv::TrimWhiteSpace(piece.substr(0, equals)),
                              Qorv::TrimWhiteSpace(piece.substr(equals + 1)));
    }
    return true;
}

void CObjectsFiles::Merge(const Qorv::aFileSystem::aStringFile& layouts, const aOptionsFile& objects,
                          aOptionsFile& merged)
{
    SectionNames names;
    const auto followers = SectionsByPrevObject(objects);
    for (const std::wstring& text : layouts.GetLines()) {
        LayoutLine line;
        if (!ParseLayoutLine(text, line))
            continue;
        AddSectionOnce(merged, names, line.name);
        for (const auto& [key, value] : line.keys)
            merged.SetSectionValue(line.name, key, value);
        // Every line of the name brings its followers again: a repeated line logs their sections too.
        const auto found = followers.find(line.name);
        if (found != followers.end())
            for (const std::wstring& follower : found->second)
                AddSectionOnce(merged, names, follower);
    }
    for (const aOptionsFile::aSection& section : objects.GetSections()) {
        if (names.insert(section.GetName()).second)
            merged.AddSection(section.GetName(), false);
        for (const auto& [key, value] : section.GetEntries())
            merged.SetSectionValue(section.GetName(), key, value);
    }
}
