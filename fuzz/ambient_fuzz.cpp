// Feeds arbitrary bytes to the ".ambient" reader (one section a sound, with its random ranges) as a file
// of that extension, then plays the set it read for a few steps. The sounds "wind" and "drop" exist
// (empty sounds), so sections naming them read all their keys.
#include "qorv/audio/a_ambientsoundsystem.h"
#include "side_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (QorvTest::EnsureFuzzServices())
        for (const wchar_t* name : {L"wind", L"drop"})
            Qorv::aResManager::GetSingletonPtr()->AddResource(name, L"AmbientsGroup", std::make_shared<Qorv::aSound>());
    QorvFuzz::NamedMemFile file(L"fuzz.ambient", data, size);
    Qorv::aAmbientSoundSystem set;
    if (!set.Load(file, L"fuzz", nullptr, nullptr)) return 0;
    set.Play();
    for (float dt : {0.0f, 0.5f, 3.0f, 0.01f, 60.0f})
        set.Update(dt);
    set.Stop();
    return 0;
}
