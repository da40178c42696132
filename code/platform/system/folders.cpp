/*
 * Works out folder paths as native strings, afresh on each call, from environment variables, the
 * user-dirs file, the password entry and /proc/self/exe. The public functions convert to and from
 * the engine's form only at the edge, so the helpers handle plain '/' paths. An empty string means
 * "not found" throughout and is passed up unconverted.
 */
#include "platform/system/folders.h"

#include "platform/system/native_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace Qorv::Platform {

namespace {

// The assign names of the folders, for the QORV_FOLDER_ROOT layout.
const char* const kFolderNames[kSystemFolderCount] = {
    "home", "temp", "userprof", "userdocs", "usermusic", "uservideo", "userpictures", "userdesktop",
    "userstart", "userprogs", "userappdata", "alldocs", "allmusic", "allvideo", "allstart", "allprogs",
    "allappdata", "appexe"};

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Keeps a lone "/", so the root stays a path: "/a//" gives "/a", "/" stays "/".
std::string TrimSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string NativeCurrentDir()
{
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) return {};
    // Cuts the buffer at the terminator getcwd wrote; otherwise the string would keep all 4096
    // characters.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// Joins as text, leaving ".." in place. A relative override therefore follows later SetCurrentDir
// calls.
std::string Absolute(const std::string& path)
{
    if (path.empty() || path.front() == '/') return path;
    const std::string cwd = NativeCurrentDir();
    return cwd.empty() ? path : cwd + "/" + path;
}

std::string NativeExecutable()
{
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    // readlink writes no terminator, so its return value sets the length.
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

std::string HomeDir()
{
    std::string home = Env("HOME");
    if (!home.empty()) return TrimSlashes(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return TrimSlashes(pw->pw_dir);
    return {};
}

// A relative value is ignored like an unset one; fallback must start with '/', since it is
// appended directly to the home folder.
std::string XdgDir(const char* variable, const char* fallback)
{
    const std::string value = Env(variable);
    if (!value.empty() && value.front() == '/') return TrimSlashes(value);
    const std::string home = HomeDir();
    return home.empty() ? std::string() : home + fallback;
}

std::string DataHome()
{
    return XdgDir("XDG_DATA_HOME", "/.local/share");
}

// A folder of user-dirs.dirs ("XDG_MUSIC_DIR="$HOME/Music""), or the fallback below $HOME.
std::string UserDir(const std::string& key, const char* fallback)
{
    const std::string home = HomeDir();
    std::ifstream in(XdgDir("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // Including the '=' keeps a longer key with the same beginning from matching; commented
        // lines fail too.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/ann", "$HOME/Music" becomes "/home/ann/Music".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return TrimSlashes(value);
    }
    // Also reached when the file cannot be opened, as the loop then reads nothing.
    return home.empty() ? std::string() : home + fallback;
}

std::string NativeSystemFolder(int index)
{
    // The executable and home are answered before QORV_FOLDER_ROOT is read, which keeps them out
    // of the redirection.
    if (index == kFolderAppExe) return NativeExecutable();
    if (index == kFolderHome) {
        const std::string home = Env("QORV_HOME");
        if (!home.empty()) return TrimSlashes(Absolute(home));
        const std::string exe = NativeExecutable();
        const std::size_t slash = exe.rfind('/');
        // An executable directly in the root yields "/", not an empty string.
        return slash == std::string::npos ? std::string() : (slash == 0 ? "/" : exe.substr(0, slash));
    }
    const std::string root = Env("QORV_FOLDER_ROOT");
    // kFolderNames must keep the order of SystemFolderId: root "/t/" and index 4 give
    // "/t/usermusic".
    if (!root.empty()) return TrimSlashes(Absolute(root)) + "/" + kFolderNames[index];

    switch (index) {
    case kFolderTemp: {
        const std::string tmp = Env("TMPDIR");
        return !tmp.empty() && tmp.front() == '/' ? TrimSlashes(tmp) : std::string("/tmp");
    }
    case kFolderUserProf:
    case kFolderUserAppData: return DataHome();
    // The empty fallback makes the home folder itself the answer.
    case kFolderUserDocs: return UserDir("XDG_DOCUMENTS_DIR", "");
    case kFolderUserMusic: return UserDir("XDG_MUSIC_DIR", "");
    case kFolderUserVideo: return UserDir("XDG_VIDEOS_DIR", "");
    case kFolderUserPictures: return UserDir("XDG_PICTURES_DIR", "");
    case kFolderUserDesktop: return UserDir("XDG_DESKTOP_DIR", "/Desktop");
    case kFolderUserStart:
    case kFolderUserProgs: {
        const std::string data = DataHome();
        return data.empty() ? data : data + "/applications";
    }
    // All six all-users ids share this one folder; only the redirected layout separates them.
    default: {
        const std::string data = DataHome(); // the all-users folders
        return data.empty() ? data : data + "/all-users";
    }
    }
}

} // namespace

std::wstring SystemFolder(int index)
{
    // Guards the table lookup by index further down.
    if (index < 0 || index >= kSystemFolderCount) return {};
    const std::string native = NativeSystemFolder(index);
    return native.empty() ? std::wstring() : FromNativePath(native);
}

std::wstring ExecutablePath()
{
    const std::string exe = NativeExecutable();
    return exe.empty() ? std::wstring() : FromNativePath(exe);
}

bool SetCurrentDir(const std::wstring& path)
{
    const std::string native = ToNativePath(path);
    return !native.empty() && ::chdir(native.c_str()) == 0;
}

std::wstring CurrentDir()
{
    const std::string cwd = NativeCurrentDir();
    return cwd.empty() ? std::wstring() : FromNativePath(cwd);
}

} // namespace Qorv::Platform
