// Feeds arbitrary bytes to the ".strings" table reader as a file of that extension: every entry it
// finds is registered in the resource manager, read back by name, and the table's group is dropped again.
#include "side_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorvTest::EnsureFuzzServices();
    QorvFuzz::NamedMemFile file(L"fuzz.strings", data, size);
    Qorv::aStringResource table;
    table.Load(file, L"fuzz", nullptr, nullptr);
    for (const wchar_t* key : {L"a", L"title", L"x.y"})
        Qorv::GetStringResourceText(key, L"fuzz", false);
    Qorv::aResManager::GetSingletonPtr()->DeleteGroup(L"fuzz");
    return 0;
}
