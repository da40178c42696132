/*
 * Supplies the refusing defaults of the plugin interface and the two comparisons its records and
 * maps use. Because each default returns false and touches no argument, a plugin overrides just
 * what it can do, and the facade's loop passes over it for the rest.
 */
#include "qorv/filesystem/a_file_sys_plugin.h"

#include "platform/system/text.h"

namespace Qorv::aFileSystem {

bool FileInfo::operator==(const FileInfo& other) const
{
    // All fields take part, so two records of one path differ as soon as a size, time or attribute
    // does.
    return path == other.path && attributes == other.attributes && created == other.created &&
           accessed == other.accessed && written == other.written && size == other.size;
}

bool AssignNameLess::operator()(std::wstring_view a, std::wstring_view b) const
{
    // The map treats names as one key when neither sorts before the other, so "Temp" and "temp"
    // share an entry. The sign of the comparison gives the strict order the map requires.
    return Platform::CompareNoCase(a, b) < 0;
}

// The base plugin serves nothing.
bool aFileSysPlugin::OpenWrite(const aPath&, FileHandlePtr&, int, std::uint32_t) { return false; }
bool aFileSysPlugin::OpenRead(const aPath&, FileHandlePtr&, int, std::uint32_t) { return false; }
// The handle stays set after this refusal, so the next plugin can still recognise and close it.
bool aFileSysPlugin::Close(FileHandlePtr&) { return false; }
bool aFileSysPlugin::GetSize(const FileHandlePtr&, std::uint64_t&) { return false; }
bool aFileSysPlugin::Read(const FileHandlePtr&, void*, std::uint32_t, std::uint32_t&) { return false; }
bool aFileSysPlugin::Write(const FileHandlePtr&, const void*, std::uint32_t, std::uint32_t&) { return false; }
bool aFileSysPlugin::IsFileExist(const aPath&) { return false; }
bool aFileSysPlugin::DeleteFile(const aPath&) { return false; }
bool aFileSysPlugin::FindFiles(const aPath&, PathList&, const std::wstring&, bool) { return false; }
bool aFileSysPlugin::FindFilesInfo(const aPath&, FileInfoList&, const std::wstring&, bool) { return false; }
bool aFileSysPlugin::CopyFile(const aPath&, const aPath&, bool) { return false; }
bool aFileSysPlugin::MoveAside(const aPath&, const aPath&) { return false; }
bool aFileSysPlugin::CheckFileExist(const aPath&) { return false; }
bool aFileSysPlugin::CreateDir(const aPath&) { return false; }
bool aFileSysPlugin::RemoveDir(const aPath&) { return false; }
bool aFileSysPlugin::FindFolders(const aPath&, PathList&, const std::wstring&, bool) { return false; }
bool aFileSysPlugin::IsDirExist(const aPath&) { return false; }
bool aFileSysPlugin::FindFilesRecursive(const aPath&, const std::wstring&, PathList*, PathList*) { return false; }
bool aFileSysPlugin::SetCurrentDir(const aPath&) { return false; }
bool aFileSysPlugin::GetCurrentDir(aPath&) { return false; }
bool aFileSysPlugin::GetAppPath(aPath&, bool) { return false; }
bool aFileSysPlugin::SetSystemAssigns(AssignMap&, const SystemFolderNames&) { return false; }
bool aFileSysPlugin::AddContainer(const std::wstring&, const aPath&) { return false; }

} // namespace Qorv::aFileSystem
