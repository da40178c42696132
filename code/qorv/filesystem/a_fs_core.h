#pragma once
// The file-system core: the plugins, the named assigns ("home:", "gamedata:", ...) and the temporary
// copies. One instance, created at the program's entry; all access goes through aFileSys.
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/filesystem/a_temp_file_cache.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Qorv::aFileSystem {

class aFSCore {
public:
    // System folder indices (GetSystemFolderName).
    enum SystemFolder {
        kHome = 0, kTemp, kUserProf, kUserDocs, kUserMusic, kUserVideo, kUserPictures, kUserDesktop,
        kUserStart, kUserProgs, kUserAppData, kAllDocs, kAllMusic, kAllVideo, kAllStart, kAllProgs,
        kAllAppData, kAppExe, kSystemFolderCount
    };

    // Becomes the instance and registers the plugin creators.
    aFSCore();
    ~aFSCore();
    aFSCore(const aFSCore&) = delete;
    aFSCore& operator=(const aFSCore&) = delete;

    // Creates the registered plugins (ids 0, 1, 2 in name order) and sets the system assigns.
    void Init();
    // Deletes the temporary copies, drops plugins and assigns; the instance pointer becomes null.
    void Shutdown();

    // Defines or replaces an assign; the path is stored resolved. "home" cannot be replaced.
    void SetAssign(const std::wstring& name, const aPath& path);
    // The path's text with its leading assign replaced by the assign's folder; the empty text for a
    // path whose ".." components climb above its assign's folder ("gamedata:..\x"). A prefixed text
    // longer than the long-path threshold is resolved first and prefixed after.
    std::wstring ResolveAssigns(const aPath& path, bool prefixed) const;
    // False, with a log line, for a path that climbs above its assign's folder.
    bool CheckInsideAssign(const aPath& path) const;
    std::wstring GetSystemFolderName(int index) const;

    const std::map<int, std::shared_ptr<aFileSysPlugin>>& GetPlugins() const { return mPlugins; }
    const AssignMap& GetAssigns() const { return mAssigns; }
    TempFileCache& GetTempFiles() { return mTempFiles; }

    static aFSCore* GetInstance();

    // The process-wide creator registry; it outlives every core.
    static bool RegisterPluginCreator(const std::wstring& name, PluginCreator creator);
    static std::vector<std::wstring> GetPluginNames();
    static std::shared_ptr<aFileSysPlugin> CreatePluginByName(const std::wstring& name);

private:
    // Each assign's folder text ending in a separator, plain and prefixed, kept beside mAssigns so
    // that resolving a path builds no text for the assign.
    struct FolderTexts {
        std::wstring plain;
        std::wstring prefixed;
    };
    // Assign names hashed and compared without regard to case, looked up by a part of a path's text.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::wstring_view a, std::wstring_view b) const;
    };
    void PKeepFolderText(const std::wstring& name, const aPath& folder);

    std::map<int, std::shared_ptr<aFileSysPlugin>> mPlugins;
    AssignMap mAssigns;
    std::unordered_map<std::wstring, FolderTexts, NameHash, NameEqual> mFolderTexts;
    std::size_t mLongestFolderText = 0; // never shrinks while the core lives: room to reserve, not a size
    SystemFolderNames mSystemFolderNames;
    TempFileCache mTempFiles;
};

} // namespace Qorv::aFileSystem
