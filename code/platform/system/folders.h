#pragma once
// The special folders of the system and the running program, in the engine's path form.
// home = the executable's folder (QORV_HOME overrides); temp = $TMPDIR or /tmp; user folders follow
// XDG: userprof and userappdata = $XDG_DATA_HOME, the all-users folders below it in "all-users", the
// media folders from user-dirs.dirs, start/programs = $XDG_DATA_HOME/applications. QORV_FOLDER_ROOT
// redirects every folder but home and appexe to "<root>/<name>" (tests).
#include <string>

namespace Qorv::Platform {

// Indices as the file system's system assigns number them.
enum SystemFolderId {
    kFolderHome = 0, kFolderTemp, kFolderUserProf, kFolderUserDocs, kFolderUserMusic, kFolderUserVideo,
    kFolderUserPictures, kFolderUserDesktop, kFolderUserStart, kFolderUserProgs, kFolderUserAppData,
    kFolderAllDocs, kFolderAllMusic, kFolderAllVideo, kFolderAllStart, kFolderAllProgs, kFolderAllAppData,
    kFolderAppExe, kSystemFolderCount
};

// The folder (no trailing separator), or empty for an unknown index or when it cannot be found.
// kFolderAppExe gives the executable itself.
std::wstring SystemFolder(int index);
// The running executable, file name included; empty when unknown.
std::wstring ExecutablePath();

bool SetCurrentDir(const std::wstring& path);
std::wstring CurrentDir();

} // namespace Qorv::Platform
