#pragma once
// The "Cursor" kind: a mouse cursor from a ".cur" or ".ani" file with its system analog, a standard
// cursor named by the file's "SystemAnalog" property. A file that cannot be made a cursor falls back to
// the analog. The graphics server finds cursor resources by name (aGraphServer::SetCursor).
//
// Load may run on a loading thread (it decodes into memory; the SDL cursor is made on the main thread
// when first shown).
#include "qorv/resources_manager/a_resource.h"

#include "platform/display/cursor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {

class aCursor : public aResource {
public:
    // The file's cursor and the system analog; each cursor is released once, with the last holder.
    struct HandleHolder {
        std::shared_ptr<const Platform::Cursor> cursor;
        std::shared_ptr<const Platform::Cursor> analog;
    };

    aCursor();
    // Both handles are this cursor.
    explicit aCursor(std::shared_ptr<const Platform::Cursor> handle);

    const wchar_t* GetTypeName() const override { return ResKind::Cursor; }
    const wchar_t* GetFileMask() const override { return L"*.cur|*.ani"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // Always true: a file that is not a cursor gives the system analog (logged).
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    const Platform::Cursor* GetCursor() const { return mHolder ? mHolder->cursor.get() : nullptr; }
    const Platform::Cursor* GetSystemAnalog() const { return mHolder ? mHolder->analog.get() : nullptr; }
    const std::shared_ptr<HandleHolder>& GetHolder() const { return mHolder; }

    // The IDC number of a "SystemAnalog" value ("IDC_HAND" ...; exact); IDC_ARROW for any other.
    static int SystemCursorId(const std::wstring& name);
    // The program's own cursor of a name, for names that are no cursor resource: a standard cursor named
    // with or without "IDC_", without regard to case ("hand", "IDC_WAIT"); null for other names.
    static std::shared_ptr<const Platform::Cursor> BuiltInCursor(const std::wstring& name);
    // Frames, hotspot and steps of a ".cur" (or ".ico") or ".ani" file; false for anything else.
    static bool DecodeCursorFile(const uint8_t* data, std::size_t size, Platform::CursorImage& out);

private:
    std::shared_ptr<HandleHolder> mHolder;
};

} // namespace Qorv
