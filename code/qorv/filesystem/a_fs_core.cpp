/*
 * Keeps the plugins and the named assigns, and turns a text such as "gamedata:x" into a system
 * path. The constructor makes the object the current core and registers the creators; Init then
 * builds the plugins from that registry and fills the assigns, so it must run before assigns can
 * resolve. mAssigns and mFolderTexts hold the same folders in two forms, and code that changes the
 * first must refresh the second through PKeepFolderText. SetAssign and CheckInsideAssign both rest
 * on ResolveAssigns, where an empty result for a non-empty path means refusal.
 */
#include "qorv/filesystem/a_fs_core.h"

#include "platform/system/text.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>

namespace Qorv::aFileSystem {

namespace {

std::atomic<aFSCore*> gInstance{nullptr};

// Ordinary (case-sensitive) name order, so the ids follow the names.
struct CreatorRegistry {
    std::mutex mutex;
    std::map<std::wstring, PluginCreator> creators;
};

// Built at the first call, so a creator can be registered before any core exists.
CreatorRegistry& Registry()
{
    static CreatorRegistry registry; // lives until the process ends, beyond any core
    return registry;
}

// Init copies these by index, so the order must match the SystemFolder enum: index 1 is kTemp and
// "temp", index 17 is kAppExe and "appexe".
const wchar_t* const kSystemFolderNames[aFSCore::kSystemFolderCount] = {
    L"home", L"temp", L"userprof", L"userdocs", L"usermusic", L"uservideo", L"userpictures", L"userdesktop",
    L"userstart", L"userprogs", L"userappdata", L"alldocs", L"allmusic", L"allvideo", L"allstart",
    L"allprogs", L"allappdata", L"appexe"};

} // namespace

// The newest core becomes the current one. Registering the same names again for a second core
// changes nothing, because the registry keeps its first entry.
aFSCore::aFSCore()
{
    gInstance.store(this);
    RegisterPluginCreator(L"filesys_vfld", &CreateVFldPlugin);
    RegisterPluginCreator(L"filesys_win32", &CreateWin32Plugin);
    RegisterPluginCreator(L"filesys_zip", &CreateZipPlugin);
}

aFSCore::~aFSCore()
{
    Shutdown();
}

void aFSCore::Init()
{
    mPlugins.clear();
    // Grows only when a plugin was really created, so a creator that returns null leaves no gap in
    // the ids.
    int nextId = 0;
    for (const std::wstring& name : GetPluginNames())
        if (auto plugin = CreatePluginByName(name)) mPlugins[nextId++] = std::move(plugin);

    mAssigns.clear();
    mSystemFolderNames.clear();
    for (int i = 0; i < kSystemFolderCount; ++i)
        mSystemFolderNames[i] = kSystemFolderNames[i];
    aFileSys::SetSystemAssigns(mAssigns, mSystemFolderNames);
    mFolderTexts.clear();
    for (const auto& [name, folder] : mAssigns)
        PKeepFolderText(name, folder);
}

// Must fold case just as NameEqual does: names that compare equal have to give equal hashes, or
// "Home" would miss "home".
std::size_t aFSCore::NameHash::operator()(std::wstring_view name) const
{
    std::size_t hash = 14695981039346656037ull; // FNV-1a over the upper-case characters
    for (wchar_t c : name)
        hash = (hash ^ static_cast<std::uint32_t>(Platform::ToUpperChar(c))) * 1099511628211ull;
    return hash;
}

bool aFSCore::NameEqual::operator()(std::wstring_view a, std::wstring_view b) const
{
    return a.size() == b.size() && Platform::CompareNoCase(a, b) == 0;
}

void aFSCore::PKeepFolderText(const std::wstring& name, const aPath& folder)
{
    FolderTexts& texts = mFolderTexts[name] = FolderTexts{folder.GetFolderText(false), folder.GetFolderText(true)};
    mLongestFolderText = std::max({mLongestFolderText, texts.plain.size(), texts.prefixed.size()});
}

void aFSCore::Shutdown()
{
    if (!gInstance.load()) return;
    mTempFiles.Cleanup(); // while the plugins still exist
    mPlugins.clear();
    mAssigns.clear();
    mFolderTexts.clear();
    // A core that was taken over by a newer one leaves the newer one current.
    aFSCore* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
}

void aFSCore::SetAssign(const std::wstring& name, const aPath& path)
{
    // A single letter before ':' reads as a drive, as in "C:", and ResolveAssigns never looks such
    // a name up.
    if (name.size() < 2) {
        Log::LogError(L"Qorv::aFileSystem::aFSCore::SetAssign" + name + L" less than 2 chars, ignored.");
        return;
    }
    if (Platform::CompareNoCase(name, L"home") == 0 && mAssigns.count(L"home")) {
        Log::LogError(L"Qorv::aFileSystem::aFSCore::SetAssign<home> override failed !");
        return;
    }
    if (!CheckInsideAssign(path)) return;
    // The stored folder is already resolved: with home at D:\Game, "home:data" is kept as
    // D:\Game\data. One lookup is then enough later, and replacing the inner assign does not move
    // this one.
    const aPath& stored = mAssigns[name] = aPath(ResolveAssigns(path, true));
    PKeepFolderText(name, stored);
}

namespace {

// True when the components after the assign's ':' go above the assign's folder.
bool ClimbsAbove(std::wstring_view afterAssign)
{
    // Depth below the assign's folder. "a\..\x" goes 1, 0, 1 and stays inside; "a\..\..\x" goes 1,
    // 0, -1 and is refused at the second "..", even though a later name would step down again.
    int depth = 0;
    std::size_t start = 0;
    while (start <= afterAssign.size()) {
        std::size_t end = afterAssign.find(L'\\', start);
        if (end == std::wstring::npos) end = afterAssign.size();
        const std::wstring_view part(afterAssign.data() + start, end - start);
        if (part == L"..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != L".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

// False when no component can step up: none is "..", and the first is no assign's "name:..".
bool MayClimb(const aPath& path)
{
    return (path.GetFlags() & (aPath::kHasParentRef | aPath::kAssignParentRef)) != 0;
}

} // namespace

std::wstring aFSCore::ResolveAssigns(const aPath& path, bool prefixed) const
{
    if (path.IsEmpty()) return {};
    // Built with room for any assign's folder, which then replaces the assign in place.
    std::wstring text = path.GetTextWithRoom(prefixed, mLongestFolderText);
    // A text long enough for the long-path prefix is resolved behind it (the prefix would hide the
    // assign's ':'), and the resolved path then takes the prefix it needs.
    const std::wstring_view longPrefix(aPath::kLongPrefix);
    const std::size_t start =
        prefixed && !(path.GetFlags() & aPath::kUnc) && text.starts_with(longPrefix) ? longPrefix.size() : 0;
    const std::size_t colon = text.find(L':', start);
    // No colon means no assign, and a colon after one character is a drive, as in "C:\x"; both
    // texts are returned as they are.
    if (colon == std::wstring::npos || colon == start + 1) return text;
    // Points into text, as does rest below, so text must not change until both have been used.
    const std::wstring_view view(text);
    const auto it = mFolderTexts.find(view.substr(start, colon - start));
    if (it == mFolderTexts.end()) return text;
    const std::wstring_view rest = view.substr(colon + 1);
    if (ClimbsAbove(rest)) return {};
    // The joined text goes through aPath again because its length has changed, and GetText(true)
    // decides anew about the prefix.
    if (start > 0) return aPath(it->second.prefixed + std::wstring(rest)).GetText(true);
    // The colon goes too, and the folder text brings its own separator: "gamedata:maps\a" with the
    // folder "D:\Data\" becomes "D:\Data\maps\a".
    text.replace(0, colon + 1, prefixed ? it->second.prefixed : it->second.plain);
    return text;
}

bool aFSCore::CheckInsideAssign(const aPath& path) const
{
    // MayClimb spares ordinary paths the cost of resolving. An empty path passes, so the empty
    // result below can only mean a climb.
    if (path.IsEmpty() || !MayClimb(path) || !ResolveAssigns(path, false).empty()) return true;
    Log::LogError(L"Qorv::aFileSystem::aFSCore. Path climbs above its assign, refused: \"" + path.GetText(false) +
                  L"\".");
    return false;
}

std::wstring aFSCore::GetSystemFolderName(int index) const
{
    const auto it = mSystemFolderNames.find(index);
    return it == mSystemFolderNames.end() ? std::wstring() : it->second;
}

aFSCore* aFSCore::GetInstance()
{
    return gInstance.load();
}

bool aFSCore::RegisterPluginCreator(const std::wstring& name, PluginCreator creator)
{
    CreatorRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // False for a name already registered; the earlier creator stays.
    return registry.creators.emplace(name, creator).second;
}

// Returns a copy, so that Init can call CreatePluginByName for each name without the registry's
// mutex being held.
std::vector<std::wstring> aFSCore::GetPluginNames()
{
    CreatorRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::wstring> names;
    for (const auto& [name, creator] : registry.creators)
        names.push_back(name);
    return names;
}

std::shared_ptr<aFileSysPlugin> aFSCore::CreatePluginByName(const std::wstring& name)
{
    PluginCreator creator = nullptr;
    {
        // The lock ends with this block. The creator runs outside it and may use the registry
        // itself, which would deadlock on this non-recursive mutex otherwise.
        CreatorRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        const auto it = registry.creators.find(name);
        if (it == registry.creators.end()) return nullptr;
        creator = it->second;
    }
    return creator ? creator() : nullptr;
}

} // namespace Qorv::aFileSystem
