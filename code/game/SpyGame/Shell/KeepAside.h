#pragma once
// Keeping a player's file that cannot be read (a damaged save or profiles file, one too large to read,
// a folder standing at its name) out of the way under a new name, so it is never written over. Main
// thread.
#include <functional>
#include <string>

// Renames the file or folder at the path to the first free name of nameOf (1, 2, ... up to 100); the
// new name, or empty when none could be taken (nothing changed).
std::wstring KeepAside(const std::wstring& path, const std::function<std::wstring(int)>& nameOf);
