#pragma once
// The folder of a test program's data files (fixtures, reference pictures): QORV_TEST_DATA, which CTest
// sets to the test's source folder, else the working folder (CTest starts the test there too). Not
// __FILE__: with ccache's base folder it is relative to the build folder. Any thread.
#include <cstdlib>
#include <filesystem>

namespace QorvTest {

inline std::filesystem::path TestDataFolder()
{
    const char* data = std::getenv("QORV_TEST_DATA");
    return data && *data ? std::filesystem::path(data) : std::filesystem::current_path();
}

} // namespace QorvTest
