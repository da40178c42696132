#pragma once
// A fresh temporary folder, removed with everything in it when the object goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace QorvTest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file below the folder (creating its folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::filesystem::path mPath;
};

} // namespace QorvTest
