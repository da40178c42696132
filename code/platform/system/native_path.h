#pragma once
// Paths between the engine and the system. The engine writes paths Windows-style ("C:\x",
// "Z:\home\me\game\GameData", backslashes); an absolute Linux path "/a/b" appears as "Z:\a\b", so the
// engine's path rules (which drop a leading separator) keep it absolute. Game data names ignore case:
// ToNativePath finds each existing component without regard to case.
#include <string>
#include <string_view>

namespace Qorv::Platform {

// "Z:\a\b" -> "/a/b" (UTF-8); other texts get '/' for '\'. With resolveCase every component that does
// not exist as written is looked up in its folder without regard to case; components that do not exist
// at all are kept as written. Folder listings and resolved folders are cached and checked against the
// folders' change times, so a name added or removed later is seen at the next call. A first component with a ':' other than
// "Z:" (an unresolved assign such as "nosuch:x", or another drive) gives the empty string, so no file
// is ever made under such a name.
std::string ToNativePath(const std::wstring& path, bool resolveCase = true);
// ToNativePath without case resolution, written into `native` (its capacity reused); false, with
// `native` empty, where ToNativePath gives the empty string.
bool ToNativePathAsWritten(std::wstring_view path, std::string& native);
// "/a/b" -> "Z:\a\b"; a relative path only gets '\' for '/'.
std::wstring FromNativePath(const std::string& path);
// A path as this system's user writes it, for boxes and the log: "Z:\a\b\" -> "/a/b/" (ToNativePath
// without case resolution); a text that names no path of this system (an unresolved assign) stays as it is.
std::wstring ShownPath(const std::wstring& path);

// The folder listings and resolved folders kept for case-insensitive lookup are dropped.
void ClearPathCaseCache();

} // namespace Qorv::Platform
