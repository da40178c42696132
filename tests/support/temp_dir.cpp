/*
 * Each object owns one uniquely named folder, against which the methods resolve their relative
 * paths; its files last as long as the object.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace QorvTest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qorv-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view bytes) const
{
    const auto full = mPath / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempDir::Read(const std::string& relative) const
{
    // A missing file reads as an empty string, like an empty one; Exists tells them apart.
    std::ifstream in(mPath / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::Exists(const std::string& relative) const
{
    return std::filesystem::exists(mPath / relative);
}

} // namespace QorvTest
