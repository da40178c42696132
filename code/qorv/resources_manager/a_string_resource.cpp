/*
 * Turns text files into String resources and reads numbers out of property texts. Loading a .txt
 * file fills the object itself, whereas a .strings table is parsed line by line into new objects
 * that go to the resource manager in runs, while the loading object stays empty and answers false.
 * The text lookups ask the same manager and give an empty or false answer without one. The number
 * readers stand apart and share no state.
 */
#include "qorv/resources_manager/a_string_resource.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <cwchar>
#include <memory>

namespace Qorv {

namespace {

// Its initialiser registers the kind during static initialisation.
const bool gStringKindRegistered = RegisterStringResourceKind();

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring ReplaceNewlineEscapes(std::wstring text)
{
    // Two characters shrink to one line feed, so the search goes on one place further.
    for (std::size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
        text.replace(at, 2, 1, L'\n');
    return text;
}

enum class LineKind { Skip, Entry, Faulty };

// One line of a ".strings" table: key, any blanks, "=", blanks and the value in double quotes.
LineKind ParseTableLine(const std::wstring& line, std::wstring& key, std::wstring& value)
{
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] == L';') return LineKind::Skip;

    const std::size_t keyEnd = line.find_first_of(L" =\t", first);
    // Blanks are already skipped, so a separator at first can only be =, which means the key is
    // empty.
    if (keyEnd == std::wstring::npos || keyEnd == first) return LineKind::Faulty;
    const std::size_t open = line.find(L'"', keyEnd);
    // Searching from the end keeps quotes inside the value: a = "say "hi"" gives say "hi". With a
    // single quote both searches meet at one place and the line is faulty.
    const std::size_t close = line.rfind(L'"');
    if (open == std::wstring::npos || close == open) return LineKind::Faulty;

    key = line.substr(first, keyEnd - first);
    value = ReplaceNewlineEscapes(line.substr(open + 1, close - open - 1));
    return LineKind::Entry;
}

} // namespace

bool RegisterStringResourceKind()
{
    return RegisterResourceKind<aStringResource>(ResKind::String);
}

uint32_t aStringResource::GetAvgCreationSpeed(const std::wstring& extension) const
{
    if (extension == L"txt") return 131;
    if (extension == L"strings") return 364;
    return aResource::GetAvgCreationSpeed(extension);
}

bool aStringResource::Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList*,
                           const std::wstring*)
{
    aFileSystem::aStringFile file;
    file.LoadFromStream(data, false, 0);
    const std::wstring fileName = data.GetPath().GetFileName();
    const std::wstring extension = data.GetPath().GetExtension();
    const std::size_t count = file.GetLineCount();

    if (extension == L"txt") {
        for (std::size_t i = 0; i < count; ++i) {
            // The break goes before each line but the first, so the lines a and b give a, CR LF, b
            // with none at the end.
            if (i != 0) mText += L"\r\n";
            mText += file.GetLine(i);
        }
        return true;
    }
    if (extension != L"strings") return false;

    // Entries are registered in runs, one taking of the manager's lock each; a faulty line first
    // registers the run before it, so the log keeps the order of the lines.
    aResManager* manager = aResManager::GetSingletonPtr();
    aResManager::NamedResources run;
    const auto registerRun = [&] {
        // Without a manager the table is still read and its faulty lines are logged, but the
        // entries are dropped.
        if (manager && !run.empty()) manager->AddResources(run, group, false);
        run.clear();
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring& line = file.GetLine(i);
        std::wstring key;
        std::wstring value;
        switch (ParseTableLine(line, key, value)) {
        case LineKind::Skip:
            break;
        case LineKind::Faulty:
            registerRun();
            Log::LogError(L"Qorv::aStringResource::Load(). Error in file \"" + fileName + L"\" line: " +
                          std::to_wstring(i + 1) + L" (" + line + L").");
            break;
        case LineKind::Entry:
            run.emplace_back(std::move(key), std::make_shared<aStringResource>(std::move(value)));
            break;
        }
    }
    registerRun();
    return false;
}

std::wstring GetStringResourceText(const std::wstring& name, const std::wstring& group, bool log)
{
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager) return std::wstring();
    return manager->GetStringText(name, group, log);
}

bool HasStringResource(const std::wstring& name, const std::wstring& group)
{
    aResManager* manager = aResManager::GetSingletonPtr();
    return manager && manager->GetResource(name, group, ResKind::String, false) != nullptr;
}

int32_t StringToInt(const std::wstring& text)
{
    // Reading stops at the first character that does not fit: 12px gives 12, 0x1F gives 31 and 010
    // gives 8.
    int value = 0;
    return std::swscanf(text.c_str(), L"%i", &value) == 1 ? value : 0;
}

float StringToFloat(const std::wstring& text)
{
    float value = 0.0f;
    return Text::ScanFinite(text.c_str(), L"%f", &value) == 1 ? value : 0.0f;
}

uint32_t StringToHex(const std::wstring& text)
{
    unsigned int value = 0;
    return std::swscanf(text.c_str(), L"%x", &value) == 1 ? value : 0u;
}

bool StringToBool(const std::wstring& text)
{
    // Words do not count: the text true reads as 0 and so gives false.
    return StringToInt(text) != 0;
}

int StringToRect(const std::wstring& text, int16_t& x, int16_t& y, int16_t& width, int16_t& height)
{
    // Zeros stand for what the text leaves out: 10 20 gives 10, 20, 0, 0 and the count 2.
    short v[4] = {0, 0, 0, 0};
    const int count = std::swscanf(text.c_str(), L"%hi %hi %hi %hi", &v[0], &v[1], &v[2], &v[3]);
    x = v[0];
    y = v[1];
    width = v[2];
    height = v[3];
    // An empty text makes swscanf return a negative end-of-input code, which is answered as 0
    // values read.
    return count < 0 ? 0 : count;
}

int StringToHex4(const std::wstring& text, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d)
{
    unsigned int v[4] = {0, 0, 0, 0};
    const int count = std::swscanf(text.c_str(), L"%x %x %x %x", &v[0], &v[1], &v[2], &v[3]);
    a = v[0];
    b = v[1];
    c = v[2];
    d = v[3];
    return count < 0 ? 0 : count;
}

} // namespace Qorv
