// Feeds arbitrary bytes to the ".font" reader (sections, glyph list, kerning pairs) as a file of that
// extension, and measures a text with every code the font may hold against the glyphs it read.
#include "side_file.h"
#include "qorv/gfx/a_font.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorvFuzz::NamedMemFile file(L"fuzz.font", data, size);
    Qorv::aFont font;
    if (!font.Load(file, L"fuzz", nullptr, nullptr) || !font.GetData())
        return 0;
    std::wstring text = L"AB\nZ A";
    for (const auto& [code, glyph] : font.GetData()->mGlyphs)
        text += static_cast<wchar_t>(code);
    font.GetTextSize(text);
    return 0;
}
